// The questions: one-key choices, yes/no, the page number, numbers (typed, or chosen
// with the mouse on a scale) and lines of text, plus the timed wait and the short texts
// the commands put together. Every question reads keys upper-cased through the program's
// key reader; Esc abandons it and Enter takes the default where Enter is allowed.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "ui/ui_context.h"

namespace vx {

// askNumber's answers besides a number in range.
constexpr int kNumberEscape = -1;
constexpr int kNumberNone = 32767;

// Waits for one of the allowed keys (codes as upper-case letters, digits, kEnter, kEsc)
// and returns it; other keys beep. A key typed ahead that is allowed answers at once,
// without the prompt ever being shown. Mouse button 1 answers Enter where Enter is
// allowed; button 2 offers the choices in the prompt menu.
std::uint8_t askChoice(UiContext& ui, std::string_view prompt, std::string_view allowedKeys);
// The question with "? (Yes/No)" added: true for Y and for Enter.
bool askYesNo(UiContext& ui, std::string_view question);
// "Do you " + firstPart + "want to " + secondPart; both parts bring their trailing space.
bool askDoYouWant(UiContext& ui, std::string_view firstPart, std::string_view secondPart);
bool askAnimationLost(UiContext& ui, std::string_view text);
// A digit 1..pageCount (the Pages that exist), 'T' (only withToggle) or kEsc.
std::uint8_t askPage(UiContext& ui, std::string_view prompt, int pageCount, bool withToggle);
// A number of up to three digits typed at the cursor: kNumberEscape for Esc,
// kNumberNone for N (only with allowNone), the default for an empty entry, else a value
// within minimum..maximum (anything else beeps and is asked again). Mouse button 2
// opens a scale to pick the value with the mouse; button 1 ends the entry like Enter.
int askNumber(UiContext& ui, bool allowNone, int minimum, int maximum, int defaultValue);
// A line of at most maximumLength characters typed at the cursor, upper-cased; Esc gives
// the one-character string of kEsc.
std::string readText(UiContext& ui, int maximumLength);

std::string numberText(std::int32_t n);
// As numberText, but 1 gives the empty text.
std::string numberTextUnlessOne(std::int32_t n);

// Waits |seconds| to |seconds| + 1 seconds. From 1 second up a waiting key (left unread)
// ends it early, and in the editor also a mouse-button release; a negative count waits
// through both.
void waitSeconds(UiContext& ui, int seconds);

// "Function not available in <mode> mode." for a command the mode refuses.
std::string functionNotAvailableText(std::string_view modeName);
// Puts that text in pendingMessage, asks for the status line and sounds the double beep.
void functionNotAvailable(UiContext& ui, std::string_view modeName);

}  // namespace vx
