#include "formats/raw_screen.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "formats/com_program.h"

namespace vx {

namespace {

void putWord(std::string& out, std::uint16_t value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>(value >> 8);
}

std::uint16_t wordAt(const std::uint8_t* bytes) {
  return static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8));
}

// Reads exactly count bytes into the work copy at offset, which the caller has checked.
bool readInto(const RawSource& source, Page& work, std::size_t offset, std::size_t count) {
  return source.read(work.data() + offset, count) == count;
}

RawLoad finished(RawLoadOutcome outcome) { return RawLoad{outcome, {}}; }

// A Binary file whose SAUCE record gives its width: rows of that many cells, of which
// the screen shows the top-left 80 x 25. The width comes from one byte of the record, so
// a row is at most a few hundred bytes whatever the file claims.
RawLoad readBinaryOfWidth(const RawSource& source, Page& work, int width) {
  const std::size_t rowLength = 2 * static_cast<std::size_t>(width);
  const std::size_t shown = 2 * static_cast<std::size_t>(std::min(width, kColumns));
  std::vector<std::uint8_t> row(rowLength);
  std::int64_t left = source.size;
  for (int y = 0; y < kRows && left > 0; ++y) {
    const std::size_t count = static_cast<std::size_t>(std::min<std::int64_t>(static_cast<std::int64_t>(rowLength), left));
    if (source.read(row.data(), count) != count) return finished(RawLoadOutcome::ReadFailed);
    std::memcpy(work.data() + static_cast<std::size_t>(y) * kRowBytes, row.data(), std::min(count, shown));
    left -= static_cast<std::int64_t>(count);
  }
  return {RawLoadOutcome::Loaded, work};
}

bool isWholeScreen(std::int64_t size) { return size == kEditRowsScreenBytes || size == kPageBytes; }

// The bytes after a header, or the whole file; an empty file or one too large for a
// screen is refused before anything is asked or read.
std::int64_t dataSizeOf(std::int64_t size, RawFormat format) {
  if (format == RawFormat::BSave) return size - kBSaveHeaderBytes;
  if (format == RawFormat::Com) return size - kComHeaderBytes;
  return size;
}
bool sizeAcceptable(std::int64_t size, RawFormat format) { return size > 0 && dataSizeOf(size, format) <= kPageBytes; }

RawLoad readBinary(const RawSource& source, Page& work, int blockWidth) {
  const std::int64_t size = source.size;
  const std::int64_t rowLength = isWholeScreen(size) ? kRowBytes : 2 * std::clamp(blockWidth, 1, kColumns);
  std::int64_t left = size;
  for (int row = 0; row < kRows && left > 0; ++row) {
    const std::int64_t count = std::min(rowLength, left);
    if (!readInto(source, work, static_cast<std::size_t>(row) * kRowBytes, static_cast<std::size_t>(count))) {
      return finished(RawLoadOutcome::ReadFailed);
    }
    left -= count;
  }
  return {RawLoadOutcome::Loaded, work};
}

RawLoad readBSave(const RawSource& source, Page& work) {
  std::uint8_t header[kBSaveHeaderBytes];
  if (source.read(header, sizeof header) != sizeof header) return finished(RawLoadOutcome::ReadFailed);
  // The id and segment say where BASIC would load the data; only offset and length
  // matter on this screen.
  const std::size_t offset = wordAt(header + 3);
  const std::size_t length = wordAt(header + 5);
  if (length == 0 || offset + length > static_cast<std::size_t>(kPageBytes)) {
    return finished(RawLoadOutcome::NotValid);
  }
  if (!readInto(source, work, offset, length)) return finished(RawLoadOutcome::ReadFailed);
  return {RawLoadOutcome::Loaded, work};
}

RawLoad readCom(const RawSource& source, Page& work) {
  ComHeader header{};
  if (source.size < kComSignatureAt + static_cast<std::int64_t>(kComSignature.size())) {
    return finished(RawLoadOutcome::NotComFile);
  }
  constexpr std::size_t kChecked = kComSignatureAt + kComSignature.size();
  if (source.read(header.data(), kChecked) != kChecked) return finished(RawLoadOutcome::ReadFailed);
  if (std::memcmp(header.data() + kComSignatureAt, kComSignature.data(), kComSignature.size()) != 0) {
    return finished(RawLoadOutcome::NotComFile);
  }
  constexpr std::size_t kRest = kComHeaderBytes - kChecked;
  if (source.read(header.data() + kChecked, kRest) != kRest) return finished(RawLoadOutcome::ReadFailed);

  // The display routine copies height rows of width cells: rows that would leave the
  // screen would be written past it when the program runs, so such a file is refused
  // whole rather than shown in part. Byte 6 is the high byte of the routine's width.
  const int height = header[kComHeightAt];
  const int width = header[kComWidthAt];
  const std::size_t start = wordAt(header.data() + kComOffsetAt);
  const std::size_t rowLength = 2 * static_cast<std::size_t>(width);
  const std::size_t lastRowEnd = start + static_cast<std::size_t>(height - 1) * kRowBytes + rowLength;
  if (height == 0 || width == 0 || header[kComWidthAt + 1] != 0 || lastRowEnd > static_cast<std::size_t>(kPageBytes)) {
    return finished(RawLoadOutcome::NotValid);
  }
  for (int row = 0; row < height; ++row) {
    if (!readInto(source, work, start + static_cast<std::size_t>(row) * kRowBytes, rowLength)) {
      return finished(RawLoadOutcome::ReadFailed);
    }
  }
  return {RawLoadOutcome::Loaded, work};
}

}  // namespace

