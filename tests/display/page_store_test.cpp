/*
 * Checks how a PageStore keeps its pages, how layers combine them into the display, and how edits
 * are committed, restored and snapshotted. The Pages fixture writes cells into a store, selects a
 * page, refreshes and reads the result from the platform's display memory; Typing adds the edit
 * path on top. Pages with higher numbers lie behind the current one, and their combined picture is
 * kept as a behind image that has to go stale when one of them is written. Tests without the
 * fixture check the layer rule, attribute composition and record handling directly.
 */
#include "core/drawing_platform.h"
#include "picture/page_store.h"
#include "picture/page_writes.h"
#include "picture/record_apply.h"

#include <gtest/gtest.h>

#include "core/platform.h"
#include "display/layers.h"
#include "editor/page_edit.h"

namespace vx {
namespace {

using StubPlatform = DrawingPlatform;

// Marks display cells that no redraw has reached. Tests must not draw this cell themselves, or an
// untouched cell could no longer be told from a drawn one.
constexpr std::uint16_t kSentinel = makeCell('#', 0x4F);

// Members are initialised in the order they are declared, so platform has to stay above video,
// which is built from it.
struct Pages : ::testing::Test {
  StubPlatform platform;
  Video video{platform};
  Colours colours;
  EditArea area;
  PageStore store;

