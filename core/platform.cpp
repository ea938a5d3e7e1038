#include "core/platform.h"

#include <cstdlib>

namespace vx {

// A key buffer as deep as the BIOS one; further keys are dropped (the BIOS beeps).
constexpr std::size_t kKeyBufferSize = 15;

void Platform::arrive(const InputEvent& event) {
  switch (event.kind) {
    case InputEvent::Kind::Key:
      if (keyBuffer_.size() < kKeyBufferSize) keyBuffer_.push_back(event.key);
      break;
    case InputEvent::Kind::Hook:
      if (keyboardHookInstalled) hookCode_ = event.hook;
      break;
    case InputEvent::Kind::Mouse:
      mouse.physicalEvent(event.column, event.row, event.buttons);
      mouseUnseen_ = true;
      break;
  }
}

bool Platform::keyWaiting() {
  present();
  pumpInput(0);
  return !keyBuffer_.empty();
}

PcKey Platform::readKey() {
  present();
  pumpInput(0);
  while (keyBuffer_.empty()) {
    pumpInput(-1);
    present();
  }
  PcKey key = keyBuffer_.front();
  keyBuffer_.pop_front();
  shift_ = key.shift;
  consumed();
  return key;
}

std::uint8_t Platform::takeHookCode() {
  pumpInput(0);
  const std::uint8_t code = hookCode_;
  if (code != 0) {
    hookCode_ = 0;
    consumed();
  }
  return code;
}

void Platform::seeMouse() {
  present();
  pumpInput(0);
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
  randSeed_ = randSeed_ * 134775813u + 1u;
  if (range == 0) return 0;
  return static_cast<std::uint32_t>((static_cast<std::uint64_t>(randSeed_) * range) >> 32);
}

std::string Platform::environment(const std::string& name) const {
  const char* value = std::getenv(name.c_str());
  return value ? value : "";
}

}  // namespace vx
