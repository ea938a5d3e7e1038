/*
 * Drives a headless platform with scripted keys, hook codes and mouse events, and checks when each
 * one arrives on a clock that moves only as the program waits, reads or delays. The cases build a
 * platform from a parsed script, call it as a program would, and compare the input and the virtual
 * time after each step. A run ends by a thrown ProgramExit, which a helper turns into an exit
 * code. Later cases check the trace text, the two screen dumps and the launching of a child shell,
 * using temporary files that carry the process id in their names.
 */
#include "core/headless/headless_platform.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>

#include "core/shell.h"

namespace vx {
namespace {

// std::get throws if the text does not parse, so a mistyped script fails its test at once instead
// of running as an empty one.
KeyScript script(std::string_view text) { return std::get<KeyScript>(parseKeyScript(text)); }

// The exit code the run ended with, or -1 when it did not end.
int exitCodeOf(const std::function<void()>& run) {
  try {
    run();
  } catch (const ProgramExit& e) {
    // Other exceptions pass through, so a real failure is not mistaken for a run that went on.
    return e.code;
  }
  return -1;
}

// The process id keeps test runs going on side by side apart. Nothing is created here; each test
// makes and removes its own file.
std::filesystem::path tempPath(const std::string& name) {
  return std::filesystem::temp_directory_path() / ("vx_" + std::to_string(::getpid()) + "_" + name);
}

TEST(HeadlessPlatform, ADrainOfWaitingKeysSeesOnlyWhatHasArrived) {
  HeadlessPlatform p(script("abc"));
  p.delay(10);  // 'a' arrived at 1 ms; 'b' comes only 1 ms after 'a' is read
  std::string drained;
  while (p.keyWaiting()) drained += static_cast<char>(p.readKey().code);
  EXPECT_EQ(drained, "a");
  EXPECT_EQ(p.virtualNow(), 10u);
  EXPECT_EQ(p.readKey().code, 'b');  // blocks: the clock jumps to the arrival
  EXPECT_EQ(p.virtualNow(), 11u);
}

TEST(HeadlessPlatform, APasteArrivesAtOnceAndKeepsItsOrder) {
  HeadlessPlatform p(script("<Paste>a<Ctrl-Down>bcdefghijklmnopqrstuvwxyz</Paste>!"));
  p.keyboardHookInstalled = true;
  p.delay(10);
  EXPECT_EQ(p.takeHookCode(), 0) << "a key is ahead of the hook code";
  EXPECT_EQ(p.readKey().code, 'a');
  EXPECT_EQ(p.takeHookCode(), kHookCtrlDown);
  // The pasted keys need no time between them, so this loop gets all 25 letters while the clock
  // stays at 10.
  std::string drained;
  while (p.keyWaiting()) drained += static_cast<char>(p.readKey().code);
  EXPECT_EQ(drained, "bcdefghijklmnopqrstuvwxyz");
  EXPECT_EQ(p.virtualNow(), 10u);
  EXPECT_EQ(p.readKey().code, '!');  // 1 ms after the last pasted key was taken
  EXPECT_EQ(p.virtualNow(), 11u);
}

TEST(HeadlessPlatform, WaitsDelayArrivalAndBlockingJumpsTheClock) {
  HeadlessPlatform p(script("<Wait:500>x<Wait:50>y"));
  EXPECT_FALSE(p.waitInput(100));  // x is due at 501
  EXPECT_EQ(p.virtualNow(), 100u);
  EXPECT_FALSE(p.keyWaiting());
  EXPECT_TRUE(p.waitInput(-1));
  EXPECT_EQ(p.virtualNow(), 501u);
  EXPECT_EQ(p.readKey().code, 'x');
  // The clock stands at 501 when x is read, so a wait of 20 that finds nothing leaves it at 521.
  EXPECT_FALSE(p.waitInput(20));
  EXPECT_EQ(p.virtualNow(), 521u);
  EXPECT_TRUE(p.waitInput(100));  // y is due at 501 + 1 + 50, well inside the 100 ms
  EXPECT_EQ(p.virtualNow(), 552u);
  EXPECT_EQ(p.readKey().code, 'y');
}

TEST(HeadlessPlatform, TheRunEndsWhenTheProgramWaitsWithNothingLeft) {
  std::ostringstream trace;
  HeadlessPlatform p(script("a"), HeadlessOptions{.trace = &trace});
  EXPECT_EQ(p.readKey().code, 'a');
  // Sleeping and polling never end the run; only waiting for input does.
  EXPECT_EQ(exitCodeOf([&] {
              p.delay(10000);
              p.keyWaiting();
              p.mouseStatus();
            }),
            -1);
  EXPECT_FALSE(p.scriptEnded());
  // Even a wait with a timeout ends the run here, since no event is left that could ever arrive.
  // The thrown exit carries code 0.
  EXPECT_EQ(exitCodeOf([&] { p.waitInput(5); }), 0);
  EXPECT_TRUE(p.scriptEnded());
  p.noteExit(0);
  EXPECT_EQ(trace.str(), "end of script\nexit 0\n");

  HeadlessPlatform empty(script(""));
  EXPECT_EQ(exitCodeOf([&] { empty.readKey(); }), 0);
}

TEST(HeadlessPlatform, AWaitAfterTheLastEventKeepsTheRunGoing) {
  // A closing wait counts like one before a key: 1 ms after the read at 1 ms, plus 300, gives an
  // end at 302. Until then a timed wait simply expires, here at 1 + 100 = 101.
  HeadlessPlatform p(script("a<Wait:300>"));
  p.readKey();  // taken at 1 ms: the end comes at 302
  EXPECT_FALSE(p.waitInput(100));
  EXPECT_EQ(p.virtualNow(), 101u);
  EXPECT_EQ(exitCodeOf([&] { p.waitInput(-1); }), 0);
  EXPECT_EQ(p.virtualNow(), 302u);
}

TEST(HeadlessPlatform, MouseEventsReachTheDriver) {
  HeadlessPlatform p(script("<Mouse:10,5><Click:L><Click:L><Down:R>"));
  // An idle loop: wait, then poll the mouse. Each event comes once the last was seen.
  for (int i = 0; i < 6; ++i) {
    // The script makes six events: one move, two for each left click, and the press of the right
    // button. Without the poll below, the next wait would not show that the program had seen the
    // last one.
    ASSERT_TRUE(p.waitInput(-1)) << i;
    p.mouseStatus();
  }
  const MouseStatus s = p.mouseStatus();
  // Positions come back in pixels, 8 to a text cell and counted from 0: column 10 gives (10 - 1) *
  // 8 = 72 and row 5 gives (5 - 1) * 8 = 32.
  EXPECT_EQ(s.x, 72);
  EXPECT_EQ(s.y, 32);
  EXPECT_EQ(s.buttons, 2);
  const MouseReleases left = p.mouseReleases(kButtonLeft);
  EXPECT_EQ(left.count, 2);
  EXPECT_EQ(left.x, 72);
  EXPECT_EQ(left.y, 32);
  // Asking for the releases also resets their count, so a second call finds none.
  EXPECT_EQ(p.mouseReleases(kButtonLeft).count, 0);
  // The right button went down but never up; it shows in the held buttons above and not as a
  // release.
  EXPECT_EQ(p.mouseReleases(kButtonRight).count, 0);
}

TEST(HeadlessPlatform, ButtonsActWhereThePointerIs) {
  HeadlessPlatform p(script("<Click:M>"));
  // A click carries no position of its own, so the release must report the place the program set,
  // in pixels.
  p.mouseSetPosition(80, 40);
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(p.waitInput(-1));
    p.mouseStatus();
  }
  const MouseReleases middle = p.mouseReleases(kButtonMiddle);
  EXPECT_EQ(middle.count, 1);
  EXPECT_EQ(middle.x, 80);
  EXPECT_EQ(middle.y, 40);
}

TEST(HeadlessPlatform, InputTheProgramDoesNotLookAtDoesNotHoldUpTheScript) {
  // A key prompt never polls the mouse; the key after the mouse still comes.
  HeadlessPlatform prompt(script("<Mouse:3,3><Click:L>x"));
  // Reading the key has to carry the move and the click along with it: the pointer has moved and
  // the release is counted, though nothing polled the mouse before.
  EXPECT_EQ(prompt.readKey().code, 'x');
  EXPECT_EQ(prompt.mouse.column(), 3);
  EXPECT_EQ(prompt.mouseReleases(kButtonLeft).count, 1);

  HeadlessPlatform hooked(script("<Ctrl-Down>a"));
  hooked.keyboardHookInstalled = true;
  ASSERT_TRUE(hooked.waitInput(-1));
  EXPECT_EQ(hooked.takeHookCode(), kHookCtrlDown);
  EXPECT_EQ(hooked.readKey().code, 'a');

  HeadlessPlatform unhooked(script("<Ctrl-Down>a"));  // no hook: the code is lost
  EXPECT_EQ(unhooked.readKey().code, 'a');
  EXPECT_EQ(unhooked.takeHookCode(), 0);
}

TEST(HeadlessPlatform, TraceLogsTonesCursorShapesAndTheExit) {
  std::ostringstream trace;
  HeadlessPlatform p(script(""), HeadlessOptions{.trace = &trace});
  // A tone is logged when it ends, with its pitch and length. Repeating 440 after 50 ms does not
  // split it, so the first line reads 50 + 10 = 60 ms, and the second soundOff adds nothing.
  p.soundOn(440);
  p.delay(50);
  p.soundOn(440);  // the same pitch sounds on
  p.delay(10);
  p.soundOff();
  p.soundOff();
  p.soundOn(200);
  p.delay(20);
  p.soundOn(440);  // a new pitch ends the old tone
  p.delay(30);
  p.soundOff();
  p.display.cursorShape = kCursorHalfBlock;
  p.flush();
  // A flush logs the cursor only if its shape has changed since the last one logged, so this call
  // writes no line. The two hidden shapes further down count as one for the same reason.
  p.flush();
  p.display.cursorShape = kCursorHiddenShape;
  p.flush();
  p.display.cursorShape = CursorShape{0x20, 7};  // hidden as well
  p.flush();
  p.soundOn(880);
  p.delay(5);
  p.display.cursorShape = kCursorUnderline;  // put back on the way out, never shown
  // The exit closes the tone still sounding, then logs the cursor shape that was never flushed,
  // then the code. Only the first exit is logged; the 0 that follows leaves no line.
  p.noteExit(3);
  p.noteExit(0);
  EXPECT_EQ(trace.str(),
            "tone 440 60\ntone 200 20\ntone 440 30\ncursor 4 7\ncursor hidden\ntone 880 5\ncursor 6 7\nexit 3\n");
}

TEST(HeadlessPlatform, VirtualClockAndTimeOfDay) {
  HeadlessPlatform p(script(""));
  EXPECT_EQ(p.clockMs(), 1u);  // a read costs a millisecond
  EXPECT_EQ(p.clockMs(), 2u);
  // Asking for the time costs a millisecond too: two clock reads, this call, the delay and the
  // next call add up to the 3 723 454 below. Hundredths are cut off, not rounded, so 454 ms reads
  // as 45.
  const TimeOfDay noon = p.timeOfDay();
  EXPECT_EQ((std::array{noon.hour, noon.minute, noon.second, noon.hundredths}), (std::array{12, 0, 0, 0}));
  p.delay(3'723'450);
  const TimeOfDay t = p.timeOfDay();  // 3 723 454 ms after noon
  EXPECT_EQ((std::array{t.hour, t.minute, t.second, t.hundredths}), (std::array{13, 2, 3, 45}));
  p.delay(12 * 3'600'000);
  const TimeOfDay next = p.timeOfDay();  // past midnight
  EXPECT_EQ((std::array{next.hour, next.minute, next.second, next.hundredths}), (std::array{1, 2, 3, 45}));
}

TEST(HeadlessPlatform, Options) {
  HeadlessPlatform mono(script(""), HeadlessOptions{.freeMemory = 300000, .videoMode = 7});
  EXPECT_TRUE(mono.display.monochrome());
  EXPECT_EQ(mono.freeMemory, 300000u);
  // A bad video mode and a trace file that cannot be opened both fail in the constructor, so no
  // platform exists with half its options applied.
  EXPECT_THROW(HeadlessPlatform(script(""), HeadlessOptions{.videoMode = 5}), std::invalid_argument);
  EXPECT_THROW(HeadlessPlatform(script(""), HeadlessOptions{.tracePath = "/nonexistent/dir/trace"}), std::runtime_error);

  const auto path = tempPath("trace");
  {
    // The inner scope destroys the platform before the file is read, so the check does not depend
    // on when the trace is written out.
    HeadlessPlatform p(script(""), HeadlessOptions{.tracePath = path.string()});
    p.noteExit(0);
  }
  std::ifstream in(path);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "exit 0\n");
  std::filesystem::remove(path);
}

