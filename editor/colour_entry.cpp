/*
 * Reads one colour value from keyboard or mouse while keeping the panel in step with it. Typed
 * digits stay in a text buffer and reach the value when the entry ends or an arrow steps from
 * them; arrows and clicks set the value at once. These paths meet in Entry::change, which updates
 * value, number, sample and buffer together, and Entry::show then copies the changing rows to the
 * display.
 */
#include "editor/colour_entry.h"

#include <span>
#include <string>

#include "core/bios.h"
#include "core/pc_keys.h"
#include "core/text_screen.h"
#include "display/console.h"
#include "display/video.h"
#include "editor/colour_panels.h"
#include "picture/page_store.h"

namespace vx {
namespace {

constexpr int kMaxDigits = 2;
constexpr int kChangingOffset = cellOffset(1, kPanelChangingFirstRow);
constexpr int kChangingBytes = (kPanelChangingLastRow - kPanelChangingFirstRow + 1) * kRowBytes;

void putCharacters(Page& panel, int column, int row, const std::string& text) {
  for (std::size_t i = 0; i < text.size(); ++i)
    panel[static_cast<std::size_t>(cellOffset(column + static_cast<int>(i), row))] = static_cast<std::uint8_t>(text[i]);
}

// One value being entered: the panel it shows on and the digits typed so far.
struct Entry {
  UiContext& ui;
  Page& panel;
  const ColourEntry& where;
  int& value;
  // Empty means nothing has been typed, and the value then stands as it is.
  std::string typed;

  int maximum() const { return colourMaximum(where.field); }

  void show() {
    std::string field = typed;
    // Padding to two cells blanks out a digit that Backspace removed.
    field.resize(kMaxDigits, ' ');
    putCharacters(panel, where.entryColumn, where.entryRow, field);
    // Copies just the changing rows, so whatever an entry alters must lie within them.
    copyToDisplay(ui.video, std::span<const std::uint8_t>(panel).subspan(kChangingOffset, kChangingBytes),
                  kChangingOffset);
    biosSetCursor(ui.platform.display, where.entryColumn + static_cast<int>(typed.size()), where.entryRow);
  }

  // The value, the number shown for it and the sample; the typed text becomes its number.
  void change(int newValue) {
    value = newValue;
    putPanelNumber(panel, where.valueColumn, where.valueRow, value);
    for (int k = 0; k < where.sampleCells; ++k) {
      std::uint8_t& a = panel[static_cast<std::size_t>(cellOffset(where.sampleColumn + k, where.sampleRow) + 1)];
      // The half of the attribute that is not being entered comes from the cell itself, so the
      // sample keeps the other colour.
      a = where.field == ColourField::Foreground ? composeAttribute(value, backgroundOf(a))
                                                 : withBackground(a, value);
    }
    // The buffer now holds the number, so a digit typed next is appended: after stepping the
    // foreground to 2, typing 5 gives 25.
    typed = std::to_string(value);
  }

  void takeTyped() {
    if (!typed.empty()) change(std::stoi(typed));
  }

  void type(std::uint8_t digit) {
    const std::string longer = typed + static_cast<char>(digit);
    // A digit that would make the number too long or too high is dropped. For the foreground, 3
    // then 1 gives 31, but 3 then 2 leaves 3.
    if (static_cast<int>(longer.size()) <= kMaxDigits && std::stoi(longer) <= maximum()) typed = longer;
  }

  void step(std::uint8_t scanCode) {
    // Steps from the digits on show if there are any, even though they have not reached the value
    // yet.
    int v = typed.empty() ? value : std::stoi(typed);
    switch (scanCode) {
      // Wraps at both ends: for a background, down from 0 gives 7 and up from 7 gives 0.
      case scan::Down: case scan::Left: v = v <= 0 ? maximum() : v - 1; break;
      case scan::Up: case scan::Right: v = v >= maximum() ? 0 : v + 1; break;
      default: beep(ui.platform); return;
    }
    change(v);
  }
};

}  // namespace

int colourMaximum(ColourField field) { return field == ColourField::Foreground ? kMaxForeground : kMaxBackground; }

std::optional<int> pickedColour(ColourField field, int column, int row) {
  if (field == ColourField::Foreground) {
    if (row < kForegroundRow || row > kForegroundRow + 1) return std::nullopt;
    if (column < kForegroundPickLeft || column > kForegroundPickRight) return std::nullopt;
    // Counting starts one column before the first pick column, and the division maps a run of
    // kNumberStep columns to one number. The second row adds kForegroundsPerRow.
    return (column - (kForegroundPickLeft - 1)) / kNumberStep + (row - kForegroundRow) * kForegroundsPerRow;
  }
  if (row != kBackgroundRow || column < kBackgroundPickLeft || column > kBackgroundPickRight) return std::nullopt;
  return (column - (kBackgroundPickLeft - 1)) / kNumberStep;
}

void putPanelNumber(Page& panel, int column, int row, int value) {
  // The blank clears the second digit when the number shrinks, as from 10 to 9.
  putCharacters(panel, column, row, std::to_string(value) + " ");
}

bool enterColourValue(UiContext& ui, Page& panel, const ColourEntry& entry, int& value) {
  Entry e{ui, panel, entry, value, {}};
  // A release that opened the dialog (from a menu) or ended the step before must not
  // end this one.
  discardReleases(ui);
  for (;;) {
    e.show();
    if (waitMouseOrKey(ui)) {
      if (!anyButtonReleased(ui)) continue;
      // A click beside the numbers picks nothing but still ends the entry, taking the typed
      // digits. After a pick the buffer holds the picked number, so takeTyped sets the same value
      // again.
      if (const auto picked = pickedColour(entry.field, ui.mouse.column, ui.mouse.row)) e.change(*picked);
      e.takeTyped();
      e.show();
      return true;
    }
    const Key key = ui.keys.readKey();
    if (key.isExtended()) {
      e.step(key.scan);
    } else if (key.code == kEnter || key.code == kEsc) {
      e.takeTyped();
      e.show();
      return key.code == kEnter;
    } else if (key.code == kBackspace) {
      // Shortens the buffer and leaves the value alone; if it is empty at the end, the value stays
      // unchanged.
      if (!e.typed.empty()) e.typed.pop_back();
    } else if (key.code >= '0' && key.code <= '9') {
      e.type(key.code);
    }
    // Any other key (or a mouse event that ended the key reader's wait) is ignored.
  }
}

}  // namespace vx
