// Any bytes replay as a recording: the first bytes choose the pages, the current page,
// the layers and the editable area, the rest are the records. Whatever they say, the
// replay stores only into the pages and draws only into the editable area.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "picture/animation_buffer.h"
#include "animation/playback.h"
#include "core/drawing_platform.h"

namespace {

void check(bool ok) {
  if (!ok) __builtin_trap();
}

constexpr std::uint8_t kSentinel = 0xA5;
constexpr std::size_t kSetupBytes = 2;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < kSetupBytes) return 0;
  const std::uint8_t how = data[0], current = data[1];
  vx::PageStore pages = vx::makePageStore((how & 7) + 1, vx::Colours{});
  vx::selectPage(pages, (current & 7) + 1);
  pages.layersShown = (how & 0x08) != 0;
  const int editableBytes = (how & 0x10) != 0 ? vx::kPageBytes : vx::kNormalEditRows * vx::kRowBytes;

  const std::size_t count = (size - kSetupBytes) / 4;
  const int records = static_cast<int>(std::min<std::size_t>(count, 16000));
  vx::AnimationBuffer buffer = vx::makeAnimationBuffer(records);
  vx::ensureRoom(buffer, records);
  for (std::size_t i = 0; i < buffer.records.size(); ++i) {
    const std::uint8_t* r = data + kSetupBytes + i * 4;
    buffer.records[i] = {static_cast<std::uint16_t>(r[0] | r[1] << 8), static_cast<std::uint16_t>(r[2] | r[3] << 8)};
  }

  vx::DrawingPlatform platform;
  vx::Page target;
  target.fill(kSentinel);
  int commands = 0;
  const vx::ReplayView view{target, editableBytes, 0};
  vx::playRecords(platform, buffer, static_cast<int>(buffer.records.size()), pages, view,
                  [&commands](std::uint16_t where, std::uint16_t) {
                    check((where & vx::kCommandRecordBit) != 0);
                    ++commands;
                  });
  check(std::all_of(target.begin() + editableBytes, target.end(), [](std::uint8_t b) { return b == kSentinel; }));
  const auto commandRecords = std::count_if(buffer.records.begin(), buffer.records.end(), vx::isCommandRecord);
  check(commands == commandRecords);
  return 0;
}
