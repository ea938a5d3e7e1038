// Any bytes as the end of a file with a SAUCE record, then the picture before the
// record loaded as a Binary screen of the record's width, as the loaders do. Nothing
// the record claims may reach past the file: the picture and the comments lie inside
// it, and the screen is only ever filled from the bytes before the record.
#include <cstddef>
#include <cstdint>
#include <span>

#include "formats/raw_screen.h"
#include "formats/sauce.h"

namespace {

void check(bool ok) {
  if (!ok) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> file(data, size);
  const vx::SauceScan scan = vx::scanSauce(file);
  check(scan.artSize <= scan.artEnd && scan.artEnd <= size);
  // The same answer from the file's last bytes alone.
  if (size > vx::kSauceTailBytes) {
    const vx::SauceScan tail = vx::scanSauce(file.last(vx::kSauceTailBytes), size);
    check(tail.artEnd == scan.artEnd && tail.artSize == scan.artSize && tail.note == scan.note);
  }
  if (!scan.record) return 0;
  check(scan.record->title.size() <= 35 && scan.record->author.size() <= 20 && scan.record->group.size() <= 20);
  check(size >= vx::kSauceBytes + scan.record->comments.size() * vx::kSauceCommentLineBytes);
  const auto art = file.first(static_cast<std::size_t>(scan.artSize));
  vx::Page cleared{};
  const vx::RawLoad load =
      vx::readRawCells(vx::bytesSource(art), vx::RawFormat::Binary, cleared, vx::kColumns, scan.record->binaryWidth());
  check(load.outcome != vx::RawLoadOutcome::Loaded || !art.empty());
  return 0;
}
