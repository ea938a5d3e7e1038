#include "formats/ansi_animation_writer.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include "picture/animation_record.h"
#include "core/bios.h"
#include "core/dos_files.h"
#include "core/platform.h"
#include "core/text_screen.h"
#include "display/ansi_terminal.h"
#include "display/console.h"
#include "display/dos_errors.h"
#include "display/layers.h"
#include "picture/page_store.h"
#include "picture/page_writes.h"
#include "formats/ansi_reader.h"

namespace vx {
namespace {

constexpr std::uint8_t kEscape = 27;
constexpr std::uint8_t kEndOfText = 26;  // Ctrl-Z ends a text file
// How an include file's line ends go out: back to column 1 and down a row by cursor
// moves, which never scroll the screen the way a line feed on the last row does.
constexpr std::string_view kIncludeCarriageReturn = "\x1b[255D";
constexpr std::string_view kIncludeLineFeed = "\x1b[B";
// Before an include: to the top-left corner by moves that need no absolute position.
constexpr std::string_view kToTopLeft = "255D\x1b[255A";
constexpr std::size_t kIncludeChunk = 4000;
constexpr int kIncludeForeground = 15;  // include drawing starts in white on black
constexpr int kLastColumn = kColumns;
constexpr int kLastRow = kRows;

void storeCell(PageStore& pages, int page, int column, int row, std::uint16_t cell) {
  Page& image = writablePage(pages, page);
  const auto at = static_cast<std::size_t>(cellOffset(column, row));
  image[at] = static_cast<std::uint8_t>(cell & 0xFF);
  image[at + 1] = static_cast<std::uint8_t>(cell >> 8);
}

struct Walk {
  AnimationSaveParts& parts;
  AnsiWriter w;
  bool replayAfterwards = false;

  std::uint16_t pageCell(int page, int column, int row) const {
    const Page& image = pageImage(parts.pages, page);
    const auto at = static_cast<std::size_t>(cellOffset(column, row));
    return makeCell(image[at], image[at + 1]);
  }