TEST(HeadlessDumps, TextRowsAreGlyphsWithTrailingBlanksTrimmed) {
  Display d;
  auto put = [&](int column, int row, std::uint8_t c) { d.memory[static_cast<std::size_t>(cellOffset(column, row))] = c; };
  put(1, 1, 'H');
  put(2, 1, 'i');
  put(3, 1, ' ');
  put(3, 2, 176);
  put(5, 2, 255);  // the solid space is a blank too
  put(80, 25, 201);
  std::ostringstream out;
  dumpText(d, out);
  // All 25 rows get a line: two with text, 22 empty ones for rows 3 to 24, and the last with 79
  // blanks that stay because a glyph follows them.
  EXPECT_EQ(out.str(), "Hi\n  ░\n" + std::string(22, '\n') + std::string(79, ' ') + "╔\n");
}

TEST(HeadlessDumps, ScreenIsTheRawDisplayMemory) {
  Display d;
  // As 7 is odd, 256 successive bytes take every value once, line breaks and zeros included, so a
  // dump that translated or stopped at one of them would differ.
  for (std::size_t i = 0; i < d.memory.size(); ++i) d.memory[i] = static_cast<std::uint8_t>(i * 7);
  const auto path = tempPath("screen.bin");
  ASSERT_TRUE(dumpScreen(d, path.string()));
  std::ifstream in(path, std::ios::binary);
  const std::string bytes(std::istreambuf_iterator<char>(in), {});
  std::filesystem::remove(path);
  EXPECT_EQ(bytes, std::string(d.memory.begin(), d.memory.end()));
  EXPECT_FALSE(dumpScreen(d, "/nonexistent/dir/screen.bin"));
}

