// A screen saved as a small DOS program: run, it puts the picture on the text screen.
// The file is a 176-byte header holding the display routine (formats/com_display.asm)
// followed by the region's cells, row by row.
//
//   0    short jump over the header fields, then a no-op
//   3    snow-check flag
//   4    height in rows
//   5    width in cells (a 16-bit word with byte 6, which stays 0)
//   7    display offset of the top-left cell
//   9    the signature a load checks
//   37   26, so that typing the file stops here
//   38   "Unsupported Video Mode", CR, LF, "$"
//   63   the display routine
//   176  the cells
#pragma once
#include <array>
#include <cstdint>
#include <string_view>

#include "formats/raw_screen.h"

namespace vx {

constexpr int kComHeaderBytes = 176;
constexpr int kComSnowFlagAt = 3;
constexpr int kComHeightAt = 4;
constexpr int kComWidthAt = 5;
constexpr int kComOffsetAt = 7;
constexpr int kComSignatureAt = 9;
constexpr std::string_view kComSignature = "Vexilon COM file Screen Save";
constexpr int kComMessageAt = 38;
constexpr std::string_view kComMessage = "Unsupported Video Mode\r\n$";
constexpr int kComCodeAt = 63;

using ComHeader = std::array<std::uint8_t, kComHeaderBytes>;

// The header for a region of the screen, the display routine included.
ComHeader comHeader(const SaveRegion& region, bool snowCheck);

// The whole program: header, then the cells (and the filler rows, which the routine
// does not draw but a load of a whole page expects).
RawWriteResult writeComFile(const Page& picture, const ByteSink& sink, const SaveRegion& region, bool snowCheck,
                            bool fillerRows);

}  // namespace vx
