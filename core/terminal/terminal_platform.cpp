#include "core/terminal/terminal_platform.h"

#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/shell.h"
#include "core/terminal/too_small_notice.h"

namespace vx {
namespace {

// The speaker becomes the terminal bell; a burst of tones rings it once.
constexpr std::uint64_t kBellGapMs = 100;

bool envSet(const char* name) {
  const char* v = std::getenv(name);
  return v != nullptr && *v != '\0';
}

// The memory the system could still give this program (MemAvailable), as the memory
// figure counts it; nothing when the system does not say.
std::optional<std::uint32_t> availableMemory() {
  std::ifstream info("/proc/meminfo");
  for (std::string key; info >> key;) {
    std::uint64_t kbytes = 0;
    if (key == "MemAvailable:" && info >> kbytes)
      return static_cast<std::uint32_t>(std::min<std::uint64_t>(kbytes * 1024, std::numeric_limits<std::uint32_t>::max()));
    info.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
  }
  return std::nullopt;
}

}  // namespace

ColourMode colourModeFromEnvironment() {
  const char* term = std::getenv("TERM");
  if (envSet("NO_COLOR") || (term != nullptr && std::string_view(term) == "dumb")) return ColourMode::Monochrome;
  const char* ct = std::getenv("COLORTERM");
  if (ct != nullptr && (std::string_view(ct) == "truecolor" || std::string_view(ct) == "24bit"))
    return ColourMode::TrueColour;
  return ColourMode::Colour16;
}

TerminalPlatform::TerminalPlatform(int inFd, int outFd, TerminalOptions options)
    : tty_(inFd, outFd, TtyModes{options.alternateScreen}),
      writer_(colourModeFromEnvironment()),
      colourMode_(colourModeFromEnvironment()) {
  display.videoMode = colourMode_ == ColourMode::Monochrome ? 7 : 3;
  if (const auto available = availableMemory()) freeMemory = *available;
}

TerminalPlatform::~TerminalPlatform() { stop(); }

bool TerminalPlatform::start() {
  if (!tty_.enter()) return false;
  writer_.invalidate();
  return true;
}

void TerminalPlatform::stop() {
  if (!tty_.entered()) return;
  present();
  tty_.leave();
}

std::uint64_t TerminalPlatform::clockMs() {
  using namespace std::chrono;
  return static_cast<std::uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

TimeOfDay TerminalPlatform::timeOfDay() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  std::tm local{};
  localtime_r(&ts.tv_sec, &local);
  return TimeOfDay{local.tm_hour, local.tm_min, local.tm_sec, static_cast<int>(ts.tv_nsec / 10000000)};
}

void TerminalPlatform::soundOn(int) {
  const std::uint64_t now = clockMs();
  if (bellEver_ && now - lastBellMs_ < kBellGapMs) return;
  bellEver_ = true;
  lastBellMs_ = now;
  if (tty_.entered()) tty_.writeAll("\a");
}

ShellResult TerminalPlatform::runShell(std::string_view notice) {
  // The notice goes on the screen the interpreter runs on; shown on ours, it would be
  // gone with the alternate screen before anyone could read it.
  tty_.leave();
  tty_.writeAll(std::string(notice));
  ShellResult result = runCommandInterpreter(ShellInput::Inherit);
  tty_.enter();
  writer_.invalidate();
  noticeShown_ = false;
  present();
  return result;
}

TerminalFrame TerminalPlatform::frame() const {
  TerminalFrame f;
  f.cells = display.memory;
  f.cursorColumn = display.cursorColumn;
  f.cursorRow = display.cursorRow;
  f.shape = display.cursorShape;
  f.iceColours = display.iceColours;
  // The driver's text pointer: the cell under it through the pointer's masks.
  if (mouse.pointerVisible()) {
    const auto off = static_cast<std::size_t>(cellOffset(mouse.column(), mouse.row()));
    const std::uint16_t cell = mouse.pointerCell(static_cast<std::uint16_t>(f.cells[off] | f.cells[off + 1] << 8));
    f.cells[off] = static_cast<std::uint8_t>(cell & 0xFF);
    f.cells[off + 1] = static_cast<std::uint8_t>(cell >> 8);
  }
  return f;
}

void TerminalPlatform::present() {
  if (!tty_.entered()) return;
  handleSignals();
  int columns = 0, rows = 0;
  tty_.size(columns, rows);
  if (columns < kColumns || rows < kRows) {
    tooSmall_ = true;
    if (!noticeShown_) showTooSmallNotice(columns, rows);
    return;
  }
  if (tooSmall_) {
    tooSmall_ = false;
    noticeShown_ = false;
    writer_.invalidate();
  }
  out_.clear();
  writer_.render(frame(), out_);
  if (!out_.empty()) tty_.writeAll(out_);
  // The picture is on the screen again: what was typed meanwhile may act now.
  if (!heldInput_.empty()) {
    std::vector<InputEvent> held;
    held.swap(heldInput_);
    for (const InputEvent& e : held) arrive(e);
  }
}

void TerminalPlatform::showTooSmallNotice(int columns, int rows) {
  noticeShown_ = true;
  out_ = "\x1b[0m\x1b[2J\x1b[?25l";
  int row = 1;
  for (const std::string& line : tooSmallNotice(columns, rows)) out_ += "\x1b[" + std::to_string(row++) + ";1H" + line;
  tty_.writeAll(out_);
}

void TerminalPlatform::handleSignals() {
  if (Tty::takeResumed()) {
    tty_.resume();
    writer_.invalidate();
    noticeShown_ = false;
  }
  if (Tty::takeResized()) {
    writer_.invalidate();
    noticeShown_ = false;
  }
}

void TerminalPlatform::readAvailable(int timeoutMs) {
  // Wake up early when a half-read sequence must be settled (a lone Esc).
  const std::uint64_t now = clockMs();
  if (auto deadline = decoder_.deadline()) {
    const int untilDeadline = *deadline > now ? static_cast<int>(*deadline - now) : 0;
    if (timeoutMs < 0 || untilDeadline < timeoutMs) timeoutMs = untilDeadline;
  }
  pollfd fds[2] = {{tty_.inFd(), POLLIN, 0}, {tty_.wakeFd(), POLLIN, 0}};
  const int ready = ::poll(fds, 2, timeoutMs);
  // A resize or resume is handled by the caller's next present(); the byte only woke us.
  if (ready > 0 && (fds[1].revents & POLLIN)) tty_.drainWake();
  const pollfd& pfd = fds[0];
  std::vector<InputEvent> events;
  if (ready > 0 && (pfd.revents & (POLLIN | POLLHUP | POLLERR))) {
    char buffer[4096];
    const ssize_t n = ::read(tty_.inFd(), buffer, sizeof buffer);
    if (n > 0) {
      decoder_.feed(std::string_view(buffer, static_cast<std::size_t>(n)), clockMs(), events);
    } else if (n == 0 || (pfd.revents & (POLLHUP | POLLERR))) {
      // The terminal went away: nothing more will ever be typed.
      stop();
      exitProgram(0);
    }
  }
  if (auto deadline = decoder_.deadline(); deadline && clockMs() >= *deadline) decoder_.expire(clockMs(), events);
  for (InputEvent& e : events) {
    if (e.kind == InputEvent::Kind::Mouse) {
      // A report at the cell of the last one is a button pressed or let go without
      // motion: the pointer stays where the program may have put it since, as on the
      // PC. Otherwise the release of a click that ended a command would pull the cursor
      // away from where the command put it back.
      const bool moved = e.column != reportedColumn_ || e.row != reportedRow_;
      reportedColumn_ = e.column;
      reportedRow_ = e.row;
      if (!moved) {
        e.column = mouse.column();
        e.row = mouse.row();
      }
    }
    // Keys wait for the picture; a mouse report points at a picture nobody can see.
    if (!tooSmall_) arrive(e);
    else if (e.kind != InputEvent::Kind::Mouse) heldInput_.push_back(e);
  }
}

void TerminalPlatform::pumpInput(int timeoutMs) {
  if (!tty_.entered()) return;
  if (timeoutMs == 0) {
    readAvailable(0);
    return;
  }
  const std::uint64_t start = clockMs();
  while (!inputPending()) {
    int left = -1;
    if (timeoutMs > 0) {
      const std::uint64_t spent = clockMs() - start;
      if (spent >= static_cast<std::uint64_t>(timeoutMs)) return;
      left = timeoutMs - static_cast<int>(spent);
    }
    readAvailable(left);
    // A resize or a return from suspension repaints at once, even while idle.
    present();
  }
}

void TerminalPlatform::sleepFor(int ms) {
  // Keys typed meanwhile still reach the keyboard buffer, as they would on the PC.
  const std::uint64_t end = clockMs() + static_cast<std::uint64_t>(ms);
  for (std::uint64_t now = clockMs(); now < end; now = clockMs()) {
    if (tty_.entered()) {
      readAvailable(static_cast<int>(end - now));
    } else {
      ::usleep(static_cast<useconds_t>((end - now) * 1000));
    }
  }
}

}  // namespace vx
