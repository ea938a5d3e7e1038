// Turns a rectangle of a picture into a text file that draws it again when typed to an
// ANSI terminal, or, with colours off, into plain ASCII text. Runs of equal cells are
// merged before anything is written, black blanks become cursor moves, and a colour
// sequence carries only what changes, so a typical screen takes a few kilobytes.
//
// One AnsiWriter lives for one save. Its primitives (writeRaw up to endFile) are
// shared with the animation writer, which walks a recording instead of the screen.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "core/byte_sink.h"
#include "formats/ansi_writer_settings.h"

namespace vx {

// The output goes to the sink in blocks of this size, as through a buffered text file.
constexpr std::size_t kAnsiOutputBuffer = 4000;

struct AnsiWriter {
  ByteSink sink;
  AnsiWriterSettings settings;
  SaveRegion region;
  bool colourMode = true;
  bool noLineLimit = false;  // maxLineLength above 255: lines are never broken
  std::string pending;       // written, not yet handed to the sink

  // Colours in the file's own encoding: foreground 0-7 ANSI colour + 8 bright + 16
  // blink, background 0-7 ANSI colour; -1 while nothing has been sent.
  int emittedForeground = -1;
  int emittedBackground = -1;
  std::uint8_t runChar = 0;  // the pending run of equal cells
  int runForeground = -1;
  int runBackground = -1;
  int runLength = 0;
  bool boldOn = false;
  bool blinkOn = false;
  bool resetPending = true;  // the next foreground change starts with SGR 0
  // Where the displaying terminal's cursor is. Column 81 means the last character
  // went into column 80 and the terminal has wrapped to column 1 of the next row.
  int outColumn = 1;
  int outRow = 1;
  // The last character went into column 80 and nothing since has put the cursor where
  // every terminal agrees: a PC console has wrapped already, a VT-style terminal holds
  // the wrap until it prints again and drops it on any cursor move, CR or LF.
  bool wrapHeld = false;
  // The cell a terminal shows at a place (outColumn, outRow terms), printed once more to
  // settle a held wrap where the file may not position absolutely. Unset: a black blank.
  std::function<std::uint16_t(int column, int row)> shownCell;
  // The colours in force come back after such a reprint (an include goes on in them).
  bool settleKeepsColours = false;
  int lineLength = 0;  // bytes since the last CR LF, for the line-length rule
  std::int32_t linesWritten = 0;
  bool breakGuard = false;  // a forced line break is being written
  int saveErrorCode = 0;    // first failure of this save; nothing is written after it
};

// A writer reset for a new save. A display speed outside 0-50 is reset to 0 in the
// kept settings too, so the next save offers 0.
AnsiWriter makeAnsiWriter(ByteSink sink, AnsiWriterSettings& settings,
                          const SaveRegion& region, bool colourMode);

// The file's encoding of a cell: foreground with bright (8) and blink (16) bits, and
// the background, both in ANSI colour order.
int ansiForegroundCode(Attribute attribute);
int ansiBackgroundCode(Attribute attribute);
// The byte written for a cell's character. Besides 0 and 255 (when so set), codes a
// terminal acts on instead of drawing (bell, backspace, tab, line feed, carriage
// return, end of file; in ASCII also escape) go out as spaces: written as they are,
// they would move the cursor or end the file and spoil every cell after them.
std::uint8_t writtenCharacter(std::uint8_t character, const AnsiWriterSettings& settings, bool colourMode);

// The decimal of n followed by the suffix ("12C"): the body of a numbered sequence.
std::string withNumber(int n, std::string_view suffix);

// Writes bytes unless an error is already kept; the first failure is kept.
void writeRaw(AnsiWriter& w, std::string_view text);
// Writes one token under the line-length rule, breaking the line first when needed.
void emitToken(AnsiWriter& w, std::string_view token);
// emitToken of ESC[ followed by the text.
void emitSequence(AnsiWriter& w, std::string_view text);
// displaySpeed harmless ESC[s sequences, which slow a terminal down.
void speedPad(AnsiWriter& w);
// Brings the file's colours to the pair with the shortest SGR sequence.
void emitColours(AnsiWriter& w, int foreground, int background);
// Writes the pending run of equal cells.
void flushRun(AnsiWriter& w);
// The body of an absolute position (row omitted when 1, column when 1): "5;10H".
std::string positionSequence(int column, int row);
// Ends a held wrap, if any: an absolute position where the video preparation allows
// one, else the cell at the wrapped-to place printed again in its colours.
void settleHeldWrap(AnsiWriter& w);
// What the file does first (colour mode): clear the screen, home the cursor or nothing.
void startFile(AnsiWriter& w);
// What the file does last (colour mode), then hands every byte still held to the sink.
void endFile(AnsiWriter& w);

struct AnsiWriteResult {
  std::int32_t linesWritten = 0;
  int saveErrorCode = 0;
};

// Writes the region of the picture (a whole screen of cells, as shown). The file stays
// open; the caller closes it.
AnsiWriteResult writeRegion(const Page& picture, const ByteSink& sink, AnsiWriterSettings& settings,
                            const SaveRegion& region, bool colourMode);

}  // namespace vx
