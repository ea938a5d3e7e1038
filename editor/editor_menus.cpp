/*
 * Turns constant tables into the menu bar, and a chosen item into the keystrokes that do the same
 * job from the keyboard. No command is called from here: the item's key string goes to the key
 * reader. Titles and item tables are tied together by position alone, so their order must change
 * together. The editing mode decides whether Animation can open and what one Toggles item types.
 */
#include "editor/editor_menus.h"

#include "editor/editor.h"

namespace vx {
namespace {

// An item: its text, its hotkey, the command's extended key and, for commands that
// ask first, the answer typed after it (0: none).
struct ItemRow {
  const char* text;
  char hotkey;
  std::uint8_t scanCode;
  char answer;
};

struct TitleRow {
  const char* name;
  int column;
  std::uint8_t hotkeyScan;
};

constexpr ItemRow kSeparator{"", 0, 0, 0};

constexpr ItemRow kFiles[] = {
    {"Load", 'L', scan::AltL, 0},       {"View", 'V', scan::AltV, 0}, {"Delete", 'D', scan::AltK, 0},
    {"Change Dir", 'C', scan::AltO, 0}, {"Save", 'S', scan::AltS, 0}, {"Quit", 'Q', scan::AltX, 0},
};
// All four open the Global Options question with Alt-G and then answer it, so the letters must
// stay among those globalOptions accepts.
constexpr ItemRow kGlobal[] = {
    {"Copy", 'C', scan::AltG, 'C'}, {"Move", 'M', scan::AltG, 'M'},
    {"Fill", 'F', scan::AltG, 'F'}, {"Text", 'T', scan::AltG, 'T'},
};
constexpr ItemRow kOptions[] = {
    {"Character Set", 'C', scan::AltF, 0}, {"Tab Setup", 'T', scan::AltT, 0},
    {"Ruler", 'R', scan::AltN, 0},         {"Paint/Fill", 'P', scan::AltP, 0},
};
constexpr ItemRow kScreen[] = {
    {"Clear Page", 'C', scan::AltC, 0},  {"Select Page", 'S', scan::AltE, 0}, {"Insert Line", 'I', scan::AltI, 0},
    {"Delete Line", 'D', scan::AltY, 0}, {"Restore Line", 'R', scan::AltR, 0},
};
constexpr ItemRow kAnimation[] = {
    {"Screen Redraw", 'S', scan::AltQ, 0},
    {"Change Character", 'C', scan::AltW, 0},
    {"Erase Character", 'E', scan::AltZ, 0},
    kSeparator,
    {"Include Files", 'I', scan::AltJ, 'I'},
    {"Limiting", 'L', scan::AltJ, 'L'},
    {"marKer", 'K', scan::AltJ, 'K'},
    {"Movement Storage", 'M', scan::AltJ, 'M'},
    {"Rescan Animation", 'R', scan::AltJ, 'R'},
    {"Pause Animation", 'P', scan::AltJ, 'P'},
};
constexpr ItemRow kColor[] = {
    {"Fore/Back", 'F', scan::AltA, 0}, {"Default", 'D', scan::AltD, 0}, {"Under Cursor", 'U', scan::AltU, 0},
};
// "Animation Mode" answers the Animator options with Normal; the answer is dropped
// outside Animator mode.
constexpr int kAnimationModeItem = 2;
// kAnimationModeItem counts into this table from 0, so a row added or moved above "Animation Mode"
// must change it too.
constexpr ItemRow kToggles[] = {
    {"Draw Mode", 'D', scan::AltM, 0},   {"Sprite Mode", 'S', scan::AltE, 'T'},
    {"Animation Mode", 'A', scan::AltJ, 'N'}, {"Insert Mode", 'I', scan::Ins, 0},
    {"Full Screen", 'F', scan::CtrlPrtSc, 0},
};

// The order must match the indexes 0 to 7 in editorMenuBar. These title hotkeys are separate from
// the item keys: Alt-S belongs to Screen here, yet it is also what the Save item types.
constexpr TitleRow kTitles[] = {
    {"Files", 4, scan::AltF},      {"Global", 12, scan::AltG}, {"Options", 21, scan::AltO}, {"Screen", 31, scan::AltS},
    {"Animation", 40, scan::AltA}, {"Color", 55, scan::AltC},  {"Toggles", 63, scan::AltT}, {"Help", 73, 0},
};
constexpr int kAnimationTitle = 4;  // from 0

// Built from a list of two bytes because a C string would end at the leading 0 that marks an
// extended key. Global's "Copy" ends up as three bytes: 0, the Alt-G scan code and 'C'.
std::string extendedKeys(std::uint8_t scanCode) { return std::string{'\0', static_cast<char>(scanCode)}; }

template <std::size_t N>
std::vector<MenuItem> items(const ItemRow (&rows)[N]) {
  std::vector<MenuItem> list;
  for (const ItemRow& row : rows) {
    MenuItem item{row.hotkey, {}, row.text};
    // A separator has neither a scan code nor an answer, so its key string stays empty.
    if (row.scanCode != 0) item.keys = extendedKeys(row.scanCode);
    if (row.answer != 0) item.keys += row.answer;
    list.push_back(std::move(item));
  }
  return list;
}

}  // namespace

MenuBar editorMenuBar(bool animatorMode) {
  MenuBar bar;
  for (const TitleRow& t : kTitles) bar.push_back(MenuTitle{t.name, t.column, t.hotkeyScan, {}, {}, true});
  bar[0].items = items(kFiles);
  bar[1].items = items(kGlobal);
  bar[2].items = items(kOptions);
  bar[3].items = items(kScreen);
  bar[4].items = items(kAnimation);
  bar[5].items = items(kColor);
  bar[6].items = items(kToggles);
  bar[7].keys = extendedKeys(scan::AltH);
  bar[kAnimationTitle].available = animatorMode;
  if (!animatorMode) bar[6].items[kAnimationModeItem].keys = extendedKeys(scan::AltJ);
  return bar;
}

void openMenuBar(Editor& e, bool openFirst) {
  setPendingKeys(e.keys, runMenuBar(e.ui, editorMenuBar(e.animation.animationMode), openFirst));
}

}  // namespace vx
