// Any bytes load as ANSI text: the first byte picks how the load is made (for editing
// or viewing, onto an existing recording or not, which page), the rest is the file.
// The file is read twice, whole and in small chunks, and both loads must agree.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <utility>
#include <vector>

#include "picture/animation_buffer.h"
#include "picture/animation_record.h"
#include "picture/ansi_interpreter.h"
#include "formats/ansi_reader.h"

namespace {

// Small, so that long files run the recording into its capacity.
constexpr std::uint16_t kCapacity = 500;

struct Outcome {
  vx::Page screen;
  vx::AnsiReadResult result;
  vx::AnimationBuffer animation;
};

void check(bool ok) {
  if (!ok) __builtin_trap();
}

void load(std::uint8_t how, std::span<const std::uint8_t> file, std::size_t chunk, Outcome& out) {
  vx::AnsiInterpreter terminal;
  // A fresh recording, whose records' memory stays from one input to the next (the
  // sanitizers make every fresh allocation dear). A load touches only the records,
  // the counters and the mode.
  out.animation.records.clear();
  out.animation.capacity = kCapacity;
  out.animation.used = out.animation.limit = 0;
  out.animation.animationMode = false;
  if (how & 2) {
    // An Animator recording to append to: a few cells, then a pause at the limit.
    out.animation.animationMode = true;
    vx::ensureRoom(out.animation, 11);
    for (int i = 0; i < 10; ++i) out.animation.records[static_cast<std::size_t>(i)] = {vx::cellWhere(i + 1, 1, 1), 0x0741};
    out.animation.records[10] = {0x0108, 0};
    out.animation.used = out.animation.limit = 11;
  }
  vx::AnsiReadSetup setup;
  setup.forEditing = (how & 1) != 0;
  setup.currentPage = ((how >> 3) & 7) + 1;
  setup.currentForeground = how & 0x1F;
  setup.currentBackground = (how >> 5) & 7;
  setup.animation = &out.animation;
  setup.append = (how & 4) != 0;

  if (chunk == 0) {
    out.result = vx::readAnsi(out.screen, terminal, setup, file);
  } else {
    // The reader's state behind one pointer, so that the function holding it needs no
    // allocation of its own.
    struct Pieces {
      std::span<const std::uint8_t> file;
      std::size_t chunk;
      std::size_t at = 0;
    } pieces{file, chunk};
    out.result = vx::readAnsi(out.screen, terminal, setup, [p = &pieces](std::uint8_t* buffer, std::size_t size) {
      std::size_t n = p->file.size() - p->at;
      if (n > p->chunk) n = p->chunk;
      if (n > size) n = size;
      std::memcpy(buffer, p->file.data() + p->at, n);
      p->at += n;
      return n;
    });
  }

  check(terminal.column >= 1 && terminal.column <= vx::kColumns);
  check(terminal.row >= 1 && terminal.row <= vx::kRows);
  check(terminal.parameterText().size() <= vx::kAnsiParameterMax);
  check(out.result.bytesRead <= file.size());
  check(out.result.entryIndex <= kCapacity);
  const int page = setup.currentPage;
  const std::uint16_t first = (how & 2) && (how & 4) && setup.forEditing ? 11 : 0;
  if (!setup.forEditing) check(out.result.entryIndex == 0);
  for (int n = first + 1; n <= out.result.entryIndex; ++n) {
    const vx::AnimationRecord& r = out.animation.record(n);
    check(!vx::isCommandRecord(r));
    check(vx::whereColumn(r.where) <= vx::kColumns && vx::whereRow(r.where) <= vx::kRows);
    check(vx::wherePage(r.where) == page);
  }
  // The recording appended to keeps every record before its limit.
  if (first > 0) check(out.animation.record(11) == (vx::AnimationRecord{0x0108, 0}));
}

}  // namespace

// Every input allocates a little (the fuzzer's copy of it, the look-ahead, the replay
// list), and AddressSanitizer keeps freed memory out of use for a while to catch a use
// after free. A 64 MB quarantine holds the memory of thousands of inputs, which still
// catches any use after free within one, while the default 256 MB had every allocation
// land on memory long out of the cache: a fifth of the target's time. An ASAN_OPTIONS
// setting overrides this.
extern "C" const char* __asan_default_options() { return "quarantine_size_mb=64"; }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::uint8_t how = data[0];
  const std::span<const std::uint8_t> file(data + 1, size - 1);
  static Outcome whole, chunked;
  load(how, file, 0, whole);
  load(how, file, 7, chunked);
  check(whole.screen == chunked.screen);
  check(whole.result.entryIndex == chunked.result.entryIndex);
  check(whole.result.bytesRead == chunked.result.bytesRead);
  check(whole.animation.animationMode == chunked.animation.animationMode);
  // The records hold no padding: comparing their bytes compares them.
  const std::vector<vx::AnimationRecord>& a = whole.animation.records;
  const std::vector<vx::AnimationRecord>& b = chunked.animation.records;
  check(a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(vx::AnimationRecord)) == 0));
  return 0;
}
