#include "formats/ansi_writer.h"

#include <algorithm>
#include <charconv>

#include "core/pc_keys.h"
#include "core/text_screen.h"
#include "core/vga_palette.h"

namespace vx {

namespace {

// The longest end-of-line sequence (ESC[40m and ESC[A or ESC[s): a token is only
// written on a line that still has this much room after it.
constexpr int kLineEndRoom = 8;
// ESC[40m, which a line on black does not need before its end.
constexpr int kBlackBackgroundLength = 5;

constexpr std::uint8_t kDelete = 127;
constexpr std::uint16_t kBlackBlank = ' ';  // a space on black

// Codes a PC console draws as glyphs, while a VT-style terminal skips them or acts on
// them without printing: every code below 32 but bell and backspace (which both
// terminals act on), and delete.
constexpr bool isControlGlyph(std::uint8_t c) { return (c < 32 && c != kBell && c != kBackspace) || c == kDelete; }

// What a token does to the cursor of a terminal that holds a wrap after column 80.
enum class TokenKind {
  Character,  // prints (a held wrap is taken the same way by every terminal)
  Colours,    // SGR: leaves the cursor and the held wrap alone
  Position,   // absolute: puts every terminal on the same cell
  Filler,     // ESC[s: leaves the cursor alone
  Move,       // anything else: lands differently while a wrap is held
};

TokenKind tokenKind(std::string_view token) {
  if (token.size() == 1) return TokenKind::Character;
  if (token.back() == 'm') return TokenKind::Colours;
  if (token.back() == 'H') return TokenKind::Position;
  if (token == "\x1b[s") return TokenKind::Filler;
  return TokenKind::Move;
}

bool positionsAbsolutely(const AnsiWriter& w) { return w.settings.videoPreparation != VideoPreparation::None; }

// A screen row as the file numbers it: the region's top row is row 1.
int fileRow(const AnsiWriter& w, int row) { return row - w.region.top + 1; }

std::string absolutePosition(const AnsiWriter& w, int column, int row) {
  return "\x1b[" + positionSequence(column, fileRow(w, row));
}

// Codes the terminal acts on rather than draws (in ASCII, escape as well).
constexpr bool isUndrawable(std::uint8_t c, bool colourMode) {
  switch (c) {
    case 7: case 8: case 9: case 10: case 13: case 26:
      return true;
    case 27:
      return !colourMode;
    default:
      return false;
  }
}

void handOver(AnsiWriter& w) {
  if (w.pending.empty() || w.saveErrorCode != 0) return;
  int result = w.sink(w.pending);
  w.pending.clear();
  if (result != 0) w.saveErrorCode = result;
}

// Where the displaying terminal's cursor really is: a character in column 80 has
// already wrapped it to the start of the next row.
struct TerminalSpot {
  int column;
  int row;
};
TerminalSpot terminalCursor(const AnsiWriter& w) {
  if (w.outColumn > kColumns) return {1, w.outRow + 1};
  return {w.outColumn, w.outRow};
}

// A line end forced in the middle of drawing, leaving the cursor where it was.
void forceLineBreak(AnsiWriter& w, bool tokenSetsBackground, bool tokenPositions) {
  const bool keepsPlace = w.settings.videoPreparation != VideoPreparation::None;
  const TerminalSpot spot = terminalCursor(w);
  // On the region's last row a CR LF could scroll the screen, so the break goes up a
  // row first and the line feed brings it back. A one-row region has no row above
  // it: on the top screen row ESC[A does not move and the rest of the row would land
  // a row lower, so it breaks like any other row.
  const bool lastRow = spot.row >= w.region.bottom && spot.row > w.region.top;
  // Right after column 80 the terminals stand on different cells (see wrapHeld): a
  // saved place or a relative move would bring them back to different cells.
  const bool held = w.wrapHeld;
  w.wrapHeld = false;

  w.breakGuard = true;
  // Lines end on black, so the rest of the terminal line is not painted.
  if (w.emittedBackground != 0) writeRaw(w, "\x1b[40m");
  // Without absolute positions a blank printed on black takes the held wrap: every
  // terminal then stands right of the wrapped-to cell, which is a black blank or is
  // printed over by what follows.
  if (held && !keepsPlace) writeRaw(w, " ");
  if (lastRow) {
    writeRaw(w, "\x1b[A");
  } else if (!tokenPositions && keepsPlace && !held) {
    writeRaw(w, "\x1b[s");
  }
  writeRaw(w, "\r\n");
  w.lineLength = 0;
  ++w.linesWritten;
  if (!tokenPositions && held) {
    if (keepsPlace) {
      emitToken(w, absolutePosition(w, spot.column, spot.row));
    } else if (!lastRow) {
      emitSequence(w, "A");  // back to column 1 of the wrapped-to row
    }
  } else if (!tokenPositions) {
    if (lastRow) {
      if (spot.column > 1) emitSequence(w, withNumber(spot.column - 1, "C"));
    } else if (keepsPlace) {
      emitSequence(w, "u");
    } else {
      emitSequence(w, "A");
      if (spot.column > 1) emitSequence(w, withNumber(spot.column - 1, "C"));
    }
  }
  if (w.emittedBackground > 0 && !tokenSetsBackground) {
    emitSequence(w, withNumber(40 + w.emittedBackground, "m"));
  }
  w.breakGuard = false;
}

void writeLineEnd(AnsiWriter& w, int row) {
  if (w.colourMode && w.settings.videoPreparation != VideoPreparation::None && !w.noLineLimit) {
    // Absolute positioning costs no CR LF, so the whole picture may be one line.
    emitSequence(w, withNumber(row - w.region.top + 2, "H"));
    return;
  }
  // A CR LF after column 80 would land a row higher on a VT-style terminal.
  settleHeldWrap(w);
  w.lineLength = 0;
  ++w.linesWritten;
  if (w.colourMode && w.emittedBackground != 0) {
    writeRaw(w, "\x1b[40m\r\n");
    if (w.emittedBackground > 0) emitSequence(w, withNumber(40 + w.emittedBackground, "m"));
  } else {
    writeRaw(w, "\r\n");
  }
}

}  // namespace

std::string withNumber(int n, std::string_view suffix) {
  char digits[12];
  auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
  std::string text(digits, end);
  text += suffix;
  return text;
}

AnsiWriter makeAnsiWriter(ByteSink sink, AnsiWriterSettings& settings, const SaveRegion& region, bool colourMode) {
  if (settings.displaySpeed < 0 || settings.displaySpeed > kMaxDisplaySpeed) settings.displaySpeed = 0;
  AnsiWriter w{std::move(sink)};
  w.settings = settings;
  w.region = region;
  w.colourMode = colourMode;
  w.noLineLimit = settings.maxLineLength > kLongestLineLimit;
  w.pending.reserve(kAnsiOutputBuffer + 64);
  return w;
}

int ansiForegroundCode(Attribute attribute) {
  int code = kAnsiColour[attribute & 0x07] | (attribute & 0x08);
  if (attribute & 0x80) code += 16;
  return code;
}

int ansiBackgroundCode(Attribute attribute) { return kAnsiColour[(attribute >> 4) & 0x07]; }

std::uint8_t writtenCharacter(std::uint8_t character, const AnsiWriterSettings& settings, bool colourMode) {
  if (settings.blankNulAnd255 && (character == 0 || character == 255)) return ' ';
  if (isUndrawable(character, colourMode)) return ' ';
  return character;
}

void writeRaw(AnsiWriter& w, std::string_view text) {
  if (w.saveErrorCode != 0) return;
  const std::size_t start = w.pending.size();
  w.pending.append(text);
  if (w.settings.blankNulAnd255) {
    for (std::size_t i = start; i < w.pending.size(); ++i) {
      auto c = static_cast<std::uint8_t>(w.pending[i]);
      if (c == 0 || c == 255) w.pending[i] = ' ';
    }
  }
  if (w.pending.size() >= kAnsiOutputBuffer) handOver(w);
}

namespace {

// The bytes that show a character. A control glyph goes out after a space that paints
// its cell in the colours in force, and every terminal ends on the cell after it.
std::string characterText(const AnsiWriter& w, std::uint8_t c) {
  const std::string glyph(1, static_cast<char>(c));
  const bool lastColumn = w.outColumn >= kColumns;
  if (c == kBell || c == kBackspace) {
    // Acted on alike everywhere. In column 80 the painting space would wrap.
    return lastColumn ? glyph : " \x1b[D" + glyph;
  }
  if (!isControlGlyph(c)) return glyph;
  if (!lastColumn) {
    // A VT-style terminal does not print the glyph and would stay on its cell: the
    // place after the space is saved and put back. After an escape the restoring
    // sequence also tells the PC console that no sequence starts, so it draws it.
    return " \x1b[s\x1b[D" + glyph + "\x1b[u";
  }
  // Column 80: the painting space wraps, and no relative move comes back from a wrap
  // on every terminal alike. Absolute positions go back to the cell and then on to the
  // next row; without them only the space is written.
  if (!positionsAbsolutely(w)) return " ";
  return " " + absolutePosition(w, kColumns, w.outRow) + glyph + absolutePosition(w, 1, w.outRow + 1);
}

}  // namespace

void emitToken(AnsiWriter& w, std::string_view token) {
  if (!w.colourMode) {
    writeRaw(w, token);
    return;
  }
  const TokenKind kind = tokenKind(token);
  if (w.wrapHeld && kind == TokenKind::Move) settleHeldWrap(w);
  const std::string text = kind == TokenKind::Character ? characterText(w, static_cast<std::uint8_t>(token[0]))
                                                         : std::string(token);
  // A character printed in column 80 leaves the wrap held.
  const bool holdsWrap = kind == TokenKind::Character && w.outColumn >= kColumns && text.size() == 1 &&
                         static_cast<std::uint8_t>(text[0]) != kBell && static_cast<std::uint8_t>(text[0]) != kBackspace;

  const std::size_t n = text.size();
  const bool setsBackground = token.size() > 3 && token.back() == 'm' && token[token.size() - 3] == '4';
  const bool positions = token.size() >= 4 && token.back() == 'H';
  int room = w.settings.maxLineLength - w.lineLength - static_cast<int>(n);
  if (!setsBackground && w.emittedBackground == 0) room += kBlackBackgroundLength;
  // A break while the wrap is held prints a blank first when nothing positions
  // absolutely: one byte more before its CR LF.
  const int lineEndRoom = kLineEndRoom + ((w.wrapHeld || holdsWrap) && !positionsAbsolutely(w) ? 1 : 0);
  if (!w.noLineLimit && room < lineEndRoom) {
    // Right after a break there is always room, so only a restoring sequence that
    // would itself need a break can land here; it is dropped rather than nested.
    if (w.breakGuard) return;
    forceLineBreak(w, setsBackground, positions);
  }
  writeRaw(w, text);
  w.lineLength += static_cast<int>(n);
  if (kind == TokenKind::Character) {
    w.wrapHeld = holdsWrap;
  } else if (kind == TokenKind::Position) {
    w.wrapHeld = false;
  }
}

void emitSequence(AnsiWriter& w, std::string_view text) {
  std::string token = "\x1b[";
  token += text;
  emitToken(w, token);
}

void speedPad(AnsiWriter& w) {
  if (!w.colourMode) return;
  if (w.settings.displaySpeed < 0 || w.settings.displaySpeed > kMaxDisplaySpeed) w.settings.displaySpeed = 0;
  for (int i = 0; i < w.settings.displaySpeed; ++i) emitSequence(w, "s");
}

void emitColours(AnsiWriter& w, int foreground, int background) {
  int workingForeground = w.emittedForeground;
  int workingBackground = w.emittedBackground;
  std::string list;
  // The foreground of a space cannot be seen, so spaces never pay for it.
  if (foreground != w.emittedForeground && w.runChar != ' ') {
    // Bright and blink can only be switched off by SGR 0, which also sets 7 on 0.
    if ((foreground < 16 && w.blinkOn) || ((foreground & 15) < 8 && w.boldOn) || w.resetPending) {
      w.boldOn = false;
      w.blinkOn = false;
      list += "0;";
      workingForeground = 7;
      workingBackground = 0;
    }
    if ((foreground & 15) > 7 && !w.boldOn) {
      w.boldOn = true;
      list += "1;";
      workingForeground |= 8;
    }
    if (foreground > 15 && !w.blinkOn) {
      w.blinkOn = true;
      list += "5;";
      workingForeground |= 16;
    }
    if (workingForeground != foreground) list += withNumber(30 + (foreground & 7), ";");
    w.resetPending = false;
  }
  if (background != workingBackground) list += withNumber(40 + background, ";");
  if (list.empty()) return;
  list.back() = 'm';
  emitSequence(w, list);
  if (w.runChar != ' ') w.emittedForeground = foreground;
  w.emittedBackground = background;
}

namespace {

// Steps over n blanks that need not be painted. Right after column 80 a relative move
// would start from another cell on a VT-style terminal: an absolute position goes
// straight to the end of the blanks, or else the first blank is printed.
void stepOver(AnsiWriter& w, int n) {
  if (w.wrapHeld && positionsAbsolutely(w)) {
    const TerminalSpot spot = terminalCursor(w);
    emitToken(w, absolutePosition(w, spot.column + n, spot.row));
    w.outColumn += n;
    return;
  }
  if (w.wrapHeld) {
    settleHeldWrap(w);
    --n;
  }
  if (n <= 0) return;
  emitSequence(w, withNumber(n, "C"));
  w.outColumn += n;
}

}  // namespace

void flushRun(AnsiWriter& w) {
  if (w.runLength <= 0) return;
  const bool blanks = w.runChar == ' ';
  if (w.colourMode && blanks && w.runBackground == 0 && w.emittedBackground != 0) {
    // Black blanks are stepped over rather than painted, without a colour change.
    stepOver(w, w.runLength);
  } else {
    if (w.colourMode) {
      emitColours(w, w.runForeground, w.runBackground);
    } else {
      w.emittedForeground = w.runForeground;
      w.emittedBackground = w.runBackground;
    }
    if (w.colourMode && w.runLength > 4 && blanks && w.emittedBackground == 0) {
      stepOver(w, w.runLength);
    } else {
      for (int i = 0; i < w.runLength; ++i) {
        const char c = static_cast<char>(w.runChar);
        emitToken(w, std::string_view(&c, 1));
        ++w.outColumn;
        speedPad(w);
      }
    }
  }
  w.runLength = 0;
}

std::string positionSequence(int column, int row) {
  std::string position = row == 1 ? std::string() : std::to_string(row);
  if (column != 1) {
    position += ';';
    position += std::to_string(column);
  }
  return position + "H";
}

void settleHeldWrap(AnsiWriter& w) {
  if (!w.wrapHeld) return;
  const TerminalSpot spot = terminalCursor(w);
  if (positionsAbsolutely(w)) {
    emitToken(w, absolutePosition(w, spot.column, spot.row));
    return;
  }
  // Print the wrapped-to cell once more, as the terminal shows it already.
  const std::uint16_t cell = w.shownCell ? w.shownCell(spot.column, spot.row) : kBlackBlank;
  const auto character = writtenCharacter(static_cast<std::uint8_t>(cell & 0xFF), w.settings, true);
  const auto attribute = static_cast<Attribute>(cell >> 8);
  const int foreground = w.emittedForeground;
  const int background = w.emittedBackground;
  const std::uint8_t runChar = w.runChar;
  w.outColumn = spot.column;
  w.outRow = spot.row;
  // emitColours leaves the foreground of a space alone by the run's character.
  w.runChar = character;
  emitColours(w, ansiForegroundCode(attribute), ansiBackgroundCode(attribute));
  const char c = static_cast<char>(character);
  emitToken(w, std::string_view(&c, 1));
  ++w.outColumn;
  if (w.settleKeepsColours && foreground >= 0 && background >= 0) {
    w.runChar = 0;
    emitColours(w, foreground, background);
  }
  w.runChar = runChar;
}

void startFile(AnsiWriter& w) {
  if (!w.colourMode) return;
  switch (w.settings.videoPreparation) {
    case VideoPreparation::Clear:
      emitSequence(w, "40m\x1b[2J");
      break;
    case VideoPreparation::Home:
      emitSequence(w, "H");
      break;
    case VideoPreparation::None:
      break;
  }
}

void endFile(AnsiWriter& w) {
  if (w.colourMode) {
    // The last character may have gone into column 80, and both ways of ending move.
    if (positionsAbsolutely(w)) settleHeldWrap(w);
    if (w.settings.endWithReset) writeRaw(w, "\x1b[0m");
    if (w.wrapHeld) {
      // Without absolute positions a blank, in the colours of a cleared screen, takes
      // the held wrap: the cell it lands on lies below the region or is a blank on
      // black. Like the rest of the end it goes without the line-length check.
      if (!w.settings.endWithReset && w.emittedBackground != 0) writeRaw(w, "\x1b[40m");
      writeRaw(w, " ");
      w.wrapHeld = false;
    }
    if (w.region.bottom == kRows) {
      // Back to column 1 without a line feed, which would scroll the screen.
      writeRaw(w, "\x1b[255D");
    } else {
      writeRaw(w, "\r\n");
      ++w.linesWritten;
    }
    if (w.linesWritten < 1) w.linesWritten = 1;
  }
  handOver(w);
}

AnsiWriteResult writeRegion(const Page& picture, const ByteSink& sink, AnsiWriterSettings& settings,
                            const SaveRegion& requested, bool colourMode) {
  // The region must lie on the picture.
  SaveRegion region = requested;
  region.left = std::clamp(region.left, 1, kColumns);
  region.right = std::clamp(region.right, 1, kColumns);
  region.top = std::clamp(region.top, 1, kRows);
  region.bottom = std::clamp(region.bottom, 1, kRows);

  AnsiWriter w = makeAnsiWriter(sink, settings, region, colourMode);
  // Output columns count from the region's left column, rows are screen rows.
  w.shownCell = [&picture, &region](int column, int row) -> std::uint16_t {
    const int x = column + region.left - 1;
    if (x > region.right || row < region.top || row > region.bottom) return kBlackBlank;
    const int offset = cellOffset(x, row);
    return makeCell(picture[offset], picture[offset + 1]);
  };
  startFile(w);
  for (int y = region.top; y <= region.bottom && w.saveErrorCode == 0; ++y) {
    w.runLength = 0;
    w.runChar = 0;
    w.outColumn = 1;
    w.outRow = y;
    // Writing the bottom-right cell of the screen would scroll the terminal.
    const int right = (y == kRows && region.right == kColumns) ? kColumns - 1 : region.right;
    for (int x = region.left; x <= right && w.saveErrorCode == 0; ++x) {
      const int offset = cellOffset(x, y);
      const std::uint8_t character = writtenCharacter(picture[offset], w.settings, colourMode);
      const Attribute attribute = picture[offset + 1];
      int foreground = colourMode ? ansiForegroundCode(attribute) : 15;
      const int background = colourMode ? ansiBackgroundCode(attribute) : 0;
      // Spaces join any run, whatever their invisible foreground.
      if (character == ' ') foreground = w.runForeground;
      if (character == w.runChar && foreground == w.runForeground && background == w.runBackground) {
        ++w.runLength;
      } else {
        flushRun(w);
        w.runLength = 1;
      }
      w.runChar = character;
      w.runForeground = foreground;
      w.runBackground = background;
    }
    if (w.saveErrorCode != 0) break;
    // Trailing black blanks (in ASCII any trailing blanks) are left out.
    if ((colourMode && w.runBackground != 0) || w.runChar != ' ') flushRun(w);
    // A row drawn up to column 80 has wrapped the terminal by itself.
    if (y != region.bottom && (w.runLength > 0 || region.right < kColumns)) writeLineEnd(w, y);
  }
  endFile(w);
  return {w.linesWritten, w.saveErrorCode};
}

}  // namespace vx
