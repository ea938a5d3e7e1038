/*
 * Turns the events a backend passes to arrive() into a keyboard queue and a mouse state that the
 * program polls or waits on, and adds delays, random numbers and environment lookups. The readers
 * pump input first, then look at the queue or the unseen-mouse flag. Taking a queued entry or
 * seeing a pending mouse report ends in consumed().
 */
#include "core/platform.h"

#include <csignal>
#include <cstdlib>

namespace vx {

Platform::Platform() {
  // A save that grows past the file-size limit (ulimit -f) must fail like a full disk,
  // with the old file kept and the user told; the signal's default would kill the
  // program halfway through the write instead.
  std::signal(SIGXFSZ, SIG_IGN);
}

void Platform::arrive(const InputEvent& event) {
  switch (event.kind) {
    case InputEvent::Kind::Key:
      keyQueue_.push_back(QueuedKey{event.key, 0});
      break;
    case InputEvent::Kind::Hook:
      if (keyboardHookInstalled) keyQueue_.push_back(QueuedKey{PcKey{}, event.hook});
      break;
    case InputEvent::Kind::Mouse:
      // Applied at once, not queued, so mouse state can run ahead of keys still waiting.
      mouse.physicalEvent(event.column, event.row, event.buttons);
      mouseUnseen_ = true;
      break;
  }
}

bool Platform::keyWaiting() {
  present();
  pumpInput(0);
  return !keyQueue_.empty();
}

PcKey Platform::readKey() {
  present();
  pumpInput(0);
  while (keyQueue_.empty()) {
    pumpInput(-1);
    present();
  }
  const QueuedKey head = keyQueue_.front();
  keyQueue_.pop_front();
  // Hook code 160 becomes code 0, scan 160 with shift false, so shiftDown() then answers false.
  const PcKey key = head.hook != 0 ? extendedKey(head.hook) : head.key;
  shift_ = key.shift;
  consumed();
  return key;
}

std::uint8_t Platform::takeHookCode() {
  pumpInput(0);
  if (keyQueue_.empty() || keyQueue_.front().hook == 0) return 0;
  const std::uint8_t code = keyQueue_.front().hook;
  keyQueue_.pop_front();
  consumed();
  return code;
}

void Platform::seeMouse() {
  present();
  pumpInput(0);
  // Several reports between two polls count as one consumed() call.
  if (mouseUnseen_) {
    mouseUnseen_ = false;
    consumed();
  }
}

MouseStatus Platform::mouseStatus() {
  seeMouse();
  return mouse.status();
}

MouseReleases Platform::mouseReleases(int button) {
  seeMouse();
  return mouse.releases(button);
}

bool Platform::waitInput(int timeoutMs) {
  present();
  pumpInput(0);
  // Input already pending must return here, or the next pump could sleep on it.
  if (inputPending()) return true;
  pumpInput(timeoutMs);
  return inputPending();
}

void Platform::delay(int ms) {
  present();
  if (ms > 0) sleepFor(ms);
}

void Platform::randomize() {
  const TimeOfDay t = timeOfDay();
  randSeed_ = static_cast<std::uint32_t>(((t.hour * 60 + t.minute) * 60 + t.second) * 100 + t.hundredths);
}

std::uint32_t Platform::random(std::uint32_t range) {
  // The seed advances even for range 0; unsigned wraparound is intended.
  randSeed_ = randSeed_ * 134775813u + 1u;
  if (range == 0) return 0;
  // Scales by the high half of the product: seed 0x80000000 with range 6 gives 3.
  return static_cast<std::uint32_t>((static_cast<std::uint64_t>(randSeed_) * range) >> 32);
}

std::string Platform::environment(const std::string& name) const {
  const char* value = std::getenv(name.c_str());
  return value ? value : "";
}

}  // namespace vx
