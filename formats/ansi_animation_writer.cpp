#include "formats/ansi_animation_writer.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include "core/dos_results.h"
#include "core/text_screen.h"
#include "picture/animation_buffer.h"
#include "picture/ansi_interpreter.h"
#include "picture/record_apply.h"

namespace vx {
namespace {

constexpr std::uint8_t kEndOfText = 26;  // Ctrl-Z ends a text file
// How an include file's line ends go out: back to column 1 and down a row by cursor
// moves, which never scroll the screen the way a line feed on the last row does.
constexpr std::string_view kIncludeCarriageReturn = "\x1b[255D";
constexpr std::string_view kIncludeLineFeed = "\x1b[B";
// Before an include: to the top-left corner by moves that need no absolute position.
constexpr std::string_view kToTopLeft = "255D\x1b[255A";
constexpr std::size_t kIncludeChunk = 4000;
constexpr int kIncludeForeground = 15;  // include drawing starts in white on black
constexpr Attribute kBrightBit = 0x08;
constexpr int kLastColumn = kColumns;
constexpr int kLastRow = kRows;

// The walk's own pages: as many as the caller's, seen from the same page, cleared.
PageStore clearedPages(const AnimationSaveParts& parts) {
  PageStore pages;
  pages.pageCount = std::clamp(parts.pageCount, 0, kMaxPages);
  pages.pages.assign(static_cast<std::size_t>(pages.pageCount), Page{});
  pages.currentPage = parts.currentPage;
  pages.layersShown = parts.layersShown;
  clearAllPages(pages, parts.colours);
  return pages;
}

// The terminal before the file draws: the screen, its rows that show pages cleared as
// the first page is.
Page startingTerminal(const AnimationSaveParts& parts, const PageStore& pages) {
  Page terminal = parts.screen;
  if (pages.pageCount > 0) {
    const auto cleared = static_cast<std::size_t>(std::clamp(parts.editRows, 0, kRows) * kRowBytes);
    std::copy_n(pageImage(pages, 1).begin(), cleared, terminal.begin());
  }
  return terminal;
}

struct Walk {
  const AnimationSaveParts& parts;
  AnsiWriter w;
  PageStore pages = clearedPages(parts);
  AnsiInterpreter terminal;           // draws the include files and reads their sequences
  Page shown = startingTerminal(parts, pages);  // what the terminal shows
  int cursorColumn = 0, cursorRow = 0;  // where its cursor was last put
  bool includeFailed = false;

  // The cell the animation shows for a record of the page (a movement record's 0
  // included), or nothing when a page in front of it hides the place (or the page is
  // not shown at all). The page already holds the record's cell.
  std::optional<Cell> visibleCell(Cell cell, int column, int row, int page) const {
    const int current = pages.currentPage;
    if (page < current) return std::nullopt;
    if (!pages.layersShown) {
      if (page != current) return std::nullopt;
      return cell;
    }
    const int offset = cellOffset(column, row);
    if (shownPage(pages, current, page, offset, SeeThrough::SpacesOnly) != page) return std::nullopt;
    if (cell == 0) return cell;
    // A blank lets the first solid cell behind it through, or the last page's own.
    return cellAt(pageImage(pages, shownPage(pages, page, pages.pageCount, offset, SeeThrough::SpacesOnly)), column, row);
  }

  // One relative move along an axis: ESC[n and the forward final for a positive
  // distance (the number left out when it is 1), the backward final for a negative
  // one (always with its number).
  void moveBy(int distance, std::string_view forward, std::string_view backward) {
    if (distance == 1) {
      emitSequence(w, forward);
    } else if (distance > 1) {
      emitSequence(w, withNumber(distance, forward));
    } else if (distance < 0) {
      emitSequence(w, withNumber(-distance, backward));
    }
  }

