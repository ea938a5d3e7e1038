#include "viewer/script.h"

#include <algorithm>

#include "core/bios.h"
#include "display/console.h"
#include "formats/save_formats.h"
#include "ui/file_names.h"
#include "ui/message_line.h"
#include "viewer/animation_show.h"
#include "viewer/named_file.h"
#include "viewer/show_file.h"
#include "viewer/viewer.h"

namespace vx {
namespace {

constexpr char kOptionStart = '/';
constexpr char kOptionFileStart = '@';
constexpr char kQuote = '"';
constexpr char kWordSeparator = ' ';  // words that may name files whole
constexpr char kPictureFormat = 'A';    // a name without extension is an ANSI picture
constexpr std::string_view kNoExtension;  // option files get no default extension
constexpr std::size_t kNameMessageMax = 50;
constexpr int kMaxNumber = 255;

constexpr std::string_view kTooManyLevels = "Too many nested levels";
constexpr std::string_view kOptionFileOpenError = "Error opening VEXSHOW data file";
constexpr std::string_view kOptionFileReadError = "Error reading VEXSHOW data file";

bool isSeparator(char c) { return c == ' ' || c == ','; }
bool isNameEnd(char c) { return isSeparator(c) || c == kOptionStart; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

std::size_t nameEnd(std::string_view text, std::size_t start) {
  std::size_t end = std::min(start, text.size());
  while (end < text.size() && !isNameEnd(text[end])) ++end;
  return end;
}

std::string upperName(std::string_view text, std::size_t start, std::size_t end) {
  std::string name(text.substr(std::min(start, end), end - std::min(start, end)));
  std::transform(name.begin(), name.end(), name.begin(), upper);
  return name;
}

// ---- Option letters: each starts on the character after its letter and moves the
// position past what it takes.

void optionNothing(Viewer&, std::string_view, std::size_t&) {}

void optionClear(Viewer& v, std::string_view, std::size_t&) {
  consoleSetWindow(v.platform.display, 1, 1, kColumns, kRows);
  consoleClearWindow(v.platform.display);
}

void optionPauseMessages(Viewer& v, std::string_view, std::size_t&) { v.pauseMessages = !v.pauseMessages; }

void optionKeyPause(Viewer& v, std::string_view, std::size_t&) { keyPause(v); }

void optionTimedPause(Viewer& v, std::string_view text, std::size_t& at) { timedPause(v, readNumber(text, at)); }

void optionSpeed(Viewer& v, std::string_view text, std::size_t& at) { v.speed = readNumber(text, at); }

void optionMove(Viewer& v, std::string_view text, std::size_t& at) {
  const int column = readNumber(text, at);
  ++at;  // whatever stands between the numbers, usually the comma of /m1,24
  const int row = readNumber(text, at);
  if (column >= 1 && column <= kColumns && row >= 1 && row <= kRows) biosSetCursor(v.platform.display, column, row);
}

void optionText(Viewer& v, std::string_view text, std::size_t& at) {
  const std::size_t close = text.find(kQuote, std::min(at, text.size()));
  const std::size_t end = close == std::string_view::npos ? text.size() : close;
  v.output(text.substr(std::min(at, end), end - std::min(at, end)));
  // Without a closing quote the rest of the text was the message and the group ends.
  at = close == std::string_view::npos ? text.size() : close + 1;
}

void optionFile(Viewer& v, std::string_view text, std::size_t& at) { at = readOptionFile(v, text, at); }

struct OptionLetter {
  char letter;
  void (*run)(Viewer&, std::string_view, std::size_t&);
};
constexpr std::array<OptionLetter, 9> kOptionLetters{{
    {'/', optionNothing},
    {'C', optionClear},
    {'P', optionPauseMessages},
    {'K', optionKeyPause},
    {'T', optionTimedPause},
    {'S', optionSpeed},
    {'M', optionMove},
    {kQuote, optionText},
    {'F', optionFile},
}};

// Runs the letters of a group from start on; returns where the group ends (the
// separator that ends it, or the end of the text).
std::size_t optionGroup(Viewer& v, std::string_view text, std::size_t start) {
  std::size_t at = start;
  while (at < text.size() && !isSeparator(text[at])) {
    const char letter = upper(text[at++]);
    ++v.itemCount;
    const auto option = std::find_if(kOptionLetters.begin(), kOptionLetters.end(),
                                     [letter](const OptionLetter& o) { return o.letter == letter; });
    if (option == kOptionLetters.end()) {
      refuse(v, std::string("Unknown Option ") + kQuote + letter + kQuote);
      continue;
    }
    option->run(v, text, at);
  }
  return at;
}

void fileItem(Viewer& v, std::string name) {
  ++v.itemCount;
  FileCheck check{.name = std::move(name)};
  if (checkFileName(v.platform.files, check, SelectorMode::ExistingFile, defaultExtension(kPictureFormat))) {
    showFile(v, check.name);
    return;
  }
  const std::string_view message = check.errorText.empty() ? kInvalidPathText : std::string_view(check.errorText);
  refuse(v, message.substr(0, kNameMessageMax));
}

// A parameter or word that names an existing file, shown whole: one item.
void showWhole(Viewer& v, const std::string& name) {
  ++v.itemCount;
  showFile(v, name);
}

bool namedFileItem(Viewer& v, std::string_view word) {
  const std::optional<std::string> name = namedFile(v.platform.files, word);
  if (name) showWhole(v, *name);
  return name.has_value();
}

// The parameters joined, each followed by one space, in at most room characters.
std::string joinedWords(const std::vector<std::string>& words, std::size_t room) {
  std::string text;
  for (const std::string& word : words) {
    text += word;
    text += ' ';
    if (text.size() >= room) break;
  }
  if (text.size() > room) text.resize(room);
  return text;
}

}  // namespace

const std::array<std::string_view, 20> kUsageLines{{
    "",
    "Usage:  VEXSHOW [/options] file1 [/options] file2 [/options] file3 etc...",
    "",
    "This program displays pictures or image presentations created by Vexilon.",
    "Options may be placed anywhere between listed filenames.  Only one slash need",
    "be used at the start of options.  A space must separate options and filenames.",
    "",
    "Valid options are:",
    "  /c           Clears the screen.",
    "  /p           Turns on/off the display of \"pause\" messages.  Initially on.",
    "  /k           Pause for key to be typed by user.",
    "  /t<num>      Pause for <num> number of seconds (1-255)",
    "  /s<num>      Ansi display speed.  Controls how fast Ansi, Ascii, and Vexilon",
    "               format files are displayed on the screen (1-255)",
    "  /m<x>,<y>    Move the cursor to coordinates <X>,<Y> on the screen.  Valid",
    "               values are:  X = 1 to 80    Y = 1 to 25",
    "  /\"text\"      Displays any message between quotes on the screen.",
    "  /f<filename> Get VEXSHOW options from the file <filename>.",
    "",
    "ie: VEXSHOW /cs10 DEMO.VX /pm1,24\"Press a Key\"kc SHUTTLE2.ANS /t10c",
}};

void processCommandLine(Viewer& v, const std::vector<std::string>& parameters) {
  // The other parameters share the one script text of 255 characters.
  std::size_t room = kScriptTextMax;
  std::vector<std::string> words;
  auto processWords = [&] {
    const std::string text = joinedWords(words, room);
    room -= text.size();
    words.clear();
    processScript(v, text);
  };
  for (const std::string& parameter : parameters) {
    const std::optional<std::string> name = namedFile(v.platform.files, parameter);
    if (!name) {
      words.push_back(parameter);
      continue;
    }
    // The words before a file are processed before it is shown.
    if (!words.empty()) processWords();
    showWhole(v, *name);
  }
  processWords();
}

int readNumber(std::string_view text, std::size_t& position) {
  int value = 0;
  bool tooLarge = false;
  while (position < text.size() && isDigit(text[position])) {
    value = value * 10 + (text[position++] - '0');
    // Past 255 the value is 0 however many digits follow; stop it growing.
    if (value > kMaxNumber) {
      tooLarge = true;
      value = kMaxNumber + 1;
    }
  }
  return tooLarge ? 0 : value;
}

std::size_t readOptionFile(Viewer& v, std::string_view text, std::size_t start) {
  const std::size_t end = nameEnd(text, start);
  if (v.nestingLevel >= kMaxNestingLevel) {
    refuse(v, kTooManyLevels);
    return end;
  }
  DosFiles& files = v.platform.files;
  FileCheck check{.name = upperName(text, start, end)};
  const int handle = checkFileName(files, check, SelectorMode::ExistingFile, kNoExtension)
                         ? files.open(check.name, OpenMode::Read)
                         : -1;
  if (handle < 0) {
    refuse(v, kOptionFileOpenError);
    return end;
  }
  std::string line;
  // A longer line is cut as it is read; a shorter one is filled, so that an unclosed
  // quote on it writes the filler spaces too.
  while (files.readLine(handle, line, kScriptTextMax)) {
    line.resize(kScriptTextMax, ' ');
    processScript(v, line);
  }
  const bool failed = files.result() != dos::Ok;
  files.close(handle);
  if (failed) refuse(v, kOptionFileReadError);
  return end;
}

void processScript(Viewer& v, std::string_view text) {
  ++v.nestingLevel;
  std::size_t at = 0;
  while (at < text.size()) {
    const char c = text[at];
    const bool wordStart = at == 0 || text[at - 1] == kWordSeparator;
    if (isSeparator(c)) {
      ++at;
    } else if (const std::size_t wordEnd = std::min(text.find(kWordSeparator, at), text.size());
               wordStart && namedFileItem(v, text.substr(at, wordEnd - at))) {
      at = wordEnd;
    } else if (c == kOptionFileStart) {
      at = readOptionFile(v, text, at + 1);
    } else if (c == kOptionStart) {
      at = optionGroup(v, text, at + 1);
      if (at < text.size()) ++at;  // the separator that ended the group
    } else {
      // A "/" right after a name is left to start an option group.
      const std::size_t end = nameEnd(text, at);
      fileItem(v, upperName(text, at, end));
      at = end;
    }
  }
  --v.nestingLevel;
}

}  // namespace vx
