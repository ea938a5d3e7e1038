/*
 * Drives MouseInput with scripted events from a HeadlessPlatform and checks position, buttons,
 * releases, confinement and pointer visibility. Rig joins the two: the script text becomes the
 * platform's input, and one step() takes in one event and then polls the mouse. Tests either step
 * by hand or let waitMouseOrKey do the waiting, with a callback that says whether a key is there.
 * Releases stay recorded in the MouseInput until a query takes them, so the order of queries
 * matters.
 */
#include "display/mouse_input.h"

#include <gtest/gtest.h>

#include <array>

#include "core/headless/headless_platform.h"

namespace vx {
namespace {

struct Rig {
  HeadlessPlatform platform;
  MouseInput mouse;

  // std::get throws if the script does not parse, so a mistyped script fails its test at once. The
  // installed flag is set before initMouse, because the test without a mouse expects present to be
  // false straight after construction.
  explicit Rig(std::string_view keys, bool withMouse = true) : platform(std::get<KeyScript>(parseKeyScript(keys))) {
    platform.mouse.installed = withMouse;
    initMouse(mouse, platform);
  }
  // The next script event arrives and the mouse is read.
  void step() {
    platform.waitInput(-1);
    pollMouse(mouse, platform);
  }
  bool keyWaiting() { return platform.keyWaiting(); }
};

TEST(MouseInput, WithoutAMouseEveryQueryIsFalseAndTheMouseFollowsTheCursor) {
  Rig rig("<Mouse:10,10><Down:L><Up:L><Click:R>x", false);
  EXPECT_FALSE(rig.mouse.present);
  setMousePosition(rig.mouse, rig.platform, 12, 7);
  // Mouse events come first in the script, yet the wait must pass over them and return false for
  // the key.
  EXPECT_FALSE(waitMouseOrKey(rig.mouse, rig.platform, [&] { return rig.keyWaiting(); }));
  EXPECT_TRUE(rig.keyWaiting()) << "the key stays unread";
  pollMouse(rig.mouse, rig.platform);
  EXPECT_EQ((std::array{rig.mouse.column, rig.mouse.row}), (std::array{12, 7}));
  EXPECT_FALSE(mouseMoved(rig.mouse));
  for (int n = 1; n <= 3; ++n) EXPECT_FALSE(buttonReleased(rig.mouse, rig.platform, n)) << n;
  EXPECT_FALSE(anyButtonReleased(rig.mouse, rig.platform));
  // The limits are left, top, right, bottom. From 12,7 the nearest cell inside is 16,11, and the
  // cursor has to move there too, since without a mouse the two go together.
  confineMouse(rig.mouse, rig.platform, 16, 11, 66, 11);
  EXPECT_EQ((std::array{rig.mouse.column, rig.mouse.row}), (std::array{16, 11}));
  EXPECT_EQ((std::array{rig.mouse.cursorColumn, rig.mouse.cursorRow}), (std::array{16, 11}));
}

TEST(MouseInput, TheRowStopsAtTheLastEditableRow) {
  struct Case {
    int editRows, row, expected;
  };
  // With 23 editable rows, a mouse on row 25 or 24 is read as row 23 while row 12 passes
  // unchanged. With 25 editable rows, row 25 is kept.
  const Case cases[] = {{23, 25, 23}, {23, 24, 23}, {23, 12, 12}, {25, 25, 25}};
  for (const Case& c : cases) {
    Rig rig("<Mouse:10," + std::to_string(c.row) + ">");
    rig.mouse.editRows = c.editRows;
    rig.step();
    EXPECT_EQ(rig.mouse.row, c.expected) << c.editRows << " rows, row " << c.row;
    EXPECT_EQ(rig.mouse.column, 10);
    EXPECT_EQ(mouseMoved(rig.mouse), true);
  }
}

TEST(MouseInput, TheButtonMapChoosesWhichPhysicalButtonIsWhichLogicalOne) {
  struct Case {
    std::array<std::uint8_t, 3> map;
    const char* held;      // physical button pressed, then released
    std::uint16_t logical;  // the logical button it is
  };
  const Case cases[] = {
      {{0, 1, 2}, "L", kMouseButton1}, {{0, 1, 2}, "R", kMouseButton2}, {{0, 1, 2}, "M", kMouseButton3},
      {{1, 0, 2}, "R", kMouseButton1},  // the right button marks blocks ...
      {{1, 0, 2}, "L", kMouseButton2},  // ... and the left one opens the menus
  };
  for (const Case& c : cases) {
    // The script holds four events: move, press, move, release. Two steps therefore reach the
    // press at 5,6, and two more reach the release at 9,8.
    Rig rig(std::string("<Mouse:5,6><Down:") + c.held + "><Mouse:9,8><Up:" + c.held + ">");
    rig.mouse.buttonMap = c.map;
    rig.step();
    rig.step();
    EXPECT_EQ(rig.mouse.buttons, c.logical) << c.held;
    EXPECT_EQ((std::array{rig.mouse.pressSnapshot.column, rig.mouse.pressSnapshot.row}), (std::array{5, 6}));
    EXPECT_EQ(rig.mouse.pressSnapshot.buttons, c.logical);
    rig.step();
    rig.step();
    EXPECT_EQ(rig.mouse.buttons, 0) << c.held;
    EXPECT_EQ(rig.mouse.pressSnapshot.column, 5) << "a release takes no snapshot";
    // Logical button n is bit n - 1, so exactly one of the three queries may be true for each
    // case.
    for (int n = 1; n <= 3; ++n)
      EXPECT_EQ(buttonReleased(rig.mouse, rig.platform, n), c.logical == (1u << (n - 1))) << c.held << " button " << n;
  }
}

TEST(MouseInput, TwoReleasesBetweenQueriesCountOnce) {
  Rig rig("<Click:R><Click:R>");
  // Each click is two events, a press and a release, so four steps use up the whole script.
  for (int i = 0; i < 4; ++i) rig.step();
  EXPECT_TRUE(buttonReleased(rig.mouse, rig.platform, 2));
  // The first query consumed the release, leaving nothing for this one or for the query that takes
  // any button.
  EXPECT_FALSE(buttonReleased(rig.mouse, rig.platform, 2));
  EXPECT_FALSE(anyButtonReleased(rig.mouse, rig.platform));
}

TEST(MouseInput, WaitMouseOrKeyEndsOnAMoveAButtonOrAKey) {
  struct Case {
    const char* script;
    bool mouseEvent;
    int column, row;  // the cursor afterwards
  };
  const Case cases[] = {
      {"<Mouse:5,6>", true, 5, 6},
      {"<Down:L>", true, 1, 1},
      {"x", false, 1, 1},
  };
  for (const Case& c : cases) {
    Rig rig(c.script);
    EXPECT_EQ(waitMouseOrKey(rig.mouse, rig.platform, [&] { return rig.keyWaiting(); }), c.mouseEvent) << c.script;
    EXPECT_EQ((std::array{rig.mouse.cursorColumn, rig.mouse.cursorRow}), (std::array{c.column, c.row})) << c.script;
    EXPECT_EQ(rig.keyWaiting(), !c.mouseEvent) << c.script;
  }
}

TEST(MouseInput, AClickThatCameWhollyBetweenTwoPollsStillEndsAWaitOnce) {
  Rig rig("");
  // A terminal can hand over the press and the release in one read.
  rig.platform.mouse.physicalEvent(1, 1, 1);
  rig.platform.mouse.physicalEvent(1, 1, 0);
  auto noKey = [] { return false; };
  EXPECT_TRUE(waitMouseOrKey(rig.mouse, rig.platform, noKey));
  // With the click already reported, no key and an empty script, nothing can end the second wait,
  // so the platform leaves with ProgramExit.
  EXPECT_THROW(waitMouseOrKey(rig.mouse, rig.platform, noKey), ProgramExit) << "reported once";
  EXPECT_TRUE(buttonReleased(rig.mouse, rig.platform, 1));
}

TEST(MouseInput, ConfineKeepsTheMouseOnTheScaleAndFreeingLetsItGo) {
  Rig rig("<Mouse:80,20><Mouse:70,18>");
  confineMouse(rig.mouse, rig.platform, 16, 11, 66, 11);
  // Confining moves the mouse at once, before any event. The scripted 80,20 is then cut to the
  // right limit 66 and to the only row, 11.
  EXPECT_EQ((std::array{rig.mouse.column, rig.mouse.row}), (std::array{16, 11}));
  rig.step();
  EXPECT_EQ((std::array{rig.mouse.column, rig.mouse.row}), (std::array{66, 11}));
  freeMouse(rig.mouse, rig.platform);
  rig.step();
  EXPECT_EQ((std::array{rig.mouse.column, rig.mouse.row}), (std::array{70, 18}));
}

TEST(MouseInput, ThePointerIsShownAndHiddenOnceWhateverTheCalls) {
  Rig rig("");
  showPointer(rig.mouse, rig.platform);
  showPointer(rig.mouse, rig.platform);
  EXPECT_TRUE(rig.platform.mouse.pointerVisible());
  hidePointer(rig.mouse, rig.platform);
  EXPECT_FALSE(rig.platform.mouse.pointerVisible());
  hidePointer(rig.mouse, rig.platform);
  showPointer(rig.mouse, rig.platform);
  EXPECT_TRUE(rig.platform.mouse.pointerVisible()) << "a second hide must not need a second show";
}

}  // namespace
}  // namespace vx
