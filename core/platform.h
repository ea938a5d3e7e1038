// The platform seam: everything the programs ask of the machine. The shared state
// (display memory, keyboard buffer, mouse driver, files) and the code over it live
// here; a backend supplies only how output reaches a person, where input comes from,
// time, sound and the command interpreter.
#pragma once
#include <cstdint>
#include <deque>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "core/display.h"
#include "core/dos_files.h"
#include "core/input_event.h"
#include "core/mouse_driver.h"

namespace vx {

// Thrown to end a run from anywhere (exitProgram, or a headless key script that has run
// out). Deliberately not a std::exception, so that the editor's safety net, which
// catches std::exception, lets it through to main.
struct ProgramExit {
  int code = 0;
};

struct TimeOfDay {
  int hour = 0, minute = 0, second = 0, hundredths = 0;
};

struct ShellResult {
  int error = 0;     // 0, or the DOS error of the run (2 not found, 8 no memory)
  int exitCode = 0;  // the child's exit code
};

class Platform {
 public:
  Platform();
  virtual ~Platform() = default;

  Display display;
  MouseDriver mouse;
  DosFiles files;
  std::vector<std::string> arguments;  // command-line parameters, switches removed
  // Largest free block, in bytes. Unless the machine says less, as much as the figure
  // can hold: pages and recordings are then bounded by the memory they really get.
  std::uint32_t freeMemory = std::numeric_limits<std::uint32_t>::max();

  // Keyboard. Keys and keyboard-hook codes wait in one queue, in the order they came,
  // with no limit: a terminal paste delivers hundreds of keys at once and none may be
  // lost. Waiting shows the display first, since nothing changes it meanwhile.
  bool keyWaiting();               // a key or a hook code is waiting
  // Waits for the next key. A hook code at the head of the queue comes out as the
  // extended key the key reader makes of it (0, then the code).
  PcKey readKey();
  bool shiftDown() const { return shift_; }  // of the key being read
  // The hook code (160 / 164) at the head of the queue, taken; 0 when the head is a key
  // or nothing waits.
  std::uint8_t takeHookCode();
  bool keyboardHookInstalled = false;  // hook codes arriving meanwhile are dropped

  // Mouse driver functions 0, 1, 2, 3, 4, 6, 7, 8, 10.
  bool mouseReset() { return mouse.reset(); }
  void mouseShow() { mouse.show(); }
  void mouseHide() { mouse.hide(); }
  MouseStatus mouseStatus();
  void mouseSetPosition(int x, int y) { mouse.setPosition(x, y); }
  MouseReleases mouseReleases(int button);
  void mouseHorizontalLimits(int lo, int hi) { mouse.setHorizontalLimits(lo, hi); }
  void mouseVerticalLimits(int lo, int hi) { mouse.setVerticalLimits(lo, hi); }
  void mouseTextPointer(std::uint16_t screenMask, std::uint16_t cursorMask) {
    mouse.setTextPointer(screenMask, cursorMask);
  }

  // Sleeps until input arrives (a key, a hook code or a mouse report) or the time runs
  // out; timeoutMs < 0 waits without limit. True when something arrived. A mouse report
  // wakes every wait until a poll of the mouse has seen it: a wait loop must poll it.
  bool waitInput(int timeoutMs);
  // The program has worked this long without sleeping or waiting for input (macros that
  // play each other in a loop). A real clock moves by itself; a virtual one moves here.
  virtual void spendTime(int ms) { (void)ms; }

  // Time and sound.
  void delay(int ms);
  virtual std::uint64_t clockMs() = 0;  // monotonic milliseconds
  virtual TimeOfDay timeOfDay() = 0;
  virtual void soundOn(int hertz) = 0;
  virtual void soundOff() = 0;
  void waitRetrace() {}  // no snow on a terminal: the retrace wait is a no-op hook
  void randomize();
  std::uint32_t random(std::uint32_t range);  // 0 .. range-1

  // Shows display memory now (the backends also do it at every wait).
  void flush() { present(); }

  // Process.
  std::string environment(const std::string& name) const;
  // Runs the command interpreter and waits for it. notice is shown on the screen the
  // interpreter runs on, just before it starts (the terminal's normal screen).
  virtual ShellResult runShell(std::string_view notice) = 0;
  [[noreturn]] void exitProgram(int code) { throw ProgramExit{code}; }

 protected:
  virtual void present() = 0;
  // Brings arrived input in through arrive(); waits at most timeoutMs (< 0: no limit).
  virtual void pumpInput(int timeoutMs) = 0;
  virtual void sleepFor(int ms) = 0;
  // The program took the event that arrived last (a key read, a hook code taken, a
  // mouse report seen by a poll). The headless backend's arrival rule needs it.
  virtual void consumed() {}

  void arrive(const InputEvent& event);
  bool inputPending() const { return !keyQueue_.empty() || mouseUnseen_; }

 private:
  struct QueuedKey {
    PcKey key;
    std::uint8_t hook = 0;  // non-zero: a keyboard-hook code, not a key
  };

  void seeMouse();

  std::deque<QueuedKey> keyQueue_;
  bool mouseUnseen_ = false;
  bool shift_ = false;
  std::uint32_t randSeed_ = 0;
};

}  // namespace vx
