#include "formats/ansi_reader.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

#include "core/byte_table.h"
#include "core/page_scroll.h"
#include "core/text_screen.h"
#include "picture/animation_buffer.h"
#include "picture/ansi_interpreter.h"

namespace vx {
namespace {

constexpr std::uint8_t kEndOfText = 26;  // Ctrl-Z, the DOS end-of-file mark
constexpr std::uint8_t kBackslash = '\\';
constexpr std::uint8_t kCommandStringStart = ']';
constexpr std::size_t kReadBufferSize = 4000;  // the text file buffer the load uses

constexpr std::uint64_t kHistoryMask = 0xFF'FFFF'FFFF;  // five bytes

// Bytes packed the way `history` holds them: the last one in the low byte.
constexpr std::uint32_t pack(std::uint8_t a, std::uint8_t b) { return static_cast<std::uint32_t>(a << 8 | b); }
constexpr std::uint32_t pack(std::uint8_t a, std::uint8_t b, std::uint8_t c) { return pack(a, b) << 8 | c; }
constexpr std::uint32_t pack(std::uint8_t a, std::uint8_t b, std::uint8_t c, std::uint8_t d) {
  return pack(a, b, c) << 8 | d;
}

constexpr std::uint32_t last2(std::uint64_t h) { return static_cast<std::uint32_t>(h & 0xFFFF); }
constexpr std::uint32_t last3(std::uint64_t h) { return static_cast<std::uint32_t>(h & 0xFF'FFFF); }
// The four bytes before the newest.
constexpr std::uint32_t fourBefore(std::uint64_t h) { return static_cast<std::uint32_t>((h >> 8) & 0xFFFF'FFFF); }

constexpr std::uint32_t kClearScreenSoFar = pack(kEsc, '[', '2');  // the J that follows is made an A
constexpr std::uint32_t kCursorUp = pack(kEsc, '[', 'A');
constexpr std::uint32_t kCursorForward = pack(kEsc, '[', 'C');
constexpr std::uint32_t kCursorBack = pack(kEsc, '[', 'D');
constexpr std::uint32_t kBlankBack = pack(' ', kBackspace);
constexpr std::uint32_t kBlankStepBack = pack(' ', kEsc, '[', 'D');

// The cell at column 80 of row 25 is never drawn: drawing it would scroll the picture
// away. A byte that would draw there ends reading.
bool drawsAsText(const AnsiInterpreter& t, std::uint8_t byte) {
  switch (t.parseState) {
    case kAnsiNormal:
      return byte != kEsc;
    case kAnsiEscape:
      return byte != '[' && byte != kCommandStringStart;
    case kAnsiParameters:
      return !ansiIsParameterChar(byte) && !ansiIsKnownFinal(byte) && !ansiIsPrivateMode(t.parameterText());
    case kAnsiCommandString:
      return false;
    default:  // ESC inside a command: a backslash ends it, anything else is read as after ESC
      return byte != kBackslash && byte != '[' && byte != kCommandStringStart;
  }
}

bool isCursorMove(std::uint8_t ch) { return ch == 'A' || ch == 'B' || ch == 'C' || ch == 'D' || ch == 'H'; }
// Moves that only an animation makes (a plain picture goes right and to line starts).
bool isAnimatorMove(std::uint8_t ch) { return ch == 'A' || ch == 'B' || ch == 'D' || ch == 'H'; }

std::size_t placeOf(std::uint16_t where) {
  return static_cast<std::size_t>((whereRow(where) - 1) * kColumns + whereColumn(where) - 1);
}

// Two cells a replay cannot tell apart: the same, or both blank on black (0 is a place
// with no record, which a replay leaves blank).
bool lookAlike(std::uint16_t a, std::uint16_t b) {
  return a == b || (isEmptyCell(cellCharacter(a), cellAttribute(a)) && isEmptyCell(cellCharacter(b), cellAttribute(b)));
}

// Records at the limit as the rule says, and keeps the replayed page in step: an
// appended record remembers what its place showed, a record that took the place of a
// movement record remembers it instead, one that drew over its own place's record
// keeps what that one remembered.
void recordAt(AnsiReader& r, std::uint16_t where, std::uint16_t what, RecordRule rule) {
  AnimationBuffer& b = *r.recording;
  const int limitBefore = b.limit;
  const AnimationRecord lastBefore = limitBefore > 0 ? b.record(limitBefore) : AnimationRecord{};
  if (!recordCell(b, where, what, rule)) return;
  ReplayedPage& page = r.replayed;
  std::uint16_t& shown = page.shown[placeOf(where)];
  if (b.limit > limitBefore) {
    page.before.push_back(shown);
  } else if (b.limit > r.firstEntry && (isMovementRecord(lastBefore) || lastBefore.where != where)) {
    page.before.back() = shown;
  }
  if (what != 0) shown = what;
}

// Undoes the load's last record when the replay then still shows what the screen does;
// the recording it is appended to stays whole. A blank typed over a cell recorded
// before stays, or the cell would come back on replay.
void stepBack(AnsiReader& r) {
  AnimationBuffer& b = *r.recording;
  if (b.limit <= r.firstEntry) return;
  const AnimationRecord last = b.record(b.limit);
  std::uint16_t& shown = r.replayed.shown[placeOf(last.where)];
  const std::uint16_t before = r.replayed.before.back();
  if (!isMovementRecord(last) && !lookAlike(before, last.what)) return;
  deleteRecord(b, b.limit);
  r.replayed.before.pop_back();
  shown = before;
}

// The cell drawn at a place, as the picture now holds it.
void recordDrawn(AnsiReader& r, int column, int row) {
  recordAt(r, cellWhere(column, row, r.page), cellAt(r.picture, column, row), RecordRule::Drawing);
}

// The cells of a run of glyphs drawn from (column, row) on, in reading order, as
// recordDrawn would record them one by one. Once a cell has been recorded as the newest
// record, the cells after it up to the next blank-on-black one (a record that changes
// nothing, which the next cell takes the place of) can only be appended: they go in
// together, as far as there is room; with none left, nothing more of the run goes in.
// With the recording full, a cell goes in only in place of the newest record, when that
// is a mere cursor move or names the cell's own place: the cells before that place are
// passed by.
void recordRun(AnsiReader& r, int column, int row, std::size_t count) {
  AnimationBuffer& b = *r.recording;
  const std::uint8_t* const cells = r.picture.data() + cellOffset(column, row);
  const int firstPlace = (row - 1) * kColumns + column - 1;
  const auto cellOf = [&](std::size_t i) { return makeCell(cells[2 * i], cells[2 * i + 1]); };
  const auto whereOf = [&](std::size_t i) {
    const int place = firstPlace + static_cast<int>(i);
    return cellWhere(place % kColumns + 1, place / kColumns + 1, r.page);
  };
  // The index in the run of the cell a record names, count for none.
  const auto indexOf = [&](const AnimationRecord& record) {
    if (isCommandRecord(record) || wherePage(record.where) != r.page) return count;
    const int place = (whereRow(record.where) - 1) * kColumns + whereColumn(record.where) - 1 - firstPlace;
    return place >= 0 && whereColumn(record.where) <= kColumns && static_cast<std::size_t>(place) < count
               ? static_cast<std::size_t>(place)
               : count;
  };
  std::size_t i = 0;
  while (i < count) {
    if (b.used == b.capacity) {
      if (b.limit == 0) return;
      const AnimationRecord& last = b.record(b.limit);
      if (!isMovementRecord(last)) {
        const std::size_t own = indexOf(last);
        if (own >= count || own < i) return;
        i = own;
      }
    }
    const Cell cell = cellOf(i);
    recordAt(r, whereOf(i), cell, RecordRule::Drawing);
    ++i;
    if (cell == 0 || b.limit <= r.firstEntry || !(b.record(b.limit) == AnimationRecord{whereOf(i - 1), cell})) continue;
    std::size_t stretchEnd = i;
    while (stretchEnd < count && cellOf(stretchEnd) != 0) ++stretchEnd;
    if (stretchEnd < count) ++stretchEnd;
    const auto wanted = static_cast<int>(stretchEnd - i);
    const int room = b.capacity - b.used;
    if (wanted == 0 || room <= 0) continue;
    const int n = std::min(wanted, room);
    AnimationRecord* const record = appendRecords(b, n);
    if (record == nullptr) continue;
    std::vector<std::uint16_t>& before = r.replayed.before;
    before.resize(before.size() + static_cast<std::size_t>(n));
    std::uint16_t* const saved = before.data() + before.size() - n;
    std::uint16_t* const shown = r.replayed.shown.data() + firstPlace + i;
    for (int k = 0; k < n; ++k) {
      const Cell drawn = cellOf(i + static_cast<std::size_t>(k));
      record[k] = {whereOf(i + static_cast<std::size_t>(k)), drawn};
      saved[k] = shown[k];
      if (drawn != 0) shown[k] = drawn;
    }
    if (n < wanted) return;
    i += static_cast<std::size_t>(n);
  }
}

// After a byte that changed many cells at once (an erasure, a sequence shown as text):
// every cell it changed that a replay would not show as the picture now holds it is
// recorded, in reading order. Only the span the terminal says it wrote is looked at.
void recordChanged(AnsiReader& r, const Page& before) {
  const int from = r.terminal.changedFrom;
  const int to = std::min<int>(r.terminal.changedTo, kPageBytes);
  const std::uint8_t* const now = r.picture.data();
  const std::uint8_t* const old = before.data();
  for (int rowStart = from - from % kRowBytes; rowStart < to; rowStart += kRowBytes) {
    const int first = std::max(rowStart, from);
    const int last = std::min(rowStart + kRowBytes, to);
    // Most rows of a large span are untouched: one comparison passes them by.
    if (std::memcmp(now + first, old + first, static_cast<std::size_t>(last - first)) == 0) continue;
    const int row = rowStart / kRowBytes + 1;
    for (int at = first; at < last; at += 2) {
      const Cell cell = makeCell(now[at], now[at + 1]);
      if (cell == makeCell(old[at], old[at + 1])) continue;
      const std::uint16_t where = cellWhere((at - rowStart) / 2 + 1, row, r.page);
      if (!lookAlike(r.replayed.shown.data()[at / 2], cell)) recordAt(r, where, cell, RecordRule::Drawing);
    }
  }
}

void record(AnsiReader& r, std::uint8_t byte, std::uint8_t oldColumn, std::uint8_t oldRow) {
  AnimationBuffer& b = *r.recording;
  const AnsiInterpreter& t = r.terminal;
  const std::uint64_t h = r.history;
  // The editor's own files step back over a blank with ESC[D: it acts as a backspace.
  const std::uint8_t ch = last3(h) == kCursorBack ? kBackspace : byte;

  // A blank that is stepped back over is undone.
  if (last2(h) == kBlankBack) stepBack(r);
  // A control character is written as a blank, ESC[D, then the character: the blank's
  // record gives way to the character's.
  if (ch < 32 && ch != kEsc && fourBefore(h) == kBlankStepBack) stepBack(r);

  const bool moved = t.column != oldColumn || t.row != oldRow;
  bool cellWritten = false;
  if (last3(h) != kCursorForward) {
    cellWritten = (t.column == oldColumn + 1 && t.row == oldRow) ||
                  (oldColumn == kColumns && t.column == 1 && t.row == oldRow + 1);
  }

  if (cellWritten) {
    recordDrawn(r, oldColumn, oldRow);
  } else if (!b.animationMode) {
    // Positioning to the start of the next line is how a picture ends a line.
    cellWritten = ch == 'H' && t.column == 1 && t.row == oldRow + 1;
  } else if (isCursorMove(ch) && moved) {
    recordAt(r, cellWhere(t.column, t.row, r.page), 0, RecordRule::Editing);
  }

  // Any other cursor move means the file is an animation; the move that tells is not
  // itself recorded.
  if (!b.animationMode && last3(h) != kCursorUp && isAnimatorMove(ch) && moved && b.capacity > 0) {
    b.animationMode = !cellWritten;
  }
}

// Keeps the bells of one load few, and gives the terminal its own allowance back after.
struct BellLimit {
  AnsiInterpreter& terminal;
  std::uint32_t saved;
  explicit BellLimit(AnsiInterpreter& t) : terminal(t), saved(t.bellAllowance) {
    terminal.bellAllowance = std::min(saved, kAnsiBellsPerLoad);
  }
  ~BellLimit() { terminal.bellAllowance = saved; }
  BellLimit(const BellLimit&) = delete;
  BellLimit& operator=(const BellLimit&) = delete;
};

AnsiReader beginRead(Page& picture, AnsiInterpreter& terminal, const AnsiReadSetup& setup) {
  AnsiReader reader{picture, terminal};
  reader.page = setup.currentPage;
  reader.bell = setup.bell;
  if (setup.forEditing && setup.animation != nullptr) {
    AnimationBuffer& b = *setup.animation;
    reader.recording = &b;
    const bool append = setup.append && ansiLoadMayAppend(b);
    // The file's records follow the limit or start the recording afresh; what lay
    // after the limit goes either way.
    b.used = b.limit = append ? b.limit : 0;
    reader.firstEntry = b.limit;
    // One allocation for what a screenful of records needs, rather than one per doubling.
    reader.replayed.before.reserve(static_cast<std::size_t>(std::min(b.capacity - b.limit, kColumns * kRows)));
    // The page as the records appended to leave it.
    for (int n = 1; n <= b.limit; ++n) {
      const AnimationRecord& record = b.record(n);
      if (isCellRecord(record) && record.what != 0 && wherePage(record.where) == reader.page &&
          whereColumn(record.where) <= kColumns && whereRow(record.where) <= kRows) {
        reader.replayed.shown[placeOf(record.where)] = record.what;
      }
    }
  }

  scrollPageUp(picture, 0, ansiClearAttribute(setup), 1, 1, kColumns, kRows);
  terminal.reset(setup.currentForeground, setup.currentBackground);
  // The cursor starts in the corner of the cleared picture.
  terminal.cursorPlaced = true;
  return reader;
}

// A byte that makes the terminal change cells other than by drawing one glyph at the
// cursor: the final of an erasure or of a sequence shown as text, or the byte after a
// lone ESC, which shows the ESC glyph before it.
bool changesCellsAtOnce(const AnsiInterpreter& t, std::uint8_t byte) {
  switch (t.parseState) {
    case kAnsiParameters:
      if (ansiIsParameterChar(byte) || ansiIsPrivateMode(t.parameterText())) return false;
      return byte == 'K' || byte == 'J' || !ansiIsKnownFinal(byte);
    case kAnsiEscape:
      return byte != '[' && byte != kCommandStringStart;
    case kAnsiCommandStringEscape:
      return byte != '[' && byte != kCommandStringStart && byte != kBackslash;
    default:
      return false;
  }
}

// One byte through the interpreter; a bell it rings sounds before the next is read.
void interpretByte(AnsiReader& r, std::uint8_t byte) {
  const std::uint32_t bells = r.terminal.bellsRung;
  // One byte is always read whole, bell or not.
  r.terminal.interpret(r.picture, std::string_view(reinterpret_cast<const char*>(&byte), 1));
  if (r.terminal.bellsRung != bells && r.bell) r.bell();
}

// Kept local so that the load loops below can have it inlined.
bool readOneByte(AnsiReader& r, std::uint8_t byte) {
  // A clear-screen must not wipe the page being loaded: ESC[2J becomes ESC[2A.
  if (byte == 'J' && last3(r.history) == kClearScreenSoFar) byte = 'A';
  r.history = ((r.history << 8) | byte) & kHistoryMask;

  AnsiInterpreter& t = r.terminal;
  if (t.row == kRows) {
    if (byte == kLineFeed) return false;  // it would scroll
    if (t.column == kColumns && drawsAsText(t, byte)) return false;
  }
  // Tabs would jump one cell on this terminal and mean nothing; they count only for
  // the byte patterns above.
  if (byte == kTab) return true;

  const std::uint8_t oldColumn = t.column;
  const std::uint8_t oldRow = t.row;
  if (r.recording != nullptr && changesCellsAtOnce(t, byte)) {
    const Page before = r.picture;
    t.forgetChanges();
    interpretByte(r, byte);
    recordChanged(r, before);
    record(r, byte, oldColumn, oldRow);
    return true;
  }
  interpretByte(r, byte);
  if (r.recording != nullptr) record(r, byte, oldColumn, oldRow);
  return true;
}

bool readByte(AnsiReader& r, std::uint8_t byte) {
  if (byte == kEndOfText) return false;
  if (byte == kLineFeed && r.unixLineEnds && !readOneByte(r, kCarriageReturn)) return false;
  return readOneByte(r, byte);
}

// Bytes that end a run of glyphs the reader may take at once: those the terminal acts
// on, the tab it skips and the end-of-file mark.
constexpr ByteSet kEndsGlyphRun{kBell, kBackspace, kTab, kLineFeed, kCarriageReturn, kEndOfText, kEsc};

// Adds the last bytes of a run to the history; only the last five can stay in it.
void pushHistory(AnsiReader& r, const std::uint8_t* bytes, std::size_t count) {
  const std::uint8_t* const e = bytes + count;
  if (count >= 5) {
    r.history = std::uint64_t{e[-5]} << 32 | std::uint64_t{e[-4]} << 24 | std::uint64_t{e[-3]} << 16 |
                std::uint64_t{e[-2]} << 8 | e[-1];
    return;
  }
  std::uint64_t h = r.history;
  for (const std::uint8_t* b = bytes; b != e; ++b) h = h << 8 | *b;
  r.history = h & kHistoryMask;
}

// Finals the reader may take with the rest of their sequence: they leave the cursor
// where it is, change no cell and are none of the letters its patterns look for.
constexpr ByteSet kQuietFinals{'m', 's', 'n', 'h', 'l', 'R', 'M', 't'};

// The length of a run of bytes from s on that needs no byte-by-byte look, 0 if there
// is none; the run has been read when this returns.
//
// Two kinds of run qualify. The start of a sequence (ESC, "[", the parameters, and a
// final that keeps the cursor) neither draws, moves, ends reading nor records anything.
// Glyphs in plain text each draw one cell and step one to the right, so they are
// recorded afterwards from their places; for them the patterns in the history must be
// out of reach, and they all need an ESC among the three bytes before.
std::size_t readRun(AnsiReader& r, const std::uint8_t* s, const std::uint8_t* end) {
  AnsiInterpreter& t = r.terminal;
  const auto available = static_cast<std::size_t>(end - s);
  std::size_t count = 0;
  if (t.parseState == kAnsiNormal && available >= 2 && s[0] == kEsc && s[1] == '[') {
    count = 2;
  } else if (t.parseState == kAnsiEscape && s[0] == '[') {
    count = 1;
  }
  if (count > 0 || t.parseState == kAnsiParameters) {
    while (count < available && ansiIsParameterChar(s[count])) ++count;
    if (count < available && kQuietFinals[s[count]]) ++count;
    if (count > 0) {
      t.interpretAll(r.picture, std::string_view(reinterpret_cast<const char*>(s), count));
      pushHistory(r, s, count);
    }
    return count;
  }
  const int column = t.column;
  const int row = t.row;
  if (t.parseState != kAnsiNormal || column < 1 || column > kColumns || row < 1 || row > kRows) return 0;
  const std::uint64_t h = r.history;
  if ((h & 0xFF) == kEsc || ((h >> 8) & 0xFF) == kEsc || ((h >> 16) & 0xFF) == kEsc) return 0;
  // Stop short of the bottom corner: the byte that would draw there ends reading.
  const auto beforeCorner = static_cast<std::size_t>(kColumns * kRows - 1 - ((row - 1) * kColumns + column - 1));
  const std::size_t limit = std::min(available, beforeCorner);
  while (count < limit && !kEndsGlyphRun[s[count]]) ++count;
  if (count == 0) return 0;
  t.interpretAll(r.picture, std::string_view(reinterpret_cast<const char*>(s), count));
  pushHistory(r, s, count);
  if (r.recording != nullptr) recordRun(r, column, row, count);
  return count;
}

// Reads bytes until the end of the block or the end of reading; counts what it took.
bool readBlock(AnsiReader& r, const std::uint8_t* s, const std::uint8_t* end, std::size_t& bytesRead) {
  while (s != end) {
    const std::size_t run = readRun(r, s, end);
    s += run;
    bytesRead += run;
    if (run > 0) continue;
    ++bytesRead;
    if (!readByte(r, *s++)) return false;
  }
  return true;
}

int recordsWritten(const AnsiReader& r) { return r.recording != nullptr ? r.recording->limit : 0; }

}  // namespace

bool readAnsiByte(AnsiReader& reader, std::uint8_t byte) { return readByte(reader, byte); }

bool ansiLoadMayAppend(const AnimationBuffer& animation) { return animation.animationMode && animation.used > 0; }

Attribute ansiClearAttribute(const AnsiReadSetup& setup) {
  const int fg = setup.currentForeground;
  return static_cast<Attribute>((setup.effectiveClearBackground & 0x07) << 4 | (fg & 0x0F) | ((fg & 0x10) ? 0x80 : 0));
}

namespace {

// The first byte that tells the line ends of a file: a CR, or the Ctrl-Z that ends it.
const std::uint8_t* lineEndSign(const std::uint8_t* s, const std::uint8_t* end) {
  return std::find_if(s, end, [](std::uint8_t b) { return b == kCarriageReturn || b == kEndOfText; });
}

}  // namespace

AnsiLookAhead lookAhead(const AnsiChunkReader& read) {
  AnsiLookAhead ahead;
  // Most files tell their line ends in the first buffer: one allocation, however small
  // the pieces the reader hands over.
  ahead.bytes.reserve(kReadBufferSize);
  std::array<std::uint8_t, kReadBufferSize> buffer;
  for (;;) {
    const std::size_t count = std::min(read(buffer.data(), buffer.size()), buffer.size());
    if (count == 0) {
      ahead.ended = true;
      ahead.unixLineEnds = true;
      return ahead;
    }
    ahead.bytes.insert(ahead.bytes.end(), buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(count));
    const std::uint8_t* const end = buffer.data() + count;
    const std::uint8_t* const found = lineEndSign(buffer.data(), end);
    if (found != end) {
      ahead.unixLineEnds = *found == kEndOfText;
      return ahead;
    }
  }
}

bool hasUnixLineEnds(std::span<const std::uint8_t> file) {
  const std::uint8_t* const end = file.data() + file.size();
  const std::uint8_t* const found = lineEndSign(file.data(), end);
  return found == end || *found == kEndOfText;
}

AnsiReadResult readAnsi(Page& picture, AnsiInterpreter& terminal, const AnsiReadSetup& setup,
                        const AnsiChunkReader& read) {
  AnsiReader reader = beginRead(picture, terminal, setup);
  BellLimit bells(terminal);
  AnsiReadResult result;
  const AnsiLookAhead ahead = lookAhead(read);
  reader.unixLineEnds = ahead.unixLineEnds;
  bool reading = readBlock(reader, ahead.bytes.data(), ahead.bytes.data() + ahead.bytes.size(), result.bytesRead);
  std::array<std::uint8_t, kReadBufferSize> buffer;
  while (reading && !ahead.ended) {
    const std::size_t count = std::min(read(buffer.data(), buffer.size()), buffer.size());
    reading = count > 0 && readBlock(reader, buffer.data(), buffer.data() + count, result.bytesRead);
  }
  result.entryIndex = recordsWritten(reader);
  return result;
}

AnsiReadResult readAnsi(Page& picture, AnsiInterpreter& terminal, const AnsiReadSetup& setup,
                        std::span<const std::uint8_t> file) {
  AnsiReader reader = beginRead(picture, terminal, setup);
  BellLimit bells(terminal);
  AnsiReadResult result;
  reader.unixLineEnds = hasUnixLineEnds(file);
  readBlock(reader, file.data(), file.data() + file.size(), result.bytesRead);
  result.entryIndex = recordsWritten(reader);
  return result;
}

}  // namespace vx
