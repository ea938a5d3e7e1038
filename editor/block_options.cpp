#include "editor/block_options.h"

#include <algorithm>
#include <string>

#include "display/layers.h"
#include "display/video.h"
#include "editor/animator/entry_scan.h"
#include "editor/animator/undo_point.h"
#include "editor/block_float.h"
#include "editor/block_load.h"
#include "editor/editor.h"
#include "editor/fill_options.h"
#include "editor/load_save.h"
#include "editor/page_edit.h"
#include "editor/text_operations.h"
#include "help/help_contexts.h"
#include "ui/message_line.h"
#include "ui/prompts.h"

namespace vx {
namespace {

// The marked block as far as it lies on the editable rows of the page: a block laid
// across an edge keeps only the part inside.
CellRect blockOnPage(const Editor& e) {
  const CellRect& b = e.loop.markedBlock;
  return CellRect{std::max(b.left, 1), std::max(b.top, 1), std::min(b.right, kColumns),
                  std::min(b.bottom, editRows(e.area))};
}

bool isValid(const CellRect& b) { return b.left <= b.right && b.top <= b.bottom; }

std::uint8_t askOperation(Editor& e) {
  const bool animator = e.animation.animationMode;
  const std::string prompt = std::string("Block Options:  ~C~opy  ~M~ove  ~F~ill  ~T~ext  ~D~elete  ~E~rase  ") +
                             (animator ? "~R~escan" : "~L~oad  ~S~ave") + "  [~ESC~]";
  const std::string keys = std::string("CMFDET") + (animator ? "R" : "LS") + "\x1b";
  e.keys.helpContext = help::BlockOptions;
  const std::uint8_t key = askChoice(e.ui, prompt, keys);
  clearMessageLine(e.ui);
  return key;
}

// The rest of each row moves left over the block; the row ends in blanks.
void deleteBlock(Editor& e, const CellRect& b) {
  Page page = currentPageImage(e.pages);
  const int width = rectWidth(b);
  for (int row = b.top; row <= b.bottom; ++row) {
    std::uint8_t* const rowStart = page.data() + cellOffset(1, row);
    std::copy(rowStart + (b.right) * 2, rowStart + kRowBytes, rowStart + (b.left - 1) * 2);
    fillWords(rowStart + (kColumns - width) * 2, width, eraseCell(e.colours), 2);
  }
  // The block's records go and those of the rest of each row move left with it.
  const RecordMove records{b, CellRect{b.right + 1, b.top, kColumns, b.bottom}, -width, 0};
  putRect(pageEdit(e), CellRect{b.left, b.top, kColumns, b.bottom}, page, records);
}

void eraseBlock(Editor& e, const CellRect& b) {
  Page page = currentPageImage(e.pages);
  for (int row = b.top; row <= b.bottom; ++row)
    fillWords(page.data() + cellOffset(b.left, row), rectWidth(b), eraseCell(e.colours), 2);
  putRect(pageEdit(e), b, page, RecordMove{b, std::nullopt, 0, 0});
}

void rescanBlock(Editor& e, const CellRect& b) {
  // The scan dialog saves the screen under it: without the marking's highlight.
  refreshScreen(e.pages, e.colours, e.area, e.ui.video);
  entryScan(e, ScanRect{b.left, b.top, b.right, b.bottom});
}

void run(Editor& e, std::uint8_t operation, const CellRect& b) {
  switch (operation) {
    case 'C': floatBlock(e, b, false); break;
    case 'M': floatBlock(e, b, true); break;
    case 'F': fillOptions(e, "Block", b.left, b.top, b.right, b.bottom, true); break;
    case 'T': textOperations(e, b.left, b.top, b.right, b.bottom, true); break;
    case 'D': deleteBlock(e, b); break;
    case 'E': eraseBlock(e, b); break;
    case 'L': loadBlock(e, b); break;
    case 'S': saveCommand(e, b.left, b.top, b.right, b.bottom, true); break;
    case 'R': rescanBlock(e, b); break;
    default: break;
  }
}

}  // namespace

bool blockOptions(Editor& e) {
  const CellRect block = blockOnPage(e);
  if (!isValid(block)) return false;
  std::uint8_t operation = askOperation(e);
  // A block that reaches column 80 leaves nothing to shift in.
  if (operation == 'D' && block.right == kColumns) operation = 'E';
  run(e, operation, block);
  refreshScreen(e.pages, e.colours, e.area, e.ui.video);
  e.ui.statusDirty = true;
  clearMessageLine(e.ui);
  takeUndoPoint(e);
  return operation != kEsc;
}

}  // namespace vx
