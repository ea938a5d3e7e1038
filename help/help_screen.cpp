#include "help/help_screen.h"

#include <algorithm>
#include <array>
#include <string>

#include "core/bios.h"
#include "core/pc_keys.h"
#include "core/platform.h"
#include "picture/crunched_decoder.h"
#include "display/video.h"
#include "help/help_contexts.h"
#include "help/quick_reference_art.h"

namespace vx {
namespace {

// Colour code k (and 16 + k) of a help picture takes the colours of these scheme slots:
// the frame's slot first, so that code 0 on 16 is the frame's own colour.
constexpr int kFrameSlot = slot::HelpFirst + 1;
constexpr std::array<int, 7> kHelpSlots = {kFrameSlot,         slot::HelpFirst,     slot::HelpFirst + 2,
                                           slot::HelpFirst + 3, slot::HelpFirst + 4, slot::HelpFirst + 5,
                                           slot::HelpFirst + 6};
// The quick reference is drawn over a screen cleared to black.
constexpr Cell kClearedCell = makeCell(' ', 0x07);

constexpr int kMissingColumn = 18, kMissingRow = 11, kMissingWidth = 43;
const char kMissingText[] = "Vexilon Help File VEXILONR.HLP not found.";

constexpr int kFooterIndent = 5;  // the footer starts this far right of the frame's corner

struct Screen {
  UiContext& ui;
  const ColourMap& map;
};

// --- the quick reference of the edit loop

void drawQuickReferencePage(Screen& s, int page) {
  Page image{};
  if (page == 1) {
    fillWords(image.data(), kColumns * kRows, kClearedCell, 2);
  } else {
    captureDisplay(s.ui.platform, image);
    const int first = cellOffset(1, kQuickReferenceBodyRow);
    fillWords(image.data() + first, (kRows - kQuickReferenceBodyRow + 1) * kColumns, kClearedCell, 2);
    image[static_cast<std::size_t>(cellOffset(kQuickReferenceDigitColumn, kQuickReferenceDigitRow))] =
        static_cast<std::uint8_t>('0' + page);
  }
  decodeCrunched(quickReferencePage(page), image, 1, page == 1 ? 1 : kQuickReferenceBodyRow, s.map);
  showImage(s.ui.video, image);
}

void showQuickReference(Screen& s) {
  int page = 1;
  while (page <= kQuickReferencePages) {
    drawQuickReferencePage(s, page);
    if (waitMouseOrKey(s.ui)) {
      // Only a click turns the page: terminals report every move of the mouse, and a
      // nudge must not flip the reference away.
      if (anyButtonReleased(s.ui)) ++page;
      continue;
    }
    const Key key = s.ui.keys.readKey();
    if (key == Key::plain(kEsc)) return;
    if (key == Key::extended(scan::PgUp)) page = std::max(page - 1, 1);
    else ++page;
  }
}

// --- the topics of the help file

std::string footer(int page, int pages) {
  std::string text = page == 1 ? "Esc" : "Esc/PgUp";
  if (page < pages) text += "/PgDn";
  return text;
}

void drawTopicPage(Screen& s, const help::Topic& topic, int page, std::span<const std::uint8_t> picture) {
  const Attribute frame = s.ui.scheme[kFrameSlot];
  drawFrame(s.ui.video, cellOffset(topic.column - 1, topic.row), frame, topic.width + 2, topic.height);
  Page image{};
  captureDisplay(s.ui.platform, image);
  putText(image, footer(page, topic.pages), frame, topic.row + topic.height + 1, topic.column - 1 + kFooterIndent);
  decodeCrunched(picture, image, topic.column + 1, topic.row + 1, s.map);
  showImage(s.ui.video, image);
}

void showMissingFile(Screen& s) {
  const Attribute frame = s.ui.scheme[kFrameSlot];
  drawFrame(s.ui.video, cellOffset(kMissingColumn, kMissingRow), frame, kMissingWidth, 1);
  Page image{};
  captureDisplay(s.ui.platform, image);
  putText(image, kMissingText, frame, kMissingRow + 1, kMissingColumn + 1);
  showImage(s.ui.video, image);
  readUpperKey(s.ui.keys);
}

// What the topic's wait ends with. A click turns to the next page and leaves after
// the last; Page Up and Page Down stop at the first and the last page.
enum class Turn { None, Back, PageDown, Next, Leave };

Turn waitForTurn(Screen& s) {
  if (waitMouseOrKey(s.ui)) return anyButtonReleased(s.ui) ? Turn::Next : Turn::None;
  const Key key = s.ui.keys.readKey();
  if (key == Key::plain(kEsc)) return Turn::Leave;
  if (key == Key::extended(scan::PgUp)) return Turn::Back;
  if (key == Key::extended(scan::PgDn)) return Turn::PageDown;
  return Turn::None;
}

void showTopic(Screen& s, HelpFile& file, const help::Topic& topic) {
  int page = 1;
  for (;;) {
    const auto picture = readHelpPage(file, s.ui.platform.files, topic.firstPage + page - 1);
    if (!picture) {
      showMissingFile(s);
      return;
    }
    drawTopicPage(s, topic, page, *picture);
    Turn turn = Turn::None;
    while (turn == Turn::None) {
      turn = waitForTurn(s);
      if ((turn == Turn::Back && page == 1) || (turn == Turn::PageDown && page == topic.pages)) turn = Turn::None;
    }
    if (turn == Turn::Leave) return;
    page += turn == Turn::Back ? -1 : 1;
    if (page > topic.pages) return;
  }
}

// Clears the keys' helpShowing however the help screen ends.
struct ShowingGuard {
  KeyReader& keys;
  ~ShowingGuard() { keys.helpShowing = false; }
};

}  // namespace

ColourMap helpColourMap(const ColourMap& base, const ColourScheme& scheme) {
  ColourMap map = base;
  for (std::size_t k = 0; k < kHelpSlots.size(); ++k)
    setColourMapEntry(map, static_cast<int>(k), scheme[static_cast<std::size_t>(kHelpSlots[k])]);
  return map;
}

void showHelp(const HelpRequest& r) {
  const int context = r.keys.helpContext;
  const help::Topic* topic = help::topicFor(context);
  if (context != help::Editing && topic == nullptr) return;

  r.keys.helpShowing = true;
  ShowingGuard guard{r.keys};
  UiContext& ui = r.ui;
  Display& display = ui.platform.display;
  const int cursorColumn = display.cursorColumn, cursorRow = display.cursorRow;
  const CursorShape cursorShape = display.cursorShape;
  const MouseInput mouse = ui.mouse;
  const Attribute textAttribute = display.textAttribute;
  Page saved{};
  captureDisplay(ui.platform, saved);
  hidePointer(ui);
  cursorHidden(display);

  const ColourMap map = helpColourMap(r.colourMap, ui.scheme);
  Screen screen{ui, map};
  if (topic == nullptr) showQuickReference(screen);
  else showTopic(screen, r.file, *topic);

  // A click that turned the last page must not reach the activity underneath.
  discardReleases(ui);
  display.textAttribute = textAttribute;
  showImage(ui.video, saved);
  setMousePosition(ui, mouse.column, mouse.row);
  ui.mouse.cursorColumn = mouse.cursorColumn;
  ui.mouse.cursorRow = mouse.cursorRow;
  biosSetCursor(display, cursorColumn, cursorRow);
  if (mouse.pointerShown) showPointer(ui);
  display.cursorShape = cursorShape;
}

}  // namespace vx
