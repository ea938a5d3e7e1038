#include "formats/ansi_writer.h"

#include <algorithm>
#include <charconv>

#include "core/dos_files.h"
#include "core/platform.h"
#include "display/ansi_terminal.h"
#include "display/console.h"

namespace vx {

namespace {

// The longest end-of-line sequence (ESC[40m and ESC[A or ESC[s): a token is only
// written on a line that still has this much room after it.
constexpr int kLineEndRoom = 8;
// ESC[40m, which a line on black does not need before its end.
constexpr int kBlackBackgroundLength = 5;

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
  if (result != 0) {
    w.saveErrorCode = result;
    beep(w.platform);
  }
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

  w.breakGuard = true;
  // Lines end on black, so the rest of the terminal line is not painted.
  if (w.emittedBackground != 0) writeRaw(w, "\x1b[40m");
  if (lastRow) {
    writeRaw(w, "\x1b[A");
  } else if (!tokenPositions && keepsPlace) {
    writeRaw(w, "\x1b[s");
  }
  writeRaw(w, "\r\n");
  w.lineLength = 0;
  ++w.linesWritten;
  if (!tokenPositions) {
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

ByteSink stringSink(std::string& out) {
  return [&out](std::string_view bytes) {
    out.append(bytes);
    return dos::Ok;
  };
}

ByteSink dosFileSink(DosFiles& files, int handle) {
  return [&files, handle](std::string_view bytes) {
    std::size_t written = files.write(handle, bytes.data(), bytes.size());
    int result = files.result();
    if (result == dos::Ok && written != bytes.size()) result = dos::DiskFull;
    return result;
  };
}

AnsiWriter makeAnsiWriter(Platform& platform, ByteSink sink, AnsiWriterSettings& settings,
                          const SaveRegion& region, bool colourMode) {
  if (settings.displaySpeed < 0 || settings.displaySpeed > kMaxDisplaySpeed) settings.displaySpeed = 0;
  AnsiWriter w{platform, std::move(sink)};
  w.settings = settings;
  w.region = region;
  w.colourMode = colourMode;
  w.noLineLimit = settings.maxLineLength > kLongestLineLimit;
  w.pending.reserve(kAnsiOutputBuffer + 64);
  return w;
}

int ansiForegroundCode(Attribute attribute) {
  int code = ansiColour(attribute & 0x0F);
  if (attribute & 0x80) code += 16;
  return code;
}

int ansiBackgroundCode(Attribute attribute) { return ansiColour((attribute >> 4) & 0x07); }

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

void emitToken(AnsiWriter& w, std::string_view token) {
  if (!w.colourMode) {
    writeRaw(w, token);
    return;
  }
  std::string text;
  if (token.size() == 1 && token[0] == '\x1b') {
    // A terminal draws an escape's glyph, in the colours in force, only once the next
    // byte shows that no sequence starts: a "[" next would start one, the end of the
    // file would lose it, and a line break in between would draw it and then put the
    // cursor back on its cell. A harmless sequence in the same token settles it.
    text = "\x1b\x1b[s";
  } else {
    if (token.size() == 1 && static_cast<std::uint8_t>(token[0]) < 32) {
      // A control character shown as a glyph: a space paints the cell in the colours
      // in force and the cursor steps back onto it. In column 80 the space has wrapped.
      text = w.outColumn < kColumns ? " \x1b[D" : " \x1b[A\x1b[79C";
    }
    text += token;
  }

  const std::size_t n = text.size();
  const bool setsBackground = n > 3 && text[n - 1] == 'm' && text[n - 3] == '4';
  const bool positions = n >= 4 && text[n - 1] == 'H';
  int room = w.settings.maxLineLength - w.lineLength - static_cast<int>(n);
  if (!setsBackground && w.emittedBackground == 0) room += kBlackBackgroundLength;
  if (!w.noLineLimit && room < kLineEndRoom) {
    // Right after a break there is always room, so only a restoring sequence that
    // would itself need a break can land here; it is dropped rather than nested.
    if (w.breakGuard) return;
    forceLineBreak(w, setsBackground, positions);
  }
  writeRaw(w, text);
  w.lineLength += static_cast<int>(n);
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

void flushRun(AnsiWriter& w) {
  if (w.runLength <= 0) return;
  const bool blanks = w.runChar == ' ';
  if (w.colourMode && blanks && w.runBackground == 0 && w.emittedBackground != 0) {
    // Black blanks are stepped over rather than painted, without a colour change.
    emitSequence(w, withNumber(w.runLength, "C"));
    w.outColumn += w.runLength;
  } else {
    if (w.colourMode) {
      emitColours(w, w.runForeground, w.runBackground);
    } else {
      w.emittedForeground = w.runForeground;
      w.emittedBackground = w.runBackground;
    }
    if (w.colourMode && w.runLength > 4 && blanks && w.emittedBackground == 0) {
      emitSequence(w, withNumber(w.runLength, "C"));
      w.outColumn += w.runLength;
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
    if (w.settings.endWithReset) writeRaw(w, "\x1b[0m");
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

AnsiWriteResult writeRegion(Platform& platform, const ByteSink& sink, AnsiWriterSettings& settings,
                            const SaveRegion& requested, bool colourMode) {
  // The cells come straight out of display memory, so the region must lie on the screen.
  SaveRegion region = requested;
  region.left = std::clamp(region.left, 1, kColumns);
  region.right = std::clamp(region.right, 1, kColumns);
  region.top = std::clamp(region.top, 1, kRows);
  region.bottom = std::clamp(region.bottom, 1, kRows);

  AnsiWriter w = makeAnsiWriter(platform, sink, settings, region, colourMode);
  Display& display = platform.display;
  startFile(w);
  for (int y = region.top; y <= region.bottom && w.saveErrorCode == 0; ++y) {
    w.runLength = 0;
    w.runChar = 0;
    w.outColumn = 1;
    w.outRow = y;
    // Writing the bottom-right cell of the screen would scroll the terminal.
    const int right = (y == kRows && region.right == kColumns) ? kColumns - 1 : region.right;
    for (int x = region.left; x <= right && w.saveErrorCode == 0; ++x) {
      display.cursorColumn = x;
      display.cursorRow = y;
      const int offset = cellOffset(x, y);
      const std::uint8_t character = writtenCharacter(display.memory[offset], w.settings, colourMode);
      const Attribute attribute = display.memory[offset + 1];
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
