// The user's work: a small stack of Pages, each with the copy that Restore Current
// Line goes back to, plus the pen colours and the cursor that every edit works with.
// Drawing the Pages on the display (layers, refresh) is in display/layers.h.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "core/cell.h"

namespace vx {

constexpr int kMaxPages = 8;
// behindImageFor holds this when the behind image must be rebuilt before use.
constexpr int kBehindImageStale = -1;
constexpr int kNormalEditRows = 23;  // rows 24 and 25 belong to the message and status lines
constexpr int kFullScreenEditRows = kRows;

// Foreground 0-31 (16-31 blink), background 0-7: the Attribute byte.
Attribute composeAttribute(int foreground, int background);

// The pen. effectiveClearBackground is clearBackground, except 0 in Animator mode;
// the edit loop recomputes it at the start of every pass.
struct Colours {
  int currentForeground = 15;
  int currentBackground = 0;
  int clearBackground = 0;
  int effectiveClearBackground = 0;
};

// What every erase writes: a space in the current foreground on the clear background.
std::uint16_t eraseCell(const Colours& colours);

// The cursor and the rows it may visit: 23, or 25 while full-screen editing gives the
// message and status lines' rows to the picture.
struct EditArea {
  int cursorColumn = 1;
  int cursorRow = 1;
  bool fullScreenEditing = false;
};

constexpr int editRows(const EditArea& area) { return area.fullScreenEditing ? kFullScreenEditRows : kNormalEditRows; }
constexpr int editableBytes(const EditArea& area) { return editRows(area) * kRowBytes; }

struct PageStore {
  int pageCount = 0;                // 1-8, fixed once the store is made
  std::vector<Page> pages;          // Page n at index n - 1; never resized after creation
  std::vector<Page> restoreCopies;  // each Page as it was before the edits of its current row
  std::array<bool, kMaxPages> pageSaved{};
  int currentPage = 1;
  bool layersShown = false;    // current Page over the Pages behind it
  Page behindImage{};          // composite of the Pages behind behindImageFor
  // Set by picture/layer_rule.h; every write of a Page behind it makes it stale
  // (picture/page_writes.h), so that it never shows a Page as it was.
  int behindImageFor = kBehindImageStale;
  bool rowChanged = false;     // the current Page was typed into since the row was committed
  Page blankPage{};            // spaces in the start-up pen colours
};

// Makes the store with up to pageCount Pages (the memory budget's figure), each Page
// and restore copy filled with blankPage. A Page that cannot be allocated is not
// counted: the result's pageCount says how many exist, 0 if none could be had.
PageStore makePageStore(int pageCount, const Colours& startColours);

// Page n (1-based, 1..pageCount), to read. Writes go through picture/page_writes.h.
const Page& pageImage(const PageStore& store, int n);
const Page& currentPageImage(const PageStore& store);
Page& restoreCopy(PageStore& store, int n);
const Page& restoreCopy(const PageStore& store, int n);

// Makes Page n the one every edit goes to. A number outside 1..pageCount changes
// nothing and answers false. The caller redraws the page indicator and the screen.
bool selectPage(PageStore& store, int n);

// The current Page was changed: it is unsaved and its row is no longer committed.
void markRowChanged(PageStore& store);

// The cursor leaves the row: the row's edits become what Restore Current Line goes
// back to. True when something was committed, which in Animator mode is when the
// caller takes the recording's snapshot too.
bool commitRow(PageStore& store, int row);

// Before a larger operation: the current Page (every Page in Animator mode) becomes
// its own restore copy. The caller then takes the recording's snapshot.
void snapshotPages(PageStore& store, bool animationMode);

// Every Page, and the behind image, become erase cells.
void clearAllPages(PageStore& store, const Colours& colours);

// True when every Cell of Page n lets the Pages behind it show through. A number that
// names no Page holds nothing and counts as empty.
bool isPageEmpty(const PageStore& store, int n);
bool isPageEmpty(const Page& page);

}  // namespace vx
