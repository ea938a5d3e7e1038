#include "editor/animator/ansi_animation_save.h"

#include "display/console.h"
#include "display/layers.h"
#include "editor/animator/editor_playback.h"
#include "editor/animator/undo_point.h"
#include "editor/editor.h"
#include "ui/message_line.h"

namespace vx {

AnimationWriteResult saveAnimationAsAnsi(Editor& e, const ByteSink& sink, AnsiWriterSettings& settings,
                                         const SaveRegion& region, std::string_view fileName) {
  bool told = false;  // an include failed, and the user heard of it
  AnimationSaveParts parts{e.platform,
                           e.ui.video,
                           e.pages,
                           e.colours,
                           editRows(e.area),
                           e.animation,
                           e.loadSave.terminal,
                           fileName,
                           [&e, &told](std::string_view text) {
                             told = true;
                             beep(e.platform);
                             pressAnyKey(e.ui, text);
                           }};
  const AnimationWriteResult r = writeAnimation(parts, sink, settings, region);
  if (r.saveErrorCode != 0 && !told) beep(e.platform);
  if (r.replayAfterwards) {
    rebuildAfterAnimationSave(e);
  } else {
    // The walk showed the cells as the file draws them; the editor's own layering
    // differs for NUL cells.
    refreshScreen(e.pages, e.colours, e.area, e.ui.video);
  }
  return r;
}

void rebuildAfterAnimationSave(Editor& e) {
  // The replay at full speed, without its pauses and include files, rebuilds the pages;
  // the display is then redrawn from them.
  e.animation.replaySpeed = -1;
  silentReplay(e, e.animation.limit, true);
  refreshScreen(e.pages, e.colours, e.area, e.ui.video);
  e.ui.statusDirty = true;
  takeUndoPoint(e);
}

}  // namespace vx
