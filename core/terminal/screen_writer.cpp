#include "core/terminal/screen_writer.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <initializer_list>

#include "core/cp437.h"
#include "core/vga_palette.h"

namespace vx {
namespace {

// Clear with the terminal's own colours, so whatever lies outside the picture on a
// larger terminal is blank; autowrap off, so writing the last column of the last row
// can never scroll.
constexpr const char* kRepaint = "\x1b[0m\x1b[?7l\x1b[H\x1b[2J";
constexpr const char* kHideCursor = "\x1b[?25l";
constexpr const char* kShowCursor = "\x1b[?25h";
// DECSCUSR blinking underline and blinking block: the PC's hardware cursor blinks.
constexpr const char* kUnderlineCursor = "\x1b[3 q";
constexpr const char* kBlockCursor = "\x1b[1 q";
// DECSC and DECRC: the cursor's place and the pen, noted and taken back.
constexpr const char* kSaveCursor = "\x1b" "7";
constexpr const char* kRestoreCursor = "\x1b" "8";

constexpr int cellIndex(int column, int row) { return (row - 1) * kColumns + (column - 1); }

// Updates with at most this many changed cells try a second order of writing.
constexpr std::size_t kReorderLimit = 160;

void appendNumber(std::string& out, int n) {
  char buffer[12];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, n);
  out.append(buffer, result.ptr);
}

// CSI n final, leaving out a count of 1, which is every sequence's default.
void appendCsi(std::string& out, int n, char final) {
  out += "\x1b[";
  if (n != 1) appendNumber(out, n);
  out += final;
}

// Everything here is short enough for the small-string buffer, so building a few
// candidates and keeping the shortest costs no allocation.
const std::string& shortest(std::initializer_list<const std::string*> candidates) {
  const std::string* best = *candidates.begin();
  for (const std::string* c : candidates)
    if (c->size() < best->size()) best = c;
  return *best;
}

std::string verticalMove(int rows) {
  std::string s;
  if (rows < 0) appendCsi(s, -rows, 'A');
  if (rows > 0) appendCsi(s, rows, 'B');
  return s;
}

std::string horizontalMove(int from, int to) {
  std::string relative, column;
  if (from == to) return relative;
  if (to == 1) {
    relative = "\r";
  } else if (to == from - 1) {
    relative = "\b";
  } else {
    appendCsi(relative, to > from ? to - from : from - to, to > from ? 'C' : 'D');
  }
  appendCsi(column, to, 'G');
  return shortest({&relative, &column});
}

std::string absoluteMove(int column, int row) {
  std::string s = "\x1b[";
  if (row != 1 || column != 1) appendNumber(s, row);
  if (column != 1) {
    s += ';';
    appendNumber(s, column);
  }
  s += 'H';
  return s;
}

// The cheapest way from one place to another. A bare LF is never used on its own:
// with output post-processing on it would also return the carriage, and CR LF means
// the same either way. It only goes down to a row of the picture, so it never scrolls.
std::string cursorMove(int fromColumn, int fromRow, int column, int row) {
  std::string absolute = absoluteMove(column, row);
  std::string relative = verticalMove(row - fromRow) + horizontalMove(fromColumn, column);
  std::string newline = absolute;
  if (row == fromRow + 1) newline = "\r\n" + horizontalMove(1, column);
  return shortest({&relative, &newline, &absolute});
}

void appendColour(std::string& params, int colour, bool foreground, ColourMode mode) {
  if (colour < 0) {
    params += foreground ? "39" : "49";
  } else if (mode == ColourMode::TrueColour) {
    const std::uint32_t rgb = kVgaPalette[colour];
    params += foreground ? "38;2;" : "48;2;";
    appendNumber(params, static_cast<int>(rgb >> 16));
    params += ';';
    appendNumber(params, static_cast<int>((rgb >> 8) & 0xFF));
    params += ';';
    appendNumber(params, static_cast<int>(rgb & 0xFF));
  } else {
    constexpr int kBrightBackground = 100;  // aixterm's bright backgrounds, for iCE colours
    const int base = foreground ? ((colour & 8) != 0 ? 90 : 30) : ((colour & 8) != 0 ? kBrightBackground : 40);
    appendNumber(params, base + kAnsiColour[colour & 7]);
  }
}

// Appends ";p" for each SGR parameter p needed to change only what differs between
// two pens.
void penChange(const TerminalPen& from, const TerminalPen& to, ColourMode mode, std::string& out) {
  if (from.bold != to.bold) out += to.bold ? ";1" : ";22";
  if (from.underline != to.underline) out += to.underline ? ";4" : ";24";
  if (from.blink != to.blink) out += to.blink ? ";5" : ";25";
  if (from.reverse != to.reverse) out += to.reverse ? ";7" : ";27";
  if (from.foreground != to.foreground) appendColour(out += ';', to.foreground, true, mode);
  if (from.background != to.background) appendColour(out += ';', to.background, false, mode);
}

}  // namespace

