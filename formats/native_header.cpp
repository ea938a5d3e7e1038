/*
 * Converts the save file header between a SaveFileHeader and its fixed block of bytes. Encoding
 * and decoding both walk the same two tables, which pair a byte offset with a member, and handle
 * the strings, the page-empty bytes and the two record counters separately. Decoding accepts
 * whatever bytes it gets, so hasSaveFileSignature and isNewerVersion are separate checks that a
 * reader has to make itself.
 */
#include "formats/native_header.h"

#include <algorithm>

namespace vx {
namespace {

void putWord(SaveFileHeaderBytes& bytes, int at, std::uint16_t value) {
  bytes[static_cast<std::size_t>(at)] = static_cast<std::uint8_t>(value & 0xFF);
  bytes[static_cast<std::size_t>(at) + 1] = static_cast<std::uint8_t>(value >> 8);
}

std::uint16_t word(const SaveFileHeaderBytes& bytes, int at) {
  return static_cast<std::uint16_t>(bytes[static_cast<std::size_t>(at)] |
                                    (bytes[static_cast<std::size_t>(at) + 1] << 8));
}

// A view into bytes, not a copy, so what is written through it lands in the header. Nothing checks
// the range: at + size must stay within the array.
std::span<std::uint8_t> field(SaveFileHeaderBytes& bytes, int at, int size) {
  return std::span<std::uint8_t>(bytes).subspan(static_cast<std::size_t>(at), static_cast<std::size_t>(size));
}

std::span<const std::uint8_t> field(const SaveFileHeaderBytes& bytes, int at, int size) {
  return std::span<const std::uint8_t>(bytes).subspan(static_cast<std::size_t>(at), static_cast<std::size_t>(size));
}

// The word fields in header order, so that encoding and decoding cannot drift apart.
struct WordField {
  int offset;
  std::uint16_t SaveFileHeader::*member;
};
// used and limit are absent because they are 32-bit members stored in two halves.
constexpr WordField kWordFields[] = {
    {saveheader::CursorColumn, &SaveFileHeader::cursorColumn},
    {saveheader::CursorRow, &SaveFileHeader::cursorRow},
    {saveheader::CurrentPage, &SaveFileHeader::currentPage},
    {saveheader::PageCount, &SaveFileHeader::pageCount},
    {saveheader::RegionLeft, &SaveFileHeader::regionLeft},
    {saveheader::RegionTop, &SaveFileHeader::regionTop},
    {saveheader::RegionRight, &SaveFileHeader::regionRight},
    {saveheader::RegionBottom, &SaveFileHeader::regionBottom},
    {saveheader::EditableBytes, &SaveFileHeader::editableBytes},
    {saveheader::CurrentForeground, &SaveFileHeader::currentForeground},
    {saveheader::CurrentBackground, &SaveFileHeader::currentBackground},
    {saveheader::ClearBackground, &SaveFileHeader::clearBackground},
    {saveheader::EffectiveClearBackground, &SaveFileHeader::effectiveClearBackground},
};

struct ByteField {
  int offset;
  std::uint8_t SaveFileHeader::*member;
};
constexpr ByteField kByteFields[] = {
    {saveheader::LayersShown, &SaveFileHeader::layersShown},
    {saveheader::AnimationMode, &SaveFileHeader::animationMode},
    {saveheader::StoreMovements, &SaveFileHeader::storeMovements},
    {saveheader::DrawMode, &SaveFileHeader::drawMode},
    {saveheader::InsertMode, &SaveFileHeader::insertMode},
    {saveheader::FullScreenEditing, &SaveFileHeader::fullScreenEditing},
};

struct VersionNumber {
  int major = 0;
  int minor = 0;
  // Compares in declaration order, so major has to stay above minor.
  auto operator<=>(const VersionNumber&) const = default;
};

// "3.20" gives (51, 20), 51 being the code of '3'; the second character is skipped unread. "3.5"
// gives minor 5, which is below the 20 of "3.20", and "3.1b" gives minor 0 because one non-digit
// discards both.
VersionNumber versionNumber(std::string_view text) {
  VersionNumber v;
  if (!text.empty()) v.major = static_cast<std::uint8_t>(text[0]);
  const std::string_view digits = text.size() > 2 ? text.substr(2, 2) : std::string_view{};
  const bool numeric = !digits.empty() && std::all_of(digits.begin(), digits.end(), [](char c) {
    return c >= '0' && c <= '9';
  });
  if (numeric)
    for (char c : digits) v.minor = v.minor * 10 + (c - '0');
  return v;
}

}  // namespace

void putFieldString(std::span<std::uint8_t> field, std::string_view text) {
  if (field.empty()) return;
  // The length is held to the text, to the room behind the length byte and to the largest number
  // one byte can hold. In the 5-byte version field "3.100" is stored as "3.10".
  const std::size_t length = std::min({text.size(), field.size() - 1, std::size_t{255}});
  std::fill(field.begin(), field.end(), std::uint8_t{0});
  field[0] = static_cast<std::uint8_t>(length);
  std::copy_n(text.begin(), length, field.begin() + 1);
}

std::string fieldString(std::span<const std::uint8_t> field) {
  if (field.empty()) return {};
  // A damaged length byte cannot reach outside the field: 200 in the 82-byte ruler field reads as
  // 81 characters.
  const std::size_t length = std::min<std::size_t>(field[0], field.size() - 1);
  return std::string(field.begin() + 1, field.begin() + 1 + static_cast<std::ptrdiff_t>(length));
}

SaveFileHeaderBytes encodeSaveFileHeader(const SaveFileHeader& header) {
  SaveFileHeaderBytes bytes{};
  putFieldString(field(bytes, saveheader::Signature, saveheader::SignatureBytes), kSaveFileSignature);
  putFieldString(field(bytes, saveheader::Version, saveheader::VersionBytes), header.version);
  for (const WordField& f : kWordFields) putWord(bytes, f.offset, header.*f.member);
  for (const ByteField& f : kByteFields) bytes[static_cast<std::size_t>(f.offset)] = header.*f.member;
  std::copy(header.pageEmpty.begin(), header.pageEmpty.end(), bytes.begin() + saveheader::PageEmpty);
  putWord(bytes, saveheader::Used, static_cast<std::uint16_t>(header.used));
  putWord(bytes, saveheader::Limit, static_cast<std::uint16_t>(header.limit));
  // This must come after the page-empty bytes are copied, because the high words overwrite the
  // first four of them. A used of 70000 is stored as 4464 in the low word and 1 in the high one.
  if (header.animationMode != 0) {
    putWord(bytes, saveheader::UsedHigh, static_cast<std::uint16_t>(header.used >> 16));
    putWord(bytes, saveheader::LimitHigh, static_cast<std::uint16_t>(header.limit >> 16));
  }
  putFieldString(field(bytes, saveheader::Ruler, saveheader::RulerBytes), header.ruler);
  return bytes;
}

SaveFileHeader decodeSaveFileHeader(const SaveFileHeaderBytes& bytes) {
  SaveFileHeader header;
  header.version = fieldString(field(bytes, saveheader::Version, saveheader::VersionBytes));
  for (const WordField& f : kWordFields) header.*f.member = word(bytes, f.offset);
  // animationMode is among these, and the test below relies on it having been read.
  for (const ByteField& f : kByteFields) header.*f.member = bytes[static_cast<std::size_t>(f.offset)];
  // In Animator form the first four of these are counter bytes, not page flags; encoding
  // overwrites them again.
  std::copy_n(bytes.begin() + saveheader::PageEmpty, saveheader::PageEmptyBytes, header.pageEmpty.begin());
  header.used = word(bytes, saveheader::Used);
  header.limit = word(bytes, saveheader::Limit);
  if (header.animationMode != 0) {
    header.used |= std::uint32_t{word(bytes, saveheader::UsedHigh)} << 16;
    header.limit |= std::uint32_t{word(bytes, saveheader::LimitHigh)} << 16;
  }
  header.ruler = fieldString(field(bytes, saveheader::Ruler, saveheader::RulerBytes));
  return header;
}

bool hasSaveFileSignature(const SaveFileHeaderBytes& bytes) {
  SaveFileHeaderBytes expected{};
  // The expected field is built the way encodeSaveFileHeader builds it, so the two cannot
  // disagree.
  putFieldString(field(expected, saveheader::Signature, saveheader::SignatureBytes), kSaveFileSignature);
  return std::equal(bytes.begin(), bytes.begin() + saveheader::SignatureBytes, expected.begin());
}

bool isNewerVersion(std::string_view fileVersion, std::string_view programVersion) {
  return versionNumber(fileVersion) > versionNumber(programVersion);
}

}  // namespace vx
