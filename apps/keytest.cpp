/*
 * Draws a fixed chart straight into the display's text memory, then loops on input. Each turn
 * first empties the queue of waiting keys and hook codes, then compares the mouse with the report
 * shown last. The state kept between turns holds the recent lines, that last mouse report and
 * whether the previous key was Esc, and a second Esc in a row is what ends the loop.
 */
#include "apps/keytest.h"

#include <array>
#include <cstdio>
#include <string>
#include <string_view>

#include "core/bios.h"
#include "core/pc_keys.h"

namespace vx {
namespace {

constexpr Attribute kFrameColour = 0x1F;  // bright white on blue
constexpr Attribute kLabelColour = 0x0B;  // light cyan on black
constexpr Attribute kTextColour = 0x07;
constexpr Attribute kEventColour = 0x0E;  // yellow on black

constexpr int kGlyphLeft = 4, kGlyphTop = 3;    // 16 x 16 code table
constexpr int kColourLeft = 43, kColourTop = 3; // 8 backgrounds x 16 foregrounds, twice
constexpr int kLogTop = 21, kLogRows = 3;       // recent events
constexpr int kKeyRow = 24, kMouseRow = 25;     // the status rows

// Columns and rows count from 1. A cell is two bytes, character then attribute, and text that
// would pass the last column is cut there instead of running into the next row.
void put(Display& d, int column, int row, std::string_view text, Attribute attribute) {
  for (unsigned char c : text) {
    if (column > kColumns) break;
    const int off = cellOffset(column++, row);
    d.memory[off] = c;
    d.memory[off + 1] = attribute;
  }
}

void fillRow(Display& d, int row, Attribute attribute) {
  for (int x = 1; x <= kColumns; ++x) put(d, x, row, " ", attribute);
}

char hexDigit(int v) { return "0123456789ABCDEF"[v & 15]; }

void drawStatic(Display& d) {
  for (int row = 1; row <= kRows; ++row) fillRow(d, row, kTextColour);
  fillRow(d, 1, kFrameColour);
  put(d, 2, 1, "vexilon key test: press keys, move and click the mouse.  Esc twice ends.", kFrameColour);

  put(d, kGlyphLeft, 2, "Code page 437", kLabelColour);
  for (int i = 0; i < 16; ++i) {
    put(d, kGlyphLeft + 3 + i * 2, kGlyphTop, std::string(1, hexDigit(i)), kLabelColour);
    put(d, kGlyphLeft, kGlyphTop + 1 + i, std::string{hexDigit(i), 'x'}, kLabelColour);
    for (int j = 0; j < 16; ++j) {
      // Row i and column j show code i * 16 + j, so row 4, column 1 is 65, the letter A. The
      // explicit length of 1 lets code 0 through, which would end a C string.
      const char glyph = static_cast<char>(i * 16 + j);
      put(d, kGlyphLeft + 3 + j * 2, kGlyphTop + 1 + i, std::string_view(&glyph, 1), kTextColour);
    }
  }

  put(d, kColourLeft, 2, "Colours", kLabelColour);
  put(d, kColourLeft + 19, 2, "and blinking", kLabelColour);
  for (int bg = 0; bg < 8; ++bg) {
    put(d, kColourLeft - 2, kColourTop + 1 + bg, std::string(1, hexDigit(bg)), kLabelColour);
    for (int fg = 0; fg < 16; ++fg) {
      const std::string digit(1, hexDigit(fg));
      // The foreground fills the low four bits and the background the next three: 14 on 1 gives
      // 0x1E, and 0x9E in the blinking copy, which adds the top bit.
      const Attribute a = static_cast<Attribute>(fg | bg << 4);
      put(d, kColourLeft + fg, kColourTop + 1 + bg, digit, a);
      put(d, kColourLeft + 19 + fg, kColourTop + 1 + bg, digit, static_cast<Attribute>(a | 0x80));
    }
  }
  put(d, kColourLeft, kColourTop + 10, "Rows are backgrounds 0-7, columns", kTextColour);
  put(d, kColourLeft, kColourTop + 11, "foregrounds 0-F (hex).", kTextColour);
  put(d, kColourLeft, kColourTop + 13, "Solid space: Shift-Space or Ctrl-Space", kTextColour);
  put(d, kColourLeft, kColourTop + 14, "Full screen: F12 (Ctrl-PrtSc)", kTextColour);
  put(d, 2, kLogTop - 1, "Recent input", kLabelColour);
}

struct KeyTestState {
  std::array<std::string, kLogRows> log;
  int lastMouseColumn = 0, lastMouseRow = 0;
  // Marks that no report has come yet, so the first one reaches the status row without being
  // logged as a button change.
  std::uint16_t lastButtons = 0xFFFF;
  bool escOnce = false;
};

// The oldest line drops off the top and the newest goes last, in its own colour. Rows are blanked
// first so that a short line leaves no tail of a longer one.
void logLine(Display& d, KeyTestState& s, const std::string& line) {
  for (int i = 0; i + 1 < kLogRows; ++i) s.log[static_cast<std::size_t>(i)] = s.log[static_cast<std::size_t>(i) + 1];
  s.log[kLogRows - 1] = line;
  for (int i = 0; i < kLogRows; ++i) {
    fillRow(d, kLogTop + i, kTextColour);
    put(d, 2, kLogTop + i, s.log[static_cast<std::size_t>(i)], i == kLogRows - 1 ? kEventColour : kTextColour);
  }
}

std::string keyText(const PcKey& key) {
  char buf[64];
  // A key with code 0 is told apart by its scan code. Both forms take 15 characters for numbers of
  // up to three digits, which keeps the names aligned.
  if (key.code != 0) {
    std::snprintf(buf, sizeof buf, "Key: %3d       ", key.code);
  } else {
    std::snprintf(buf, sizeof buf, "Key:   0 %3d   ", key.scan);
  }
  return std::string(buf) + keyName(key) + (key.shift ? "  (Shift)" : "");
}

// The tests run 1, 4, 2 because the middle button is the third bit but is printed between the
// others: 5 gives "LM-".
std::string buttonText(std::uint16_t buttons) {
  std::string s;
  s += (buttons & 1) ? "L" : "-";
  s += (buttons & 4) ? "M" : "-";
  s += (buttons & 2) ? "R" : "-";
  return s;
}

void showStatus(Display& d, int row, const std::string& text) {
  fillRow(d, row, 0x70);
  put(d, 2, row, text, 0x70);
}

}  // namespace

int runKeyTest(Platform& p) {
  Display& d = p.display;
  drawStatic(d);
  p.keyboardHookInstalled = true;
  p.mouseReset();
  p.mouseShow();
  d.cursorShape = kCursorHiddenShape;
  KeyTestState s;
  showStatus(d, kKeyRow, "Key: (none yet)");
  showStatus(d, kMouseRow, "Mouse: (no report yet)");
  for (;;) {
    p.waitInput(-1);
    // Hook codes wait in line with the keys: take each at its turn, so the log shows
    // the presses in the order they were made.
    while (p.keyWaiting()) {
      // Zero means that no hook code is next, so the item is read as a key below. A hook code also
      // breaks a run of Esc.
      if (const std::uint8_t hook = p.takeHookCode()) {
        const std::string text = "Key:   0 " + std::to_string(hook) + "   " + hookName(hook) + "  (keyboard hook)";
        showStatus(d, kKeyRow, text);
        logLine(d, s, text);
        s.escOnce = false;
        continue;
      }
      const PcKey key = p.readKey();
      const std::string text = keyText(key);
      showStatus(d, kKeyRow, text);
      logLine(d, s, text);
      if (key.code == 27) {
        // The first Esc only arms the exit, and any other key disarms it; mouse reports leave it
        // armed.
        if (s.escOnce) return 0;
        s.escOnce = true;
      } else {
        s.escOnce = false;
      }
    }
    const MouseStatus m = p.mouseStatus();
    // Positions count from 0 in steps of 8 to a cell, so x = 79 gives 79 / 8 + 1 = column 10.
    const int column = m.x / 8 + 1, row = m.y / 8 + 1;
    if (column != s.lastMouseColumn || row != s.lastMouseRow || m.buttons != s.lastButtons) {
      const bool buttonsChanged = m.buttons != s.lastButtons && s.lastButtons != 0xFFFF;
      s.lastMouseColumn = column;
      s.lastMouseRow = row;
      s.lastButtons = m.buttons;
      const std::string text = "Mouse: column " + std::to_string(column) + ", row " + std::to_string(row) +
                               "  buttons " + buttonText(m.buttons);
      showStatus(d, kMouseRow, text);
      // Movement changes only the status row, so that it does not push key presses out of the
      // short log.
      if (buttonsChanged) logLine(d, s, text);
    }
  }
}

}  // namespace vx
