#include "editor/animator/ansi_animation_save.h"

#include <string>

#include "core/bios.h"
#include "core/dos_files.h"
#include "core/platform.h"
#include "core/text_screen.h"
#include "display/console.h"
#include "display/layers.h"
#include "editor/editor.h"
#include "ui/message_line.h"

namespace vx {
namespace {

// Both names expanded against the current directory; DOS names ignore case.
bool sameFile(DosFiles& files, std::string_view include, std::string_view target) {
  const std::string includePath = files.hostPath(include);
  if (includePath.empty()) return false;
  const std::string targetPath = files.hostPath(target);
  return !targetPath.empty() && DosFiles::dosPath(includePath) == DosFiles::dosPath(targetPath);
}

// The include file the writer has open, and the first failure of its reads.
struct OpenInclude {
  int handle = -1;
  int readError = dos::Ok;
};

IncludeFiles includeFilesOf(DosFiles& files, std::string_view target, OpenInclude& open) {
  IncludeFiles include;
  include.isSaveTarget = [&files, target](std::string_view name) { return sameFile(files, name, target); };
  include.open = [&files, &open](std::string_view name) {
    // Only a plain file: opening a named pipe would wait for a writer for ever.
    if (!files.exists(name)) return dos::FileNotFound;
    open = {files.open(name, OpenMode::Read), dos::Ok};
    if (open.handle >= 0) return dos::Ok;
    return files.result() != dos::Ok ? files.result() : dos::FileNotFound;
  };
  include.read = [&files, &open](std::uint8_t* buffer, std::size_t size) {
    const std::size_t count = files.read(open.handle, buffer, size);
    if (count == 0) open.readError = files.result();
    return count;
  };
  include.close = [&files, &open] {
    const bool closed = files.close(open.handle);
    open.handle = -1;
    if (open.readError != dos::Ok) return open.readError;
    return closed ? dos::Ok : files.result();
  };
  return include;
}

void ringBells(Platform& p, std::uint32_t count) {
  for (std::uint32_t bell = 0; bell < count; ++bell) biosTeletype(p, kBell);
}

// The save ended on an include it could not read: the screen shows what the walk had
// drawn until then, the include files' bells sound over it, then the message until a key.
void tellIncludeFailed(Editor& e, const AnimationWriteResult& r) {
  showImage(e.ui.video, r.terminal);
  if (r.cursorColumn > 0) biosSetCursor(e.platform.display, r.cursorColumn, r.cursorRow);
  ringBells(e.platform, r.bellsRung);
  beep(e.platform);
  pressAnyKey(e.ui, kIncludeFailedText);
  e.ui.statusDirty = true;
}

}  // namespace

AnimationWriteResult saveAnimationAsAnsi(Editor& e, const ByteSink& sink, AnsiWriterSettings& settings,
                                         const SaveRegion& region, std::string_view fileName) {
  OpenInclude open;
  AnimationSaveParts parts{.animation = e.animation,
                           .pageCount = e.pages.pageCount,
                           .currentPage = e.pages.currentPage,
                           .layersShown = e.pages.layersShown,
                           .colours = e.colours,
                           .editRows = editRows(e.area),
                           .screen = e.platform.display.memory,
                           .includes = includeFilesOf(e.platform.files, fileName, open)};
  const AnimationWriteResult r = writeAnimation(parts, sink, settings, region);
  if (r.includeFailed) {
    tellIncludeFailed(e, r);
  } else {
    ringBells(e.platform, r.bellsRung);
    if (r.saveErrorCode != 0) beep(e.platform);
  }
  refreshScreen(e.pages, e.colours, e.area, e.ui.video);
  return r;
}

}  // namespace vx
