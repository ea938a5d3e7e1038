// Makes a real terminal show the PC's 80 x 25 text display. The writer keeps a model of
// what the terminal shows and sends only the difference, so an idle screen costs nothing
// and a keystroke costs a handful of bytes even over a slow link.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/cell.h"
#include "core/display.h"

namespace vx {

enum class ColourMode { TrueColour, Colour16, Monochrome };

struct TerminalFrame {
  Page cells{};                          // 4000 bytes: character, attribute, row-major
  int cursorColumn = 1, cursorRow = 1;   // 1-based
  CursorShape shape = kCursorUnderline;  // shape.hidden() hides it
  bool iceColours = false;               // the blink bit as a bright background
};

// The graphic rendition the terminal draws with. A colour of -1 is the terminal's own
// default; the colour modes always set both colours, the monochrome mode never does.
struct TerminalPen {
  std::int8_t foreground = -1;  // PC colour 0-15
  std::int8_t background = -1;  // PC colour 0-7; 8-15 with iCE colours
  bool bold = false, underline = false, reverse = false, blink = false;
  bool operator==(const TerminalPen&) const = default;
};

// How one cell looks: its code page 437 glyph and the pen it is drawn with. Cells that
// look the same need no output, whatever their bytes are (0, 32 and 255 are all blank).
struct TerminalLook {
  std::uint8_t glyph = ' ';
  TerminalPen pen;
  bool operator==(const TerminalLook&) const = default;
};

// What a cell of the given character and attribute looks like in a colour mode.
// With iceColours the blink bit brightens the background instead.
TerminalLook terminalLook(std::uint8_t character, Attribute attribute, ColourMode mode, bool iceColours = false);

class ScreenWriter {
 public:
  explicit ScreenWriter(ColourMode mode);
  // What the terminal shows is unknown (start, resize, after a shell or SIGCONT): the
  // next render repaints everything.
  void invalidate();
  // Appends to out the bytes that make the terminal show frame: only what differs from
  // what it shows now.
  void render(const TerminalFrame& frame, std::string& out);

 private:
  struct Place {
    int column = 1, row = 1;
    bool operator==(const Place&) const = default;
  };

  // A cell whose look differs from what the terminal shows.
  struct Change {
    int index = 0;  // row-major, from 0
    TerminalLook look;
  };
  // A cell as the terminal showed it before an order was tried.
  struct Shown {
    int index = 0;
    std::optional<TerminalLook> look;
  };
  // What writing a frame's changes alters besides the cells themselves.
  struct Writing {
    TerminalPen pen;
    std::optional<Place> cursor;
    std::optional<bool> cursorVisible;
    std::optional<bool> blockCursor;
  };

  void repaint(std::string& out);
  void moveTo(Place to, std::string& out);
  void setPen(const TerminalPen& pen, std::string& out);
  void placeCursor(const TerminalFrame& frame, std::string& out);
  // The changes in the given order, then the cursor; saveCursor lets the terminal note
  // the cursor's place on the way and return to it at the end.
  void writeChanges(const std::vector<Change>& order, bool saveCursor, const TerminalFrame& frame, std::string& out);
  Writing writing() const { return {pen_, cursor_, cursorVisible_, blockCursor_}; }
  void restore(const Writing& w, const std::vector<Shown>& shownBefore);

  ColourMode mode_;
  bool known_ = false;  // false until a repaint has made the model true
  // Each cell as the terminal shows it; empty where it shows something no frame can ask
  // for (the terminal's default colours after a clear, in the colour modes).
  std::array<std::optional<TerminalLook>, kColumns * kRows> shown_{};
  Page lastCells_{};  // the frame last rendered
  bool lastIce_ = false;
  TerminalPen pen_;
  std::optional<Place> cursor_;  // empty after writing column 80: autowrap may have moved it
  std::optional<bool> cursorVisible_;
  std::optional<bool> blockCursor_;
  // Scratch space for render, kept to spare an allocation per frame.
  std::vector<Change> changes_, reordered_;
  std::vector<Shown> shownBefore_;
  std::string candidate_;
};

}  // namespace vx
