// Pages as layers, and the redraw of the display from them. Page 1 is the front-most
// layer; an empty Cell (space or NUL on black) lets the Pages behind it show through,
// the solid space (255) and anything on a coloured background hide them.
#pragma once
#include "picture/page_store.h"
#include "display/video.h"

namespace vx {

// Lays Pages front..back over each other into target, over the rectangle of width
// Cells by height rows whose first Cell is at the byte offset (the same place in every
// Page). The back Page's own Cells, blank or not, are the ground. With front > back
// there is nothing to lay: the rectangle becomes erase cells.
void composePages(const PageStore& store, Page& target, int front, int back, int offset, int width,
                  int height, std::uint16_t eraseCell);

// The composite of the Pages behind the current one, for the current Page.
void rebuildBehindImage(PageStore& store, const Colours& colours);

// The picture as a redraw shows it, every row: the current Page, over the Pages behind
// it when layers are shown. What a save writes.
Page shownPicture(PageStore& store, const Colours& colours);

// Redraws columns x1..x2 of rows y1..y2 (1-based, inclusive) from the Pages: the
// current Page alone, or over the Pages behind it when layers are shown (never for
// Page 8, which always shows alone).
void refreshRegion(PageStore& store, const Colours& colours, Video video, int x1, int y1, int x2, int y2);
// The editable rows.
void refreshScreen(PageStore& store, const Colours& colours, const EditArea& area, Video video);
// One Cell; nothing happens below the editable rows.
void refreshCell(PageStore& store, const Colours& colours, const EditArea& area, Video video, int x, int y);

}  // namespace vx
