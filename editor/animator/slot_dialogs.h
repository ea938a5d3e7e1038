// The marker and include dialogs of the Animator options: the ten slots listed with the
// records that use them, and the commands that set, clear and view them. Both work with
// the gap closed, so that every record, before and after the limit, is seen.
#pragma once
#include <cstdint>
#include <string_view>

#include "animation/dialog_window.h"

namespace vx {

struct Editor;

constexpr int kNoSlot = -1;
// The text areas of the dialogs; the limit adjuster's marker choice uses the markers'.
constexpr DialogArea kMarkerDialogArea{17, 4, 62, 18};
constexpr DialogArea kIncludeDialogArea{3, 4, 78, 18};

// "<text> which marker? (0-9,Esc) " on the dialog's question row (command::Marker or
// command::Include); the slot 0-9, or kNoSlot for Esc.
int askSlot(Editor& e, std::string_view text, int kind);

// Lists the slots with the command line under them and waits for a command; 'S', 'C',
// 'V' or kEsc.
std::uint8_t slotCommands(Editor& e, int kind);

// Removes the slot's record (kNoSlot: asks which, and beeps for a slot without one);
// the limit drops with it when the record lay before it.
void clearSlot(Editor& e, int kind, int slot);

// The whole dialog, K or I of the options. replayAfter is set when a view left the
// screen showing another moment than the limit.
void slotDialog(Editor& e, int kind, bool& replayAfter);

}  // namespace vx