TEST(Shell, InterpreterComesFromComspecThenShell) {
  EXPECT_EQ(commandInterpreter("/opt/cmd", "/bin/bash"), "/opt/cmd");
  EXPECT_EQ(commandInterpreter("", "/bin/bash"), "/bin/bash");
  EXPECT_EQ(commandInterpreter("", ""), "/bin/sh");
}

TEST(Shell, RunsTheChildAndReportsHowItWent) {
  const auto dir = tempPath("shell");
  std::filesystem::create_directories(dir);
  auto program = [&](const std::string& name, const std::string& body, mode_t mode) {
    const auto path = dir / name;
    // The temporary stream closes at the end of this statement. The script must not be open for
    // writing when it is run, or the system refuses to execute it.
    std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
    ::chmod(path.c_str(), mode);
    return path.string();
  };
  struct Case {
    std::string program;
    // The error comes first, then the exit code. A child killed by a signal did start, so its
    // error is 0 and its code is 128 plus the signal number; one that could not start has an error
    // and code 0.
    ShellResult expected;
  };
  const Case cases[] = {
      // Nobody is at the keyboard of a headless run: standard input is /dev/null.
      {program("stdin", "[ \"$(readlink /proc/$$/fd/0)\" = /dev/null ] && exit 7; exit 1", 0755), {0, 7}},
      {program("killed", "kill -TERM $$", 0755), {0, 128 + 15}},
      {program("notrun", "exit 0", 0644), {5, 0}},
      {(dir / "missing").string(), {2, 0}},
  };
  for (const auto& c : cases) {
    const ShellResult r = runInterpreter(c.program, ShellInput::NullDevice);
    EXPECT_EQ(r.error, c.expected.error) << c.program;
    EXPECT_EQ(r.exitCode, c.expected.exitCode) << c.program;
  }

  // The headless platform runs what COMSPEC names.
  const char* old = std::getenv("COMSPEC");
  // Copied because setenv may invalidate the pointer that getenv returned.
  const std::string saved = old ? old : "";
  ::setenv("COMSPEC", cases[0].program.c_str(), 1);
  HeadlessPlatform p(script(""));
  const ShellResult r = p.runShell("");
  if (old) ::setenv("COMSPEC", saved.c_str(), 1); else ::unsetenv("COMSPEC");
  // The child exits with 7 only if its input is the null device, so this one number shows both
  // that COMSPEC was used and that the platform gave no keyboard.
  EXPECT_EQ(r.exitCode, 7);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace vx
