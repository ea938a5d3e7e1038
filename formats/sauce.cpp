/*
 * Finds, decodes and builds SAUCE records, the descriptive block at the end of text-art files.
 * scanSauce works on the last bytes of a file and reports where the picture ends, the record if a
 * whole one is there, and a note on what was ignored. For writing, sauceForPicture fills a record
 * and sauceTrailer turns it into the bytes to append. Both directions share the field widths, but
 * only reading uses the offsets.
 */
#include "formats/sauce.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>


namespace vx {
namespace {

// Offsets and widths of the record's fields.
constexpr std::size_t kVersionAt = 5, kTitleAt = 7, kAuthorAt = 42, kGroupAt = 62, kDateAt = 82, kFileSizeAt = 90,
                      kDataTypeAt = 94, kFileTypeAt = 95, kTInfo1At = 96, kCommentsAt = 104, kFlagsAt = 105,
                      kFontAt = 106;
// Width and offset have to agree: title 7 + 35 = 42 is where the author starts, and sauceTrailer
// relies on this when it writes the fields in sequence without offsets.
constexpr std::size_t kTitleWidth = 35, kNameWidth = 20, kDateWidth = 8, kFontWidth = 22;
constexpr std::string_view kVersion = "00";
// The font every picture of this program is drawn in.
constexpr std::string_view kFontName = "IBM VGA";

// A field of padding alone comes back empty, which sauceCredit relies on to leave parts out.
std::string field(const std::uint8_t* bytes, std::size_t width) {
  std::string text(reinterpret_cast<const char*>(bytes), width);
  // Padded with blanks by the convention, with zero bytes by some programs.
  const std::size_t end = text.find_last_not_of(std::string_view(" \0", 2));
  text.erase(end == std::string::npos ? 0 : end + 1);
  // A zero byte in the middle ends the text: it would end any string a reader made of it.
  text.erase(std::min(text.size(), text.find('\0')));
  return text;
}

std::uint16_t word(const std::uint8_t* bytes) { return static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8); }
std::uint32_t doubleWord(const std::uint8_t* bytes) {
  return static_cast<std::uint32_t>(word(bytes)) | static_cast<std::uint32_t>(word(bytes + 2)) << 16;
}

void putField(std::string& out, std::string_view text, std::size_t width, char pad) {
  text = text.substr(0, width);
  out += text;
  out.append(width - text.size(), pad);
}
void putWord(std::string& out, std::uint16_t value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>(value >> 8);
}

void addNote(std::string& notes, std::string_view note) {
  if (!notes.empty()) notes += "; ";
  notes += note;
}

bool startsWith(std::span<const std::uint8_t> bytes, std::size_t at, std::string_view id) {
  return at + id.size() <= bytes.size() && std::memcmp(bytes.data() + at, id.data(), id.size()) == 0;
}

// A record's id near the end of a file that cannot hold the whole record after it: a
// record cut short. Where it starts, if there is one.
std::optional<std::size_t> cutShortRecord(std::span<const std::uint8_t> tail) {
  // An id further forward would have room for a whole record behind it, so it is not a cut one.
  const std::size_t from = tail.size() > kSauceBytes ? tail.size() - kSauceBytes : 0;
  for (std::size_t at = from; at + kSauceId.size() + kVersion.size() <= tail.size(); ++at) {
    // The version is required as well, so that the id's letters occurring alone in the art do not
    // count as a record.
    if (startsWith(tail, at, kSauceId) && startsWith(tail, at + kVersionAt, kVersion)) return at;
  }
  return std::nullopt;
}

// The date is taken in UTC, so near midnight it can differ from the local one. Its eight digits
// fill kDateWidth exactly.
std::string today() {
  const auto days = std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now());
  const std::chrono::year_month_day ymd{days};
  char text[16];
  std::snprintf(text, sizeof text, "%04d%02u%02u", static_cast<int>(ymd.year()), static_cast<unsigned>(ymd.month()),
                static_cast<unsigned>(ymd.day()));
  return text;
}

}  // namespace

