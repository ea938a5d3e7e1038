#include "ui/message_line.h"

#include <algorithm>
#include <span>
#include <vector>

#include "core/bios.h"
#include "core/text_screen.h"
#include "display/console.h"

namespace vx {
namespace {

constexpr char kTilde = '~';
constexpr int kPopupSavedRows = 4;
// The widest box whose frame still fits on the 80 columns.
constexpr int kPopupMaxWidth = kColumns - 2;

Attribute colour(const UiContext& ui, int slotNumber) { return ui.scheme[static_cast<std::size_t>(slotNumber)]; }

// The box needs its four rows on the screen, whatever the setting says.
int popupTop(const UiContext& ui) { return std::clamp(ui.message.popupRow, 0, kRows - kPopupSavedRows); }

struct PopupText {
  std::vector<std::uint8_t> cells;  // character, Attribute pairs
  int width = 1;                    // places in the box: one spare, and one per backspace
  int backspaces = 0;
};

PopupText buildPopupText(const UiContext& ui, std::string_view text) {
  PopupText box;
  Attribute normal = colour(ui, slot::PopupText), marked = colour(ui, slot::PopupMarked);
  for (const char c : text) {
    if (c == kTilde) {
      std::swap(normal, marked);
      continue;
    }
    ++box.width;
    if (c == kBackspace) {
      ++box.backspaces;
      continue;
    }
    box.cells.push_back(static_cast<std::uint8_t>(c));
    box.cells.push_back(normal);
  }
  return box;
}

// Console output that never leaves the cursor's row of the console window: what does
// not fit before the window's right edge is cut off, where the console writer would
// wrap onto the next row and, from the bottom row, scroll the whole window. A line feed
// shows as its glyph for the same reason. Returns the column after the text, one past
// the right edge once the row is full, so that a following run stays cut off too.
int writeOnRow(Platform& platform, std::string_view text, int column) {
  Display& d = platform.display;
  const ConsoleWindow& w = d.window;
  const int row = std::clamp(d.cursorRow, w.top, w.bottom);
  const int beyond = w.right + 1;
  int x = std::clamp(column, w.left, beyond);
  for (const char c : text) {
    switch (static_cast<std::uint8_t>(c)) {
      case kBell:
        biosSetCursor(d, std::min(x, w.right), row);
        consoleWrite(platform, std::string_view(&c, 1));
        break;
      case kBackspace:
        x = std::max(x - 1, w.left);
        break;
      case kEnter:
        x = w.left;
        break;
      default:
        if (x == beyond) break;
        biosSetCursor(d, x++, row);
        biosWriteCharAttr(d, static_cast<std::uint8_t>(c), d.textAttribute);
    }
  }
  biosSetCursor(d, std::min(x, w.right), row);
  return x;
}

}  // namespace

void writeMarked(UiContext& ui, std::string_view text) {
  Display& d = ui.platform.display;
  const Attribute normal = d.textAttribute;
  const Attribute marked = colour(ui, slot::MessageMarked);
  cursorHidden(d);
  bool marking = false;
  int column = d.cursorColumn;
  std::size_t start = 0;
  for (;;) {
    const std::size_t tilde = text.find(kTilde, start);
    column = writeOnRow(ui.platform, text.substr(start, tilde == std::string_view::npos ? text.npos : tilde - start), column);
    if (tilde == std::string_view::npos) break;
    marking = !marking;
    d.textAttribute = marking ? marked : normal;
    start = tilde + 1;
  }
  d.textAttribute = normal;
  cursorNormal(d, ui.startupCursorShape);
}

void writeInRow(UiContext& ui, std::string_view text) {
  writeOnRow(ui.platform, text, ui.platform.display.cursorColumn);
}

void showMessage(UiContext& ui, std::string_view text, bool keepCursor, int row) {
  if (messagesPopUp(ui) && !ui.message.forceMessageLine) {
    showPopup(ui, text, keepCursor);
    return;
  }
  Display& d = ui.platform.display;
  cursorHidden(d);
  biosSetCursor(d, 1, row);
  d.textAttribute = colour(ui, slot::MessageText);
  consoleClearToEol(d);
  writeMarked(ui, text);
}

void showMessageLine(UiContext& ui, std::string_view text) { showMessage(ui, text, false, kMessageRow); }

void clearMessageLine(UiContext& ui) {
  ui.platform.display.textAttribute = colour(ui, slot::MessageText);
  showMessageLine(ui, "");
}

void showPopup(UiContext& ui, std::string_view text, bool keepCursor) {
  Display& d = ui.platform.display;
  MessageLine& m = ui.message;
  // Remembered only as the box opens: prompts that reuse an open box leave the cursor
  // inside it, and closing must go back to where the person was before the box.
  if (!m.popupShown) {
    m.savedCursorColumn = d.cursorColumn;
    m.savedCursorRow = d.cursorRow;
  }
  if (text.empty()) return;
  const int top = popupTop(ui);
  if (!m.popupShown) {
    std::copy_n(d.memory.begin() + top * kRowBytes, m.popupSave.size(), m.popupSave.begin());
    m.popupShown = true;
  }

  const PopupText box = buildPopupText(ui, text);
  int width = std::min(box.width, kPopupMaxWidth);
  // Each backspace takes the last Cell off (it is the blank before the cursor).
  const int afterText = std::max(static_cast<int>(box.cells.size() / 2) - box.backspaces, 0);
  const int shown = std::min(afterText, kPopupMaxWidth);
  int height = 1;
  if (m.twoLine) {
    height = 2;
    width = kPopupMaxWidth;
    consoleSetWindow(d, 2, top + 2, kColumns - 1, top + 3);
  }
  const int left = (kColumns - 2 - width) / 2;  // 0-based column of the frame
  drawFrame(ui.video, top * kRowBytes + left * 2, colour(ui, slot::PopupFrame), width, height);
  copyToDisplay(ui.video, std::span(box.cells).first(static_cast<std::size_t>(shown) * 2),
                (top + 1) * kRowBytes + (left + 1) * 2);

  if (m.twoLine || keepCursor) {
    biosSetCursor(d, left + 2 + afterText, top + 2);
    return;
  }
  waitMouseOrKey(ui);
  closePopup(ui);
}

void closePopup(UiContext& ui) {
  MessageLine& m = ui.message;
  if (!messagesPopUp(ui) || !m.popupShown || m.twoLine) return;
  Display& d = ui.platform.display;
  consoleSetWindow(d, 1, 1, kColumns, kRows);
  biosSetCursor(d, m.savedCursorColumn, m.savedCursorRow);
  copyToDisplay(ui.video, m.popupSave, popupTop(ui) * kRowBytes);
  d.textAttribute = withBackground(d.textAttribute, penBackground(ui));
  m.popupShown = false;
}

void pressAnyKey(UiContext& ui, std::string_view text) {
  const PictureMessages overPicture(ui);
  showPopup(ui, std::string(text) + " - Press Any Key to Continue", false);
  for (;;) {
    if (ui.keys.keyAvailable()) {
      readUpperKey(ui.keys);
      break;
    }
    if (anyButtonReleased(ui)) break;
    sleepForInput(ui.platform);
  }
}

}  // namespace vx
