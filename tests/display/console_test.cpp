/*
 * Checks the console helpers by what they leave in a Display, in a colour map and in the calls a
 * Platform receives. SoundRecorder overrides the Platform hooks and appends sound and wait calls
 * to one list, so pitch, length and order are compared together. The cursor and colour tests need
 * only a bare Display. The write test reads display memory back through cellOffset: the character
 * byte first, its attribute in the byte after it.
 */
#include "display/console.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/platform.h"

namespace vx {
namespace {

// Records the speaker and the waits, so a beep can be heard in a test.
class SoundRecorder : public Platform {
 public:
  std::vector<std::string> events;

  std::uint64_t clockMs() override { return 0; }
  TimeOfDay timeOfDay() override { return {}; }
  void soundOn(int hertz) override { events.push_back("on " + std::to_string(hertz)); }
  void soundOff() override { events.push_back("off"); }
  ShellResult runShell(std::string_view) override { return {}; }

 protected:
  void present() override {}
  void pumpInput(int) override {}
  void sleepFor(int ms) override { events.push_back("wait " + std::to_string(ms)); }
};

using Events = std::vector<std::string>;

TEST(Beeps, ToneLengthsAndPitches) {
  SoundRecorder p;
  beep(p);
  EXPECT_EQ(p.events, (Events{"on 440", "wait 50", "off"}));
  // The list keeps growing across calls, so it is emptied before the second sound is compared.
  p.events.clear();
  doubleBeep(p);
  EXPECT_EQ(p.events, (Events{"on 200", "wait 50", "off", "on 440", "wait 50", "off"}));
}

TEST(CursorShapes, ColourShapesAndTheStartUpShapeOnMonochrome) {
  const CursorShape startup{11, 12};
  struct Case { int videoMode; void (*set)(Display&, CursorShape); CursorShape expected; };
  const Case cases[] = {
      {3, cursorNormal, {6, 7}},   {3, cursorHalfBlock, {4, 7}},
      {2, cursorNormal, {6, 7}},   {2, cursorHalfBlock, {4, 7}},
      {7, cursorNormal, startup},  {7, cursorHalfBlock, startup},
  };
  for (const Case& c : cases) {
    Display d;
    d.videoMode = c.videoMode;
    // Starts from the hidden shape, so a setter that stored nothing would fail both checks below.
    d.cursorShape = kCursorHiddenShape;
    c.set(d, startup);
    EXPECT_EQ(d.cursorShape, c.expected) << "mode " << c.videoMode;
    EXPECT_FALSE(d.cursorShape.hidden());
  }
  for (int mode : {3, 7}) {
    Display d;
    d.videoMode = mode;
    cursorHidden(d);
    EXPECT_EQ(d.cursorShape.start, 255);
    EXPECT_EQ(d.cursorShape.end, 0);
    EXPECT_TRUE(d.cursorShape.hidden());
  }
}

TEST(TextColours, ForegroundBlinkAndBackgroundMakeTheAttribute) {
  struct Case { int foreground, background; Attribute attribute; };
  // Foreground 17 on 4 is 16 + 1: the 16 becomes the blink bit 0x80, background 4 gives 0x40 and
  // the remaining 1 stays in the low bits, which makes 0xC1.
  const Case cases[] = {{14, 0, 0x0E}, {15, 7, 0x7F}, {17, 4, 0xC1}, {31, 7, 0xFF}, {0, 1, 0x10}};
  for (const Case& c : cases) {
    Display d;
    setTextColours(d, c.foreground, c.background);
    EXPECT_EQ(d.textAttribute, c.attribute) << c.foreground << " on " << c.background;
  }
}

TEST(ConsoleWrite, WritesAtTheCursorInTheTextColours) {
  SoundRecorder p;
  setTextColours(p.display, 12, 1);
  p.display.cursorColumn = 5;
  p.display.cursorRow = 2;
  consoleWrite(p, "OK");
  EXPECT_EQ(p.display.memory[cellOffset(5, 2)], 'O');
  EXPECT_EQ(p.display.memory[cellOffset(6, 2)], 'K');
  EXPECT_EQ(p.display.memory[cellOffset(6, 2) + 1], 0x1C);
  EXPECT_EQ(p.display.cursorColumn, 7);
}

TEST(ColourMap, EntrySetsTheForegroundAndTheBackgroundCode) {
  ColourMap map = identityColourMap();
  setColourMapEntry(map, 2, 0x9E);  // blink, background 1, foreground 14
  setColourMapEntry(map, 7, 0x70);
  ColourMap expected = identityColourMap();
  // 0x9E splits into foreground 14 for entry 2 and background 1 for entry 2 + 16 = 18, stored as
  // 16 + 1. The blink bit reaches neither entry.
  expected[2] = 14;
  expected[18] = 16 + 1;
  expected[7] = 0;
  expected[23] = 16 + 7;
  EXPECT_EQ(map, expected);

  setColourMapEntry(map, 8, 0x4F);   // only codes 0-7 have a background partner
  setColourMapEntry(map, -1, 0x4F);
  EXPECT_EQ(map, expected);
}

}  // namespace
}  // namespace vx
