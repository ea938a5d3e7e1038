#include "viewer/show_native.h"

#include "display/console.h"
#include "display/layers.h"
#include "files/picture_file.h"
#include "ui/message_line.h"
#include "viewer/animation_show.h"
#include "viewer/viewer.h"

namespace vx {
namespace {

constexpr std::string_view kNoAnimationMemory = "Insufficent memory to display animation.";
constexpr std::string_view kAnimationWarning = "Warning: Not all animation could be loaded.";
constexpr std::string_view kLayersWarning = "Warning: Not all layers in file loaded.";

}  // namespace

void showCurrentPage(Viewer& v) {
  PageStore& pages = v.model.pages;
  // Page 8 has nothing behind it; with layers off the current page shows alone.
  const int back = pages.layersShown ? pages.pageCount : pages.currentPage;
  Page shown{};
  composePages(pages, shown, pages.currentPage, back, 0, kColumns, kRows, eraseCell(v.model.colours));
  showImage(v.ui.video, shown);
}

void showNativeFile(Viewer& v, std::string_view name) {
  const SaveFileLoad load = loadSaveFile(v.platform.files, name, SaveFileLoadRequest{.fileName = name}, v.model);
  switch (load.status) {
    case SaveFileLoadStatus::NotASaveFile:
      refuse(v, *load.message);
      return;
    case SaveFileLoadStatus::TooNew:
      refuse(v, tooNewMessage(load.fileVersion, kViewerName));
      return;
    case SaveFileLoadStatus::NoAnimationMemory:
      refuse(v, kNoAnimationMemory);
      showCurrentPage(v);
      return;
    case SaveFileLoadStatus::Loaded:
      break;
    default:
      // A file that cannot be opened or ends early: the load stops where it failed.
      v.failed = true;
      beep(v.platform);
      return;
  }
  if (v.model.animation.animationMode) {
    // More records than the viewer holds, and records of pages it lacks, each warn.
    if (load.recordsCut) pressAnyKey(v.ui, kAnimationWarning);
    if (load.recordsDropped) pressAnyKey(v.ui, kAnimationWarning);
    showAnimation(v);
    return;
  }
  if (load.layersNotAllLoaded) pressAnyKey(v.ui, kLayersWarning);
  showCurrentPage(v);
}

}  // namespace vx
