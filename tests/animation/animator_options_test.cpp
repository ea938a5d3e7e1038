// Alt-J on the real editor: entering and leaving Animator mode, and the options with
// their dialogs (limit, markers, include files, pauses), driven by key scripts.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "picture/animation_buffer.h"
#include "display/layers.h"
#include "editor/animator/editor_playback.h"
#include "tests/editor_rig.h"
#include "tests/temp_dir.h"
#include "settings/memory_budget.h"

namespace vx {
namespace {

using test::EditorRig;
using test::textOf;

// Started editor, the picture put on page 1, then the edit loop until the script ends.
struct Session {
  EditorRig rig;
  std::vector<Page> screens;  // the screen each time a key was read

  explicit Session(const std::string& keys, const std::string& picture = "ABCDE",
               const std::function<void(Editor&)>& prepare = {})
      : rig(keys) {
    for (std::size_t i = 0; i < picture.size(); ++i)
      rig.put(1, static_cast<int>(i % kColumns) + 1, static_cast<int>(i / kColumns) + 1, static_cast<std::uint8_t>(picture[i]));
    refreshScreen(rig.e().pages, rig.e().colours, rig.e().area, rig.e().ui.video);
    if (prepare) prepare(rig.e());
    auto read = rig.e().ui.keys.readKey;
    rig.e().ui.keys.readKey = [this, read] {
      screens.push_back(rig.display().memory);
      return read();
    };
    rig.runLoop();
  }