  // Relative moves along the cursor's row or column, an absolute position otherwise;
  // with no video preparation only relative moves, since where the drawing starts on
  // the terminal is not known.
  void moveTo(int column, int row) {
    if (w.wrapHeld) {
      // Right after column 80 a relative move starts from another cell on a VT-style
      // terminal. A character printed on the wrapped-to cell needs nothing.
      if (column == w.outColumn && row == w.outRow) return;
      if (w.settings.videoPreparation != VideoPreparation::None) {
        jumpTo(column, row);
        return;
      }
      settleHeldWrap(w);
    }
    if (row == w.outRow || w.settings.videoPreparation == VideoPreparation::None) {
      moveBy(column - w.outColumn, "C", "D");
      w.outColumn = column;
    }
    if (column == w.outColumn) {
      moveBy(row - w.outRow, "B", "A");
      w.outRow = row;
    }
    if (column != w.outColumn || row != w.outRow) jumpTo(column, row);
  }

  void jumpTo(int column, int row) {
    emitSequence(w, positionSequence(column, row));
    w.outColumn = column;
    w.outRow = row;
  }

  // The cell the terminal shows at a place: what the walk has drawn there, a black
  // blank below the rows that show pages.
  Cell shownCell(int column, int row) const {
    if (row < 1 || row > parts.editRows || column < 1 || column > kColumns) return ' ';
    return cellAt(shown, column, row);
  }

  void placeCursor(int column, int row) {
    cursorColumn = column;
    cursorRow = row;
  }

  // Without absolute positions a held wrap is settled at once, while the wrapped-to
  // cell still shows what the file drew there: a later break or filler could not.
  void settleWithoutPositions() {
    if (w.settings.videoPreparation == VideoPreparation::None) settleHeldWrap(w);
  }

  // A cell record; a cell of 0 (a movement record) only moves the cursor. A record of
  // a place on no page is left out.
  void writeCell(const AnimationRecord& r) {
    const RecordPlace place = applyRecord(pages, r.where, r.what);
    if (!place.valid) return;
    const int column = whereColumn(r.where), row = whereRow(r.where);
    // Writing the bottom-right cell of the screen would scroll the terminal.
    if (column == kLastColumn && row == kLastRow) return;
    const std::optional<Cell> visible = visibleCell(r.what, column, row, place.page);
    if (!visible) return;
    const Cell cell = *visible;
    if (cell != 0 && row <= parts.editRows) setCellAt(shown, column, row, cell);
    placeCursor(column, row);

    moveTo(column, row);
    if (cell != 0) {
      const Attribute attribute = cellAttribute(cell);
      emitColours(w, ansiForegroundCode(attribute), ansiBackgroundCode(attribute));
      const char character = static_cast<char>(writtenCharacter(cellCharacter(cell), w.settings, true));
      emitToken(w, std::string_view(&character, 1));
      w.outColumn = column + 1;
      if (column == kLastColumn) {
        w.outColumn = 1;
        ++w.outRow;
        settleWithoutPositions();
      }
    }
    speedPad(w);
  }

  void pause(int fillers) {
    for (int i = 0; i < fillers && w.saveErrorCode == 0; ++i) emitSequence(w, "s");
  }

  void fail(int code) {
    if (w.saveErrorCode == 0) w.saveErrorCode = code;
  }

  // The writer goes on from the colours and the place the include left.
  void takeOverTerminal() {
    const Attribute a = terminal.attribute;
    w.emittedForeground = ansiForegroundCode(a);
    w.emittedBackground = ansiBackgroundCode(a);
    w.boldOn = (a & kBrightBit) != 0;
    w.blinkOn = (a & kBlinkBit) != 0;
    w.outColumn = terminal.column;
    w.outRow = terminal.row;
  }

  // One byte of an include: what goes to the file, then the byte to the terminal.
  void includeByte(std::uint8_t byte) {
    std::string token;
    if (byte == kCarriageReturn) {
      token = kIncludeCarriageReturn;
    } else if (byte == kLineFeed) {
      token = kIncludeLineFeed;
    } else {
      token = static_cast<char>(byte);
    }
    if (terminal.parseState == kAnsiParameters && !ansiIsParameterChar(byte)) {
      // The sequence goes out whole with its final byte, so no line break splits it.
      std::string sequence = "\x1b[";
      sequence += terminal.parameterText();
      sequence += token;
      emitToken(w, sequence);
    } else if (terminal.parseState == kAnsiNormal && byte != kEsc) {
      emitToken(w, token);
    }
    terminal.interpret(shown, std::string_view(reinterpret_cast<const char*>(&byte), 1));
    if (terminal.cursorPlaced) {
      placeCursor(terminal.column, terminal.row);
      terminal.cursorPlaced = false;
    }
    takeOverTerminal();
  }

