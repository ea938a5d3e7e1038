// The viewer's script as a person writes it: file names and option groups on the command
// line and in option files, run by the real viewer on the headless machine.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <random>

#include "viewer/script.h"
#include "viewer_rig.h"
#include "picture/page_writes.h"

namespace vx::test {
namespace {

constexpr std::string_view kPressAnyKey = " - Press Any Key to Continue";

std::string demoSaveFile(const std::string& text) {
  SaveFileState state = eightBlankPages();
  for (std::size_t i = 0; i < text.size(); ++i) writablePage(state.pages, 1)[i * 2] = static_cast<std::uint8_t>(text[i]);
  return savedFile(state);
}

TEST(ViewerScript, NoItemsWriteTheBannerAndUsageFromTheRealProgram) {
  ShowDir dir;
  const std::string command = "cd '" + dir.path.string() + "' && '" VX_VEXSHOW_BIN "' --headless --dump-text";
  FILE* pipe = ::popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string out;
  std::array<char, 512> chunk;
  for (std::size_t n; (n = std::fread(chunk.data(), 1, chunk.size(), pipe)) > 0;) out.append(chunk.data(), n);
  EXPECT_EQ(::pclose(pipe), 0);
  std::istringstream lines(out);
  std::string line;
  std::getline(lines, line);
  EXPECT_EQ(line, "VEXSHOW v3.20 - slide shows of Vexilon pictures and animations");
  for (std::string_view usage : kUsageLines) {
    std::getline(lines, line);
    EXPECT_EQ(line, usage);
  }
  // An option file item counts only for what its file holds: an empty one is no item.
  dir.write("EMPTY.LST", "");
  EXPECT_TRUE(show(dir, {"@EMPTY.LST"})->shows(std::string(kUsageLines[1])));
  // A slash with no letter after it is no item either.
  EXPECT_TRUE(show(dir, {",", "/"})->shows(std::string(kUsageLines[1])));
}

TEST(ViewerScript, TheUsageExampleRunsInOrder) {
  ShowDir dir;
  dir.write("DEMO.VX", demoSaveFile("DEMO PICTURE"));
  dir.write("SHUTTLE2.ANS", "SHUTTLE");
  const std::vector<std::string> example = {"/cs10", "DEMO.VX", "/pm1,24\"Press", "a", "Key\"kc", "SHUTTLE2.ANS", "/t10c"};
  // Without a key the show waits at /k: messages are off, so no box covers the text.
  auto waiting = show(dir, example);
  EXPECT_EQ(waiting->row(1), "DEMO PICTURE");
  EXPECT_EQ(waiting->row(24), "Press a Key");
  EXPECT_EQ(waiting->viewer->speed, 10);
  EXPECT_FALSE(waiting->viewer->pauseMessages);
  // A key goes on: the shuttle is drawn, ten seconds pass and the screen is cleared
  // (the person's next key comes later than that).
  auto done = show(dir, example, "x<Wait:15000>y");
  EXPECT_EQ(done->exitCode, 0);
  EXPECT_EQ(done->screen(), std::string(kRows, '\n'));
  EXPECT_GE(done->platform->virtualNow(), 10'000u);
  EXPECT_EQ(done->viewer->itemCount, 2 + 1 + 5 + 1 + 2);
}

TEST(ViewerScript, NamesEndAtSeparatorsAndSlashes) {
  ShowDir dir;
  dir.write("PIC.ANS", "PICTURE");
  dir.write("READ.ME", "README TEXT");
  struct Case {
    std::vector<std::string> parameters;
    std::string row1;
  };
  const Case cases[] = {
      {{"PIC.ANS/k"}, "PICTURE"},   // shown, then the key pause (its box is on row 23)
      {{"PIC.ANS/c"}, ""},          // shown, then cleared
      {{"pic"}, "PICTURE"},         // ".ANS" added, case does not matter
      {{"READ.ME"}, "README TEXT"}, // any other extension is text
      {{"PIC.ANS,READ.ME"}, "README TEXT"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> parameters{"/c"};
    parameters.insert(parameters.end(), c.parameters.begin(), c.parameters.end());
    auto run = show(dir, parameters);
    EXPECT_EQ(run->row(1), c.row1) << c.parameters[0];
    EXPECT_EQ(run->shows("Pause - Press Any Key"), c.parameters[0] == "PIC.ANS/k") << c.parameters[0];
  }
}

TEST(ViewerScript, OptionsMoveWriteAndToggle) {
  ShowDir dir;
  auto moved = show(dir, {"/m10,5/m0,5/m81,1/m3,26"});
  EXPECT_EQ(moved->display().cursorColumn, 10);
  EXPECT_EQ(moved->display().cursorRow, 5);
  // The text goes out at the cursor; an unclosed quote writes the rest of the text,
  // spaces and all, and ends the group.
  auto quoted = show(dir, {"/m1,3\"Hi\"m1,4\"to", "the", "end"});
  EXPECT_EQ(quoted->row(3), "Hi");
  EXPECT_EQ(quoted->row(4), "to the end");
  EXPECT_EQ(quoted->display().cursorColumn, 12);
  // /p toggles, /s takes 0-255 and anything else is 0.
  auto settings = show(dir, {"/pps300/p"});
  EXPECT_FALSE(settings->viewer->pauseMessages);
  EXPECT_EQ(settings->viewer->speed, 0);
}

TEST(ViewerScript, FailuresSayWhyAndTheScriptGoesOn) {
  ShowDir dir;
  std::filesystem::create_directory(dir.path / "SUB");
  dir.write("PIC.ANS", "PICTURE");
  struct Case {
    std::string parameter;
    std::string message;
  };
  const Case cases[] = {
      {"/x", "Unknown Option \"X\""},
      {"NOPE.ANS", "File does not exist."},
      {"A*B", "Invalid path\\filename."},
      {"/fNOPE.LST", "Error opening VEXSHOW data file"},
      {"@SUB", "Error opening VEXSHOW data file"},
      {"/f", "Error opening VEXSHOW data file"},
  };
  for (const Case& c : cases) {
    // Without a key the show stops at the message; with one it goes on to the picture.
    EXPECT_TRUE(show(dir, {c.parameter})->shows(c.message + std::string(kPressAnyKey))) << c.parameter;
    EXPECT_EQ(show(dir, {"/c", c.parameter, "PIC.ANS"}, "x")->row(1), "PICTURE") << c.parameter;
  }
  // The box covers the bottom rows of the picture and gives them back.
  dir.write("HASH.ANS", std::string(1999, '#'));
  auto restored = show(dir, {"/c", "HASH.ANS", "/x"}, "x");
  for (int row = 22; row <= 24; ++row) EXPECT_EQ(restored->row(row), std::string(80, '#'));
  EXPECT_EQ(restored->row(25), std::string(79, '#'));
}

TEST(ViewerScript, TooLittleMemoryEndsAfterTheBanner) {
  ShowDir dir;
  dir.write("PIC.ANS", "PICTURE");
  auto run = show(dir, {"PIC.ANS"}, "", 5000);
  EXPECT_EQ(run->exitCode, kShowFailed);
  EXPECT_EQ(run->row(3), "There is insufficient memory for VEXSHOW to operate properly.");
  EXPECT_EQ(run->row(4), "7 kbytes of additional space is required.");
  EXPECT_FALSE(run->shows("PICTURE"));
}

TEST(ViewerScript, OptionFilesNestSevenDeep) {
  ShowDir dir;
  // A file that names itself is read at levels 2 to 8; the eighth refuses it, and
  // every level then goes on with its second line.
  dir.write("SELF.LST", "/fself.lst\r\n/\"X\"\r\n");
  auto refused = show(dir, {"/c", "@SELF.LST"});
  EXPECT_TRUE(refused->shows("Too many nested levels - Press Any Key"));
  auto onwards = show(dir, {"/c", "@SELF.LST"}, "x");
  EXPECT_EQ(onwards->row(1), "XXXXXXX");
  EXPECT_EQ(onwards->viewer->nestingLevel, 0);

  // "@" and /f read a file once; its lines change the settings for what follows.
  // An unclosed quote on a line writes the line's filler spaces as well: 253 places.
  dir.write("OPEN.LST", "/\"ab\n");
  auto open = show(dir, {"/c", "@OPEN.LST"});
  EXPECT_EQ(open->row(1), "ab");
  EXPECT_EQ(open->display().cursorColumn, 14);
  EXPECT_EQ(open->display().cursorRow, 4);

  dir.write("SHOW.LST", "/\"A\"\n/s7\n");
  for (const char* item : {"@SHOW.LST", "/fSHOW.LST"}) {
    auto once = show(dir, {"/c", item, "/\"B\""});
    EXPECT_EQ(once->row(1), "AB") << item;
    EXPECT_EQ(once->viewer->speed, 7) << item;
  }
}

TEST(ViewerScript, ReadNumberTakesDigitsUpTo255) {
  struct Case {
    std::string_view text;
    int value;
    std::size_t end;
  };
  const Case cases[] = {{"", 0, 0}, {"x", 0, 0}, {"0", 0, 1}, {"255,", 255, 3}, {"256", 0, 3},
                        {"007", 7, 3}, {"99999999999999999999", 0, 20}};
  for (const Case& c : cases) {
    std::size_t at = 0;
    EXPECT_EQ(readNumber(c.text, at), c.value) << c.text;
    EXPECT_EQ(at, c.end) << c.text;
  }
  // Random digit runs: the value when it is 255 or less, else 0; the position after.
  std::mt19937 random(20261216);
  for (int i = 0; i < 2000; ++i) {
    std::string text(random() % 6, '0');
    for (char& c : text) c = static_cast<char>('0' + random() % 10);
    const std::string withTail = text + (random() % 2 ? "," : "");
    std::size_t at = 0;
    const int expected = text.empty() || std::stoi(text) > 255 ? 0 : std::stoi(text);
    EXPECT_EQ(readNumber(withTail, at), expected) << withTail;
    EXPECT_EQ(at, text.size()) << withTail;
  }
}

TEST(ViewerScript, TheCommandLineIsOneTextOf255) {
  ShowDir dir;
  dir.write("PIC.ANS", "\x1b[10;1HPICTURE");
  // An unclosed quote writes the rest of the text: 249 characters after /m1,1".
  auto cut = show(dir, {"/m1,1\"" + std::string(300, 'x')});
  EXPECT_EQ(cut->row(3), std::string(kColumns, 'x'));
  EXPECT_EQ(cut->row(4), std::string(249 - 3 * kColumns, 'x'));
  // A file named whole between the words takes nothing of the text; the words on both
  // sides of it share the 255 characters (106, then 149: /m1,20" and 142 more).
  auto shared = show(dir, {"/m1,1\"" + std::string(99, 'a'), "PIC.ANS", "/m1,20\"" + std::string(300, 'b')});
  EXPECT_EQ(shared->row(10), "PICTURE");
  EXPECT_EQ(shared->row(2), std::string(19, 'a'));
  EXPECT_EQ(shared->row(21), std::string(142 - kColumns, 'b'));
  EXPECT_EQ(shared->row(22), "");
}

}  // namespace
}  // namespace vx::test
