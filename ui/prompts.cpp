/*
 * Each question loops over keys and mouse events until it has an answer it accepts. One-key
 * questions all end in askChoice, which shows the prompt, filters keys and clears choiceText on
 * every return, so that text belongs to a single question. Numbers are typed in askNumber, which
 * can hand its Entry to pickValue; that changes the same text with the mouse, and entryValue then
 * reads it as if typed. Echo goes through writeInRow and so stays on the cursor's row. The timed
 * wait and the refusal message stand apart from the questions.
 */
#include "ui/prompts.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <optional>
#include <span>

#include "core/bios.h"
#include "display/console.h"
#include "ui/message_line.h"
#include "ui/pointer_dialog.h"

namespace vx {
namespace {

constexpr int kPromptRow = 24;
// Limits typing only: the scale can put a longer number, or one with a minus sign, into the entry.
constexpr int kMaxNumberDigits = 3;
constexpr int kMaxTextLength = 255;

// The value picker's scale: row 11 of a framed box on rows 10-15, columns 16-66, a
// tick every 5 columns.
constexpr int kScaleRow = 11, kScaleLeft = 16, kScaleRight = 66, kScaleMiddle = 41;
constexpr int kScaleSpan = kScaleRight - kScaleLeft;  // 50 steps from minimum to maximum
constexpr int kPickerTop = 10, kPickerFrameColumn = 14, kPickerInnerWidth = 54, kPickerInnerHeight = 4;
constexpr int kPickerValuesRow = 12, kPickerPromptRow = 14, kPickerPromptColumn = 23;
// The rows the picker covers, from row 10, column 11 on.
constexpr int kPickerAreaOffset = cellOffset(11, kPickerTop);
// One unbroken run of the page, not a rectangle, so it also takes in cells beside the box; those
// are rewritten with what the display already held.
constexpr int kPickerAreaBytes = 6 * kRowBytes + 1;

Attribute colour(const UiContext& ui, int slotNumber) { return ui.scheme[static_cast<std::size_t>(slotNumber)]; }

// readUpperKey gives 0 for an extended key, which therefore never counts as an answer.
bool isAllowed(std::string_view allowedKeys, std::uint8_t key) {
  return key != 0 && allowedKeys.find(static_cast<char>(key)) != std::string_view::npos;
}

// Where the person typed the number: every echo and every correction goes back there.
struct Entry {
  UiContext& ui;
  int column, row;
  std::string text;

