#include "ui/file_selector.h"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include "core/bios.h"
#include "core/dos_files.h"
#include "core/pc_keys.h"
#include "display/console.h"
#include "ui/message_line.h"

namespace vx {
namespace {

constexpr int kHelpRow = 1, kPatternRow = 2, kListTop = 3, kListBottom = 23, kPromptRow = 24, kEntryRow = 25;
constexpr int kFieldsPerRow = 6, kFieldWidth = 12, kFieldStep = 13;
constexpr int kScreenful = (kListBottom - kListTop + 1) * kFieldsPerRow;  // 126
// The total while the listing has not reached the end of the directory.
constexpr int kUnknownTotal = 32767;
constexpr std::size_t kMaxTyped = 63;
// The mouse may reach the prompt row, so that pointing below the list pages forward.
constexpr int kSelectorEditRows = kPromptRow;

constexpr int kPatternSlot = slot::SelectorFirst, kFileSlot = slot::SelectorFirst + 1,
              kDirectorySlot = slot::SelectorFirst + 2, kSelectedSlot = slot::SelectorFirst + 3;

constexpr std::string_view kHelpText =
    "Use \x18\x19\x1B\x1A arrows, PgUp, PgDn keys to select - [ENTER] Selects file - [ESC] aborts";
constexpr std::string_view kListPrompt = ".  Type in filename (d:\\path\\filename.ext) or make selection above: ";
constexpr std::string_view kSavePrompt = ".  Enter filename to use (d:\\path\\filename.ext):";
constexpr std::string_view kPreviousText = "<previous>";
constexpr std::string_view kParent = "..";

struct Move {
  std::uint8_t scan;
  int delta;
};
constexpr std::array<Move, 6> kMoves{{
    {scan::Left, -1},
    {scan::Right, 1},
    {scan::Up, -kFieldsPerRow},
    {scan::Down, kFieldsPerRow},
    {scan::PgUp, -kScreenful},
    {scan::PgDn, kScreenful},
}};

// An entry of the screenful: the whole name stays behind the 12-character field, so a
// long name is opened as it is on the disk.
struct Field {
  std::string name;
  bool directory = false;
};

// Where the typed or selected name is shown: the rest of its row is cleared, and a text
// wider than the line shows its end, where the typing happens.
struct EntryLine {
  int column = 1, row = kEntryRow, width = kColumns - 1;
  Attribute attribute = 0;
};

struct Selector {
  UiContext& ui;
  FileSelectorState& state;
  SelectorMode mode;
  std::string_view defaultExtension;  // given to a name typed without one
  std::string title;
  bool listMode = false;
  bool inPopup = false;  // the save dialog's box holds the prompt
  EntryLine entry;

  // The listing, a step at a time between keys. upcoming is the next entry to list: it
  // tells a full screenful (pause) from the end of the directory. The directory is read
  // once per visit (findRead); a page turn walks the entries read then from the start.
  FindState find;
  bool findRead = false;
  std::optional<DirEntry> upcoming;
  bool listing = false;  // steps remain before the pause or the end
  int first = 1, selected = 1, listed = 0, total = kUnknownTotal;
  std::vector<Field> fields;  // the screenful's entries listed so far
  int painted = 0;            // the entry in the selection colour; 0 none
  int mouseBottom = 0;        // the lowest row the mouse reaches; 0 while nothing is listed