TerminalLook terminalLook(std::uint8_t character, Attribute attribute, ColourMode mode, bool iceColours) {
  TerminalLook look;
  look.glyph = (character == 0 || character == 255) ? ' ' : character;
  const int foreground = attribute & 0x0F;
  const bool blinkBit = (attribute & 0x80) != 0;
  const int background = (attribute >> 4) & (iceColours && mode != ColourMode::Monochrome ? 0x0F : 0x07);
  const bool blink = blinkBit && !iceColours;
  if (mode != ColourMode::Monochrome) {
    look.pen = {static_cast<std::int8_t>(foreground), static_cast<std::int8_t>(background), false, false,
                false, blink};
    return look;
  }
  // The monochrome adapter knows no colours, only these few renditions.
  const int low = foreground & 0x07;
  if (low == 0 && background == 0) return TerminalLook{};  // 00, 08, 80, 88: nothing shows
  look.pen.underline = low == 1 && background == 0;
  look.pen.reverse = low == 0 && background == 7;
  look.pen.bold = (attribute & 0x08) != 0;
  look.pen.blink = blink;
  return look;
}

ScreenWriter::ScreenWriter(ColourMode mode) : mode_(mode) {}

void ScreenWriter::invalidate() { known_ = false; }

void ScreenWriter::repaint(std::string& out) {
  out += kRepaint;
  pen_ = TerminalPen{};
  cursor_ = Place{1, 1};
  cursorVisible_.reset();
  blockCursor_.reset();
  // A cleared cell is a blank in the default rendition: exactly a blank monochrome cell,
  // but no colour cell at all, since the terminal's default colours are none of the PC's.
  std::optional<TerminalLook> cleared;
  if (mode_ == ColourMode::Monochrome) cleared = TerminalLook{};
  shown_.fill(cleared);
  known_ = true;
}

void ScreenWriter::moveTo(Place to, std::string& out) {
  if (cursor_ == to) return;
  if (!cursor_) {
    out += absoluteMove(to.column, to.row);
    cursor_ = to;
    return;
  }
  const std::string move = cursorMove(cursor_->column, cursor_->row, to.column, to.row);
  // Over a short gap of unchanged cells in the pen already set, writing them again is
  // cheaper than any move.
  if (cursor_->row == to.row && cursor_->column < to.column) {
    std::size_t bytes = 0;
    bool rewrite = true;
    for (int column = cursor_->column; column < to.column && rewrite; ++column) {
      const auto& cell = shown_[static_cast<std::size_t>(cellIndex(column, to.row))];
      rewrite = cell && cell->pen == pen_;
      if (rewrite) bytes += cp437Utf8(cell->glyph).size();
      rewrite = rewrite && bytes < move.size();
    }
    if (rewrite) {
      for (int column = cursor_->column; column < to.column; ++column)
        out += cp437Utf8(shown_[static_cast<std::size_t>(cellIndex(column, to.row))]->glyph);
      cursor_ = to;
      return;
    }
  }
  out += move;
  cursor_ = to;
}

void ScreenWriter::setPen(const TerminalPen& pen, std::string& out) {
  if (pen == pen_) return;
  out += "\x1b[";
  const std::size_t start = out.size();
  penChange(pen_, pen, mode_, out);
  out.erase(start, 1);  // the first parameter's separator
  // Only switching something off can make SGR 0 and the pen from scratch cheaper.
  const bool switchesOff = (pen_.bold && !pen.bold) || (pen_.underline && !pen.underline) ||
                           (pen_.blink && !pen.blink) || (pen_.reverse && !pen.reverse);
  if (switchesOff) {
    std::string fromReset = "0";
    penChange(TerminalPen{}, pen, mode_, fromReset);
    if (fromReset.size() < out.size() - start) out.replace(start, std::string::npos, fromReset);
  }
  out += 'm';
  pen_ = pen;
}

void ScreenWriter::placeCursor(const TerminalFrame& frame, std::string& out) {
  // A hidden cursor's place shows nowhere; it is set when the cursor comes back.
  if (frame.shape.hidden()) return;
  moveTo(Place{std::clamp(frame.cursorColumn, 1, kColumns), std::clamp(frame.cursorRow, 1, kRows)}, out);
  // The insert cursor is the half block (start line 4); anything taller counts as one.
  const bool block = frame.shape.start <= 4;
  if (blockCursor_ != block) {
    out += block ? kBlockCursor : kUnderlineCursor;
    blockCursor_ = block;
  }
  if (cursorVisible_ != true) {
    out += kShowCursor;
    cursorVisible_ = true;
  }
}

