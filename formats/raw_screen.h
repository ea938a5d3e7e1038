// Screens as raw cells: Binary (the cells alone), BSave (the cells behind a BASIC
// BSAVE header) and the data part of a COM program. The writers take the picture as
// shown; the readers fill a work copy of the screen and hand it back
// only when the whole file was read, so a failed load never touches the page.
#pragma once
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "core/byte_sink.h"
#include "core/cell.h"
#include "formats/ansi_writer_settings.h"

namespace vx {


enum class RawFormat { Binary, BSave, Com };

// BSave header: id FD hex, segment, offset and length words.
constexpr int kBSaveHeaderBytes = 7;
constexpr std::uint8_t kBSaveId = 0xFD;
constexpr std::uint16_t kColourSegment = 0xB800;
constexpr std::uint16_t kMonoSegment = 0xB000;

// A whole-page save of 23 editable rows is completed by two blank rows, so that the
// file still describes a full 25-row screen.
constexpr int kFillerCells = 2 * kColumns;
constexpr std::uint8_t kFillerCharacter = ' ';
constexpr Attribute kFillerAttribute = 15;
constexpr bool needsFillerRows(bool isBlock, int editRows) { return !isBlock && editRows < kRows; }

// A Binary file of this size is a whole screen: it loads without the width question.
constexpr std::int64_t kEditRowsScreenBytes = 23 * kRowBytes;  // 3680

// The region clamped onto the screen.
SaveRegion onScreen(const SaveRegion& region);

// The bytes of a Binary or BSave file, or the data after a COM file's header. A BSave
// region always covers whole rows: its header can only describe full-width data, and
// names the segment of a monochrome or a colour screen.
std::string rawCells(const Page& picture, const SaveRegion& region, RawFormat format, bool fillerRows,
                     bool monochrome = false);

struct RawWriteResult {
  int saveErrorCode = 0;  // first failure of the save; 0 when all was written
  int blockWidth = 0;     // columns per row written, for the Binary block message
};

// Writes rawCells through the sink. The COM header, when wanted, is the caller's.
RawWriteResult writeRawCells(const Page& picture, const ByteSink& sink, const SaveRegion& region, RawFormat format,
                             bool fillerRows, bool monochrome = false);

// Reading. A source gives the file's size and its bytes in order; read returns how many
// bytes it put into the buffer, fewer than asked at the end of the file or on an error.
struct RawSource {
  std::int64_t size = -1;  // -1: the size could not be taken
  std::function<std::size_t(std::uint8_t* buffer, std::size_t count)> read;
};
// The bytes must outlive the source.
RawSource bytesSource(std::span<const std::uint8_t> bytes);

enum class RawLoadOutcome {
  Loaded,      // cells holds the picture
  NotValid,    // "File specified is not valid.  Load Aborted."
  NotComFile,  // "Not a Vexilon COM File"
  ReadFailed,  // a short read or an I/O error: the caller beeps and clears its message
};

struct RawLoad {
  RawLoadOutcome outcome = RawLoadOutcome::NotValid;
  Page cells{};  // the work copy as read; meaningful only when Loaded
};

// Whether a load of a file of size bytes (after any SAUCE record) asks for the width of
// a Binary block: only a Binary file that is not a whole screen, whose width no SAUCE
// record gives (knownWidth 0), and whose size is acceptable. The caller asks before
// reading and passes the answer as blockWidth.
bool rawAsksBlockWidth(std::int64_t size, RawFormat format, int knownWidth);

// Reads the file onto a copy of cleared (the display as the load cleared it). Empty
// files, files too large for a screen and headers pointing outside the screen are
// refused as NotValid before anything is read into the copy.
// blockWidth (1-80) is the answer to the width question, read only when
// rawAsksBlockWidth says the question is asked.
// knownWidth (cells per row, from a SAUCE record) reads a Binary file of any size
// without the question: its top-left 80 x 25 cells fill the screen.
RawLoad readRawCells(const RawSource& source, RawFormat format, const Page& cleared, int blockWidth = kColumns,
                     int knownWidth = 0);

// The message a refused load shows; empty for the outcomes that show none.
std::string_view rawLoadMessage(RawLoadOutcome outcome);

}  // namespace vx
