// The recording saved as ANSI text: a stream that redraws the animation cell by cell
// when it is typed to an ANSI terminal, with cursor moves between the cells, pauses
// turned into slow filler sequences and include files copied in. It is the ANSI
// writer's state and primitives with a different walk. The walk replays the recording
// into its own copy of the pages, starting from cleared ones, and keeps its own picture
// of what the displaying terminal shows; the caller's pages and screen are never
// touched, and the include files come from the caller.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

#include "core/cell.h"
#include "formats/ansi_writer.h"
#include "picture/layer_rule.h"
#include "picture/page_store.h"

namespace vx {

struct AnimationBuffer;

// A cell that lets the pages behind it show through in the written animation: a
// space on black, whatever its foreground. Unlike the editor's empty cell, a NUL
// hides what lies behind it.
constexpr bool isTransparentBlank(Cell cell) { return letsThrough(cell, SeeThrough::SpacesOnly); }

// Filler sequences that stand for the pauses of a recording.
constexpr int kFillersPerPauseSecond = 200;
constexpr int kFillersPerKeyPause = 1000;

// Where an include file's bytes come from: the file named in the slot opened, read a
// chunk at a time, closed. The caller owns the files and their names.
struct IncludeFiles {
  // True when the name stands for the file being written, which cannot be its own part.
  std::function<bool(std::string_view name)> isSaveTarget;
  // 0 with the file open, or the DOS code of the failure.
  std::function<int(std::string_view name)> open;
  // Up to size bytes into buffer: how many; 0 at the end or on a failure.
  std::function<std::size_t(std::uint8_t* buffer, std::size_t size)> read;
  // Closes the open file: the DOS code of the first failure of its reads or of the
  // close, 0 when there was none.
  std::function<int()> close;
};

// What the walk starts from.
struct AnimationSaveParts {
  const AnimationBuffer& animation;
  int pageCount = 1;           // the pages records may name; records of others are left out
  int currentPage = 1;         // the page the animation is seen from
  bool layersShown = false;    // the pages behind it show through its blanks
  Colours colours;             // every page holds their erase cell before the first record
  int editRows = kNormalEditRows;  // terminal rows that show pages; a black blank below them
  Page screen{};               // what the terminal shows before the file draws anything
  IncludeFiles includes;
};

struct AnimationWriteResult {
  std::int32_t linesWritten = 0;
  int saveErrorCode = 0;
  bool includeFailed = false;   // an include could not be read: the save ended with its error
  std::uint32_t bellsRung = 0;  // bells the include files rang, each within its file's allowance
  // The terminal's picture when the walk ended (where an include failed, if one did):
  // the screen with the cells and includes drawn on it, its rows below editRows as the
  // includes left them.
  Page terminal{};
  // Where the terminal's cursor was last put, by a cell or an include; 0 when nothing put it.
  int cursorColumn = 0;
  int cursorRow = 0;
};

// Writes records 1 to the limit. The region is the whole page the save covers; its
// bottom row decides how the file ends. The file stays open; the caller closes it.
AnimationWriteResult writeAnimation(const AnimationSaveParts& parts, const ByteSink& sink, AnsiWriterSettings& settings,
                                    const SaveRegion& region);

}  // namespace vx
