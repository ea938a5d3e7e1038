#include "editor/animator/slot_dialogs.h"

#include <functional>
#include <string>

#include "picture/animation_buffer.h"
#include "core/bios.h"
#include "display/console.h"
#include "editor/animator/editor_playback.h"
#include "editor/animator/slot_list.h"
#include "editor/animator/undo_point.h"
#include "editor/editor.h"
#include "help/help_contexts.h"
#include "ui/message_line.h"
#include "ui/prompts.h"

namespace vx {
namespace {

// Window rows under the slot list: the command line, then the questions.
constexpr int kCommandRow = 14;
constexpr int kQuestionRow = 15;
// A slot's own line, where its new text is typed after the "n: ".
constexpr int kFirstSlotRow = 4;
constexpr int kSlotTextColumn = 4;
constexpr int kEchoDelayMs = 100;
constexpr std::uint8_t kChoiceSpacer = 255;
constexpr char kSlotKeys[] = "0123456789\x1b";

struct SlotKind {
  const char* noun;         // in the slot question
  const char* typePrompt;   // above the text being typed
  int textLength;
  DialogArea area;
  int helpContext;
  const char* commands;
};

SlotKind slotKind(int kind) {
  if (kind == command::Include)
    return {"include file", "Type in Pathname to Include - [ENTER] Save - [ESC] Abort", kIncludeNameLength,
            kIncludeDialogArea, help::IncludeDialog,
            "Commands: ~S~et  ~C~lear  ~V~iew with Includes  [~ESC~] "};
  return {"marker", "Type in Comment - [ENTER] Save - [ESC] Abort", kMarkerCommentLength, kMarkerDialogArea,
          help::MarkerDialog, "Commands: ~S~et  ~C~lear  ~V~iew  [~ESC~] "};
}

SlotTexts& slotTexts(AnimationBuffer& b, int kind) {
  return kind == command::Include ? b.includeNames : b.markerComments;
}

int slotRecord(const AnimationBuffer& b, int kind, int slot) {
  return slotPositions(b, kind)[static_cast<std::size_t>(slot)];
}

void writeAt(Editor& e, int column, int row, std::string_view text) {
  consoleGoto(e.platform.display, column, row);
  consoleClearToEol(e.platform.display);
  writeMarked(e.ui, text);
}

// Notes how the prompts inside a replay were answered: a dialog that did not ask them
// itself (the marker stop, the include view's last word) still ends on their Esc.
class EscWitness {
 public:
  explicit EscWitness(KeySource& keys) : keys_(keys), read_(keys.readKey) {
    keys.readKey = [this] {
      const Key key = read_();
      plainEsc_ = key == Key::plain(kEsc);
      return key;
    };
  }
  ~EscWitness() { keys_.readKey = read_; }
  EscWitness(const EscWitness&) = delete;
  EscWitness& operator=(const EscWitness&) = delete;
  bool answeredWithEsc() const { return plainEsc_; }