SaveRegion onScreen(const SaveRegion& region) {
  SaveRegion r = region;
  r.left = std::clamp(r.left, 1, kColumns);
  r.right = std::clamp(r.right, r.left, kColumns);
  r.top = std::clamp(r.top, 1, kRows);
  r.bottom = std::clamp(r.bottom, r.top, kRows);
  return r;
}

std::string rawCells(const Page& picture, const SaveRegion& requested, RawFormat format, bool fillerRows,
                     bool monochrome) {
  SaveRegion region = onScreen(requested);
  std::string out;
  if (format == RawFormat::BSave) {
    region.left = 1;
    region.right = kColumns;
    out += static_cast<char>(kBSaveId);
    putWord(out, monochrome ? kMonoSegment : kColourSegment);
    putWord(out, static_cast<std::uint16_t>(cellOffset(1, region.top)));
    // The rows of the region only: the filler rows follow, but BASIC need not load them.
    putWord(out, static_cast<std::uint16_t>(rectHeight(region) * kRowBytes));
  }
  const std::size_t rowBytes = static_cast<std::size_t>(rectWidth(region)) * 2;
  for (int y = region.top; y <= region.bottom; ++y) {
    const auto* row = reinterpret_cast<const char*>(picture.data() + cellOffset(region.left, y));
    out.append(row, rowBytes);
  }
  if (fillerRows) {
    for (int i = 0; i < kFillerCells; ++i) {
      out += static_cast<char>(kFillerCharacter);
      out += static_cast<char>(kFillerAttribute);
    }
  }
  return out;
}

RawWriteResult writeRawCells(const Page& picture, const ByteSink& sink, const SaveRegion& region, RawFormat format,
                             bool fillerRows, bool monochrome) {
  RawWriteResult result;
  const SaveRegion clamped = onScreen(region);
  result.blockWidth = format == RawFormat::BSave ? kColumns : rectWidth(clamped);
  result.saveErrorCode = sink(rawCells(picture, clamped, format, fillerRows, monochrome));
  return result;
}

RawSource bytesSource(std::span<const std::uint8_t> bytes) {
  RawSource source;
  source.size = static_cast<std::int64_t>(bytes.size());
  source.read = [bytes, at = std::size_t{0}](std::uint8_t* buffer, std::size_t count) mutable {
    const std::size_t n = std::min(count, bytes.size() - at);
    if (n > 0) std::memcpy(buffer, bytes.data() + at, n);
    at += n;
    return n;
  };
  return source;
}

bool rawAsksBlockWidth(std::int64_t size, RawFormat format, int knownWidth) {
  return format == RawFormat::Binary && knownWidth <= 0 && sizeAcceptable(size, format) && !isWholeScreen(size);
}

RawLoad readRawCells(const RawSource& source, RawFormat format, const Page& cleared, int blockWidth, int knownWidth) {
  if (source.size < 0 || !source.read) return finished(RawLoadOutcome::ReadFailed);
  if (format == RawFormat::Binary && knownWidth > 0 && source.size > 0) {
    Page work = cleared;
    return readBinaryOfWidth(source, work, knownWidth);
  }
  // An empty file would load as a blank screen over the user's page.
  if (!sizeAcceptable(source.size, format)) return finished(RawLoadOutcome::NotValid);
  const std::int64_t dataSize = dataSizeOf(source.size, format);
  Page work = cleared;
  switch (format) {
    case RawFormat::Binary:
      return readBinary(source, work, blockWidth);
    case RawFormat::BSave:
      if (dataSize <= 0) return finished(RawLoadOutcome::NotValid);
      return readBSave(source, work);
    case RawFormat::Com:
      return readCom(source, work);
  }
  return finished(RawLoadOutcome::NotValid);
}

std::string_view rawLoadMessage(RawLoadOutcome outcome) {
  switch (outcome) {
    case RawLoadOutcome::NotValid:
      return "File specified is not valid.  Load Aborted.";
    case RawLoadOutcome::NotComFile:
      return "Not a Vexilon COM File";
    default:
      return {};
  }
}

}  // namespace vx
