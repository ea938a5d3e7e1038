// Loads ANSI text (and every other file that is not a raw screen format) by playing it
// through the AnsiTerminal onto the display, which is the view of the current page. A
// load for editing also records what it draws, so that a file that moves the cursor
// the way animations do comes in as an editable recording.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "core/cell.h"

namespace vx {

class Platform;
struct AnimationBuffer;
struct AnsiTerminal;

// What a load needs to know of the editor. The viewer leaves forEditing off.
struct AnsiReadSetup {
  bool forEditing = false;
  int currentPage = 1;                // 1-8: the page the records name
  int currentForeground = 7;          // 0-31, 16-31 blinking
  int currentBackground = 0;          // 0-7
  int effectiveClearBackground = 0;   // 0-7: the colour the display is cleared with
  AnimationBuffer* animation = nullptr;  // the recording; none means nothing is recorded
  // "Append this file onto animation sequence": asked when the file would add to an
  // existing recording. Yes appends after the limit; no (or no question) starts afresh.
  std::function<bool()> askAppend;
};

struct AnsiReadResult {
  // Number of the last record this load wrote, 0 for none. The recording then holds
  // just the records up to it: used and limit are both this number.
  int entryIndex = 0;
  std::size_t bytesRead = 0;     // bytes taken from the file, the one that ended reading included
};

// Fills buffer with up to size bytes of the file and returns how many; 0 ends reading,
// whether at the end of the file or on a read error (what was drawn stays either way).
using AnsiChunkReader = std::function<std::size_t(std::uint8_t* buffer, std::size_t size)>;

// A whole load: the append question, the cleared display, then the file byte by byte
// until its end, a Ctrl-Z or the bottom of the screen. A file with no CR before its end
// (Unix line ends) takes each LF as CR LF. The caller opened the file and
// afterwards copies the display into the page; the records are a recording only when
// the load ended in Animator mode, and the caller drops them otherwise.
AnsiReadResult readAnsi(Platform& p, AnsiTerminal& terminal, const AnsiReadSetup& setup, const AnsiChunkReader& read);
AnsiReadResult readAnsi(Platform& p, AnsiTerminal& terminal, const AnsiReadSetup& setup,
                        std::span<const std::uint8_t> file);

// The start of a file read ahead far enough to know its line ends: up to its first CR,
// its first Ctrl-Z or its end. The bytes read are read first.
struct AnsiLookAhead {
  std::vector<std::uint8_t> bytes;
  bool unixLineEnds = false;  // no CR before the end: each LF starts a line
  bool ended = false;         // the reader gave its last byte
};
AnsiLookAhead lookAhead(const AnsiChunkReader& read);
bool hasUnixLineEnds(std::span<const std::uint8_t> file);

// What replaying the load's page from its records shows: per place the cell of its
// latest record (0 for none, shown blank), and for each of this load's records what
// its place showed before it, so that a record taken back gives the place back.
struct ReplayedPage {
  std::array<std::uint16_t, kColumns * kRows> shown{};
  std::vector<std::uint16_t> before;  // record firstEntry + 1 + i at index i
};

// One load in progress, for a caller that paces the drawing itself (the viewer) or
// prepares the screen its own way. recording is null when nothing is to be recorded;
// otherwise the load records at its limit, and the caller has dropped what lay after it.
struct AnsiReader {
  Platform& platform;
  AnsiTerminal& terminal;
  AnimationBuffer* recording = nullptr;
  int page = 1;
  std::uint64_t history = 0x2020202020;  // the last five bytes, newest in the low byte
  // Where this load's records start: the records up to it belong to the recording the
  // file is appended to, and stepping back never reaches into them.
  int firstEntry = 0;
  bool unixLineEnds = false;  // each LF is read as CR LF
  ReplayedPage replayed;      // kept only while recording
};

// Reads one byte of the file; false when reading ends here (the byte was not drawn).
bool readAnsiByte(AnsiReader& reader, std::uint8_t byte);

}  // namespace vx
