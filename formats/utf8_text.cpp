#include "formats/utf8_text.h"

#include <cstdint>

#include "core/cp437.h"
#include "core/vga_palette.h"

namespace vx {
namespace {

constexpr const char* kReset = "\x1b[0m";

struct Pen {
  int foreground = 0;  // 0-15
  int background = 0;  // 0-7, 0-15 with iCE colours
  bool blink = false;
  bool operator==(const Pen&) const = default;
};

Pen penOf(Attribute a, bool ice) {
  const bool blinkBit = (a & 0x80) != 0;
  return Pen{a & 0x0F, (a >> 4) & (ice ? 0x0F : 0x07), blinkBit && !ice};
}

bool blank(std::uint8_t character) { return character == 0 || character == ' ' || character == 255; }

void appendColour(std::string& out, int colour, bool foreground, Utf8Colours colours) {
  if (colours == Utf8Colours::TrueColour) {
    const std::uint32_t rgb = kVgaPalette[colour];
    out += foreground ? ";38;2;" : ";48;2;";
    out += std::to_string(rgb >> 16) + ';' + std::to_string((rgb >> 8) & 0xFF) + ';' + std::to_string(rgb & 0xFF);
    return;
  }
  const bool bright = (colour & 8) != 0;
  const int base = foreground ? (bright ? 90 : 30) : (bright ? 100 : 40);
  out += ';' + std::to_string(base + kAnsiColour[colour & 7]);
}

// The whole pen from a reset, so that nothing of the last one lingers.
void appendPen(std::string& out, const Pen& pen, Utf8Colours colours) {
  out += "\x1b[0";
  appendColour(out, pen.foreground, true, colours);
  appendColour(out, pen.background, false, colours);
  if (pen.blink) out += ";5";
  out += 'm';
}

// A blank on black shows nothing: a row ends at its last cell that shows something (0
// for a row that shows nothing).
int lastShownColumn(const Page& page, int row, bool iceColours) {
  int last = 0;
  for (int column = 1; column <= kColumns; ++column) {
    const auto at = static_cast<std::size_t>(cellOffset(column, row));
    if (!blank(page[at]) || penOf(page[at + 1], iceColours).background != 0) last = column;
  }
  return last;
}

}  // namespace

std::string utf8Text(const Page& page, Utf8Colours colours, bool iceColours) {
  // Rows that show nothing at the foot are left out as blanks at a row's end are, so a
  // short picture typed on a terminal does not scroll it.
  int lastRow = kRows;
  while (lastRow >= 1 && lastShownColumn(page, lastRow, iceColours) == 0) --lastRow;
  std::string out;
  for (int row = 1; row <= lastRow; ++row) {
    const int last = lastShownColumn(page, row, iceColours);
    bool penSet = false;
    Pen current;
    for (int column = 1; column <= last; ++column) {
      const auto at = static_cast<std::size_t>(cellOffset(column, row));
      const Pen pen = penOf(page[at + 1], iceColours);
      if (!penSet || pen != current) {
        appendPen(out, pen, colours);
        current = pen;
        penSet = true;
      }
      out += cp437Utf8(page[at]);
    }
    if (penSet) out += kReset;
    out += '\n';
  }
  return out;
}

}  // namespace vx
