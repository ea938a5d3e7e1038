// The SAUCE record of the text-art world: 128 bytes at the very end of a file (after a
// Ctrl-Z and an optional comment block) naming the picture, its author and group, its
// size and how it should be shown. Reading never trusts what the record claims: every
// offset is checked against the real file, and what does not fit is left out with a note.
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vx {

constexpr std::size_t kSauceBytes = 128;
constexpr std::size_t kSauceCommentLineBytes = 64;
constexpr std::string_view kSauceId = "SAUCE";
constexpr std::string_view kSauceCommentId = "COMNT";
constexpr std::uint8_t kEndOfFileByte = 26;  // Ctrl-Z: DOS text ends here
// The most a reader ever looks at from the end of a file: the record and the largest
// comment block its one-byte count can announce.
constexpr std::size_t kSauceTailBytes = kSauceBytes + kSauceCommentId.size() + 255 * kSauceCommentLineBytes;

namespace sauce {
// Data types and the file types of character data this program deals in.
constexpr std::uint8_t DataCharacter = 1;
constexpr std::uint8_t DataBinaryText = 5;
constexpr std::uint8_t FileAscii = 0;
constexpr std::uint8_t FileAnsi = 1;
constexpr std::uint8_t FileAnsiMation = 2;
// TFlags.
constexpr std::uint8_t IceColours = 0x01;
constexpr int LetterSpacingShift = 1;  // 2 bits: 0 none given, 1 eight pixels, 2 nine pixels
constexpr int AspectShift = 3;         // 2 bits: 0 none given, 1 legacy stretch, 2 square
}  // namespace sauce

enum class LetterSpacing : std::uint8_t { Unset = 0, Eight = 1, Nine = 2 };
enum class AspectRatio : std::uint8_t { Unset = 0, Legacy = 1, Square = 2 };

struct SauceRecord {
  std::string title;   // at most 35 characters, trailing blanks removed
  std::string author;  // 20
  std::string group;   // 20
  std::string date;    // "CCYYMMDD"
  std::uint32_t fileSize = 0;
  std::uint8_t dataType = 0;
  std::uint8_t fileType = 0;
  std::uint16_t tInfo1 = 0, tInfo2 = 0, tInfo3 = 0, tInfo4 = 0;
  std::uint8_t flags = 0;
  std::string font;  // at most 22 characters
  std::vector<std::string> comments;  // 64 characters each, trailing blanks removed

  bool iceColours() const { return (flags & sauce::IceColours) != 0; }
  LetterSpacing letterSpacing() const { return static_cast<LetterSpacing>((flags >> sauce::LetterSpacingShift) & 3); }
  AspectRatio aspectRatio() const { return static_cast<AspectRatio>((flags >> sauce::AspectShift) & 3); }
  // Cells per row of a binary text picture (FileType is half the width); 0 when unknown.
  int binaryWidth() const { return dataType == sauce::DataBinaryText ? 2 * fileType : 0; }
};

struct SauceScan {
  std::optional<SauceRecord> record;
  // Bytes of the file that belong to the picture: everything before the comment block
  // and the record (the Ctrl-Z included; the readers stop at it themselves). The whole
  // file when there is no record.
  std::uint64_t artEnd = 0;
  // The picture's own size for a raw reader: the record's FileSize when it lies within
  // artEnd, else artEnd without a Ctrl-Z right before the record.
  std::uint64_t artSize = 0;
  // Why part of a record was left out ("" when nothing was); for the load message.
  std::string note;
};

// Finds the record in the last bytes of a file. tail is the file's last tail.size()
// bytes (kSauceTailBytes are enough) and fileSize the whole file's size. A file whose
// end cannot be read is read as it is, without a scan.
SauceScan scanSauce(std::span<const std::uint8_t> tail, std::uint64_t fileSize);
inline SauceScan scanSauce(std::span<const std::uint8_t> file) { return scanSauce(file, file.size()); }


// What the user asked saves to carry: off unless a switch turned it on.
struct SauceWriting {
  bool enabled = false;
  std::string title, author, group;
  LetterSpacing letterSpacing = LetterSpacing::Unset;
  AspectRatio aspect = AspectRatio::Unset;
};

// The kinds of picture a save can describe.
enum class SaucePicture { Ansi, AnsiMation, Ascii, Binary };

// The record for a picture of artBytes bytes, width x rows cells, dated today.
SauceRecord sauceForPicture(const SauceWriting& writing, SaucePicture picture, std::uint32_t artBytes, int width,
                            int rows, bool iceColours);

// What a save appends after the picture: Ctrl-Z, then the record (this program writes
// no comment block). Text fields are cut to their width; FileSize, the data and file
// types and TInfo come from the record as given.
std::string sauceTrailer(const SauceRecord& record);

// The TFlags byte for the given options.
std::uint8_t sauceFlags(bool iceColours, LetterSpacing spacing, AspectRatio aspect);

// "Title" by Author, Group: the parts that are present, for the load message.
std::string sauceCredit(const SauceRecord& record);

}  // namespace vx