void ScreenWriter::writeChanges(const std::vector<Change>& order, bool saveCursor, const TerminalFrame& frame,
                                std::string& out) {
  // Where the cursor belongs at the end. Once the writing passes there, the terminal
  // may note the place (with the pen) and come back to it for four bytes at the end.
  // Not before the first cell, though: that would take back a pen this update never
  // used, and the next one would pay for setting its pen again.
  std::optional<Place> home;
  if (saveCursor && !frame.shape.hidden())
    home = Place{std::clamp(frame.cursorColumn, 1, kColumns), std::clamp(frame.cursorRow, 1, kRows)};
  std::optional<TerminalPen> savedPen;
  for (std::size_t i = 0; i < order.size(); ++i) {
    if (home && !savedPen && i > 0 && cursor_ == home) {
      out += kSaveCursor;
      savedPen = pen_;
    }
    const Change& change = order[i];
    const int column = change.index % kColumns + 1;
    const int row = change.index / kColumns + 1;
    moveTo(Place{column, row}, out);
    setPen(change.look.pen, out);
    out += cp437Utf8(change.look.glyph);
    shown_[static_cast<std::size_t>(change.index)] = change.look;
    // After the last column the cursor is wherever this terminal's autowrap put it.
    if (column < kColumns) {
      cursor_ = Place{column + 1, row};
    } else {
      cursor_.reset();
    }
  }
  if (savedPen && cursor_ != home) {
    out += kRestoreCursor;
    cursor_ = home;
    pen_ = *savedPen;
  }
  placeCursor(frame, out);
}

void ScreenWriter::restore(const Writing& w, const std::vector<Shown>& shownBefore) {
  pen_ = w.pen;
  cursor_ = w.cursor;
  cursorVisible_ = w.cursorVisible;
  blockCursor_ = w.blockCursor;
  for (const Shown& c : shownBefore) shown_[static_cast<std::size_t>(c.index)] = c.look;
}

void ScreenWriter::render(const TerminalFrame& frame, std::string& out) {
  // Rows whose bytes are those of the last frame look as they did: an idle screen costs
  // a comparison of 4000 bytes, not 2000 cells worked out again.
  const bool lastFrameShown = known_;
  if (!known_) repaint(out);
  // Hidden first, so a cursor about to vanish is not seen jumping about while drawing.
  if (frame.shape.hidden() && cursorVisible_ != false) {
    out += kHideCursor;
    cursorVisible_ = false;
  }
  changes_.clear();
  for (int row = 1; row <= kRows; ++row) {
    const auto rowStart = static_cast<std::size_t>(cellOffset(1, row));
    if (lastFrameShown && frame.iceColours == lastIce_ && std::memcmp(&frame.cells[rowStart], &lastCells_[rowStart], kRowBytes) == 0) continue;
    for (int column = 1; column <= kColumns; ++column) {
      const auto offset = static_cast<std::size_t>(cellOffset(column, row));
      const TerminalLook look = terminalLook(frame.cells[offset], frame.cells[offset + 1], mode_, frame.iceColours);
      const int index = cellIndex(column, row);
      if (shown_[static_cast<std::size_t>(index)] != look) changes_.push_back(Change{index, look});
    }
  }
  lastCells_ = frame.cells;
  lastIce_ = frame.iceColours;

  // A small update (a keystroke and the status line) often needs two pens, and the pen
  // left set is the one the last update ended with. Writing the cells in that pen
  // first, the rest after, saves a colour change per update, which in true colour is
  // more than any cursor move; and when the writing passes the cursor's place, saving
  // it there is cheaper than the move back. Either may cost moves, so the shortest of
  // the plans is sent. Whole new screens go in row order: there the trials would only
  // cost time.
  if (changes_.empty() || changes_.size() > kReorderLimit) {
    writeChanges(changes_, false, frame, out);
    return;
  }
  reordered_.clear();
  for (const Change& c : changes_)
    if (c.look.pen == pen_) reordered_.push_back(c);
  for (const Change& c : changes_)
    if (c.look.pen != pen_) reordered_.push_back(c);

  const Writing before = writing();
  shownBefore_.clear();
  for (const Change& c : changes_) shownBefore_.push_back(Shown{c.index, shown_[static_cast<std::size_t>(c.index)]});
  struct Plan {
    const std::vector<Change>* order;
    bool saveCursor;
  };
  const Plan plans[] = {{&changes_, false}, {&changes_, true}, {&reordered_, false}, {&reordered_, true}};
  const Plan* best = &plans[0];
  std::size_t bestBytes = std::string::npos;
  for (const Plan& plan : plans) {
    candidate_.clear();
    writeChanges(*plan.order, plan.saveCursor, frame, candidate_);
    restore(before, shownBefore_);
    if (candidate_.size() < bestBytes) {
      best = &plan;
      bestBytes = candidate_.size();
    }
  }
  writeChanges(*best->order, best->saveCursor, frame, out);
}

}  // namespace vx
