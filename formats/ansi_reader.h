// Loads ANSI text (and every other file that is not a raw screen format) by playing it
// through the ANSI interpreter onto a picture. A load for editing also records what it
// draws, so that a file that moves the cursor the way animations do comes in as an
// editable recording. Nothing here shows anything: the caller shows the picture, and
// asks its questions before the load starts.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "core/cell.h"

namespace vx {

struct AnimationBuffer;
struct AnsiInterpreter;

// What a load needs to know of the editor. The viewer leaves forEditing off.
struct AnsiReadSetup {
  bool forEditing = false;
  int currentPage = 1;                // 1-8: the page the records name
  int currentForeground = 7;          // 0-31, 16-31 blinking
  int currentBackground = 0;          // 0-7
  int effectiveClearBackground = 0;   // 0-7: the colour the picture is cleared with
  AnimationBuffer* animation = nullptr;  // the recording; none means nothing is recorded
  // The file goes after the limit of the recording (the answer to the append question,
  // which the caller asks when ansiLoadMayAppend says so); otherwise it starts afresh.
  bool append = false;
  // Called when the file rings a bell, with the picture as drawn up to it; none is silent.
  std::function<void()> bell;
};

// Whether a load for editing would add to an existing recording: only then is there
// anything to append to.
bool ansiLoadMayAppend(const AnimationBuffer& animation);

// The colours the picture is cleared with before a load: the pen's foreground (and
// blink) on the clearing background.
Attribute ansiClearAttribute(const AnsiReadSetup& setup);

struct AnsiReadResult {
  // Number of the last record this load wrote, 0 for none. The recording then holds
  // just the records up to it: used and limit are both this number.
  int entryIndex = 0;
  std::size_t bytesRead = 0;     // bytes taken from the file, the one that ended reading included
};

// Fills buffer with up to size bytes of the file and returns how many; 0 ends reading,
// whether at the end of the file or on a read error (what was drawn stays either way).
using AnsiChunkReader = std::function<std::size_t(std::uint8_t* buffer, std::size_t size)>;

// A whole load: the cleared picture, then the file byte by byte until its end, a Ctrl-Z
// or the bottom of the screen. A file with no CR before its end (Unix line ends) takes
// each LF as CR LF. The caller opened the file and afterwards puts the picture where it
// belongs; the records are a recording only when the load ended in Animator mode, and
// the caller drops them otherwise.
AnsiReadResult readAnsi(Page& picture, AnsiInterpreter& terminal, const AnsiReadSetup& setup,
                        const AnsiChunkReader& read);
AnsiReadResult readAnsi(Page& picture, AnsiInterpreter& terminal, const AnsiReadSetup& setup,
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
// prepares the picture its own way. recording is null when nothing is to be recorded;
// otherwise the load records at its limit, and the caller has dropped what lay after it.
struct AnsiReader {
  Page& picture;
  AnsiInterpreter& terminal;
  AnimationBuffer* recording = nullptr;
  int page = 1;
  std::uint64_t history = 0x2020202020;  // the last five bytes, newest in the low byte
  // Where this load's records start: the records up to it belong to the recording the
  // file is appended to, and stepping back never reaches into them.
  int firstEntry = 0;
  bool unixLineEnds = false;  // each LF is read as CR LF
  ReplayedPage replayed;      // kept only while recording
  std::function<void()> bell;  // as in AnsiReadSetup
};

// Reads one byte of the file; false when reading ends here (the byte was not drawn).
bool readAnsiByte(AnsiReader& reader, std::uint8_t byte);

}  // namespace vx