  AnimationBuffer& b() { return rig.e().animation; }
  std::string message() { return rig.e().ui.message.pendingMessage; }
  std::string pageRow(int row, int length = 5) {
    std::string s;
    for (int x = 1; x <= length; ++x) s += static_cast<char>(cellCharacter(rig.pageCell(1, x, row)));
    return s;
  }
  // The first screen a key was read on that showed the text at the place.
  const Page* screenWith(int row, int column, const std::string& text) {
    for (const Page& p : screens)
      if (textOf(p, row, column, static_cast<int>(text.size())) == text) return &p;
    return nullptr;
  }
};

constexpr char kEnter[] = "<Alt-J>T";  // Animator mode on, scanned from the top

TEST(AnimatorCommand, EntersAndLeavesAnimatorMode) {
  struct Case {
    const char* keys;
    bool mode;
    int used;
  };
  const Case cases[] = {
      {"<Alt-J>T", true, 5},                    // the entry scan records the picture
      {"<Alt-J><Esc>", false, 0},               // Esc in the scan leaves the mode off
      {"<Alt-J>T<Alt-J><Esc>", true, 5},        // Esc at the options does nothing
      {"<Alt-J>T<Alt-J>NN", true, 5},           // Convert to Normal answered No
      {"<Alt-J>T<Alt-J>N<Enter>", false, 0},    // Enter means yes
      {"<Alt-J>T<Alt-J>NY<Alt-J>B", true, 5},   // and Alt-J enters it afresh
  };
  for (const Case& c : cases) {
    Session r(c.keys);
    EXPECT_EQ(r.b().animationMode, c.mode) << c.keys;
    EXPECT_EQ(r.b().used, c.used) << c.keys;
    EXPECT_EQ(r.b().limit, c.used) << c.keys;
    // Leaving keeps the picture.
    EXPECT_EQ(r.pageRow(1), "ABCDE") << c.keys;
    EXPECT_EQ(r.rig.screenText(1, 1, 5), "ABCDE") << c.keys;
  }
  Session empty("<Alt-J>T", "");
  EXPECT_TRUE(empty.b().animationMode);
  EXPECT_EQ(empty.b().used, 0);
  EXPECT_EQ(empty.b().capacity, planMemory(empty.rig.platform->freeMemory, kMaxPages, kMostAnimationRecords).capacity);
  EXPECT_EQ(empty.rig.screenText(24, 1, 50), std::string(50, ' '));
}

TEST(AnimatorCommand, WithoutRecordsTheModeCannotStart) {
  // A buffer of no records at all, as start-up makes it without the memory for one.
  Session r("<Alt-J>", "AB", [](Editor& e) { e.animation = makeAnimationBuffer(0); });
  EXPECT_FALSE(r.b().animationMode);
  EXPECT_EQ(r.message(), "Not enough memory for Animation mode to operate.");
  EXPECT_EQ(r.rig.beeps(), 1);
}

TEST(AnimatorCommand, AFullEntryScanShowsWhatItRecordedAndAltRKeepsThat) {
  // Room for three records: the replay before the next key leaves A, B and C, and
  // Restore Current Line must not bring back the D and E the recording lacks.
  for (const char* keys : {"<Alt-J>T", "<Alt-J>T<Alt-R>", "<Alt-J>T<Right>X<Alt-R>"}) {
    Session r(keys, "ABCDE", [](Editor& e) { e.animation = makeAnimationBuffer(3); });
    EXPECT_EQ(r.b().used, 3) << keys;
    EXPECT_EQ(r.pageRow(1), "ABC  ") << keys;
    EXPECT_EQ(r.rig.screenText(1, 1, 5), "ABC  ") << keys;
  }
}

TEST(AnimatorCommand, RescanReplacesThePagesHistory) {
  // Three records of marker and pause stay; the five cells are scanned again, bottom up.
  Session r(std::string(kEnter) + "<Alt-J>PK<Alt-J>RB");
  EXPECT_EQ(r.message(), "Rescan Complete.");
  ASSERT_EQ(r.b().used, 6);
  EXPECT_EQ(r.b().record(1), (AnimationRecord{0x0108, 0}));
  EXPECT_EQ(r.b().record(2).where, cellWhere(5, 1, 1));
  Session abandoned(std::string(kEnter) + "<Alt-J>R<Esc>");
  EXPECT_EQ(abandoned.message(), "");
  EXPECT_EQ(abandoned.b().record(1).where, cellWhere(1, 1, 1));
}

TEST(AnimatorCommand, MovementStorageToggles) {
  Session on(std::string(kEnter) + "<Alt-J>M");
  EXPECT_TRUE(on.b().storeMovements);
  EXPECT_EQ(on.message(), "Cursor movements are stored.");
  EXPECT_EQ(on.rig.screenText(24, 1, 28), "Cursor movements are stored.");
  Session off(std::string(kEnter) + "<Alt-J>M<Alt-J>M");
  EXPECT_FALSE(off.b().storeMovements);
  EXPECT_EQ(off.message(), "Cursor movements are not stored.");
}

TEST(LimitAdjuster, KeysMoveTheLimitAndThePictureFollows) {
  struct Case {
    const char* keys;
    int limit;
    const char* row1;
  };
  const Case cases[] = {
      {"<Down><Down><Enter>", 3, "ABC  "},
      {"<Down><Down><Up><Enter>", 4, "ABCD "},
      {"<Home><Enter>", 0, "     "},
      {"F<Enter>", 0, "     "},
      {"<Home><End><Enter>", 5, "ABCDE"},
      {"<Home>L<Enter>", 5, "ABCDE"},
      {"<PgDn><Up><Up><Enter>", 2, "AB   "},
      {"<Down><Down><Esc>", 5, "ABCDE"},  // Esc puts the old limit and its picture back
      {"<Home><Esc>", 5, "ABCDE"},
  };
  for (const Case& c : cases) {
    Session r(std::string(kEnter) + "<Alt-J>L" + c.keys);
    EXPECT_EQ(r.b().limit, c.limit) << c.keys;
    EXPECT_EQ(r.b().used, 5) << c.keys;
    EXPECT_EQ(r.pageRow(1), c.row1) << c.keys;
    EXPECT_EQ(r.rig.screenText(1, 1, 5), c.row1) << c.keys;
  }
  // In full-screen editing the prompt is a box over the picture, gone afterwards.
  Session full(std::string("<Ctrl-PrtSc>") + kEnter + "<Alt-J>L<Down><Enter>", std::string(23 * kColumns, 'z'));
  EXPECT_NE(full.screenWith(23, 8, "Adjust Limit - "), nullptr);
  EXPECT_EQ(full.rig.screenText(22, 1, 80), std::string(80, 'z'));
  EXPECT_EQ(full.rig.screenText(23, 1, 80), std::string(79, 'z') + ' ');
  EXPECT_FALSE(full.rig.e().ui.message.popupShown);
  // The prompt and the counter while it waits.
  Session r(std::string(kEnter) + "<Alt-J>L<Down><Enter>");
  const Page* shown = r.screenWith(24, 68, "00005 (00004)");
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(textOf(*shown, 24, 1, 15), "Adjust Limit - ");
  EXPECT_EQ(cellCharacter(cellAt(*shown, 16, 24)), 24);  // the up arrow
}

TEST(LimitAdjuster, FarMovesJumpAndTheMouseMovesTheLimit) {
  const std::string picture(160, 'x');  // rows 1 and 2 of the page, 160 records
  struct Case {
    const char* keys;
    int limit;
  };
  const Case cases[] = {
      {"<Home><PgUp><Enter>", 100},
      {"<Home><PgUp><PgUp><Enter>", 160},
      {"<PgDn><Enter>", 60},
      {"F<Enter>", 0},  // 160 away: a jump to 100, then a page down
      {"<Home>L<Enter>", 160},
      {"<Mouse:35,12><Enter>", 155},           // across: back five records
      {"<Home><Mouse:45,12><Enter>", 5},
      {"<Home><Mouse:40,20><Enter>", 8},       // down, when the column stayed
      {"<Home><Mouse:80,12><Mouse:80,12><Mouse:80,12><Enter>", 120},
      {"<Mouse:80,12><Enter>", 160},           // never beyond the end
  };
  for (const Case& c : cases) {
    Session r(std::string(kEnter) + "<Alt-J>L" + c.keys, picture);
    EXPECT_EQ(r.b().limit, c.limit) << c.keys;
    // The page holds exactly the records before the limit.
    const int shownCells = c.limit;
    EXPECT_EQ(cellCharacter(r.rig.pageCell(1, 80, 1)), shownCells >= 80 ? 'x' : ' ') << c.keys;
    EXPECT_EQ(cellCharacter(r.rig.pageCell(1, 1, 2)), shownCells >= 81 ? 'x' : ' ') << c.keys;
    EXPECT_EQ(cellCharacter(r.rig.screenCell(80, 2)), shownCells >= 160 ? 'x' : ' ') << c.keys;
  }
}

TEST(LimitAdjuster, ChosenMarkerBecomesTheLimit) {
  // A marker at record 3, then the limit to the end, then back to the marker.
  Session r(std::string(kEnter) + "<Alt-J>L<Down><Down><Enter><Alt-J>KS3DOOR<Enter><Esc>" +
        "<Alt-J>LK3<Enter><Alt-J>LK7<Enter>");
  EXPECT_EQ(r.b().limit, 4);  // the marker is record 4, after the three cells
  EXPECT_EQ(r.pageRow(1), "ABC  ");
  EXPECT_EQ(r.rig.beeps(), 1);  // marker 7 does not exist
  const Page* choice = r.screenWith(18, 17, "Set limit to which marker? (0-9,Esc) ");
  ASSERT_NE(choice, nullptr);
  EXPECT_EQ(textOf(*choice, 10, 17, 11), "3: DOOR    ");
}

TEST(MarkerDialog, SetViewAndClear) {
  // A marker set at limit 3, set again at the end: one marker-3 record, the later.
  const std::string atThree = std::string(kEnter) + "<Alt-J>L<Down><Down><Enter><Alt-J>KS3DOOR<Enter><Esc>";
  Session once(atThree);
  EXPECT_EQ(once.b().record(4), (AnimationRecord{0x0718, 0}));
  EXPECT_EQ(once.b().limit, 4);
  EXPECT_EQ(once.b().used, 6);
  EXPECT_EQ(once.b().markerComments[3], "DOOR");
  const Page* dialog = once.screenWith(4, 17, "Current Animation Markers:");
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(textOf(*dialog, 10, 17, 9), "3: <none>");
  EXPECT_EQ(textOf(*dialog, 6, 17, 18), "   Comment        ");
  EXPECT_EQ(textOf(*dialog, 6, 53, 8), "Position");
  EXPECT_EQ(textOf(*dialog, 17, 17, 40), "Commands: Set  Clear  View  [ESC] " + std::string(6, ' '));
  EXPECT_EQ(cellCharacter(cellAt(*dialog, 15, 3)), 218);  // the frame's corner

  Session twice(atThree + "<Alt-J>L<End><Enter><Alt-J>KS3GATE<Enter><Esc>");
  EXPECT_EQ(slotPositions(twice.b(), command::Marker)[3], 6);
  EXPECT_EQ(twice.b().used, 6);
  EXPECT_EQ(twice.b().markerComments[3], "GATE");

  // View to marker 3 stops there with the picture of that moment; the options then
  // rebuild the picture at the limit.
  Session view(atThree + "<Alt-J>L<End><Enter><Alt-J>KV3x<Esc>");
  const Page* stop = view.screenWith(1, 1, "ABC  ");
  ASSERT_NE(stop, nullptr);
  EXPECT_EQ(view.b().record(4), (AnimationRecord{0x0718, 0}));  // the view stop is gone again
  EXPECT_EQ(view.pageRow(1), "ABCDE");
  EXPECT_EQ(view.rig.screenText(1, 1, 5), "ABCDE");
  EXPECT_EQ(view.b().limit, 6);
  Session viewEsc(atThree + "<Alt-J>KV3<Esc>");  // Esc at the Marker stop ends the dialog
  EXPECT_EQ(viewEsc.rig.screenText(1, 1, 5), "ABC  ");
  EXPECT_EQ(viewEsc.rig.e().ui.message.popupShown, false);

  // Clearing the marker, which lies after the limit, leaves the limit alone; a slot
  // without one beeps.
  Session cleared(atThree + "<Alt-J>L<Home><Enter><Alt-J>KC3C5<Esc>");
  EXPECT_EQ(slotPositions(cleared.b(), command::Marker)[3], -1);
  EXPECT_EQ(cleared.b().limit, 0);
  EXPECT_EQ(cleared.b().used, 5);
  EXPECT_EQ(cleared.rig.beeps(), 1);
}

TEST(MarkerDialog, EscAbandonsEachQuestion) {
  struct Case {
    const char* keys;
    int used;
  };
  const Case cases[] = {
      {"<Alt-J>KS<Esc><Esc>", 5},        // the slot question: the dialog stays open
      {"<Alt-J>KS3AB<Esc><Esc>", 5},     // the comment
      {"<Alt-J>KC<Esc><Esc>", 5},
      {"<Alt-J>KV<Esc>", 5},             // View's question ends the dialog
      {"<Alt-J>K<Esc><Alt-J>KS1<Enter><Esc>", 6},
  };
  for (const Case& c : cases) {
    Session r(std::string(kEnter) + c.keys);
    EXPECT_EQ(r.b().used, c.used) << c.keys;
    EXPECT_EQ(r.rig.e().ui.message.popupShown, false) << c.keys;
    EXPECT_EQ(r.rig.display().window.left, 1) << c.keys;
    EXPECT_EQ(r.rig.screenText(1, 1, 5), "ABCDE") << c.keys;
    EXPECT_EQ(r.rig.beeps(), 0) << c.keys;
  }
}

TEST(IncludeDialog, SetAndViewWithIncludes) {
  const test::TempDir dir;
  dir.write("HI.ANS", "\x1b[31mXYZ");
  Session r(std::string(kEnter) + "<Alt-J>IS1HI.ANS<Enter>Vq<Esc>", "ABCDE", [&dir](Editor& e) {
    ASSERT_TRUE(e.platform.files.changeDirectory(DosFiles::dosPath(dir.path.string())));
  });
  EXPECT_EQ(r.b().includeNames[1], "HI.ANS");
  EXPECT_EQ(slotPositions(r.b(), command::Include)[1], 6);
  // While "Include File View Done" waits, the include is drawn over the picture.
  const Page* viewed = r.screenWith(1, 1, "XYZDE");
  ASSERT_NE(viewed, nullptr);
  EXPECT_EQ(cellAttribute(cellAt(*viewed, 1, 1)), 0x0C);  // red, bright as the reset left it
  const Page* dialog = r.screenWith(4, 3, "Current Animation Include Files:");
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(textOf(*dialog, 17, 3, 47), "Commands: Set  Clear  View with Includes  [ESC]");
  // Afterwards the picture is the pages' own again, and includes are off.
  EXPECT_EQ(r.rig.screenText(1, 1, 5), "ABCDE");
  EXPECT_FALSE(r.rig.e().playback.includesEnabled);
}

TEST(PauseOptions, AddReviewAndDelete) {
  // Records 1-5 the picture, 6 a marker, 7 a timed pause, 8 a key pause.
  const std::string pauses = std::string(kEnter) + "<Alt-J>KS0<Enter><Esc><Alt-J>PT5<Enter><Alt-J>PK";
  Session added(pauses);
  EXPECT_EQ(added.b().record(7), (AnimationRecord{5 * 512 + 0x110, 0}));
  EXPECT_EQ(added.b().record(8), (AnimationRecord{0x0108, 0}));
  EXPECT_EQ(added.b().limit, 8);
  EXPECT_EQ(added.message(), "Pause for keyboard entered.");
  Session timed(std::string(kEnter) + "<Alt-J>PT127<Enter>");
  EXPECT_EQ(timed.message(), "Pause entered for 127 seconds.");
  EXPECT_EQ(timed.b().used, 6);
  for (const char* abandoned : {"<Alt-J>PT<Enter>", "<Alt-J>PT<Esc>", "<Alt-J>P<Esc>"}) {
    Session r(std::string(kEnter) + abandoned);
    EXPECT_EQ(r.b().used, 5) << abandoned;
  }

  // The review finds the key pause, then the timed one, and passes the marker by.
  Session none(pauses + "<Alt-J>PCNN");
  EXPECT_EQ(none.message(), "No pause found before this position.");
  EXPECT_NE(none.screenWith(24, 1, "Pause found at position 8.  Delete, View, Next or ESC? "), nullptr);
  EXPECT_NE(none.screenWith(24, 1, "Pause found at position 7."), nullptr);
  Session deleted(pauses + "<Alt-J>PCND");
  EXPECT_EQ(deleted.message(), "Pause deleted.");
  EXPECT_EQ(deleted.b().used, 7);
  EXPECT_EQ(deleted.b().record(7), (AnimationRecord{0x0108, 0}));
  // Viewing replays to the pause; the options then rebuild the picture at the limit.
  Session viewed(std::string(kEnter) + "<Alt-J>L<Down><Down><Enter><Alt-J>PK<Alt-J>L<End><Enter><Alt-J>PCV<Esc>");
  EXPECT_NE(viewed.screenWith(1, 1, "ABC  "), nullptr);
  EXPECT_EQ(viewed.rig.screenText(1, 1, 5), "ABCDE");
  EXPECT_EQ(viewed.b().used, 6);
}

TEST(AnimatorOptions, FullBufferRefusesMarkersIncludesAndPauses) {
  // Five records fill it: the entry scan of the picture.
  for (const char* keys : {"<Alt-J>KS<Esc>", "<Alt-J>IS<Esc>", "<Alt-J>PK", "<Alt-J>PT5<Enter>"}) {
    Session r(std::string(kEnter) + keys, "ABCDE", [](Editor& e) { e.animation = makeAnimationBuffer(5); });
    EXPECT_EQ(r.b().used, 5) << keys;
    EXPECT_EQ(r.rig.beeps(), 1) << keys;
    EXPECT_EQ(r.message(), "") << keys;
  }
}

// The adjuster's rule over random walks: whatever keys and mouse moves, the pages left
// behind are what replaying the records up to the limit builds.
TEST(LimitAdjuster, RandomWalksLeaveThePagesOfTheLimit) {
  std::mt19937 random(20261216);
  const char* moves[] = {"<Up>", "<Down>", "<PgUp>", "<PgDn>", "<Home>", "<End>", "F", "L",
                         "<Mouse:30,12>", "<Mouse:52,12>", "<Mouse:40,3>", "<Mouse:40,22>"};
  // Every place of three rows changed twice, in two orders, with a movement record now
  // and then: Down must bring back the earlier change and pass movements by.
  auto recording = [&random](Editor& e) {
    AnimationBuffer& b = e.animation;
    b.animationMode = true;
    for (int pass = 0; pass < 2; ++pass) {
      for (int i = 0; i < 3 * kColumns; ++i) {
        const int at = pass == 0 ? i : 3 * kColumns - 1 - i;
        const std::uint16_t where = cellWhere(at % kColumns + 1, at / kColumns + 1, 1);
        recordCell(b, where, makeCell(static_cast<std::uint8_t>('a' + random() % 26), static_cast<Attribute>(1 + random() % 15)));
        if (random() % 10 == 0) recordMovement(b, at % kColumns + 1, at / kColumns + 1, 1);
      }
    }
    b.replaySpeed = -1;
    silentReplay(e, b.limit, true);
  };
  for (int round = 0; round < 6; ++round) {
    std::string keys;
    for (int n = 0; n < 30; ++n) {
      keys += "<Alt-J>L";
      for (int k = 0; k < 4; ++k) keys += moves[random() % std::size(moves)];
      keys += random() % 4 == 0 ? "<Esc>" : "<Enter>";
    }
    Session r(keys, "", recording);
    PageStore before = r.rig.e().pages;
    const Page screen = r.rig.display().memory;
    r.b().replaySpeed = -1;
    closeGap(r.b());
    silentReplay(r.rig.e(), r.b().limit, true);
    EXPECT_EQ(pageImage(r.rig.e().pages, 1), pageImage(before, 1)) << "round " << round << " limit " << r.b().limit;
    for (int row = 1; row <= 3; ++row)
      EXPECT_EQ(textOf(r.rig.display().memory, row, 1, 80), textOf(screen, row, 1, 80)) << "round " << round;
  }
}

}  // namespace
}  // namespace vx
