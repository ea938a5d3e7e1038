#include "editor/animator/entry_scan.h"

#include <array>
#include <string>

#include "picture/animation_buffer.h"
#include "animation/dialog_window.h"
#include "core/bios.h"
#include "core/text_screen.h"
#include "display/layers.h"
#include "editor/editor.h"
#include "help/help_contexts.h"
#include "ui/message_line.h"
#include "ui/prompts.h"

namespace vx {
namespace {

constexpr DialogArea kDialogArea{23, 7, 59, 17};
constexpr char kChoiceText[] =
    "~T~op ~B~ottom ~L~eft ~R~ight ~S~crambled ~A~ngle ~G~ate ~P~yramid s~Q~uares ~W~iggle ~ESC~ ";
constexpr char kAllowedKeys[] = "TBLRSAGPQW\x1b";
// The method names as the dialog lists them: two columns of five.
constexpr int kMethodsPerColumn = 5;
constexpr int kFirstMethodRow = 5;
constexpr std::array<int, 2> kMethodColumns{7, 24};
constexpr int kChoiceRow = 11, kChoiceColumn = 12;
constexpr int kEchoDelayMs = 100;

// Scramble picks cells by chance while the misses stay few, then in order.
constexpr int kScreenCells = kColumns * kRows;
constexpr int kScrambleDraws = 8000;
constexpr std::uint8_t kFullBlock = 219;
constexpr std::uint32_t kBlockColours = 127;

// The n-th space-separated word of the choice text.
std::string choiceWord(int n) {
  const std::string_view text = kChoiceText;
  std::size_t start = 0;
  for (int i = 0; i < n; ++i) start = text.find(' ', start) + 1;
  return std::string(text.substr(start, text.find(' ', start) - start));
}

// The dialog; the chosen key, or kEsc.
std::uint8_t askMethod(Editor& e) {
  Display& d = e.platform.display;
  e.ui.message.choiceText = kChoiceText;
  consoleWrite(e.platform, "   Animation Sequence Entry Scan");
  consoleGoto(d, 1, 3);
  consoleWrite(e.platform, "Select a Scaning Method from Below:");
  for (int i = 0; i < static_cast<int>(scanMethods().size()); ++i) {
    consoleGoto(d, kMethodColumns[static_cast<std::size_t>(i / kMethodsPerColumn)], kFirstMethodRow + i % kMethodsPerColumn);
    writeMarked(e.ui, choiceWord(i));
  }
  consoleGoto(d, kChoiceColumn, kChoiceRow);
  consoleWrite(e.platform, "Your Choice? ");
  const std::uint8_t key = askChoice(e.ui, "", kAllowedKeys);
  const ScanMethod* method = scanMethod(static_cast<char>(key));
  consoleWrite(e.platform, method ? method->name : "Abort");
  e.platform.delay(kEchoDelayMs);
  return key;
}

// The step of every fixed order: the cursor runs over the place, and a cell that is
// not empty is recorded.
void scanCell(Editor& e, ScanRect r, ScanPlace p) {
  if (!r.contains(p.column, p.row)) return;
  biosSetCursor(e.platform.display, p.column, p.row);
  const Page& page = currentPageImage(e.pages);
  const int at = cellOffset(p.column, p.row);
  if (!isEmptyCell(page[at], page[at + 1])) recordCell(e.animation, e.pages, p.column, p.row, e.pages.currentPage);
}

void runMethod(Editor& e, const ScanMethod& method, ScanRect r) {
  if (method.key == kScrambleKey) {
    scrambleScan(e, r);
    return;
  }
  for (const ScanPlace& p : visitingOrder(method, r)) scanCell(e, r, p);
}

void showCurrentPage(Editor& e) {
  refreshScreen(e.pages, e.colours, e.area, e.ui.video);
}

// Entering Animator mode: every page with something on it goes into the records.
void scanAllPages(Editor& e, const ScanMethod& method, ScanRect r) {
  const int wasCurrent = e.pages.currentPage;
  for (int page = 1; page <= e.pages.pageCount; ++page) {
    if (isPageEmpty(e.pages, page)) continue;
    selectPage(e.pages, page);
    showCurrentPage(e);
    runMethod(e, method, r);
  }
  selectPage(e.pages, wasCurrent);
  showCurrentPage(e);
}

}  // namespace

void scrambleScan(Editor& e, ScanRect r) {
  Platform& p = e.platform;
  AnimationBuffer& b = e.animation;
  const int firstNew = b.limit + 1;
  p.randomize();
  std::array<bool, kScreenCells> visited{};
  int draws = 0, lowestUnvisited = 0;
  const Page& page = currentPageImage(e.pages);
  for (int i = 0; i < kScreenCells; ++i) {
    int k = -1;
    while (k < 0 && draws < kScrambleDraws) {
      ++draws;
      const int drawn = static_cast<int>(p.random(kScreenCells));
      if (!visited[static_cast<std::size_t>(drawn)]) k = drawn;
    }
    if (k < 0) {
      while (visited[static_cast<std::size_t>(lowestUnvisited)]) ++lowestUnvisited;
      k = lowestUnvisited;
    }
    visited[static_cast<std::size_t>(k)] = true;
    const int column = k % kColumns + 1, row = k / kColumns + 1, at = cellOffset(column, row);
    // Only the plain space counts as blank here: a NUL is recorded.
    const bool blank = page[at] == ' ' && backgroundOf(page[at + 1]) == 0;
    if (blank || !r.contains(column, row)) continue;
    if (!recordCell(b, e.pages, column, row, e.pages.currentPage)) continue;
    // Rows below the editable area belong to the message and status lines.
    if (row <= editRows(e.area))
      showCell(e.ui.video, makeCell(kFullBlock, static_cast<Attribute>(p.random(kBlockColours))), at);
  }
  // The blocks give way to the picture, in the order the cells were recorded.
  for (int n = firstNew; n <= b.limit; ++n) {
    const std::uint16_t where = b.record(n).where;
    refreshCell(e.pages, e.colours, e.area, e.ui.video, whereColumn(where), whereRow(where));
  }
}

bool entryScan(Editor& e, ScanRect r, Page* blockHighlight) {
  e.keys.helpContext = help::EntryScan;
  const DialogWindow window = openDialogWindow(e.ui, kDialogArea);
  const std::uint8_t key = askMethod(e);
  if (blockHighlight != nullptr)
    swapColours(blockHighlight->data() + cellOffset(r.left, r.top), r.right - r.left + 1, r.bottom - r.top + 1);
  closeDialogWindow(e.ui, window);
  const ScanMethod* method = scanMethod(static_cast<char>(key));
  if (method == nullptr) return false;

  AnimationBuffer& b = e.animation;
  dropRecordedArea(b, r.left, r.top, r.right, r.bottom, e.pages.currentPage);
  if (b.animationMode) {
    runMethod(e, *method, r);
    return true;
  }
  scanAllPages(e, *method, r);
  b.replaySpeed = -1;
  // What did not fit is not in the records: the picture is rebuilt from what did.
  if (b.used >= b.capacity) b.replayPending = true;
  return true;
}

}  // namespace vx
