// The redraw of the display from the Pages: the current Page alone, or laid over the
// Pages behind it by the layer rule (picture/layer_rule.h).
#pragma once
#include "picture/layer_rule.h"
#include "picture/page_store.h"
#include "display/video.h"

namespace vx {

// Redraws columns x1..x2 of rows y1..y2 (1-based, inclusive) from the Pages: the
// current Page alone, or over the Pages behind it when layers are shown (never for
// Page 8, which always shows alone).
void refreshRegion(PageStore& store, const Colours& colours, Video video, int x1, int y1, int x2, int y2);
// The editable rows.
void refreshScreen(PageStore& store, const Colours& colours, const EditArea& area, Video video);
// One Cell; nothing happens below the editable rows.
void refreshCell(PageStore& store, const Colours& colours, const EditArea& area, Video video, int x, int y);

// The picture as a redraw shows it, every row: the current Page, over the Pages behind
// it when layers are shown. What a save writes.
Page shownPicture(PageStore& store, const Colours& colours);

}  // namespace vx