SauceScan scanSauce(std::span<const std::uint8_t> tail, std::uint64_t fileSize) {
  SauceScan scan;
  scan.artEnd = scan.artSize = fileSize;
  // The tail is the file's end: a caller that gives more bytes than the file has is
  // believed only as far as the file goes.
  if (tail.size() > fileSize) tail = tail.subspan(tail.size() - static_cast<std::size_t>(fileSize));
  const std::uint64_t tailStart = fileSize - tail.size();

  if (tail.size() < kSauceBytes || !startsWith(tail, tail.size() - kSauceBytes, kSauceId)) {
    if (const auto cut = cutShortRecord(tail)) {
      scan.artEnd = scan.artSize = tailStart + *cut;
      scan.note = "SAUCE cut short, ignored";
    }
    return scan;
  }

  const std::size_t recordAt = tail.size() - kSauceBytes;
  const std::uint8_t* r = tail.data() + recordAt;
  SauceRecord record;
  record.title = field(r + kTitleAt, kTitleWidth);
  record.author = field(r + kAuthorAt, kNameWidth);
  record.group = field(r + kGroupAt, kNameWidth);
  record.date = field(r + kDateAt, kDateWidth);
  record.fileSize = doubleWord(r + kFileSizeAt);
  record.dataType = r[kDataTypeAt];
  record.fileType = r[kFileTypeAt];
  record.tInfo1 = word(r + kTInfo1At);
  record.tInfo2 = word(r + kTInfo1At + 2);
  record.tInfo3 = word(r + kTInfo1At + 4);
  record.tInfo4 = word(r + kTInfo1At + 6);
  record.flags = r[kFlagsAt];
  record.font = field(r + kFontAt, kFontWidth);
  scan.artEnd = fileSize - kSauceBytes;

  // The comment block is taken only where the count puts it and its id stands there.
  if (const std::size_t lines = r[kCommentsAt]; lines > 0) {
    const std::size_t blockBytes = kSauceCommentId.size() + lines * kSauceCommentLineBytes;
    // Also keeps recordAt - blockBytes from wrapping below zero. The test is against the tail
    // given, not the file, so the caller has to pass enough bytes to hold the block in front of
    // the record, or the comments are ignored.
    if (blockBytes > recordAt) {
      addNote(scan.note, "SAUCE comment count too large, comments ignored");
    } else if (!startsWith(tail, recordAt - blockBytes, kSauceCommentId)) {
      addNote(scan.note, "SAUCE comment block missing, comments ignored");
    } else {
      const std::uint8_t* line = tail.data() + recordAt - blockBytes + kSauceCommentId.size();
      for (std::size_t i = 0; i < lines; ++i, line += kSauceCommentLineBytes)
        record.comments.push_back(field(line, kSauceCommentLineBytes));
      // Taken off before the size test below, which needs the final end.
      scan.artEnd -= blockBytes;
    }
  }

  // The stored size wins when it is possible; 0 says nothing. With a file of 1129 bytes and a
  // 128-byte record, artEnd is 1001: a stored 1000 gives artSize 1000, and a stored 5000 is
  // ignored with a note.
  if (record.fileSize > 0 && record.fileSize <= scan.artEnd) {
    scan.artSize = record.fileSize;
  } else {
    if (record.fileSize > scan.artEnd) addNote(scan.note, "SAUCE file size past end of file, ignored");
    scan.artSize = scan.artEnd;
    const std::uint64_t before = scan.artEnd;
    // Only artSize loses the end-of-file byte; artEnd still counts it. Testing before > tailStart
    // keeps the index inside tail.
    if (before > tailStart && before > 0 && tail[static_cast<std::size_t>(before - 1 - tailStart)] == kEndOfFileByte)
      --scan.artSize;
  }
  scan.record = std::move(record);
  return scan;
}

// Nothing masks the enum values, so they must be the numbers the record stores and fit their bits.
std::uint8_t sauceFlags(bool iceColours, LetterSpacing spacing, AspectRatio aspect) {
  return static_cast<std::uint8_t>((iceColours ? sauce::IceColours : 0) |
                                   static_cast<int>(spacing) << sauce::LetterSpacingShift |
                                   static_cast<int>(aspect) << sauce::AspectShift);
}

// The order of these writes is the record's layout. record.comments is not written, and the count
// is 0 to match.
std::string sauceTrailer(const SauceRecord& record) {
  std::string out(1, static_cast<char>(kEndOfFileByte));
  out += kSauceId;
  out += kVersion;
  putField(out, record.title, kTitleWidth, ' ');
  putField(out, record.author, kNameWidth, ' ');
  putField(out, record.group, kNameWidth, ' ');
  putField(out, record.date.empty() ? today() : record.date, kDateWidth, ' ');
  putWord(out, static_cast<std::uint16_t>(record.fileSize & 0xFFFF));
  putWord(out, static_cast<std::uint16_t>(record.fileSize >> 16));
  out += static_cast<char>(record.dataType);
  out += static_cast<char>(record.fileType);
  putWord(out, record.tInfo1);
  putWord(out, record.tInfo2);
  putWord(out, record.tInfo3);
  putWord(out, record.tInfo4);
  out += '\0';  // no comment block
  out += static_cast<char>(record.flags);
  putField(out, record.font, kFontWidth, '\0');
  return out;
}

SauceRecord sauceForPicture(const SauceWriting& writing, SaucePicture picture, std::uint32_t artBytes, int width,
                            int rows, bool iceColours) {
  // The date stays empty, which makes sauceTrailer put in the current one.
  SauceRecord r;
  r.title = writing.title;
  r.author = writing.author;
  r.group = writing.group;
  r.fileSize = artBytes;
  r.flags = sauceFlags(iceColours, writing.letterSpacing, writing.aspect);
  r.font = kFontName;
  if (picture == SaucePicture::Binary) {
    r.dataType = sauce::DataBinaryText;
    // Binary text keeps its width here in units of two columns, so 160 is stored as 80. An odd
    // width loses a column, and one above 511 does not fit the byte.
    r.fileType = static_cast<std::uint8_t>(width / 2);
    return r;
  }
  r.dataType = sauce::DataCharacter;
  r.fileType = picture == SaucePicture::Ascii       ? sauce::FileAscii
               : picture == SaucePicture::AnsiMation ? sauce::FileAnsiMation
                                                     : sauce::FileAnsi;
  r.tInfo1 = static_cast<std::uint16_t>(width);
  r.tInfo2 = static_cast<std::uint16_t>(rows);
  return r;
}

std::string sauceCredit(const SauceRecord& record) {
  std::string credit;
  if (!record.title.empty()) credit = "\"" + record.title + "\"";
  std::string who = record.author;
  // The comma appears only between two names: title T, author A and group G give "T" by A, G,
  // while a group alone gives by G.
  if (!record.group.empty()) who += (who.empty() ? "" : ", ") + record.group;
  if (!who.empty()) credit += (credit.empty() ? "by " : " by ") + who;
  return credit;
}

}  // namespace vx