  // The cell the animation shows for a record of the page, or nothing when a page in
  // front of it hides the place (or the page is not shown at all).
  std::optional<std::uint16_t> visibleCell(std::uint16_t cell, int column, int row, int page) const {
    const int current = parts.pages.currentPage;
    if (page < current) return std::nullopt;
    if (!parts.pages.layersShown) {
      if (page != current) return std::nullopt;
      return cell;
    }
    for (int front = current; front < page; ++front)
      if (!isTransparentBlank(pageCell(front, column, row))) return std::nullopt;
    if (!isTransparentBlank(cell)) return cell;
    // A blank lets the first solid cell behind it through, or the last page's own.
    const int last = parts.pages.pageCount;
    for (int behind = page + 1; behind <= last; ++behind) {
      const std::uint16_t under = pageCell(behind, column, row);
      if (!isTransparentBlank(under) || behind == last) return under;
    }
    return cell;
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

  // The cell the terminal shows at a place: what the walk has drawn on the display, a
  // black blank below the rows that show pages.
  std::uint16_t shownCell(int column, int row) const {
    if (row < 1 || row > parts.editRows || column < 1 || column > kColumns) return ' ';
    const auto at = static_cast<std::size_t>(cellOffset(column, row));
    return makeCell(parts.platform.display.memory[at], parts.platform.display.memory[at + 1]);
  }

  // Without absolute positions a held wrap is settled at once, while the wrapped-to
  // cell still shows what the file drew there: a later break or filler could not.
  void settleWithoutPositions() {
    if (w.settings.videoPreparation == VideoPreparation::None) settleHeldWrap(w);
  }

  // A cell record; a cell of 0 (a movement record) only moves the cursor.
  void writeCell(std::uint16_t cell, int column, int row, int page) {
    if (cell != 0) storeCell(parts.pages, page, column, row, cell);
    // Writing the bottom-right cell of the screen would scroll the terminal.
    if (column == kLastColumn && row == kLastRow) return;
    const std::optional<std::uint16_t> shown = visibleCell(cell, column, row, page);
    if (!shown) return;
    if (*shown != 0 && row <= parts.editRows) showCell(parts.video, *shown, cellOffset(column, row));
    biosSetCursor(parts.platform.display, column, row);

    moveTo(column, row);
    if (*shown != 0) {
      const auto attribute = static_cast<Attribute>(*shown >> 8);
      emitColours(w, ansiForegroundCode(attribute), ansiBackgroundCode(attribute));
      const char character = static_cast<char>(writtenCharacter(static_cast<std::uint8_t>(*shown & 0xFF), w.settings, true));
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
    const Attribute a = parts.terminal.attribute;
    w.emittedForeground = ansiForegroundCode(a);
    w.emittedBackground = ansiBackgroundCode(a);
    w.boldOn = (a & 0x08) != 0;
    w.blinkOn = (a & 0x80) != 0;
    w.outColumn = parts.terminal.column;
    w.outRow = parts.terminal.row;
  }

  // One byte of an include: what goes to the file, then the byte to the terminal.
  void includeByte(std::uint8_t byte) {
    AnsiTerminal& terminal = parts.terminal;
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
    } else if (terminal.parseState == kAnsiNormal && byte != kEscape) {
      emitToken(w, token);
    }
    terminal.write(parts.platform, byte);
    takeOverTerminal();
  }

  // Copies the include file in; the DOS code of the first failure to open or read it.
  int copyInclude(const std::string& name) {
    DosFiles& files = parts.platform.files;
    // Only a plain file: opening a named pipe would wait for a writer for ever.
    if (!files.exists(name)) return dos::FileNotFound;
    const int handle = files.open(name, OpenMode::Read);
    if (handle < 0) return files.result() != 0 ? files.result() : dos::FileNotFound;
    int error = dos::Ok;
    std::array<std::uint8_t, kIncludeChunk> chunk{};
    bool ended = false;
    // A held wrap settled by reprinting a cell must leave the include's colours.
    w.settleKeepsColours = true;
    while (!ended && w.saveErrorCode == 0) {
      const std::size_t count = files.read(handle, chunk.data(), chunk.size());
      if (count == 0) {
        error = files.result();
        break;
      }
      for (std::size_t i = 0; i < count && w.saveErrorCode == 0; ++i) {
        if (chunk[i] == kEndOfText) {
          ended = true;
          break;
        }
        includeByte(chunk[i]);
      }
    }
    if (!files.close(handle) && error == dos::Ok) error = files.result();
    w.outColumn = parts.terminal.column;
    w.outRow = parts.terminal.row;
    w.settleKeepsColours = false;
    settleWithoutPositions();
    return error;
  }

  void include(int slot) {
    replayAfterwards = true;
    const std::string& name = parts.animation.includeNames[static_cast<std::size_t>(slot)];
    int error = dos::Ok;
    if (name.empty()) {
      error = dos::IncludeFileMissing;
    } else if (sameFile(name, parts.fileName)) {
      error = dos::IncludeFileIsTarget;
    } else {
      emitSequence(w, kToTopLeft);
      AnsiTerminal& terminal = parts.terminal;
      if (w.emittedForeground < 0 || w.emittedBackground < 0) {
        terminal.reset(kIncludeForeground, 0);
      } else {
        const int blink = w.emittedForeground & 16;
        terminal.reset(ansiColour(static_cast<std::uint8_t>(w.emittedForeground & 15)) + blink,
                       ansiColour(static_cast<std::uint8_t>(w.emittedBackground)));
      }
      // A file full of bell bytes must not hold the save up for ever.
      const std::uint32_t bells = terminal.bellAllowance;
      terminal.bellAllowance = kAnsiBellsPerLoad;
      error = copyInclude(name);
      terminal.bellAllowance = bells;
    }
    if (error == dos::Ok) return;
    fail(error);
    if (parts.includeFailed) parts.includeFailed(kIncludeFailedText);
  }

  // Both names expanded against the current directory; DOS names ignore case.
  bool sameFile(std::string_view include, std::string_view target) const {
    DosFiles& files = parts.platform.files;
    const std::string includePath = files.hostPath(include);
    if (includePath.empty()) return false;
    const std::string targetPath = files.hostPath(target);
    return !targetPath.empty() && DosFiles::dosPath(includePath) == DosFiles::dosPath(targetPath);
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
    clearAllPages(parts.pages, parts.colours);
    parts.pages.behindImageFor = kBehindImageStale;
    showRows(parts.video, pageImage(parts.pages, 1), parts.editRows * kRowBytes);

    for (int n = 1; n <= limit && w.saveErrorCode == 0; ++n) {
      const AnimationRecord& r = b.record(n);
      if (isCommandRecord(r)) {
        command(r);
        continue;
      }
      const int page = wherePage(r.where);
      if (page > parts.pages.pageCount) continue;  // a page this editor does not have
      writeCell(r.what, whereColumn(r.where), whereRow(r.where), page);
    }
    endFile(w);
    if (w.saveErrorCode != 0) replayAfterwards = true;
  }
};

}  // namespace

AnimationWriteResult writeAnimation(AnimationSaveParts& parts, const ByteSink& sink, AnsiWriterSettings& settings,
                                    const SaveRegion& region) {
  Walk walk{parts, makeAnsiWriter(sink, settings, region, true)};
  walk.run();
  return {walk.w.linesWritten, walk.w.saveErrorCode, walk.replayAfterwards};
}

}  // namespace vx