  // The store takes its blank cells from the colours as they are now. A test that wants other
  // blanks sets colours before this call; one that changes them afterwards checks what a redraw
  // does with the new ones.
  void make(int pageCount) {
    store = makePageStore(pageCount, colours);
    fillWords(platform.display.memory.data(), kRows * kColumns, kSentinel, 2);
  }
  static void put(Page& page, int x, int y, std::uint16_t cell) { setCellAt(page, x, y, cell); }
  // Asks for the writable page anew on each call, because that request is how the store learns of
  // a write. A reference kept from an earlier request would not announce later writes.
  void put(int n, int x, int y, std::uint16_t cell) { put(writablePage(store, n), x, y, cell); }
  static std::uint16_t at(const Page& page, int x, int y) { return cellAt(page, x, y); }
  std::uint16_t shown(int x, int y) const { return at(platform.display.memory, x, y); }
  void show(int n, bool layers) {
    // A failed ASSERT leaves only this helper, not the test that called it, which would go on with
    // the old display.
    ASSERT_TRUE(selectPage(store, n));
    store.layersShown = layers;
    refreshScreen(store, colours, area, video);
  }
};

TEST_F(Pages, StartBlankSavedAndOnPageOne) {
  colours.currentForeground = 14;
  colours.clearBackground = 1;
  make(3);
  EXPECT_EQ(store.pageCount, 3);
  EXPECT_EQ(store.currentPage, 1);
  EXPECT_EQ(store.behindImageFor, kBehindImageStale);
  // Foreground 14 on background 1 gives 0x1E. The last cell of the page is read, so a blank fill
  // that stops short is noticed.
  EXPECT_EQ(at(store.blankPage, 80, 25), makeCell(' ', 0x1E));
  for (int n = 1; n <= 3; ++n) {
    EXPECT_EQ(pageImage(store, n), store.blankPage) << n;
    EXPECT_EQ(restoreCopy(store, n), store.blankPage) << n;
    EXPECT_TRUE(store.pageSaved[n - 1]) << n;
  }
  // The fourth flag belongs to no page in a store of three, and stays false. Asking for 12 pages
  // gives the maximum instead of failing.
  EXPECT_FALSE(store.pageSaved[3]);
  EXPECT_EQ(makePageStore(12, colours).pageCount, kMaxPages);
}

TEST(ComposeAttribute, ForegroundSixteenUpBlinksAndBackgroundLandsInBitsFourToSix) {
  struct Case { int fg, bg, attribute; };
  // Foreground 20 is 16 + 4, so it gives blink 0x80 and colour 4; background 1 adds 0x10, which
  // makes 0x94.
  const Case cases[] = {{15, 0, 0x0F}, {7, 1, 0x17}, {20, 1, 0x94}, {31, 7, 0xFF}, {16, 0, 0x80}};
  for (const Case& c : cases) EXPECT_EQ(composeAttribute(c.fg, c.bg), c.attribute) << c.fg << "," << c.bg;
}

// Each front Cell over a letter behind it, and what the layered display shows there.
TEST_F(Pages, BlankCellsLetThePageBehindShowThrough) {
  make(2);
  const std::uint16_t behind = makeCell('B', 0x1E);
  struct Case { const char* what; std::uint16_t front; bool transparent; };
  const Case cases[] = {
      {"space, coloured foreground", makeCell(' ', 0x0C), true},
      {"space, blinking", makeCell(' ', 0x8F), true},
      {"NUL", makeCell(0, 0x0A), true},
      {"solid space", makeCell(255, 0x07), false},
      {"space on blue", makeCell(' ', 0x17), false},
      {"letter", makeCell('A', 0x07), false},
  };
  int x = 1;
  // Each case gets a column of its own in row 1, so x has to advance in the same order here and in
  // both checking loops.
  for (const Case& c : cases) {
    put(1, x, 1, c.front);
    put(2, x, 1, behind);
    ++x;
  }
  show(1, true);
  x = 1;
  for (const Case& c : cases) EXPECT_EQ(shown(x++, 1), c.transparent ? behind : c.front) << c.what << " (whole redraw)";
  // A Cell redrawn alone, as after typing it, looks as it does in a whole redraw.
  fillWords(platform.display.memory.data(), kRows * kColumns, kSentinel, 2);
  x = 1;
  for (const Case& c : cases) {
    refreshCell(store, colours, area, video, x, 1);
    EXPECT_EQ(shown(x++, 1), c.transparent ? behind : c.front) << c.what << " (one cell)";
  }
}

TEST_F(Pages, EmptyPageIsOneOfSpacesAndNulsOnBlackInAnyForeground) {
  make(1);
  Page& page = writablePage(store, 1);
  put(page, 1, 1, makeCell(' ', 0x8C));
  put(page, 2, 1, makeCell(0, 0x0F));
  put(page, 80, 25, makeCell(' ', 0x09));
  EXPECT_TRUE(isPageEmpty(store, 1));
  // Character 255 looks like a space but counts as content, even on black. The next write replaces
  // it with a real space on background 1, so there the colour alone makes the page non-empty.
  put(page, 40, 12, makeCell(255, 0x07));
  EXPECT_FALSE(isPageEmpty(store, 1));
  put(page, 40, 12, makeCell(' ', 0x10));
  EXPECT_FALSE(isPageEmpty(store, 1));
}

TEST_F(Pages, LayersShowTheCurrentPageOverThoseBehindItOnly) {
  make(5);
  // Column n holds something on Pages n and up; row 2 holds something on Page 5 only.
  for (int n = 1; n <= 5; ++n)
    for (int column = 1; column <= n; ++column) put(n, column, 1, makeCell('0' + n, 0x07));
  // Reached from Page 3 only by looking past two pages that are blank at this spot.
  put(5, 1, 2, makeCell('5', 0x07));
  show(3, true);
  EXPECT_EQ(shown(1, 1), makeCell('3', 0x07));  // Pages 1 and 2 are in front: not shown
  EXPECT_EQ(shown(3, 1), makeCell('3', 0x07));
  EXPECT_EQ(shown(4, 1), makeCell('4', 0x07));
  EXPECT_EQ(shown(5, 1), makeCell('5', 0x07));
  EXPECT_EQ(shown(1, 2), makeCell('5', 0x07));
  // No page has anything in column 6, so the blank cell remains.
  EXPECT_EQ(shown(6, 1), at(store.blankPage, 6, 1));

  // Without layers the same page shows its own blanks where Pages 4 and 5 showed before.
  show(3, false);
  EXPECT_EQ(shown(4, 1), at(store.blankPage, 4, 1));
  EXPECT_EQ(shown(1, 2), at(store.blankPage, 1, 2));
}

TEST_F(Pages, ChoosingAnotherPageRebuildsWhatLiesBehind) {
  make(3);
  put(2, 10, 5, makeCell('2', 0x07));
  put(3, 11, 5, makeCell('3', 0x07));
  show(1, true);
  EXPECT_EQ(shown(10, 5), makeCell('2', 0x07));
  show(2, true);
  EXPECT_EQ(store.behindImageFor, 2);
  EXPECT_EQ(shown(10, 5), makeCell('2', 0x07));
  EXPECT_EQ(shown(11, 5), makeCell('3', 0x07));
  // A number outside 1 to pageCount is refused, and the current page stays as it was.
  EXPECT_FALSE(selectPage(store, 4));
  EXPECT_FALSE(selectPage(store, 0));
  EXPECT_EQ(store.currentPage, 2);
}

// Nobody tells the behind image that a Page behind changed: it sees the write itself,
// while writes to the current Page or to those in front of it leave it standing.
TEST_F(Pages, TheBehindImageFollowsEveryWriteToThePagesBehind) {
  make(4);
  show(2, true);
  ASSERT_TRUE(behindImageCurrent(store));
  // Page 1 lies in front of the current Page 2 and Page 2 is not behind itself, so neither write
  // may make the image stale. The write to Page 4 must.
  put(1, 5, 5, makeCell('1', 0x07));
  put(2, 6, 5, makeCell('2', 0x07));
  EXPECT_TRUE(behindImageCurrent(store));
  put(4, 7, 5, makeCell('4', 0x07));
  EXPECT_FALSE(behindImageCurrent(store));
  refreshScreen(store, colours, area, video);
  // Page 1 was written here, but it lies in front of the current page and so does not show.
  EXPECT_EQ(shown(5, 5), at(store.blankPage, 5, 5));
  EXPECT_EQ(shown(6, 5), makeCell('2', 0x07));
  EXPECT_EQ(shown(7, 5), makeCell('4', 0x07));
  // A run of records counts as a write of every Page, however it ended.
  {
    RecordedPages recorded(store);
    recorded.apply(cellWhere(8, 5, 3), makeCell('3', 0x07));
    // This refresh falls in the middle of the run, when the behind image may be built from records
    // still being applied. The check waits until the scope has closed and the cell is refreshed
    // once more.
    refreshCell(store, colours, area, video, 8, 5);
  }
  refreshCell(store, colours, area, video, 8, 5);
  EXPECT_EQ(shown(8, 5), makeCell('3', 0x07));
}

// The two see-through blanks: the layers' empty Cell and the animation's space on black.
TEST(LayerRule, WhichBlanksLetThePagesBehindThrough) {
  struct Case {
    Cell cell;
    bool empty, space;
  };
  // EmptyCells lets a space or a NUL on black through, SpacesOnly just the space. A coloured
  // background or character 255 blocks both, and so does a letter in black on black, though it
  // cannot be seen.
  const Case cases[] = {
      {makeCell(' ', 0x07), true, true},   {makeCell(' ', 0x8E), true, true},  // foreground and blink do not count
      {makeCell(0, 0x07), true, false},    {makeCell(' ', 0x17), false, false},
      {makeCell(255, 0x07), false, false}, {makeCell('A', 0x00), false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(letsThrough(c.cell, SeeThrough::EmptyCells), c.empty) << std::hex << c.cell;
    EXPECT_EQ(letsThrough(c.cell, SeeThrough::SpacesOnly), c.space) << std::hex << c.cell;
  }
  // Over a NUL in front, the two rules see different Pages; past every blank, the back one.
  PageStore store = makePageStore(3, Colours{});
  setCellAt(writablePage(store, 1), 1, 1, makeCell(0, 0x07));
  setCellAt(writablePage(store, 2), 1, 1, makeCell('2', 0x07));
  const int offset = cellOffset(1, 1);
  // The search runs from Page 1 to Page 3. The NUL on Page 1 is passed under the default rule,
  // which finds the '2' on Page 2, but it stops the search under SpacesOnly. At column 2 each page
  // is blank, so the last page searched is the answer.
  EXPECT_EQ(shownPage(store, 1, 3, offset), 2);
  EXPECT_EQ(shownPage(store, 1, 3, offset, SeeThrough::SpacesOnly), 1);
  EXPECT_EQ(shownPage(store, 1, 3, cellOffset(2, 1)), 3);
}

// A record naming a cell the Pages do not have changes nothing; a movement record neither.
TEST(RecordApply, OnlyCellRecordsOfThePagesHeldAreStored) {
  PageStore store = makePageStore(2, Colours{});
  const PageStore before = store;
  // Each position breaks one limit: column 81 of 80, row 26 of 25, and Page 3 in a store of two.
  for (std::uint16_t where : {cellWhere(81, 1, 1), cellWhere(1, 26, 1), cellWhere(1, 1, 3)})
    EXPECT_FALSE(applyRecord(store, where, makeCell('x', 0x07)).valid) << where;
  // A valid result says that the position lies on a page held, not that a cell was stored: the
  // value 0 moves only, and the pages must still equal the earlier copy.
  EXPECT_TRUE(applyRecord(store, cellWhere(80, 25, 2), 0).valid);
  EXPECT_EQ(store.pages, before.pages);
  applyRecord(store, cellWhere(80, 25, 2), makeCell('x', 0x07));
  EXPECT_EQ(cellAt(pageImage(store, 2), 80, 25), makeCell('x', 0x07));
}

TEST_F(Pages, LastPageLiesOverBlanksInTheCurrentForegroundOnTheClearBackground) {
  make(5);
  put(5, 1, 1, makeCell(' ', 0x07));
  put(5, 2, 1, makeCell('Z', 0x07));
  // Changed after the store was made, so its blank page still holds the earlier colours. Expecting
  // 0x2E, background 2 with foreground 14, shows that what lies behind the last page is made from
  // the colours at the time of the redraw.
  colours.currentForeground = 14;
  colours.clearBackground = colours.effectiveClearBackground = 2;
  show(5, true);
  EXPECT_EQ(shown(1, 1), makeCell(' ', 0x2E));
  EXPECT_EQ(shown(2, 1), makeCell('Z', 0x07));
}

TEST_F(Pages, PageEightAlwaysShowsAlone) {
  make(8);
  // Same space and same colours as in the test before, but on Page 8 the cell keeps its own 0x07.
  // The NUL below checks that redrawing a single cell follows the same rule.
  put(8, 1, 1, makeCell(' ', 0x07));
  colours.currentForeground = 14;
  colours.clearBackground = colours.effectiveClearBackground = 2;
  show(8, true);
  EXPECT_EQ(shown(1, 1), makeCell(' ', 0x07));
  put(8, 2, 1, makeCell(0, 0x07));
  refreshCell(store, colours, area, video, 2, 1);
  EXPECT_EQ(shown(2, 1), makeCell(0, 0x07));
  // Page 7, the one before it, is laid over it as usual.
  put(8, 3, 1, makeCell('8', 0x07));
  show(7, true);
  EXPECT_EQ(shown(3, 1), makeCell('8', 0x07));
}

TEST_F(Pages, RedrawsTouchOnlyTheirRectangleAndTheEditableRows) {
  make(1);
  fillWords(writablePage(store, 1).data(), kRows * kColumns, makeCell('x', 0x07), 2);
  // The corners are inclusive: left, top, right, bottom. Cut to the page, this leaves columns 79
  // to 80 of rows 24 to 25.
  refreshRegion(store, colours, video, 79, 24, 85, 30);  // runs off the page: cut to it
  refreshRegion(store, colours, video, 3, 2, 5, 4);
  for (int y = 1; y <= kRows; ++y)
    for (int x = 1; x <= kColumns; ++x) {
      const bool inside = (x >= 3 && x <= 5 && y >= 2 && y <= 4) || (x >= 79 && y >= 24);
      ASSERT_EQ(shown(x, y), inside ? makeCell('x', 0x07) : kSentinel) << x << "," << y;
    }

  fillWords(platform.display.memory.data(), kRows * kColumns, kSentinel, 2);
  refreshScreen(store, colours, area, video);
  EXPECT_EQ(shown(80, 23), makeCell('x', 0x07));
  // By default row 23 is the last editable row. Neither the whole redraw nor a single cell refresh
  // may draw below it until fullScreenEditing opens rows 24 and 25.
  EXPECT_EQ(shown(1, 24), kSentinel);
  refreshCell(store, colours, area, video, 1, 24);
  EXPECT_EQ(shown(1, 24), kSentinel);
  area.fullScreenEditing = true;
  refreshCell(store, colours, area, video, 1, 25);
  EXPECT_EQ(shown(1, 25), makeCell('x', 0x07));
}

// Typing through the edit path the edit loop uses.
struct Typing : Pages {
  AnimationBuffer animation;
  // Built anew for each call and gone after it. The edits still land in the fixture's store, where
  // pageCell reads them.
  PageEdit edit() { return PageEdit{store, colours, area, video, animation}; }
  void type(int x, int y, std::uint8_t character) { putCell(edit(), x, y, makeCell(character, 0x0F)); }
  std::uint16_t pageCell(int x, int y) { return at(currentPageImage(store), x, y); }
};

TEST_F(Typing, RestoreLineGoesBackToTheRowAsTheCursorFoundIt) {
  make(2);
  const std::uint16_t blank = at(store.blankPage, 1, 1);
  type(1, 5, 'A');
  EXPECT_FALSE(store.pageSaved[0]);
  EXPECT_TRUE(store.pageSaved[1]);
  // Returns true when the row had changes to commit. From then on a restore brings back this state
  // of the row, no longer the blank one.
  EXPECT_TRUE(commitRow(store, 5));  // cursor moves up
  EXPECT_FALSE(commitRow(store, 4));  // and back down: nothing typed on row 4
  restoreRow(edit(), 5);
  EXPECT_EQ(pageCell(1, 5), makeCell('A', 0x0F)) << "committed when the cursor left";

  type(2, 5, 'B');
  type(3, 5, 'C');
  // B and C were typed after the commit, so both go, while the committed A stays.
  restoreRow(edit(), 5);
  EXPECT_EQ(pageCell(1, 5), makeCell('A', 0x0F));
  EXPECT_EQ(pageCell(2, 5), blank);
  EXPECT_EQ(pageCell(3, 5), blank);
  EXPECT_EQ(shown(2, 5), blank) << "the restored row is redrawn";

  type(4, 5, 'D');
  restoreRow(edit(), 0);  // row 0: nothing to put back
  EXPECT_EQ(pageCell(4, 5), makeCell('D', 0x0F));
}

TEST_F(Typing, SnapshotCoversTheCurrentPageOrEveryPageInAnimatorMode) {
  make(3);
  put(2, 1, 1, makeCell('2', 0x07));
  put(3, 1, 1, makeCell('3', 0x07));
  type(1, 1, '1');
  // With false only the current Page 1 is copied, so the restore copy of Page 2 is still blank
  // although that page holds a '2'. The call also ends the pending row change.
  snapshotPages(store, false);
  EXPECT_FALSE(store.rowChanged);
  EXPECT_EQ(restoreCopy(store, 1), pageImage(store, 1));
  EXPECT_EQ(restoreCopy(store, 2), store.blankPage);

  snapshotPages(store, true);
  for (int n = 1; n <= 3; ++n) EXPECT_EQ(restoreCopy(store, n), pageImage(store, n)) << n;
}

TEST_F(Pages, ClearAllPagesLeavesEraseCellsEverywhere) {
  make(3);
  put(2, 7, 7, makeCell('Q', 0x1F));
  colours.currentForeground = 12;
  // Only the effective background is set, and the expected 0x4C is 4 above foreground 12: clearing
  // has to use this value and not clearBackground.
  colours.effectiveClearBackground = 4;
  clearAllPages(store, colours);
  Page expected;
  fillWords(expected.data(), kRows * kColumns, makeCell(' ', 0x4C), 2);
  for (int n = 1; n <= 3; ++n) EXPECT_EQ(pageImage(store, n), expected) << n;
  // The behind image is cleared with the pages, so no cell of the old Page 2 can show through
  // later.
  EXPECT_EQ(store.behindImage, expected);
}

}  // namespace
}  // namespace vx
