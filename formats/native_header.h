// The 153-byte header of the editor's own save file: the signature, the version of the
// format, and the editing state that belongs to the work. Numbers are little-endian
// words; strings are a length byte and the characters in a field of fixed size.
#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace vx {

constexpr int kSaveFileHeaderBytes = 153;
using SaveFileHeaderBytes = std::array<std::uint8_t, kSaveFileHeaderBytes>;

// Where each field lies in the header.
namespace saveheader {
constexpr int Signature = 0;  // 22 bytes: length byte 21 and the text
constexpr int SignatureBytes = 22;
constexpr int Version = 22;   // 5 bytes: length byte 4 and "3.00"
constexpr int VersionBytes = 5;
constexpr int CursorColumn = 27;
constexpr int CursorRow = 29;
constexpr int CurrentPage = 31;
constexpr int PageCount = 33;
constexpr int RegionLeft = 35;
constexpr int RegionTop = 37;
constexpr int RegionRight = 39;
constexpr int RegionBottom = 41;
constexpr int LayersShown = 43;
constexpr int AnimationMode = 44;
constexpr int StoreMovements = 45;
constexpr int DrawMode = 46;
constexpr int InsertMode = 47;
constexpr int FullScreenEditing = 48;
constexpr int EditableBytes = 49;
constexpr int Used = 51;
constexpr int Limit = 53;
constexpr int PageEmpty = 55;  // 8 bytes, one per page slot
constexpr int PageEmptyBytes = 8;
// The Animator form stores no pages, so the first four page-empty bytes carry the high
// words of the record counters; below 65536 records they are 0, as ever.
constexpr int UsedHigh = 55;
constexpr int LimitHigh = 57;
constexpr int Ruler = 63;      // 82 bytes: length byte and up to 81 characters
constexpr int RulerBytes = 82;
constexpr int CurrentForeground = 145;
constexpr int CurrentBackground = 147;
constexpr int ClearBackground = 149;
constexpr int EffectiveClearBackground = 151;
}  // namespace saveheader

// "Vexilon Save File." followed by CR LF and the end-of-file mark, so that typing the
// file on a console shows one readable line and stops.
constexpr std::string_view kSaveFileSignature = "Vexilon Save File.\r\n\x1A";
// The format version every file is written with, and the newest one this program reads.
constexpr std::string_view kSaveFileFormatVersion = "3.00";
constexpr std::string_view kProgramVersion = "3.20";

// The header's fields as numbers and strings. Flags keep the byte they were stored
// with; any byte other than 0 reads as on.
struct SaveFileHeader {
  std::string version;  // at most 4 characters
  std::uint16_t cursorColumn = 1;
  std::uint16_t cursorRow = 1;
  std::uint16_t currentPage = 1;
  std::uint16_t pageCount = 1;
  std::uint16_t regionLeft = 1;
  std::uint16_t regionTop = 1;
  std::uint16_t regionRight = 80;
  std::uint16_t regionBottom = 23;
  std::uint8_t layersShown = 0;
  std::uint8_t animationMode = 0;
  std::uint8_t storeMovements = 0;
  std::uint8_t drawMode = 0;
  std::uint8_t insertMode = 0;
  std::uint8_t fullScreenEditing = 0;
  std::uint16_t editableBytes = 3680;
  std::uint32_t used = 0;   // the high words only in Animator form
  std::uint32_t limit = 0;
  std::array<std::uint8_t, saveheader::PageEmptyBytes> pageEmpty{};  // 1: page k + 1 is not stored; page form only
  std::string ruler;  // at most 81 characters
  std::uint16_t currentForeground = 15;
  std::uint16_t currentBackground = 0;
  std::uint16_t clearBackground = 0;
  std::uint16_t effectiveClearBackground = 0;
};

// The header as stored, with the signature; strings longer than their field are cut.
SaveFileHeaderBytes encodeSaveFileHeader(const SaveFileHeader& header);
// The fields of a stored header. A length byte larger than its field reads as the field.
SaveFileHeader decodeSaveFileHeader(const SaveFileHeaderBytes& bytes);
// True when the signature field (length byte and all 21 characters) is the one written.
bool hasSaveFileSignature(const SaveFileHeaderBytes& bytes);

// The version rule: major is the code of the first character, minor the decimal value
// of the third and fourth. A file is too new when its (major, minor) is above the
// program's, majors compared first. A minor that is not a number counts as 0.
bool isNewerVersion(std::string_view fileVersion, std::string_view programVersion = kProgramVersion);

// Strings in a fixed field: the length byte, then the characters; the bytes after the
// length are written as 0. field.size() is the whole field, length byte included.
void putFieldString(std::span<std::uint8_t> field, std::string_view text);
std::string fieldString(std::span<const std::uint8_t> field);

}  // namespace vx
