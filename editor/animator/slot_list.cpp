/*
 * Paints the slot table in one pass: the record numbers are looked up first, then each row gets
 * its slot number, its text and, if a record uses the slot, that record's position. It only reads
 * the recording; waiting for a command is left to the caller.
 */
#include "editor/animator/slot_list.h"

#include <string>

#include "picture/animation_buffer.h"
#include "core/bios.h"
#include "editor/animator/usage_display.h"
#include "editor/editor.h"
#include "ui/prompts.h"

namespace vx {
namespace {

constexpr int kHeadingRow = 3;
// slot_dialogs.cpp has its own copy of this row and types a slot's new text there, so the two must
// change together.
constexpr int kFirstSlotRow = 4;

struct SlotListKind {
  const char* title;
  int textWidth;  // longer texts are shown as empty
  const SlotTexts& texts;
};

SlotListKind listKind(const AnimationBuffer& b, int kind) {
  if (kind == command::Include) return {"Include Files", kIncludeNameLength, b.includeNames};
  return {"Markers", kMarkerCommentLength, b.markerComments};
}

}  // namespace

void listSlots(Editor& e, int kind) {
  const std::array<int, kUsableSlots> positions = slotPositions(e.animation, kind);
  const SlotListKind list = listKind(e.animation, kind);
  Display& d = e.platform.display;
  d.textAttribute = e.ui.scheme[slot::PopupText];
  consoleClearWindow(d);
  consoleWrite(e.platform, std::string("Current Animation ") + list.title + ":");
  consoleGoto(d, 1, kHeadingRow);
  consoleWrite(e.platform, "   Comment");
  // Texts start at column 4, after "n: ", so a full-width one ends at textWidth + 3 and leaves one
  // blank column before this heading.
  consoleGoto(d, list.textWidth + 5, kHeadingRow);
  consoleWrite(e.platform, "Position");
  for (int s = 0; s < kUsableSlots; ++s) {
    const int row = kFirstSlotRow + s;
    consoleGoto(d, 1, row);
    const int position = positions[static_cast<std::size_t>(s)];
    const std::string& text = list.texts[static_cast<std::size_t>(s)];
    const bool fits = static_cast<int>(text.size()) <= list.textWidth;
    consoleWrite(e.platform, std::to_string(s) + ": ");
    // The rest of the line is marked. The user's text is written as typed: a tilde in
    // it is a character, not a colour switch.
    d.textAttribute = e.ui.scheme[slot::MessageMarked];
    // A slot without a record counts as unused here, even if its text is still stored.
    consoleWrite(e.platform, position < 0 ? std::string("<none>") : fits ? text : "");
    if (position >= 0) {
      consoleGoto(d, list.textWidth + 7, row);
      consoleWrite(e.platform, compactCount(position));
    }
    d.textAttribute = e.ui.scheme[slot::PopupText];
  }
}

}  // namespace vx