  // Copies the include file in; the DOS code of the first failure to open or read it.
  int copyInclude(std::string_view name) {
    const IncludeFiles& files = parts.includes;
    const int opened = files.open ? files.open(name) : dos::FileNotFound;
    if (opened != dos::Ok) return opened;
    std::array<std::uint8_t, kIncludeChunk> chunk{};
    bool ended = false;
    // A held wrap settled by reprinting a cell must leave the include's colours.
    w.settleKeepsColours = true;
    while (!ended && w.saveErrorCode == 0) {
      const std::size_t count = files.read(chunk.data(), chunk.size());
      if (count == 0) break;
      for (std::size_t i = 0; i < count && w.saveErrorCode == 0; ++i) {
        if (chunk[i] == kEndOfText) {
          ended = true;
          break;
        }
        includeByte(chunk[i]);
      }
    }
    const int error = files.close();
    w.outColumn = terminal.column;
    w.outRow = terminal.row;
    w.settleKeepsColours = false;
    settleWithoutPositions();
    return error;
  }

  void include(int slot) {
    const std::string& name = parts.animation.includeNames[static_cast<std::size_t>(slot)];
    int error = dos::Ok;
    if (name.empty()) {
      error = dos::IncludeFileMissing;
    } else if (parts.includes.isSaveTarget && parts.includes.isSaveTarget(name)) {
      error = dos::IncludeFileIsTarget;
    } else {
      emitSequence(w, kToTopLeft);
      if (w.emittedForeground < 0 || w.emittedBackground < 0) {
        terminal.reset(kIncludeForeground, 0);
      } else {
        const int blink = w.emittedForeground & 16;
        terminal.reset(ansiColour(static_cast<std::uint8_t>(w.emittedForeground & 15)) + blink,
                       ansiColour(static_cast<std::uint8_t>(w.emittedBackground)));
      }
      // A file full of bell bytes must not hold the save up for ever.
      terminal.bellAllowance = kAnsiBellsPerLoad;
      error = copyInclude(name);
    }
    if (error == dos::Ok) return;
    fail(error);
    includeFailed = true;
  }

  void command(const AnimationRecord& r) {
    if (!isLiveCommand(r)) return;
    const int argument = commandArgument(r.where);
    switch (commandKind(r.where)) {
      case command::TimedPauseBare:
      case command::TimedPause:
        pause(kFillersPerPauseSecond * argument);
        break;
      case command::KeyPause:
        pause(kFillersPerKeyPause);
        break;
      case command::Include:
        if (argument < kUsableSlots) include(argument);
        break;
      default:
        break;  // markers and view stops only mark a place
    }
  }

  void run() {
    w.shownCell = [this](int column, int row) { return shownCell(column, row); };
    const AnimationBuffer& b = parts.animation;
    const int limit = std::min<int>(b.limit, static_cast<int>(b.records.size()));
    startFile(w);
    if (w.settings.videoPreparation == VideoPreparation::None) {
      // Drawing starts on the line below the one the terminal's cursor stands on.
      for (int n = 1; n <= limit; ++n) {
        if (isCellRecord(b.record(n))) {
          w.outRow = whereRow(b.record(n).where) - 1;
          break;
        }
      }
    }
    for (int n = 1; n <= limit && w.saveErrorCode == 0; ++n) {
      const AnimationRecord& r = b.record(n);
      if (isCommandRecord(r)) {
        command(r);
        continue;
      }
      writeCell(r);
    }
    endFile(w);
  }
};

}  // namespace

AnimationWriteResult writeAnimation(const AnimationSaveParts& parts, const ByteSink& sink, AnsiWriterSettings& settings,
                                    const SaveRegion& region) {
  Walk walk{parts, makeAnsiWriter(sink, settings, region, true)};
  walk.run();
  return {walk.w.linesWritten, walk.w.saveErrorCode, walk.includeFailed, walk.terminal.bellsRung,
          walk.shown,          walk.cursorColumn,      walk.cursorRow};
}

}  // namespace vx
