#include <algorithm>
#include <cctype>

#include "core/bios.h"
#include "display/console.h"
#include "display/video.h"
#include "ui/menus.h"
#include "ui/pointer_dialog.h"

namespace vx {
namespace {

// Colour slots of the menus.
constexpr int kBarSlot = slot::MenuFirst;          // the bar
constexpr int kTitleKeySlot = slot::MenuFirst + 1; // a title's first letter
constexpr int kOpenTitleSlot = slot::MenuFirst + 2;
constexpr int kFrameSlot = slot::MenuFirst + 3;    // frames, and a title that cannot open
constexpr int kItemSlot = slot::MenuFirst + 4;
constexpr int kItemKeySlot = slot::MenuFirst + 5;
constexpr int kHighlightSlot = slot::MenuFirst + 6;

constexpr int kBarRow = 1, kBarEdgeRow = 2;
// The mouse's logical buttons.
constexpr int kLeftButton = 1, kRightButton = 2, kMiddleButton = 3;
constexpr std::uint8_t kUpperHalfBlock = 223;
// A prompt's pop-up: its frame corner, the pointer on its first line.
constexpr int kPopupColumn = 3, kPopupRow = 5;

struct DropDown {
  const std::vector<MenuItem>* items = nullptr;
  int column = 1, row = 1;  // the frame's top-left corner
  int width = 0;            // inside the frame; an item line is one cell narrower

  int count() const { return items == nullptr ? 0 : static_cast<int>(items->size()); }
  const MenuItem& item(int j) const { return (*items)[static_cast<std::size_t>(j - 1)]; }
  bool choosable(int j) const { return j >= 1 && j <= count() && !item(j).separator(); }
};

struct Engine {
  UiContext& ui;
  const MenuBar* bar;  // null: a prompt's pop-up
  Page base{};         // the screen with no drop-down on it
  int open = 0;        // the open title, from 1; 0: none
  DropDown drop;
  int cur = 0;         // the current item, from 1; 0: none
  int highlighted = 0;

