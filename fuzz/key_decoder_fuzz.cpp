// Terminal input is outside data: any bytes, split anywhere, at any timing, must decode
// without a crash, a hang or unbounded memory.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/terminal/key_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vx::KeyDecoder decoder;
  std::vector<vx::InputEvent> events;
  std::uint64_t now = 0;
  std::size_t i = 0;
  // The first byte of each chunk says how long it is and how much time passes before it.
  while (i < size) {
    const std::uint8_t control = data[i++];
    const std::size_t length = std::min<std::size_t>(control & 0x0F, size - i);
    now += (control >> 4) * 20;
    if (auto deadline = decoder.deadline(); deadline && now >= *deadline) decoder.expire(now, events);
    decoder.feed(std::string_view(reinterpret_cast<const char*>(data + i), length), now, events);
    i += length;
  }
  if (auto deadline = decoder.deadline()) decoder.expire(*deadline, events);
  for (const vx::InputEvent& e : events) {
    if (e.kind == vx::InputEvent::Kind::Mouse && (e.column < 1 || e.column > 80 || e.row < 1 || e.row > 25))
      __builtin_trap();
  }
  return 0;
}
