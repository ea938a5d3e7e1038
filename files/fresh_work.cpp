/*
 * Builds the starting state and the starting save settings by copying the built-in values over
 * default-constructed structures and sizing the pages and the recording from the memory budget.
 */
#include "files/fresh_work.h"

#include "picture/edit_state.h"

namespace vx {

SaveFileState freshWork(const BuiltInSettings& settings, const MemoryBudget& budget) {
  SaveFileState work;
  work.colours.currentForeground = settings.currentForeground;
  work.colours.currentBackground = settings.currentBackground;
  work.colours.clearBackground = settings.clearBackground;
  work.colours.effectiveClearBackground = work.colours.clearBackground;
  // The page store is made from these colours, so all four assignments above have to come first.
  work.pages = makePageStore(budget.pageCount, work.colours);
  work.animation = makeAnimationBuffer(budget.capacity);
  work.area = EditArea{};
  work.ruler = defaultRuler();
  work.markedBlock = kFirstMarkedBlock;
  return work;
}

SaveSettings freshSaveSettings(const SaveDefaults& defaults) {
  SaveSettings s;
  s.maxLineLength = defaults.maxLineLength;
  s.displaySpeed = defaults.displaySpeed;
  s.endWithReset = defaults.endWithReset;
  s.blankNulAnd255 = defaults.blankNulAnd255;
  return s;
}

}  // namespace vx