  Attribute colour(int slotNumber) const { return ui.scheme[static_cast<std::size_t>(slotNumber)]; }
  const MenuTitle& title(int n) const { return (*bar)[static_cast<std::size_t>(n - 1)]; }
  int titleCount() const { return bar == nullptr ? 0 : static_cast<int>(bar->size()); }
};

void put(Engine& m, int column, int row, std::uint8_t character, Attribute attribute) {
  if (column < 1 || column > kColumns || row < 1 || row > kRows) return;
  showCell(m.ui.video, makeCell(character, attribute), cellOffset(column, row));
}

// Row 1: the titles on the bar, the open one marked. A title that cannot open is
// greyed whole.
void drawTitles(Engine& m) {
  for (int x = 1; x <= kColumns; ++x) put(m, x, kBarRow, ' ', m.colour(kBarSlot));
  for (int n = 1; n <= m.titleCount(); ++n) {
    const MenuTitle& t = m.title(n);
    for (std::size_t i = 0; i < t.name.size(); ++i) {
      int s = i == 0 ? kTitleKeySlot : kBarSlot;
      if (!t.available) s = kFrameSlot;
      else if (n == m.open) s = kOpenTitleSlot;
      put(m, t.column + static_cast<int>(i), kBarRow, static_cast<std::uint8_t>(t.name[i]), m.colour(s));
    }
  }
}

// Row 2: the bar's lower edge, upper half blocks in the bar's background colour.
void drawBarEdge(Engine& m) {
  const auto edge = static_cast<Attribute>((m.colour(kBarSlot) >> 4) & 0x07);
  for (int x = 1; x <= kColumns; ++x) put(m, x, kBarEdgeRow, kUpperHalfBlock, edge);
}

// The title whose letters span the column, or 0.
int titleAt(const Engine& m, int column) {
  for (int n = 1; n <= m.titleCount(); ++n) {
    const MenuTitle& t = m.title(n);
    if (column >= t.column && column < t.column + static_cast<int>(t.name.size())) return n;
  }
  return 0;
}

DropDown layOut(const std::vector<MenuItem>& items, int column, int row) {
  std::size_t widest = 0;
  for (const MenuItem& item : items) widest = std::max(widest, std::min<std::size_t>(item.text.size(), kMenuMaxText));
  DropDown d{&items, column, row, static_cast<int>(widest) + 3};
  // A drop-down near the right edge moves left rather than run off the screen.
  d.column = std::clamp(d.column, 1, kColumns - d.width - 1);
  return d;
}

void drawLine(Engine& m, int j, bool highlight) {
  const DropDown& d = m.drop;
  const MenuItem& item = d.item(j);
  const std::string text = item.text.substr(0, kMenuMaxText);
  std::size_t key = text.find(item.hotkey);
  if (item.hotkey == 0) key = std::string::npos;
  for (int i = 0; i < d.width - 1; ++i) {
    const auto at = static_cast<std::size_t>(i - 1);
    const std::uint8_t c = i >= 1 && at < text.size() ? static_cast<std::uint8_t>(text[at]) : ' ';
    int s = highlight ? kHighlightSlot : kItemSlot;
    if (!highlight && i >= 1 && at == key) s = kItemKeySlot;
    put(m, d.column + 1 + i, d.row + j, c, m.colour(s));
  }
}

void drawDropDown(Engine& m) {
  if (m.drop.count() == 0) return;
  drawFrame(m.ui.video, cellOffset(m.drop.column, m.drop.row), m.colour(kFrameSlot), m.drop.width, m.drop.count());
  for (int j = 1; j <= m.drop.count(); ++j) drawLine(m, j, false);
  m.highlighted = 0;
}

// The rows under the open drop-down come back as they were before it opened.
void removeDropDown(Engine& m) {
  if (m.drop.count() == 0) return;
  const int first = m.drop.row, last = std::min(m.drop.row + m.drop.count() + 1, kRows);
  const int offset = cellOffset(1, first);
  copyToDisplay(m.ui.video, std::span(m.base).subspan(static_cast<std::size_t>(offset),
                                                     static_cast<std::size_t>((last - first + 1) * kRowBytes)),
                offset);
  m.drop = {};
  m.highlighted = 0;
}

void pointerTo(Engine& m, int column, int row) { setMousePosition(m.ui, column, row); }

void pointerToItem(Engine& m, int j) { pointerTo(m, m.drop.column + 1, m.drop.row + j); }

// Opens title n in place of the open one. Keys put the pointer on its first item; the
// pointer that opened it by hovering stays on the bar.
void openTitle(Engine& m, int n, bool byKey) {
  if (n != m.open) {
    removeDropDown(m);
    m.open = n;
    m.cur = 1;
    drawTitles(m);
    m.drop = layOut(m.title(n).items, m.title(n).column, kBarEdgeRow);
    drawDropDown(m);
  }
  if (!byKey) return;
  m.cur = 1;
  if (m.drop.count() > 0) pointerToItem(m, 1);
  else pointerTo(m, m.title(n).column, kBarRow);
}

// Left and Right walk the titles without wrapping, over those that cannot open.
void stepTitle(Engine& m, int step) {
  int n = m.open == 0 ? 1 - step : m.open;
  do n += step;
  while (n >= 1 && n <= m.titleCount() && !m.title(n).available);
  if (n >= 1 && n <= m.titleCount()) openTitle(m, n, true);
}

void stepItem(Engine& m, int step) {
  const DropDown& d = m.drop;
  if (d.count() == 0) return;
  const int row = m.ui.mouse.row;
  int j = row > d.row + d.count() ? d.count() + 1 : row <= d.row ? 0 : m.cur;
  int next = j;
  do next += step;
  while (next >= 1 && next <= d.count() && !d.choosable(next));
  if (!d.choosable(next)) next = d.choosable(j) ? j : std::clamp(j, 1, d.count());
  m.cur = next;
  pointerToItem(m, next);
}

// The pointer opens the title it stands on and highlights the line it stands on.
void followPointer(Engine& m) {
  const MouseInput& mouse = m.ui.mouse;
  if (m.bar != nullptr && mouse.row == kBarRow) {
    const int n = titleAt(m, mouse.column);
    if (n != 0 && n != m.open && m.title(n).available) openTitle(m, n, false);
  }
  const DropDown& d = m.drop;
  int line = 0;
  if (mouse.column > d.column && mouse.column < d.column + d.width && mouse.row > d.row &&
      mouse.row <= d.row + d.count() && d.choosable(mouse.row - d.row))
    line = mouse.row - d.row;
  if (line == m.highlighted) return;
  if (m.highlighted != 0) drawLine(m, m.highlighted, false);
  m.highlighted = line;
  if (line != 0) {
    drawLine(m, line, true);
    m.cur = line;
  }
}

// What a button let go of chooses: a title chosen as a whole, or the line under the
// pointer; nothing elsewhere.
std::string pointerChoice(const Engine& m) {
  if (m.open != 0 && m.title(m.open).items.empty()) return m.title(m.open).keys;
  if (m.highlighted != 0) return m.drop.item(m.highlighted).keys;
  return {};
}

// The pointer stands on the line it highlights, or on an open title chosen as a whole.
bool pointerOnChoice(const Engine& m) {
  if (m.highlighted != 0) return true;
  const MouseInput& mouse = m.ui.mouse;
  return m.open != 0 && m.title(m.open).items.empty() && mouse.row == kBarRow && titleAt(m, mouse.column) == m.open;
}

// An extended key: false when it means nothing here.
void extendedKey(Engine& m, std::uint8_t scanCode) {
  switch (scanCode) {
    case scan::Up: stepItem(m, -1); return;
    case scan::Down: stepItem(m, 1); return;
    case scan::Left: if (m.bar != nullptr) stepTitle(m, -1); return;
    case scan::Right: if (m.bar != nullptr) stepTitle(m, 1); return;
    default: break;
  }
  for (int n = 1; n <= m.titleCount(); ++n)
    if (m.title(n).hotkeyScan == scanCode && m.title(n).available) openTitle(m, n, true);
}

std::uint8_t upper(std::uint8_t c) { return static_cast<std::uint8_t>(std::toupper(c)); }

// Runs the menus until a choice (its keys), Esc or a right-button release. The left
// button chooses as the right does, but let go of anywhere else it leaves the menus open.
std::string interact(Engine& m) {
  KeySource& keys = m.ui.keys;
  for (;;) {
    followPointer(m);
    if (waitMouseOrKey(m.ui)) {
      followPointer(m);
      const bool right = buttonReleased(m.ui, kRightButton);
      const bool left = buttonReleased(m.ui, kLeftButton);
      buttonReleased(m.ui, kMiddleButton);  // the middle button means nothing in the menus
      if (right) return pointerChoice(m);
      if (left && pointerOnChoice(m)) return pointerChoice(m);
      continue;
    }
    const Key key = keys.readKey();
    if (key.isNone()) continue;  // a mouse event ended the key reader's wait
    if (key.isExtended()) {
      extendedKey(m, key.scan);
      continue;
    }
    if (key.code == kEsc) return {};
    if (key.code == kEnter) {
      if (m.drop.choosable(m.cur)) return m.drop.item(m.cur).keys;
      continue;
    }
    for (int j = 1; j <= m.drop.count(); ++j)
      if (m.drop.choosable(j) && upper(static_cast<std::uint8_t>(m.drop.item(j).hotkey)) == upper(key.code))
        return m.drop.item(j).keys;
  }
}

}  // namespace

std::string runMenuBar(UiContext& ui, const MenuBar& bar, bool openFirst) {
  const PointerDialog dialog = openPointerDialog(ui);
  cursorHidden(ui.platform.display);
  Engine m{ui, &bar};
  drawTitles(m);
  drawBarEdge(m);
  m.base = ui.platform.display.memory;
  showPointer(ui);
  if (openFirst && !bar.empty()) openTitle(m, 1, true);
  std::string keys = interact(m);
  closePointerDialog(ui, dialog);
  return keys;
}

std::string promptMenu(UiContext& ui, std::string_view choiceText) {
  std::vector<MenuItem> items = promptMenuItems(choiceText);
  // The frame's bottom line stays on the screen.
  items.resize(std::min<std::size_t>(items.size(), kRows - kPopupRow - 1));
  if (items.empty()) return {};
  const PointerDialog dialog = openPointerDialog(ui);
  cursorHidden(ui.platform.display);
  Engine m{ui, nullptr};
  m.base = ui.platform.display.memory;
  m.drop = layOut(items, kPopupColumn, kPopupRow);
  drawDropDown(m);
  pointerToItem(m, 1);
  showPointer(ui);
  std::string keys = interact(m);
  closePointerDialog(ui, dialog);
  return keys;
}

}  // namespace vx
