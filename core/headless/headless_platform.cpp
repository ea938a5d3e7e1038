#include "core/headless/headless_platform.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ostream>
#include <stdexcept>

#include "core/cp437.h"
#include "core/shell.h"

namespace vx {
namespace {

constexpr std::uint64_t kMsPerDay = 24ull * 60 * 60 * 1000;
// Every run starts at noon, so whatever the program seeds from the time is the same.
constexpr std::uint64_t kStartOfDayMs = 12ull * 60 * 60 * 1000;

std::string cursorText(CursorShape shape) {
  if (shape.hidden()) return "hidden";
  return std::to_string(shape.start) + " " + std::to_string(shape.end);
}

std::uint16_t buttonBit(int button) { return static_cast<std::uint16_t>(1u << button); }

}  // namespace

HeadlessPlatform::HeadlessPlatform(KeyScript script, HeadlessOptions options) : script_(std::move(script)) {
  if (options.videoMode != 2 && options.videoMode != 3 && options.videoMode != 7)
    throw std::invalid_argument("video mode " + std::to_string(options.videoMode) + " is not 2, 3 or 7");
  display.videoMode = options.videoMode;
  if (options.freeMemory) freeMemory = *options.freeMemory;
  if (options.trace != nullptr) {
    trace_ = options.trace;
  } else if (!options.tracePath.empty()) {
    traceFile_.open(options.tracePath, std::ios::out | std::ios::trunc);
    if (!traceFile_) throw std::runtime_error("cannot write the trace " + options.tracePath + ": " + std::strerror(errno));
    trace_ = &traceFile_;
  }
  shownCursor_ = cursorText(display.cursorShape);
}

std::uint64_t HeadlessPlatform::clockMs() { return ++now_; }

TimeOfDay HeadlessPlatform::timeOfDay() {
  const std::uint64_t t = (kStartOfDayMs + ++now_) % kMsPerDay;
  return TimeOfDay{static_cast<int>(t / 3'600'000), static_cast<int>(t / 60'000 % 60), static_cast<int>(t / 1000 % 60),
                   static_cast<int>(t % 1000 / 10)};
}

void HeadlessPlatform::soundOn(int hertz) {
  // Setting the speaker to the pitch it already sounds does not start a new tone.
  if (toneHertz_ == hertz) return;
  endTone();
  toneHertz_ = hertz;
  toneStart_ = now_;
}

void HeadlessPlatform::soundOff() { endTone(); }

ShellResult HeadlessPlatform::runShell(std::string_view) {
  present();
  return runCommandInterpreter(ShellInput::NullDevice);
}

void HeadlessPlatform::noteExit(int code) {
  if (exited_) return;
  exited_ = true;
  endTone();
  // The exit steps put the cursor back without showing the display again.
  noteCursorShape();
  traceLine("exit " + std::to_string(code));
}

void HeadlessPlatform::present() { noteCursorShape(); }

void HeadlessPlatform::pumpInput(int timeoutMs) {
  if (deliverDue() || timeoutMs == 0) return;
  // The program waits for something other than what arrived last (a key prompt while
  // the mouse moved, a hook code nobody takes): the person goes on all the same.
  if (untaken_ > 0) {
    untaken_ = 0;
    takenAt_ = now_;
  }
  const std::uint64_t at = nextArrival();
  if (timeoutMs > 0 && at > now_ + static_cast<std::uint64_t>(timeoutMs)) {
    now_ += static_cast<std::uint64_t>(timeoutMs);
    return;
  }
  now_ = std::max(now_, at);
  if (next_ >= script_.events.size()) endOfScript();
  deliverDue();
}

void HeadlessPlatform::continueWith(const KeyScript& more) {
  script_.events.insert(script_.events.end(), more.events.begin(), more.events.end());
  script_.endWaitMs = more.endWaitMs;
  scriptEnded_ = false;
}

void HeadlessPlatform::sleepFor(int ms) {
  if (ms > 0) now_ += static_cast<std::uint64_t>(ms);
}

void HeadlessPlatform::spendTime(int ms) {
  sleepFor(ms);
  deliverDue();
  if (scriptUsedUp()) endOfScript();
}

bool HeadlessPlatform::scriptUsedUp() const {
  return untaken_ == 0 && next_ >= script_.events.size() && nextArrival() <= now_;
}

void HeadlessPlatform::endOfScript() {
  scriptEnded_ = true;
  traceLine("end of script");
  throw ProgramExit{0};
}

void HeadlessPlatform::consumed() {
  if (untaken_ == 0) return;
  if (--untaken_ == 0) takenAt_ = now_;
}

std::uint64_t HeadlessPlatform::nextArrival() const {
  const std::int64_t wait = next_ < script_.events.size() ? script_.events[next_].waitMs : script_.endWaitMs;
  return takenAt_ + 1 + static_cast<std::uint64_t>(std::max<std::int64_t>(wait, 0));
}

// Brings in the next event if it has arrived by now, with the rest of its paste; only
// one event (or one paste) is ever outstanding.
bool HeadlessPlatform::deliverDue() {
  if (untaken_ > 0 || next_ >= script_.events.size() || nextArrival() > now_) return false;
  do deliver(script_.events[next_++]);
  while (next_ < script_.events.size() && script_.events[next_].pasted);
  return true;
}

void HeadlessPlatform::deliver(const ScriptEvent& e) {
  ++untaken_;
  switch (e.kind) {
    case ScriptEvent::Kind::Key:
      arrive(InputEvent::keyEvent(e.key));
      break;
    case ScriptEvent::Kind::Hook:
      arrive(InputEvent::hookEvent(e.hook));
      break;
    case ScriptEvent::Kind::MouseMove:
      arrive(InputEvent::mouseEvent(e.column, e.row, heldButtons_));
      break;
    // Buttons act where the pointer is now, which the program may have moved.
    case ScriptEvent::Kind::ButtonDown:
      heldButtons_ |= buttonBit(e.button);
      arrive(InputEvent::mouseEvent(mouse.column(), mouse.row(), heldButtons_));
      break;
    case ScriptEvent::Kind::ButtonUp:
      heldButtons_ &= static_cast<std::uint16_t>(~buttonBit(e.button));
      arrive(InputEvent::mouseEvent(mouse.column(), mouse.row(), heldButtons_));
      break;
  }
}

void HeadlessPlatform::noteCursorShape() {
  std::string shown = cursorText(display.cursorShape);
  if (shown == shownCursor_) return;
  shownCursor_ = std::move(shown);
  traceLine("cursor " + shownCursor_);
}

void HeadlessPlatform::endTone() {
  if (!toneHertz_) return;
  traceLine("tone " + std::to_string(*toneHertz_) + " " + std::to_string(now_ - toneStart_));
  toneHertz_.reset();
}

void HeadlessPlatform::traceLine(const std::string& line) {
  // Flushed line by line, so a run that dies still leaves what happened before.
  if (trace_ != nullptr) *trace_ << line << '\n' << std::flush;
}

bool dumpScreen(const Display& display, const std::string& path) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(display.memory.data()), static_cast<std::streamsize>(display.memory.size()));
  out.close();
  return !out.fail();
}

void dumpText(const Display& display, std::ostream& out) {
  for (int row = 1; row <= kRows; ++row) {
    std::string line;
    for (int column = 1; column <= kColumns; ++column)
      line += cp437Utf8(display.memory[static_cast<std::size_t>(cellOffset(column, row))]);
    // Codes 0, 32 and 255 all show as a plain space.
    line.erase(line.find_last_not_of(' ') + 1);
    out << line << '\n';
  }
}

}  // namespace vx
