// A screen as program source: a Pascal typed constant, a C array or assembler DB lines
// holding the picture's bytes, for programmers who want to show it from their own
// programs. Three modes: Normal (character and attribute of every cell), Ascii Only
// (characters alone) and Crunched (the compact encoding of formats/crunched.h).
#pragma once
#include <cstdint>

#include "core/byte_sink.h"
#include "core/cell.h"
#include "formats/ansi_writer_settings.h"

namespace vx {

enum class SourceLanguage { Pascal, C, Asm };
enum class SourceMode { Normal, AsciiOnly, Crunched };

// Lines are written once they grow past this many characters, their leading CR LF
// and indentation counted.
constexpr int kSourceLineLimit = 70;

struct SourceWriteResult {
  int saveErrorCode = 0;  // first failure of the save; 0 when all was written
  std::int32_t elements = 0;  // bytes in the array
};

// Writes the region of the picture as source text. fillerRows completes a whole page of 23 rows with two blank rows
// (not in Crunched mode, whose header still counts them). With blankNulAnd255 a
// character 255 is written as a space, as in every text the editor writes.
SourceWriteResult writeSource(const Page& picture, const ByteSink& sink, const SaveRegion& region,
                              SourceLanguage language, SourceMode mode, bool fillerRows, bool blankNulAnd255 = true);

}  // namespace vx