  std::string typed;      // what the person typed since the selection was last shown
  std::string entryText;  // what the entry line shows: typed text or the selected name
  bool done = false, result = false;
};

Attribute colour(const Selector& s, int slotNumber) { return s.ui.scheme[static_cast<std::size_t>(slotNumber)]; }
DosFiles& files(Selector& s) { return s.ui.platform.files; }

// Straight into display memory: names on the disk may hold control characters, which
// the console writer would act on.
void writeCells(UiContext& ui, int column, int row, std::string_view text, Attribute attribute) {
  std::vector<std::uint8_t> cells;
  cells.reserve(text.size() * 2);
  for (const char c : text) {
    cells.push_back(static_cast<std::uint8_t>(c));
    cells.push_back(attribute);
  }
  copyToDisplay(ui.video, cells, cellOffset(column, row));
}

void clearRows(UiContext& ui, int top, int bottom, Attribute attribute) {
  writeCells(ui, 1, top, std::string(static_cast<std::size_t>((bottom - top + 1) * kColumns), ' '), attribute);
}

// The text cut to the width in shown characters (tildes only switch the colour).
std::string fitMarked(std::string_view text, int width) {
  std::string out;
  int shown = 0;
  for (const char c : text) {
    if (c != '~' && shown++ == width) break;
    out += c;
  }
  return out;
}

std::uint8_t listAttributes(const Selector& s) { return s.mode == SelectorMode::Directory ? fileattr::Directory : 0; }

bool listable(const Selector& s, const DirEntry& e) {
  if (e.name == ".") return false;
  return s.mode != SelectorMode::Directory || (e.attribute & fileattr::Directory) != 0;
}

int pageStart(int entry) { return (entry - 1) / kScreenful * kScreenful + 1; }
bool isShown(const Selector& s, int k) { return k >= s.first && k - s.first < static_cast<int>(s.fields.size()); }
const Field& field(const Selector& s, int k) { return s.fields[static_cast<std::size_t>(k - s.first)]; }
int fieldColumn(const Selector& s, int k) { return 1 + kFieldStep * ((k - s.first) % kFieldsPerRow); }
int fieldRow(const Selector& s, int k) { return kListTop + (k - s.first) / kFieldsPerRow; }
std::string shownName(const Field& f) { return f.name == kParent ? std::string(kPreviousText) : f.name; }

void paintField(Selector& s, int k, Attribute attribute) {
  const int offset = cellOffset(fieldColumn(s, k), fieldRow(s, k));
  std::vector<std::uint8_t> cells(s.ui.platform.display.memory.begin() + offset,
                                  s.ui.platform.display.memory.begin() + offset + kFieldWidth * 2);
  for (std::size_t i = 1; i < cells.size(); i += 2) cells[i] = attribute;
  copyToDisplay(s.ui.video, cells, offset);
}

Attribute plainColour(const Selector& s, int k) { return colour(s, field(s, k).directory ? kDirectorySlot : kFileSlot); }

void drawEntry(Selector& s) {
  std::string_view shown = s.entryText;
  const auto width = static_cast<std::size_t>(s.entry.width);
  if (shown.size() > width) shown = shown.substr(shown.size() - width);
  std::string line(shown);
  line.resize(width + 1, ' ');
  writeCells(s.ui, s.entry.column, s.entry.row, line, s.entry.attribute);
  biosSetCursor(s.ui.platform.display, s.entry.column + static_cast<int>(shown.size()), s.entry.row);
}

void placeCursor(Selector& s, int column, int row) {
  biosSetCursor(s.ui.platform.display, column, row);
  setMousePosition(s.ui, column, row);
}

// Marks the selection and puts its name on the entry line. The listing reaching the
// selection leaves a name being typed alone; a move replaces it. With moveCursor the
// cursor (and the mouse) go to the field; else the cursor stays with the mouse.
void showSelection(Selector& s, bool replaceTyped, bool moveCursor) {
  if (!isShown(s, s.selected)) return;
  if (s.painted != s.selected && isShown(s, s.painted)) paintField(s, s.painted, plainColour(s, s.painted));
  paintField(s, s.selected, colour(s, kSelectedSlot));
  s.painted = s.selected;
  if (!replaceTyped && !s.typed.empty()) return;
  s.typed.clear();
  s.entryText = shownName(field(s, s.selected));
  drawEntry(s);
  if (moveCursor)
    placeCursor(s, fieldColumn(s, s.selected), fieldRow(s, s.selected));
  else
    biosSetCursor(s.ui.platform.display, s.ui.mouse.cursorColumn, s.ui.mouse.cursorRow);
}

// The mouse reaches the rows of what is listed, and the pattern row above it, so that
// it can point before and after the screenful.
void updateMouseLimit(Selector& s) {
  const int bottom = std::min(kSelectorEditRows, s.listed / kFieldsPerRow + kListTop);
  if (bottom == s.mouseBottom) return;
  s.mouseBottom = bottom;
  const int column = s.ui.mouse.cursorColumn, row = std::clamp(s.ui.mouse.cursorRow, kPatternRow, bottom);
  confineMouse(s.ui, 1, kPatternRow, kColumns, bottom);
  setMousePosition(s.ui, column, row);
}

void fetchNext(Selector& s) {
  s.upcoming.reset();
  DirEntry e;
  while (files(s).findNext(s.find, e))
    if (listable(s, e)) {
      s.upcoming = std::move(e);
      return;
    }
}

void restartListing(Selector& s);

void finishListing(Selector& s) {
  s.listing = false;
  s.total = s.listed;
  if (s.listed == 0) {
    s.first = s.selected = 1;
    writeCells(s.ui, 1, kListTop, s.mode == SelectorMode::Directory ? "No Subdirectories" : "No files",
               colour(s, kFileSlot));
    return;
  }
  s.selected = std::min(s.selected, s.listed);
  // Paged past the end before the total was known: show the page the selection is on
  // rather than an empty one.
  if (s.selected < s.first) {
    s.first = pageStart(s.selected);
    restartListing(s);
    return;
  }
  if (s.painted != s.selected) showSelection(s, false, true);
}

void restartListing(Selector& s) {
  clearRows(s.ui, kListTop, kListBottom, colour(s, kFileSlot));
  s.fields.clear();
  s.listed = 0;
  s.total = kUnknownTotal;
  s.painted = 0;
  s.upcoming.reset();
  s.listing = true;
  DirEntry e;
  bool found;
  if (s.findRead) {
    s.find.next = 0;
    found = files(s).findNext(s.find, e);
  } else {
    found = files(s).findFirst(s.state.listingDirectory, listAttributes(s), s.find, e);
    s.findRead = true;
  }
  if (found) {
    if (listable(s, e))
      s.upcoming = std::move(e);
    else
      fetchNext(s);
  }
  placeCursor(s, 1, kListTop);
}

void listStep(Selector& s) {
  if (!s.upcoming) {
    finishListing(s);
    return;
  }
  const DirEntry e = std::move(*s.upcoming);
  const int k = ++s.listed;
  fetchNext(s);
  if (k >= s.first) {
    s.fields.push_back(Field{e.name, (e.attribute & fileattr::Directory) != 0});
    std::string text = shownName(s.fields.back()).substr(0, kFieldWidth);
    text.resize(kFieldWidth, ' ');
    writeCells(s.ui, fieldColumn(s, k), fieldRow(s, k), text, plainColour(s, k));
    updateMouseLimit(s);
    if (k == s.selected) showSelection(s, false, true);
  }
  if (!s.upcoming)
    finishListing(s);
  else if (s.listed >= s.first + kScreenful - 1)
    s.listing = false;  // the screenful is full: the rest waits for a page move
}

// Lists on until the selection is on the screen (or the listing stops), so that a key
// typed ahead acts on the selection the person will see.
void catchUp(Selector& s) {
  while (s.listing && !isShown(s, s.selected)) listStep(s);
}

// Selects entry k (cut to the listed range), paging when it lies off the screenful.
void goTo(Selector& s, int k, bool moveCursor) {
  s.selected = std::max(1, std::min(k, s.total));
  const int page = pageStart(s.selected);
  if (page != s.first) {
    s.first = page;
    s.typed.clear();
    restartListing(s);
    return;
  }
  showSelection(s, true, moveCursor);
}

void moveSelection(Selector& s, int delta) {
  catchUp(s);
  if (!isShown(s, s.selected)) return;
  goTo(s, s.selected + delta, true);
}

// The mouse left the cursor: the entry under it is selected and the cursor follows it.
// Above or below the list that entry lies on the next screenful, which pages.
void followMouse(Selector& s) {
  const int column = s.ui.mouse.column, row = s.ui.mouse.row;
  s.ui.mouse.cursorColumn = column;
  s.ui.mouse.cursorRow = row;
  biosSetCursor(s.ui.platform.display, column, row);
  catchUp(s);
  if (!isShown(s, s.selected)) return;
  // Fields start every 13 columns; the blank after a field counts with it.
  const int k = std::max(1, (row - kListTop) * kFieldsPerRow + std::min((column - 1) / kFieldStep, kFieldsPerRow - 1) + s.first);
  if (k > s.total || k == s.selected) return;
  goTo(s, k, false);
}

void drawPromptRows(Selector& s, std::string_view title) {
  Display& d = s.ui.platform.display;
  std::string prompt(title);
  if (s.mode == SelectorMode::ExistingFile) prompt += kListPrompt;
  clearRows(s.ui, kPromptRow, kEntryRow, colour(s, slot::MessageText));
  d.textAttribute = colour(s, slot::MessageText);
  biosSetCursor(d, 1, kPromptRow);
  writeMarked(s.ui, fitMarked(prompt, kColumns));
  s.entry = EntryLine{1, kEntryRow, kColumns - 1, colour(s, slot::MessageText)};
}

void drawListScreen(Selector& s) {
  clearRows(s.ui, 1, kRows, colour(s, kFileSlot));
  std::string help(kHelpText);
  help.resize(kColumns, ' ');
  writeCells(s.ui, 1, kHelpRow, help, colour(s, slot::MessageText));
  clearRows(s.ui, kPatternRow, kPatternRow, colour(s, kPatternSlot));
  // A pattern wider than the row shows its end: the deepest directory and the pattern.
  std::string_view pattern = s.state.listingDirectory;
  if (pattern.size() > kColumns) pattern = pattern.substr(pattern.size() - kColumns);
  writeCells(s.ui, (kColumns + 2 - static_cast<int>(pattern.size())) / 2, kPatternRow, pattern, colour(s, kPatternSlot));
  drawPromptRows(s, s.title);
  s.entryText.clear();
  s.typed.clear();
  drawEntry(s);
  confineMouse(s.ui, 1, kListTop, kColumns, kListTop);
  s.mouseBottom = 0;
  s.first = s.selected = 1;
  s.findRead = false;
  restartListing(s);
}

void drawSavePrompt(Selector& s, std::string_view title) {
  Display& d = s.ui.platform.display;
  const std::string prompt = std::string(title) + std::string(kSavePrompt);
  s.inPopup = messagesPopUp(s.ui) && s.ui.message.twoLine;
  if (!s.inPopup) {
    drawPromptRows(s, prompt);
    drawEntry(s);
    return;
  }
  if (!s.ui.message.popupShown) showPopup(s.ui, prompt, true);
  const int width = d.window.right - d.window.left + 1;
  d.textAttribute = colour(s, slot::PopupText);
  consoleClearWindow(d);
  writeMarked(s.ui, fitMarked(prompt, width));
  s.entry = EntryLine{d.window.left, d.window.top + 1, width - 1, colour(s, slot::PopupText)};
  drawEntry(s);
}

void typeCharacter(Selector& s, char c) {
  if (s.typed.size() >= kMaxTyped) return;
  s.typed += c;
  s.entryText = s.typed;
  drawEntry(s);
}

void backspace(Selector& s) {
  if (s.typed.empty() && s.entryText != kPreviousText) s.typed = s.entryText;  // the selected name, to edit
  if (s.typed.empty()) return;
  s.typed.pop_back();
  s.entryText = s.typed;
  drawEntry(s);
}

// A typed pattern lists that pattern when anything matches it; otherwise, like any
// typed or selected name, it is completed and checked, which ends the selector.
void enter(Selector& s) {
  if (s.listMode && hasWildcard(s.typed)) {
    const std::string pattern = fullPath(files(s), s.state.listingDirectory, s.typed);
    FindState probe;
    DirEntry e;
    if (files(s).findFirst(pattern, listAttributes(s), probe, e)) {
      s.state.listingDirectory = pattern;
      drawListScreen(s);
      return;
    }
  }
  std::string name = s.typed;
  if (s.listMode && s.typed.empty()) {
    catchUp(s);
    if (!isShown(s, s.selected)) {
      beep(s.ui.platform);  // nothing listed and nothing typed: there is no name to take
      return;
    }
    name = field(s, s.selected).name;
    // Chosen from the list, a name without a dot is that file, not one with the
    // default extension.
    if (s.mode == SelectorMode::ExistingFile && name.find('.') == std::string::npos) name += '.';
  }
  FileCheck& answer = s.state.answer;
  answer = FileCheck{};
  answer.name = s.listMode ? fullPath(files(s), s.state.listingDirectory, name) : name;
  s.result = checkFileName(files(s), answer, s.mode, s.defaultExtension);
  if (!s.result && !answer.errorText.empty()) s.ui.message.pendingMessage = answer.errorText;
  s.done = true;
}

void handleKey(Selector& s) {
  const Key key = s.ui.keys.readKey();
  if (key.isExtended()) {
    if (!s.listMode) return;
    for (const Move& m : kMoves)
      if (m.scan == key.scan) moveSelection(s, m.delta);
    return;
  }
  const std::uint8_t code = key.code;
  if (code == kEsc) {
    s.done = true;
  } else if (code == kEnter) {
    enter(s);
  } else if (code == kBackspace) {
    backspace(s);
  } else if (isFileNameCharacter(code)) {
    typeCharacter(s, static_cast<char>(code));
  }
}

// The editable-row limit comes back however the selector ends. The force-message-line
// flag a list sets stays set: the caller's next message still goes to the message line
// (block load shows its instructions at once), until the edit loop clears it.
struct ContextGuard {
  UiContext& ui;
  int editRows = ui.mouse.editRows;
  ~ContextGuard() { ui.mouse.editRows = editRows; }
};

}  // namespace

bool runFileSelector(UiContext& ui, FileSelectorState& state, std::string_view title,
                     std::string_view defaultExtension, SelectorMode mode) {
  Selector s{
      .ui = ui, .state = state, .mode = mode, .defaultExtension = defaultExtension, .title = std::string(title)};
  s.listMode = mode != SelectorMode::SaveName;
  Display& d = ui.platform.display;
  const int startColumn = ui.mouse.column, startRow = ui.mouse.row;
  const ContextGuard guard{ui};
  discardReleases(ui);  // the click that opened the selector is no answer to it

  state.answer = FileCheck{};
  if (s.listMode) {
    ui.message.forceMessageLine = true;
    ui.mouse.editRows = kSelectorEditRows;
    if (state.listingDirectory.empty() || !state.keepDirectory) {
      state.listingDirectory = ui.platform.files.currentDirectory();
      ensureBackslash(state.listingDirectory);
      state.listingDirectory += "*.*";
    }
    drawListScreen(s);
  } else {
    drawSavePrompt(s, title);
  }

  while (!s.done) {
    if (ui.mouse.present) {
      pollMouse(ui);
      if (s.listMode && mouseMoved(ui)) {
        followMouse(s);
        continue;
      }
      if (anyButtonReleased(ui)) {
        enter(s);
        continue;
      }
    }
    if (ui.keys.keyAvailable())
      handleKey(s);
    else if (s.listing)
      listStep(s);
    else
      sleepForInput(ui.platform);
  }

  freeMouse(ui);
  if (s.inPopup) {
    d.textAttribute = colour(s, slot::PopupText);
    consoleClearWindow(d);
  } else {
    clearRows(ui, kPromptRow, kEntryRow, colour(s, slot::MessageText));
  }
  placeCursor(s, startColumn, startRow);
  ui.statusDirty = true;
  return s.result;
}

}  // namespace vx
