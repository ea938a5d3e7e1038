// Any bytes load as a save file: the first byte picks the program the file is loaded
// into (how many pages, how many records, whether Animator mode was on), the rest is
// the file. Whatever the file says, the state that comes out must be one the editor
// can work with, and saving a loaded state and loading it again must change nothing.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "files/picture_file.h"
#include "formats/native_file.h"

namespace {

void check(bool ok) {
  if (!ok) __builtin_trap();
}

// Small capacities, so that ordinary files run past them.
constexpr int kCapacities[] = {0, 1, 7, 64};

vx::SaveFileState programState(std::uint8_t how) {
  vx::SaveFileState state;
  state.pages = vx::makePageStore((how & 7) + 1, vx::Colours{});
  state.ruler.assign(vx::kColumns, static_cast<char>(196));
  state.animation = vx::makeAnimationBuffer(kCapacities[(how >> 3) & 3]);
  // Animator mode cannot be entered without record memory.
  state.animation.animationMode = (how & 0x20) != 0 && state.animation.capacity > 0;
  return state;
}

void checkWorkable(const vx::SaveFileState& s) {
  check(s.area.cursorColumn >= 1 && s.area.cursorColumn <= vx::kColumns);
  check(editRows(s.area) == vx::kNormalEditRows || editRows(s.area) == vx::kFullScreenEditRows);
  check(s.area.cursorRow >= 1 && s.area.cursorRow <= editRows(s.area));
  check(s.pages.currentPage >= 1 && s.pages.currentPage <= s.pages.pageCount);
  check(s.colours.currentForeground >= 0 && s.colours.currentForeground <= 31);
  for (int c : {s.colours.currentBackground, s.colours.clearBackground, s.colours.effectiveClearBackground})
    check(c >= 0 && c <= 7);
  check(1 <= s.markedBlock.left && s.markedBlock.left <= s.markedBlock.right && s.markedBlock.right <= vx::kColumns);
  check(1 <= s.markedBlock.top && s.markedBlock.top <= s.markedBlock.bottom && s.markedBlock.bottom <= vx::kRows);
  check(s.ruler.size() == static_cast<std::size_t>(vx::kColumns));
  for (const std::string& comment : s.animation.markerComments) check(comment.size() <= vx::kMarkerCommentLength);
  for (const std::string& name : s.animation.includeNames) check(name.size() <= vx::kIncludeNameLength);

  const vx::AnimationBuffer& a = s.animation;
  check(a.used <= a.capacity && a.limit <= a.used);
  if (a.animationMode) check(a.capacity > 0);
  // Every record the replay will meet names a cell of a page the program has.
  auto playable = [&](const vx::AnimationRecord& r) {
    return vx::isCommandRecord(r) ||
           (vx::wherePage(r.where) <= s.pages.pageCount && vx::whereRow(r.where) <= vx::kRows &&
            vx::whereColumn(r.where) <= vx::kColumns);
  };
  if (a.animationMode) {
    check(std::all_of(a.records.begin(), a.records.begin() + a.limit, playable));
    check(std::all_of(a.records.end() - (a.used - a.limit), a.records.end(), playable));
  }
}

std::string saved(const vx::SaveFileState& state) {
  std::string out;
  check(vx::writeSaveFile(vx::stringSink(out), state) == 0);
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::uint8_t how = data[0];
  const std::span<const std::uint8_t> file(data + 1, size - 1);

  vx::SaveFileState state = programState(how);
  const vx::SaveFileLoad load = vx::readSaveFile(vx::saveFileSourceOf(file), {}, state);
  vx::putLoadedPages(state.pages, load);
  checkWorkable(state);
  if (load.status == vx::SaveFileLoadStatus::ReadError) check(!state.animation.animationMode && load.beep);
  if (load.status != vx::SaveFileLoadStatus::Loaded) return 0;
  check(load.message.has_value() && load.message->find(" Loaded") != std::string::npos);

  // What a load gives, a save keeps: the second load must write the very same file.
  const std::string first = saved(state);
  vx::SaveFileState again = programState(how);
  const std::span<const std::uint8_t> firstBytes(reinterpret_cast<const std::uint8_t*>(first.data()), first.size());
  const vx::SaveFileLoad reload = vx::readSaveFile(vx::saveFileSourceOf(firstBytes), {}, again);
  vx::putLoadedPages(again.pages, reload);
  check(reload.status == vx::SaveFileLoadStatus::Loaded);
  check(!reload.layersNotAllLoaded && !reload.recordsCut && !reload.recordsDropped);
  check(saved(again) == first);
  return 0;
}