  void writeAt(std::string_view s) {
    biosSetCursor(ui.platform.display, column, row);
    writeInRow(ui, s);
  }
};

// The scale value under the mouse column. Worked out wide: a range beyond what 16 bits
// hold still gives the right number.
int scaleValue(int minimum, int maximum, int column) {
  // An empty or reversed range has a single value at every column. Otherwise the division
  // truncates: for 0..100, column 17 gives 100 * 1 / 50 = 2 and column 66 gives exactly 100.
  if (maximum <= minimum) return minimum;
  const long long range = static_cast<long long>(maximum) - minimum;
  return static_cast<int>(range * (column - kScaleLeft) / kScaleSpan + minimum);
}

// Where the pointer starts for a value; one outside the range, or a range without width, starts in
// the middle, which also keeps the division from a zero range.
int scaleColumn(int minimum, int maximum, int value) {
  if (maximum <= minimum || value < minimum || value > maximum) return kScaleMiddle;
  const long long range = static_cast<long long>(maximum) - minimum;
  // Multiplying by 51 instead of 50 makes up for truncation: for 5 in 0..255, 5 * 51 / 255 = 1
  // gives column 17, where scaleValue reads 5 again, while 50 would give column 16. The maximum
  // itself comes out at 67, hence the limit below.
  const auto column = static_cast<int>(kScaleLeft + (static_cast<long long>(value) - minimum) * (kScaleSpan + 1) / range);
  return std::min(column, kScaleRight);
}

void drawPicker(UiContext& ui, int minimum, int maximum) {
  const Attribute scale = colour(ui, slot::PickerFrame);
  drawFrame(ui.video, cellOffset(kPickerFrameColumn, kPickerTop), scale, kPickerInnerWidth, kPickerInnerHeight);
  // Copied after the frame is drawn, so that the frame is part of the work page and survives the
  // copy back at the end.
  Page work = ui.platform.display.memory;
  putText(work, "\xC0\xC4\xC4\xC4\xC4", scale, kScaleRow, kScaleLeft);
  // Each group overwrites the corner of the one before with its tick.
  for (int column = kScaleLeft + 5; column < kScaleRight; column += 5)
    putText(work, "\xC1\xC4\xC4\xC4\xC4\xD9", scale, kScaleRow, column);
  const Attribute values = colour(ui, slot::PickerValues);
  const std::string maximumText = numberText(maximum);
  putText(work, numberText(minimum), values, kPickerValuesRow, kScaleLeft);
  putText(work, numberText(scaleValue(minimum, maximum, kScaleMiddle)), values, kPickerValuesRow, kScaleMiddle);
  // Right-aligned so the last digit stands under the scale's end: "100" starts at column 64 and
  // ends at 66.
  putText(work, maximumText, values, kPickerValuesRow, kScaleRight + 1 - static_cast<int>(maximumText.size()));
  putText(work, "Please position mouse on wanted value", colour(ui, slot::PickerPrompt), kPickerPromptRow,
          kPickerPromptColumn);
  copyToDisplay(ui.video, std::span(work).subspan(kPickerAreaOffset, kPickerAreaBytes), kPickerAreaOffset);
}

// The mouse picks the number on a scale until button 2 is released again (true: the
// entry is complete, as with Enter) or a key is typed (false: the key is still waiting).
bool pickValue(Entry& entry, int minimum, int maximum, int defaultValue) {
  UiContext& ui = entry.ui;
  const PointerDialog dialog = openPointerDialog(ui);

  drawPicker(ui, minimum, maximum);
  confineMouse(ui, kScaleLeft, kScaleRow, kScaleRight, kScaleRow);
  setMousePosition(ui, scaleColumn(minimum, maximum, defaultValue), kScaleRow);
  showPointer(ui);
  // The entry changes only once the mouse leaves this column. Releasing the button without moving
  // keeps what was typed, and an empty entry still means the exact default, not the rounded scale
  // value.
  int shownColumn = ui.mouse.column;
  for (;;) {
    pollMouse(ui);
    if (ui.mouse.column != shownColumn) {
      shownColumn = ui.mouse.column;
      entry.text = numberText(scaleValue(minimum, maximum, shownColumn));
      entry.writeAt(entry.text + " \b");
    }
    if (buttonReleased(ui, 2) || ui.keys.keyAvailable()) break;
    sleepForInput(ui.platform);
  }
  // A waiting key wins over a button release: the entry stays open and askNumber reads that key
  // next, so a digit is added to the picked number while there is room.
  const bool complete = !ui.keys.keyAvailable();

  // Freed before the dialog closes, because closing moves the mouse back to a cell that may lie
  // off the scale. Closing also restores the old screen, echo included, so the number has to be
  // written again afterwards.
  freeMouse(ui);
  closePointerDialog(ui, dialog);
  // Blanks behind, over whatever was typed before the scale was opened.
  entry.writeAt(entry.text + "   \b\b\b");
  return complete;
}

// The typed entry as askNumber answers it, or nothing when it is not a number ("N"
// followed by digits).
std::optional<int> entryValue(const std::string& text, bool allowNone, int defaultValue) {
  if (text.empty()) return defaultValue;
  if (allowNone && text == "N") return kNumberNone;
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be used up, so "N5" is refused, as is a number too large for an int.
  if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

std::uint8_t askChoice(UiContext& ui, std::string_view prompt, std::string_view allowedKeys) {
  // Drops releases from before the question, so that an earlier click cannot answer it.
  discardReleases(ui);
  if (ui.keys.keyAvailable()) {
    // Only one key is taken from those typed ahead; if it is not allowed it is dropped without a
    // beep and the prompt appears.
    const std::uint8_t typedAhead = readUpperKey(ui.keys);
    if (isAllowed(allowedKeys, typedAhead)) {
      ui.message.choiceText.clear();
      return typedAhead;
    }
  }
  const bool shown = !prompt.empty();
  if (shown) {
    // keepCursor is true because a pop-up box would otherwise wait for a key and close by itself
    // before the answer is read here.
    showMessage(ui, prompt, true, kPromptRow);
    // A caller such as askPage may have set its own choices, which then take precedence over the
    // prompt's wording.
    if (ui.message.choiceText.empty()) ui.message.choiceText = prompt;
  }
  std::uint8_t key = 0;
  for (;;) {
    if (waitMouseOrKey(ui)) {
      const bool enter = buttonReleased(ui, 1);
      const bool menu = buttonReleased(ui, 2);
      if (enter && isAllowed(allowedKeys, kEnter)) {
        key = kEnter;
        break;
      }
      // The menu returns no answer here; the chosen item is read as an ordinary key on a later
      // pass.
      if (menu && ui.promptMenu) ui.promptMenu(ui.message.choiceText);
      continue;
    }
    key = readUpperKey(ui.keys);
    if (isAllowed(allowedKeys, key)) break;
    beep(ui.platform);
  }
  ui.message.choiceText.clear();
  if (shown) closePopup(ui);
  return key;
}

bool askYesNo(UiContext& ui, std::string_view question) {
  const std::uint8_t answer = askChoice(ui, std::string(question) + "? (~Y~es/~N~o)  \b", "YN\r\x1b");
  // N and Esc both give false, so callers cannot tell a refusal from an abandoned question.
  return answer == 'Y' || answer == kEnter;
}

bool askDoYouWant(UiContext& ui, std::string_view firstPart, std::string_view secondPart) {
  ui.statusDirty = true;
  cursorNormal(ui.platform.display, ui.startupCursorShape);
  return askYesNo(ui, "Do you " + std::string(firstPart) + "want to " + std::string(secondPart));
}

bool askAnimationLost(UiContext& ui, std::string_view text) {
  return askYesNo(ui, "Animation sequence will be lost.  " + std::string(text));
}

std::uint8_t askPage(UiContext& ui, std::string_view prompt, int pageCount, bool withToggle) {
  std::string allowed = withToggle ? "T\x1b" : "\x1b";
  std::string choices;
  // Answers are single keys, so at most nine pages are offered, and page 1 is offered even for a
  // count of 0. A count of 2 with the toggle allows T, Esc, 1 and 2.
  for (int n = 1; n <= std::clamp(pageCount, 1, 9); ++n) {
    const char digit = static_cast<char>('0' + n);
    allowed += digit;
    // The 0xFF character counts as part of a word in promptMenuItems, where a plain space would
    // part "Page" from its marked digit and leave an entry reading just "1".
    choices += "Page\xFF~";
    choices += digit;
    choices += "~ ";
  }
  choices += withToggle ? "~T~oggle ~ESC~" : "~ESC~";
  // Must be set before askChoice, which fills in the prompt only when this is empty.
  ui.message.choiceText = choices;
  return askChoice(ui, prompt, allowed);
}

int askNumber(UiContext& ui, bool allowNone, int minimum, int maximum, int defaultValue) {
  Display& d = ui.platform.display;
  // The start position is kept because a later echo or a rejected entry must return to it,
  // wherever the cursor has moved since.
  Entry entry{ui, d.cursorColumn, d.cursorRow, {}};
  for (;;) {
    entry.text.clear();
    biosSetCursor(d, entry.column, entry.row);
    std::uint8_t key = 0;
    while (key != kEnter && key != kEsc) {
      key = 0;
      if (waitMouseOrKey(ui)) {
        if (buttonReleased(ui, 2)) {
          if (pickValue(entry, minimum, maximum, defaultValue)) key = kEnter;
        } else if (buttonReleased(ui, 1)) {
          key = kEnter;
        }
        continue;
      }
      key = readUpperKey(ui.keys);
      if (allowNone && key == 'N') {
        // N replaces any digits typed so far, and the two blanks wipe the other places of a
        // three-digit entry.
        entry.text.assign(1, 'N');
        entry.writeAt("N  \b\b");
      } else if (key >= '0' && key <= '9' && entry.text.size() < kMaxNumberDigits) {
        entry.text += static_cast<char>(key);
        writeInRow(ui, std::string(1, static_cast<char>(key)));
      } else if (key == kBackspace && !entry.text.empty()) {
        entry.text.pop_back();
        writeInRow(ui, "\b \b");
      }
    }
    if (key == kEsc) return kNumberEscape;
    const std::optional<int> value = entryValue(entry.text, allowNone, defaultValue);
    // The two special values pass whatever the range, so a default of kNumberNone can be accepted
    // with Enter; any other default outside the range is refused like a typed number.
    if (value && (*value == kNumberEscape || *value == kNumberNone || (*value >= minimum && *value <= maximum)))
      return *value;
    beep(ui.platform);
    entry.writeAt(std::string(std::max<std::size_t>(kMaxNumberDigits, entry.text.size()), ' '));
  }
}

std::string readText(UiContext& ui, int maximumLength) {
  // A negative length becomes 0, which leaves only Enter and Esc with an effect.
  const auto limit = static_cast<std::size_t>(std::clamp(maximumLength, 0, kMaxTextLength));
  std::string text;
  for (;;) {
    const std::uint8_t key = readUpperKey(ui.keys);
    if (key == kEnter) return text;
    if (key == kEsc) return std::string(1, static_cast<char>(kEsc));
    if (key == kBackspace) {
      if (!text.empty()) {
        text.pop_back();
        writeInRow(ui, "\b \b");
      }
    } else if (key >= ' ' && text.size() < limit) {
      text += static_cast<char>(key);
      writeInRow(ui, text.substr(text.size() - 1));
    }
  }
}

std::string numberText(std::int32_t n) { return std::to_string(n); }

std::string numberTextUnlessOne(std::int32_t n) { return n == 1 ? std::string() : numberText(n); }

void waitSeconds(UiContext& ui, int seconds) {
  Platform& p = ui.platform;
  const bool interruptible = seconds >= 1;
  const long length = std::labs(static_cast<long>(seconds));
  // Minutes and seconds only: a wait never comes near an hour.
  auto secondOfHour = [](const TimeOfDay& t) { return t.minute * 60 + t.second; };
  const int start = secondOfHour(p.timeOfDay());
  for (;;) {
    const TimeOfDay now = p.timeOfDay();
    int elapsed = secondOfHour(now) - start;
    // The minute count starts over each hour: from 59:58 to 00:01 the difference is -3597, which
    // becomes 3.
    if (elapsed < 0) elapsed += 3600;
    // Strictly greater, because the start was cut to a whole second: a wait of 2 begun at 10.9
    // ends when the clock shows 13, after 2.1 seconds, where "at least" would end it after 1.1.
    if (elapsed > length) return;
    if (interruptible && (ui.keys.keyAvailable() || (ui.releaseEndsWaits && anyButtonReleased(ui)))) return;
    // Nothing can end the wait before the clock's next second unless input arrives.
    const int untilNextSecond = std::max(10, (100 - now.hundredths) * 10);
    if (interruptible) {
      sleepForInput(p, untilNextSecond);
    } else {
      p.delay(untilNextSecond);
    }
  }
}

std::string functionNotAvailableText(std::string_view modeName) {
  return "Function not available in " + std::string(modeName) + " mode.";
}

void functionNotAvailable(UiContext& ui, std::string_view modeName) {
  // Replaces any message still pending; nothing is displayed from here.
  ui.message.pendingMessage = functionNotAvailableText(modeName);
  ui.statusDirty = true;
  doubleBeep(ui.platform);
}

}  // namespace vx
