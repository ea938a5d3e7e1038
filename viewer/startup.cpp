#include "viewer/startup.h"

#include <string>

#include "core/bios.h"
#include "display/console.h"
#include "formats/native_header.h"
#include "settings/memory_budget.h"
#include "settings/settings.h"
#include "viewer/script.h"
#include "viewer/viewer.h"

namespace vx {
namespace {

constexpr Attribute kDosTextAttribute = 0x07;  // light grey on black, as the mode set leaves it

constexpr std::string_view kLineEnd = "\r\n";

// The mode the viewer runs in, chosen as the editor chooses it from the mode found:
// 40-column modes become their 80-column forms, anything else colour text.
void setVideoMode(Viewer& v) {
  Display& d = v.platform.display;
  d.videoMode = runningTextMode(d.videoMode);
  v.ui.scheme = schemeForMode(builtInSettings(), d.videoMode);
  // Setting the mode blanks the screen.
  consoleSetWindow(d, 1, 1, kColumns, kRows);
  d.textAttribute = kDosTextAttribute;
  consoleClearWindow(d);
  d.cursorShape = kCursorUnderline;
}

void writeLines(Viewer& v, std::initializer_list<std::string_view> lines) {
  for (std::string_view line : lines) {
    v.output(line);
    v.output(kLineEnd);
  }
}

}  // namespace

int runViewer(Viewer& v) {
  Platform& p = v.platform;
  initMouse(v.ui);
  const std::uint32_t freeBytes = p.freeMemory;
  setVideoMode(v);
  const std::string banner = std::string(kViewerName) + " v" + std::string(kProgramVersion) +
                             " - slide shows of Vexilon pictures and animations";
  writeLines(v, {banner});
  const MemoryBudget budget = planMemory(freeBytes, kMaxPages, kMostAnimationRecords, kViewerMemoryCosts);
  if (!budget.enough) {
    const std::string shortBy = std::to_string(budget.kbytesShort);
    writeLines(v, {"", "There is insufficient memory for VEXSHOW to operate properly.",
                   shortBy + " kbytes of additional space is required."});
    return kShowFailed;
  }

  v.model.pages = makePageStore(budget.pageCount, v.model.colours);
  v.model.pages.restoreCopies.clear();
  v.model.animation = makeAnimationBuffer(budget.capacity);

  v.speed = 0;
  v.pauseMessages = true;
  v.itemCount = v.nestingLevel = 0;
  try {
    processCommandLine(v, p.arguments);
  } catch (const ProgramExit& e) {
    // Input ended while the show waited: what failed before still fails the run.
    if (e.code != kShowSucceeded || !v.failed) throw;
    return kShowFailed;
  }
  if (v.itemCount == 0)
    for (std::string_view line : kUsageLines) writeLines(v, {line});
  return v.failed ? kShowFailed : kShowSucceeded;
}

}  // namespace vx
