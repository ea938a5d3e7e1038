#include "viewer/startup.h"

#include <string>

#include "core/bios.h"
#include "display/console.h"
#include "editor/settings.h"
#include "formats/native_header.h"
#include "viewer/script.h"
#include "viewer/viewer.h"

namespace vx {
namespace {

constexpr std::uint32_t kViewerMinimumMemory = 10000;
// The shortfall is told as this many kbytes less the free ones.
constexpr int kKbytesToAsk = 11;
constexpr int kViewerPageCost = kPageBytes;  // one buffer a page
constexpr int kRecordStep = 100;
constexpr int kRecordStepCost = kRecordStep * 4;  // one array of 4-byte records
constexpr int kMaxViewerPages = 8;
constexpr Attribute kDosTextAttribute = 0x07;  // light grey on black, as the mode set leaves it

constexpr std::string_view kLineEnd = "\r\n";

// Grants steps of cost while more than one step's cost remains, up to wanted steps.
int grant(std::uint32_t& left, int wanted, std::uint32_t cost) {
  int steps = 0;
  while (steps < wanted && left > cost) {
    left -= cost;
    ++steps;
  }
  return steps;
}

// The mode the viewer runs in, chosen as the editor chooses it from the mode found:
// 40-column modes become their 80-column forms, anything else colour text.
void setVideoMode(Viewer& v) {
  Display& d = v.platform.display;
  const BuiltInSettings& settings = builtInSettings();
  int mode = d.videoMode;
  if (mode == 0 || mode == 1) mode += 2;
  if (mode != 2 && mode != 3 && mode != 7) mode = 3;
  d.videoMode = mode;
  v.ui.scheme = mode == 7 ? settings.monoScheme : mode == 2 ? settings.mode2Scheme : settings.colourScheme;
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

ViewerBudget viewerBudget(std::uint32_t freeBytes) {
  std::uint32_t left = freeBytes;
  ViewerBudget budget;
  budget.pageCount = grant(left, kMaxViewerPages, kViewerPageCost);
  budget.capacity = grant(left, kDefaultAnimationCapacity / kRecordStep, kRecordStepCost) * kRecordStep;
  return budget;
}

int runViewer(Viewer& v) {
  Platform& p = v.platform;
  initMouse(v.ui);
  const std::uint32_t freeBytes = p.freeMemory;
  setVideoMode(v);
  const std::string banner = std::string(kViewerName) + " v" + std::string(kProgramVersion) +
                             " - slide shows of Vexilon pictures and animations";
  writeLines(v, {banner});
  if (freeBytes < kViewerMinimumMemory) {
    const std::string shortBy = std::to_string(kKbytesToAsk - static_cast<int>(freeBytes / 1024));
    writeLines(v, {"", "There is insufficient memory for VEXSHOW to operate properly.",
                   shortBy + " kbytes of additional space is required."});
    return 0;
  }

  const ViewerBudget budget = viewerBudget(freeBytes);
  v.model.pages = makePageStore(budget.pageCount, v.model.colours);
  v.model.pages.restoreCopies.clear();
  v.model.animation = makeAnimationBuffer(static_cast<std::uint16_t>(budget.capacity));
  v.ui.pageCount = v.model.pages.pageCount;

  v.speed = 0;
  v.pauseMessages = true;
  v.itemCount = v.nestingLevel = 0;
  processScript(v, scriptText(p.arguments));
  if (v.itemCount == 0)
    for (std::string_view line : kUsageLines) writeLines(v, {line});
  return 0;
}

}  // namespace vx
