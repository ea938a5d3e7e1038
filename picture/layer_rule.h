// Pages as layers: which Cell of which Page shows at a place. Page 1 is the front-most
// layer; a Cell that lets the Pages behind it through shows the first one behind that
// does not, and the back Page's own Cell, blank or not, is the ground.
#pragma once
#include <cstdint>

#include "core/cell.h"
#include "picture/page_store.h"

namespace vx {

// The two kinds of see-through blank. The editor's layers (and transparent block
// pasting) see through every empty Cell: a space or NUL on black. An ANSI animation
// sees through a space on black only: a NUL hides what lies behind it.
enum class SeeThrough { EmptyCells, SpacesOnly };

constexpr bool letsThrough(Cell cell, SeeThrough kind = SeeThrough::EmptyCells) {
  return kind == SeeThrough::EmptyCells ? isEmptyCell(cellCharacter(cell), cellAttribute(cell))
                                        : (cell & 0x70FF) == 0x0020;
}

// The layer rule over Pages front..back (front <= back): the first whose Cell (cellOf
// answers for a Page number) does not let the Pages behind it through, else back.
template <class CellOf>
constexpr int shownLayer(int front, int back, CellOf cellOf, SeeThrough kind = SeeThrough::EmptyCells) {
  int n = front;
  while (n < back && letsThrough(cellOf(n), kind)) ++n;
  return n;
}

// The same over the store's Pages, at a byte offset inside a Page.
int shownPage(const PageStore& store, int front, int back, int offset, SeeThrough kind = SeeThrough::EmptyCells);

// Lays Pages front..back over each other into target, over the rectangle of width
// Cells by height rows whose first Cell is at the byte offset (the same place in every
// Page). With front > back there is nothing to lay: the rectangle becomes eraseCell.
void composePages(const PageStore& store, Page& target, int front, int back, int offset, int width,
                  int height, Cell eraseCell);

// The behind image: the composite of the Pages behind the current one, made when it is
// asked for and kept until one of those Pages is written (writablePage makes it stale)
// or another Page becomes the current one. Blanks of an empty stack behind are erase cells in the colours given.
const Page& behindImage(PageStore& store, const Colours& colours);
// Made again now, whatever it held.
void rebuildBehindImage(PageStore& store, const Colours& colours);
// The Pages behind the current one changed at one place only (at the byte offset):
// a behind image that was right before is mended there instead of made again.
// wasCurrent is behindImageCurrent as it stood before the change.
void mendBehindImage(PageStore& store, const Colours& colours, int offset, bool wasCurrent);
bool behindImageCurrent(const PageStore& store);

}  // namespace vx
