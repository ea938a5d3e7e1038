// The machine without a person: a virtual display nobody looks at, input from a key
// script and a virtual clock, so that a run is the same every time.
//
// Arrival: script events arrive in order. An event arrives 1 ms after the previous one
// was taken by the program (a key read, a hook code taken, a mouse report first seen by
// a poll), plus its <Wait:MS>; the first at 1 ms plus its wait. The keys of a paste
// arrive all at once with the first of them, and the event after the paste waits until
// the last of them was taken. When the program blocks for input while events are still
// untaken (it waits for a key, the event was a mouse move), they count as taken then: a
// person does not wait for a program that is not looking.
//
// The clock moves only when the program sleeps, reads the time (1 ms a read), spends
// time working (spendTime) or blocks for input (it jumps to the next arrival). When the
// program blocks for input, or spends time working, and the script has nothing left
// (and any wait after its last event has run out), the run ends with ProgramExit{0}:
// a run always ends, even when macros play each other for ever.
//
// Trace, one line each, in this order of events:
//   tone HZ MS        a tone of HZ hertz sounded for MS ms of virtual time
//   cursor START END  the cursor shape the display showed changed to these scan lines
//   cursor hidden     ... or to a hidden cursor
//   end of script     the script ran out while the program waited for input
//   exit CODE         the program ended (noteExit)
#pragma once
#include <cstdint>
#include <fstream>
#include <iosfwd>
#include <optional>
#include <string>

#include "core/headless/key_script.h"
#include "core/platform.h"

namespace vx {

struct HeadlessOptions {
  std::optional<std::uint32_t> freeMemory;  // the memory figure; unset keeps the default
  int videoMode = 3;                        // 2, 3 or 7
  std::ostream* trace = nullptr;            // trace lines go here when set,
  std::string tracePath;                    // else to this file when set
};

class HeadlessPlatform : public Platform {
 public:
  // Throws std::invalid_argument for a video mode other than 2, 3 or 7, and
  // std::runtime_error when the trace file cannot be written.
  explicit HeadlessPlatform(KeyScript script, HeadlessOptions options = {});

  std::uint64_t clockMs() override;
  TimeOfDay timeOfDay() override;
  void soundOn(int hertz) override;
  void soundOff() override;
  void spendTime(int ms) override;
  // The command interpreter with standard input from /dev/null, so it cannot wait for
  // a person who is not there. The notice is already in display memory, where the
  // dumps show it; nobody sees another screen.
  ShellResult runShell(std::string_view notice) override;

  // Virtual time now, without the cost of a clock read.
  std::uint64_t virtualNow() const { return now_; }
  // True once the run ended because the script ran out.
  bool scriptEnded() const { return scriptEnded_; }
  // The person goes on with more keys after the script ran out: a test can look at the
  // program between two commands and then let it run again.
  void continueWith(const KeyScript& more);
  // The program ends with this code: finishes the trace (a tone still sounding, the
  // cursor shape left behind, the exit line). Later calls do nothing.
  void noteExit(int code);

 protected:
  void present() override;
  void pumpInput(int timeoutMs) override;
  void sleepFor(int ms) override;
  void consumed() override;

 private:
  bool deliverDue();
  bool scriptUsedUp() const;
  [[noreturn]] void endOfScript();
  void deliver(const ScriptEvent& e);
  std::uint64_t nextArrival() const;
  void noteCursorShape();
  void endTone();
  void traceLine(const std::string& line);

  KeyScript script_;
  std::size_t next_ = 0;           // the event to arrive next (size(): the end)
  std::size_t untaken_ = 0;        // arrivals not yet taken (more than one in a paste)
  std::uint64_t takenAt_ = 0;      // when the last arrival was taken
  std::uint64_t now_ = 0;
  std::uint16_t heldButtons_ = 0;
  bool scriptEnded_ = false;
  bool exited_ = false;

  std::ofstream traceFile_;
  std::ostream* trace_ = nullptr;
  std::string shownCursor_;        // the cursor shape as last traced
  std::optional<int> toneHertz_;
  std::uint64_t toneStart_ = 0;
};

// The 4000 bytes of display memory, as a raw screen file. False when it could not be
// written completely.
bool dumpScreen(const Display& display, const std::string& path);
// The 25 rows as UTF-8 glyphs, one line each, blanks at the end of a row trimmed.
void dumpText(const Display& display, std::ostream& out);

}  // namespace vx