 private:
  KeySource& keys_;
  std::function<Key()> read_;
  bool plainEsc_ = false;
};

void setSlot(Editor& e, int kind) {
  AnimationBuffer& b = e.animation;
  if (b.used >= b.capacity) {
    beep(e.platform);
    return;
  }
  const int slot = askSlot(e, "Set", kind);
  if (slot == kNoSlot) return;
  const SlotKind k = slotKind(kind);
  writeAt(e, 1, kQuestionRow, k.typePrompt);
  writeAt(e, kSlotTextColumn, kFirstSlotRow + slot, "");
  const std::string text = readText(e.ui, k.textLength);
  if (text == std::string(1, static_cast<char>(kEsc))) return;
  slotTexts(b, kind)[static_cast<std::size_t>(slot)] = text;
  // One record per slot: the new one replaces any older one, wherever it lay.
  clearSlot(e, kind, slot);
  insertCommandGapClosed(b, commandWhere(kind, slot));
}

// The recording played up to the marker, which stops there with "Marker". True when
// that stop was answered with Esc.
bool viewMarker(Editor& e, DialogWindow& window, bool& replayAfter) {
  const int slot = askSlot(e, "View to", command::Marker);
  if (slot == kNoSlot) return true;
  const int n = slotRecord(e.animation, command::Marker, slot);
  if (n < 0) {
    beep(e.platform);
    return false;
  }
  closeDialogWindow(e.ui, window);
  AnimationRecord& marker = e.animation.record(n);
  const std::uint16_t where = marker.where;
  marker.where = commandWhere(command::ViewStop, command::Marker);
  e.animation.replaySpeed = -1;
  EscWitness witness(e.ui.keys);
  silentReplay(e, n, true);
  marker.where = where;
  window = openDialogWindow(e.ui, slotKind(command::Marker).area);
  replayAfter = true;
  return witness.answeredWithEsc();
}

// The whole recording with its pauses and include files, as a show would play it. True
// when the closing prompt was answered with Esc.
bool viewWithIncludes(Editor& e, DialogWindow& window, bool& replayAfter) {
  closeDialogWindow(e.ui, window);
  e.playback.includesEnabled = true;
  e.animation.replaySpeed = -1;
  replay(e, e.animation.limit, true);
  e.playback.includesEnabled = false;
  e.keys.helpContext = help::IncludeViewDone;
  bool esc = false;
  {
    EscWitness witness(e.ui.keys);
    pressAnyKey(e.ui, "Include File View Done");
    esc = witness.answeredWithEsc();
  }
  e.keys.helpContext = help::IncludeDialog;
  window = openDialogWindow(e.ui, slotKind(command::Include).area);
  replayAfter = true;
  return esc;
}

}  // namespace

int askSlot(Editor& e, std::string_view text, int kind) {
  writeAt(e, 1, kQuestionRow, std::string(text) + " which " + slotKind(kind).noun + "? (0-9,Esc) ");
  std::string choices;
  for (char digit = '0'; digit <= '9'; ++digit)
    choices += std::string(2, static_cast<char>(kChoiceSpacer)) + "~" + digit + "~ ";
  e.ui.message.choiceText = choices + "~ESC~";
  const std::uint8_t key = askChoice(e.ui, "", kSlotKeys);
  consoleWrite(e.platform, key == kEsc ? std::string("Abort") : std::string(1, static_cast<char>(key)));
  e.platform.delay(kEchoDelayMs);
  return key == kEsc ? kNoSlot : key - '0';
}

std::uint8_t slotCommands(Editor& e, int kind) {
  listSlots(e, kind);
  writeAt(e, 1, kCommandRow, slotKind(kind).commands);
  const std::uint8_t key = askChoice(e.ui, "", "SCV\x1b");
  consoleWrite(e.platform, key == kEsc ? std::string("Abort") : std::string(1, static_cast<char>(key)));
  return key;
}

void clearSlot(Editor& e, int kind, int slot) {
  if (slot == kNoSlot) {
    slot = askSlot(e, "Clear", kind);
    if (slot == kNoSlot) return;
    if (slotRecord(e.animation, kind, slot) < 0) {
      beep(e.platform);
      return;
    }
  }
  removeRecordGapClosed(e.animation, slotRecord(e.animation, kind, slot));
}

void slotDialog(Editor& e, int kind, bool& replayAfter) {
  const SlotKind k = slotKind(kind);
  clearMessageLine(e.ui);
  DialogWindow window = openDialogWindow(e.ui, k.area);
  closeGap(e.animation);
  e.keys.helpContext = k.helpContext;
  for (bool done = false; !done;) {
    switch (slotCommands(e, kind)) {
      case 'S': setSlot(e, kind); break;
      case 'C': clearSlot(e, kind, kNoSlot); break;
      case 'V':
        done = kind == command::Include ? viewWithIncludes(e, window, replayAfter)
                                        : viewMarker(e, window, replayAfter);
        break;
      default: done = true; break;
    }
  }
  closeDialogWindow(e.ui, window);
  openGapAndSnapshot(e);
}

}  // namespace vx
