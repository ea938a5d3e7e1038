#include "editor/load_save.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>

#include "core/bios.h"
#include "display/console.h"
#include "display/dos_errors.h"
#include "display/layers.h"
#include "editor/animator/ansi_animation_save.h"
#include "editor/animator/editor_playback.h"
#include "editor/animator/undo_point.h"
#include "editor/editor.h"
#include "editor/page_edit.h"
#include "editor/status_line.h"
#include "files/fresh_work.h"
#include "files/picture_file.h"
#include "formats/ansi_reader.h"
#include "formats/ansi_writer.h"
#include "formats/native_file.h"
#include "formats/raw_screen.h"
#include "formats/save_formats.h"
#include "formats/sauce.h"
#include "help/help_contexts.h"
#include "ui/message_line.h"
#include "ui/prompts.h"

namespace vx {
namespace {

constexpr int kFormatPauseMs = 200;
constexpr int kPreparationPauseMs = 100;
constexpr int kSaveModePauseMs = 150;
constexpr int kShortestLineLimit = 32;
constexpr std::size_t kMessageWidth = 80;

std::string_view formatName(char key) {
  const SaveFormat* format = saveFormatByKey(key);
  return format ? format->name : std::string_view{};
}

constexpr std::string_view kPagePromptStart = "Save in ~A~nsi, Asci~I~, As~M~, C~O~m, ~P~ascal, ~C~, ~B~inary";

struct FormatQuestion {
  std::string prompt;
  std::string keys;
};

FormatQuestion formatQuestion(bool animationMode, bool isBlock) {
  const std::string answers = {static_cast<char>(kEnter), static_cast<char>(kEsc)};
  if (animationMode) return {"Save Animation into ~A~nsi or ~V~exilon file format? ", "AV" + answers};
  if (isBlock) return {"Block " + std::string(kPagePromptStart) + " or B~S~ave? ", "AIMOPCBS" + answers};
  return {std::string(kPagePromptStart) + ", B~S~ave or ~V~exilon? ", "AIMOPCBSV" + answers};
}

// A one-letter answer and the word shown after the question for it.
struct Answer {
  char key;
  std::string_view word;
};

constexpr Answer kVideoPreparations[] = {{'C', "Clear"}, {'H', "Home"}, {'N', "None"}};
constexpr Answer kSaveModes[] = {{'C', "Crunched"}, {'A', "Ascii Only"}, {'N', "Normal"}};

// Asks for one of the answers; Enter takes the built-in default. Zero for Esc.
template <std::size_t N>
char askLetter(Editor& e, std::string_view prompt, const Answer (&answers)[N], char defaultKey, int pauseMs) {
  std::string keys;
  for (const Answer& a : answers) keys += a.key;
  keys += static_cast<char>(kEnter);
  keys += static_cast<char>(kEsc);
  std::uint8_t key = askChoice(e.ui, prompt, keys);
  if (key == kEsc) return 0;
  if (key == kEnter) key = static_cast<std::uint8_t>(defaultKey);
  for (const Answer& a : answers) {
    if (a.key == static_cast<char>(key)) {
      writeMarked(e.ui, a.word);
      e.platform.delay(pauseMs);
    }
  }
  return static_cast<char>(key);
}

// A number question: the prompt on the message line (or in the dialog's box), the
// number typed after it. Nothing for Esc.
std::optional<int> askNumberAfter(Editor& e, const std::string& prompt, bool allowNone, int minimum, int maximum,
                                  int defaultValue) {
  showMessage(e.ui, prompt, true, 24);
  const int answer = askNumber(e.ui, allowNone, minimum, maximum, defaultValue);
  if (answer == kNumberEscape) return std::nullopt;
  return answer;
}

int rememberedLineLength(const Editor& e) {
  return e.loadSave.maxLineLength.value_or(e.settings.saveDefaults.maxLineLength);
}
int rememberedSpeed(const Editor& e) { return e.loadSave.displaySpeed.value_or(e.settings.saveDefaults.displaySpeed); }

// The ANSI questions. The line length and speed are kept for the next save as soon as
// they are answered, even if a later question is abandoned.
std::optional<AnsiWriterSettings> askAnsiQuestions(Editor& e) {
  AnsiWriterSettings s;
  const char preparation = askLetter(e, "Video Preparation? (~C~lear Screen, ~H~ome Cursor, or ~N~one) ",
                                     kVideoPreparations, e.settings.saveDefaults.videoPreparation,
                                     kPreparationPauseMs);
  if (preparation == 0) return std::nullopt;
  s.videoPreparation = preparation == 'H'   ? VideoPreparation::Home
                       : preparation == 'N' ? VideoPreparation::None
                                            : VideoPreparation::Clear;

  const int length = rememberedLineLength(e);
  const std::string lengthText = length > kLongestLineLimit ? "None" : numberText(length);
  const std::optional<int> newLength =
      askNumberAfter(e, "Maximum Output Line Length? (32-255 or ~N~one, defaults " + lengthText + ") ", true,
                     kShortestLineLimit, kLongestLineLimit, length);
  if (!newLength) return std::nullopt;
  e.loadSave.maxLineLength = *newLength;
  s.maxLineLength = *newLength;

  const std::optional<int> speed =
      askNumberAfter(e, "Ansi Display Speed (0-50 [fastest-slowest], defaults " + numberText(rememberedSpeed(e)) + ") ",
                     false, 0, kMaxDisplaySpeed, rememberedSpeed(e));
  if (!speed) return std::nullopt;
  e.loadSave.displaySpeed = *speed;
  s.displaySpeed = *speed;
  return s;
}

// The name without drive and directory, as messages show it.
std::string nameWithoutDirectory(std::string_view fullName) {
  const std::size_t cut = fullName.find_last_of("\\:");
  return std::string(cut == std::string_view::npos ? fullName : fullName.substr(cut + 1));
}

struct ChosenFile {
  std::string fullName;
  bool existed = false;  // a save replaces it only when the user agrees
};

std::optional<ChosenFile> chooseFile(Editor& e, std::string_view title, char formatLetter, SelectorMode mode) {
  FileSelectorState& selector = e.loadSave.selector;
  selector.keepDirectory = e.settings.keepDirectory;
  if (!runFileSelector(e.ui, selector, title, defaultExtension(formatLetter), mode)) return std::nullopt;
  return ChosenFile{selector.answer.name, selector.answer.existed};
}

// The editor's state as the Vexilon file sees it, and back.
SaveFileState saveFileState(const Editor& e) {
  SaveFileState s;
  s.pages = e.pages;
  s.colours = e.colours;
  s.area = e.area;
  s.drawMode = e.draw.drawMode;
  s.insertMode = e.loop.insertMode;
  s.ruler = e.loop.ruler;
  s.markedBlock = e.loop.markedBlock;
  s.animation = e.animation;
  return s;
}

void applySaveFileState(Editor& e, SaveFileState&& s) {
  // The reader filled a store of the command's own; its pages come in through the page
  // writer, the rest of it (restore copies, current page, layers) as it stands.
  std::vector<Page> loadedPages = std::move(s.pages.pages);
  s.pages.pages = std::move(e.pages.pages);
  e.pages = std::move(s.pages);
  putAllPages(pageEdit(e), loadedPages);
  e.colours = s.colours;
  e.area = s.area;
  setFullScreenEditing(e, s.area.fullScreenEditing);
  e.draw.drawMode = s.drawMode;
  e.loop.insertMode = s.insertMode;
  e.loop.ruler = std::move(s.ruler);
  e.loop.markedBlock = s.markedBlock;
  e.animation = std::move(s.animation);
  e.ui.statusDirty = true;
}

// What the save of one format did.
struct WriteOutcome : SaveOutcome {
  bool written = false;  // a writer ran (false: no format has the key)
};

WriteOutcome writeFormat(Editor& e, const std::string& name, char format, char saveMode, const SaveRegion& region,
                         bool isBlock, const AnsiWriterSettings& ansi, const ByteSink& sink) {
  WriteOutcome out;
  const SaveFormat* f = saveFormatByKey(format);
  if (f == nullptr) return out;
  AnsiWriterSettings settings = ansi;
  out.written = true;
  // In Animator mode the ANSI form is the recording.
  if (f->questions == FormatQuestions::Ansi && e.animation.animationMode) {
    const AnimationWriteResult r = saveAnimationAsAnsi(e, sink, settings, region, name);
    out.errorCode = r.saveErrorCode;
    out.linesWritten = r.linesWritten;
    return out;
  }
  const SaveFileState state = f->reader == LoadKind::Vexilon ? saveFileState(e) : SaveFileState{};
  const Page picture = shownPicture(e.pages, e.colours);
  const SaveJob job{.picture = picture,
                    .sink = sink,
                    .region = region,
                    .ansi = settings,
                    .saveMode = saveMode,
                    .fillerRows = needsFillerRows(isBlock, editRows(e.area)),
                    .snowCheck = e.ui.video.snowCheck,
                    .monochrome = e.platform.display.monochrome(),
                    .state = &state};
  static_cast<SaveOutcome&>(out) = f->write(job);
  if (out.errorCode != 0) beep(e.platform);
  return out;
}

// What a save takes from the editor besides the picture.
SaveSettings saveSettings(const Editor& e) {
  SaveSettings s = freshSaveSettings(e.settings.saveDefaults);
  s.maxLineLength = rememberedLineLength(e);
  s.displaySpeed = rememberedSpeed(e);
  s.sauce = e.loadSave.sauce;
  s.iceColours = e.platform.display.iceColours;
  s.animation = e.animation.animationMode;
  return s;
}

// The format's bytes, then the SAUCE record after them.
WriteOutcome writeWithSauce(Editor& e, const std::string& name, char format, char saveMode, const SaveRegion& region,
                            bool isBlock, const AnsiWriterSettings& ansi, const ByteSink& sink) {
  WriteOutcome art;
  const std::optional<SaveOutcome> out =
      writeWithSauce(saveSettings(e), format, region, sink, [&](const ByteSink& counted) -> std::optional<SaveOutcome> {
        art = writeFormat(e, name, format, saveMode, region, isBlock, ansi, counted);
        if (!art.written) return std::nullopt;
        return art;
      });
  if (!out) return art;
  // The art beeped for itself; a record that failed after it beeps here.
  if (art.errorCode == 0 && out->errorCode != 0) beep(e.platform);
  WriteOutcome result;
  static_cast<SaveOutcome&>(result) = *out;
  result.written = true;
  return result;
}

AnsiWriterSettings ansiSettingsFor(const Editor& e, const SaveRequest& request) {
  return ansiSettingsFor(saveSettings(e), request.videoPreparation);
}

// Writes the file so that the old one survives anything short of a complete save.
WriteOutcome writeFile(Editor& e, const std::string& name, char format, char saveMode, const SaveRegion& region,
                       bool isBlock, const AnsiWriterSettings& ansi) {
  DosFiles& files = e.platform.files;
  WriteOutcome out;
  const int handle = files.createForSave(name);
  if (handle < 0) {
    out.errorCode = files.result();
    out.written = true;
    beep(e.platform);
    return out;
  }
  out = writeWithSauce(e, name, format, saveMode, region, isBlock, ansi, dosFileSink(files, handle));
  if (!out.written || out.errorCode != 0) {
    files.discard(handle);
    return out;
  }
  // The close counts like any write: only a complete file replaces the old one.
  if (!files.commit(handle)) {
    out.errorCode = files.result() != 0 ? files.result() : dos::DiskFull;
    beep(e.platform);
  }
  return out;
}

// The format's own questions. False when the command ends here.
bool askFormatQuestions(Editor& e, char format, const SaveRegion& region, AnsiWriterSettings& ansi, char& saveMode) {
  const SaveFormat* f = saveFormatByKey(format);
  switch (f ? f->questions : FormatQuestions::None) {
    case FormatQuestions::Ansi: {
      const std::optional<AnsiWriterSettings> s = askAnsiQuestions(e);
      if (!s) return false;
      ansi = *s;
      return true;
    }
    case FormatQuestions::AsciiWarning:
      if (!askYesNo(e.ui, "Colors are NOT saved in an ASCII file.  Continue")) return false;
      e.loadSave.maxLineLength = kLongestLineLimit;
      ansi.maxLineLength = kLongestLineLimit;
      return true;
    case FormatQuestions::SaveMode:
      saveMode = askLetter(e, "Save mode? (~C~runched, ~A~scii [no colors], or ~N~ormal) ", kSaveModes,
                           e.settings.saveDefaults.saveMode, kSaveModePauseMs);
      return saveMode != 0;
    case FormatQuestions::FullWidth:
      if (rectWidth(region) < kColumns) {
        e.ui.message.pendingMessage = "BSave blocks REQUIRED to be full screen width (80 columns).";
        return false;
      }
      return true;
    case FormatQuestions::None:
      return true;
  }
  return true;
}

void endDialog(Editor& e) {
  e.ui.message.twoLine = false;
  closePopup(e.ui);
}

// The part of the save between the first question and the message.
void runSave(Editor& e, const SaveRegion& region, bool isBlock) {
  const FormatQuestion question = formatQuestion(e.animation.animationMode, isBlock);
  std::uint8_t key = askChoice(e.ui, question.prompt, question.keys);
  if (key == kEsc) return;
  if (key == kEnter) key = static_cast<std::uint8_t>(e.settings.saveDefaults.format);
  const char format = static_cast<char>(key);
  writeMarked(e.ui, formatName(format));
  e.platform.delay(kFormatPauseMs);
  AnsiWriterSettings ansi;
  ansi.maxLineLength = rememberedLineLength(e);
  ansi.displaySpeed = rememberedSpeed(e);
  char saveMode = e.settings.saveDefaults.saveMode;
  if (!askFormatQuestions(e, format, region, ansi, saveMode)) return;

  const std::optional<ChosenFile> file =
      chooseFile(e, "Save Screen (" + std::string(formatName(format)) + " format)", format, SelectorMode::SaveName);
  if (!file) return;
  if (file->existed && !askYesNo(e.ui, "File Already Exists.  Overwrite it")) return;
  endDialog(e);

  SaveRequest request;
  request.format = format;
  request.saveMode = saveMode;
  request.videoPreparation = ansi.videoPreparation;
  request.region = region;
  request.isBlock = isBlock;
  saveFile(e, file->fullName, request);
}

// Raw screen files: the cells straight onto the display. True when the picture came in.
bool loadRaw(Editor& e, const std::string& name, const OpenPictureFile& file, bool forEditing) {
  Platform& p = e.platform;
  if (forEditing && e.animation.animationMode) {
    if (!askAnimationLost(e.ui, "Continue with Load")) return false;
    e.animation.used = e.animation.limit = 0;
    e.animation.animationMode = false;
  }
  consoleClearWindow(p.display);
  setTextColours(p.display, e.colours.currentForeground & 0x0F, 0);
  cursorHidden(p.display);
  const RawFormat format = loadFormatOf(name).rawFormat;
  int blockWidth = kColumns;
  if (file.asksBlockWidth(format)) {
    showMessage(e.ui, "Binary Block Load.  Enter width of block (1-80, defaults 80): ", true, 24);
    blockWidth = askNumber(e.ui, false, 1, kColumns, kColumns);
    if (blockWidth == kNumberEscape) {
      e.ui.message.pendingMessage.clear();
      return false;
    }
  }
  const RawLoad load = file.readRaw(format, p.display.memory, blockWidth);
  switch (load.outcome) {
    case RawLoadOutcome::Loaded:
      showImage(e.ui.video, load.cells);
      return true;
    case RawLoadOutcome::ReadFailed:
      beep(p);
      e.ui.message.pendingMessage.clear();
      return false;
    default:
      e.ui.message.pendingMessage = std::string(rawLoadMessage(load.outcome));
      return false;
  }
}

void loadAnsi(Editor& e, OpenPictureFile& file, bool forEditing) {
  Platform& p = e.platform;
  AnsiTerminal& terminal = e.loadSave.terminal;
  AnsiReadSetup setup = textLoadSetup(e.pages.currentPage, e.colours, forEditing);
  if (forEditing) {
    setup.animation = &e.animation;
    setup.append =
        ansiLoadMayAppend(e.animation) && askYesNo(e.ui, "Append this file onto animation sequence");
  }
  // The picture is shown as it stood when each bell rang, and whole at the end.
  Page picture{};
  setup.bell = [&p, &picture, &terminal] {
    p.display.memory = picture;
    showInterpreted(p, terminal, terminal.bellsRung - 1);
  };
  p.display.textAttribute = ansiClearAttribute(setup);
  readAnsi(picture, terminal, setup, file.textChunks());
  p.display.memory = picture;
  showInterpreted(p, terminal, terminal.bellsRung);
  if (!forEditing) return;
  if (e.animation.animationMode) {
    e.animation.replayPending = true;
  } else {
    // A picture: what its drawing recorded is no recording.
    e.animation.used = e.animation.limit = 0;
  }
}

// The Vexilon file sets everything itself, its message included.
bool loadVexilon(Editor& e, const std::string& fullName, std::string_view title, bool forEditing) {
  SaveFileLoadRequest request;
  request.title = title;
  request.forEditing = forEditing;
  request.fileName = fullName;
  // The user is asked before the disk is touched.
  if (forEditing && e.animation.animationMode && !askAnimationLost(e.ui, "Continue with Load")) return false;
  SaveFileState state = saveFileState(e);
  const SaveFileLoad load = loadSaveFile(e.platform.files, fullName, request, state);
  if (load.beep) beep(e.platform);
  if (load.message) e.ui.message.pendingMessage = *load.message;
  const bool touched = load.status == SaveFileLoadStatus::Loaded || load.status == SaveFileLoadStatus::ReadError ||
                       load.status == SaveFileLoadStatus::NoAnimationMemory;
  if (!touched) return false;
  applySaveFileState(e, std::move(state));
  if (load.status == SaveFileLoadStatus::Loaded && e.animation.animationMode) {
    // The pages are rebuilt by replaying the recording up to its limit, on the screen.
    e.animation.replaySpeed = -1;
    replay(e, e.animation.limit, true);
    e.pages.behindImageFor = kBehindImageStale;
  }
  refreshScreen(e.pages, e.colours, e.area, e.ui.video);
  if (load.status == SaveFileLoadStatus::Loaded) takeUndoPoint(e);
  return load.status == SaveFileLoadStatus::Loaded;
}

// What a SAUCE record tells of the art, and what of it was left out.
std::string sauceAbout(const SauceScan& sauce) {
  std::string about = sauce.record ? sauceCredit(*sauce.record) : std::string();
  if (!sauce.note.empty()) about += (about.empty() ? "(" : "  (") + sauce.note + ")";
  return about;
}

// Loads a named file onto the display and, for editing, into the current page.
bool loadNamedFile(Editor& e, const std::string& fullName, std::string_view title, bool forEditing,
                   bool fromCommandLine) {
  const LoadKind kind = loadKindOf(fullName);
  if (kind == LoadKind::Vexilon) {
    const bool loaded = loadVexilon(e, fullName, title, forEditing);
    // The Vexilon file has no SAUCE record: the switch alone decides.
    if (loaded) e.platform.display.iceColours = e.loadSave.iceColours;
    return loaded;
  }
  OpenPictureFile file(e.platform.files, fullName);
  if (!file.isOpen()) {
    e.ui.message.pendingMessage = errorText(dos::FileNotFound);
    return false;
  }
  if (kind == LoadKind::Raw) {
    if (!loadRaw(e, fullName, file, forEditing)) {
      refreshScreen(e.pages, e.colours, e.area, e.ui.video);
      return false;
    }
  } else {
    loadAnsi(e, file, forEditing);
  }
  if (!forEditing) return true;
  // ESC[?33h in the text asks for iCE colours as the SAUCE flag does.
  const bool textIce = kind != LoadKind::Raw && e.loadSave.terminal.iceColours;
  const bool fileIce = file.sauceIceColours() || textIce;
  e.platform.display.iceColours = e.loadSave.iceColours || fileIce;
  putRect(pageEdit(e), CellRect{1, 1, kColumns, kRows}, e.platform.display.memory);
  takeUndoPoint(e);
  e.pages.pageSaved[static_cast<std::size_t>(e.pages.currentPage - 1)] = true;
  e.ui.statusDirty = true;
  const std::string about = file.sauce() ? sauceAbout(*file.sauce()) : std::string();
  // A load from the command line says nothing, unless the file names its art.
  if (!fromCommandLine || !about.empty()) {
    std::string message = nameWithoutDirectory(fullName) + " Loaded";
    if (e.animation.animationMode) message += " (animator)";
    if (!about.empty()) message += "  " + about;
    e.ui.message.pendingMessage = message.substr(0, kMessageWidth);
  }
  return true;
}

// A Vexilon file replaces every page, not only the current one the first question was
// about: work on the others must not go without a word. In Animator mode the reader
// asks its own question about the recording.
bool replacesOtherUnsavedPages(const Editor& e, const std::string& fullName) {
  if (loadKindOf(fullName) != LoadKind::Vexilon || e.animation.animationMode) return false;
  for (int n = 1; n <= e.pages.pageCount; ++n)
    if (n != e.pages.currentPage && !e.pages.pageSaved[static_cast<std::size_t>(n - 1)]) return true;
  return false;
}

}  // namespace

void saveCommand(Editor& e, int left, int top, int right, int bottom, bool isBlock) {
  e.keys.helpContext = help::Save;
  // All the questions share one pop-up box in full-screen editing.
  e.ui.message.twoLine = true;
  runSave(e, SaveRegion{left, top, right, bottom}, isBlock);
  endDialog(e);
  if (e.animation.animationMode) rebuildBehindImage(e.pages, e.colours);
}

bool loadCommand(Editor& e, std::string_view title, bool forEditing) {
  if (forEditing && !e.pages.pageSaved[static_cast<std::size_t>(e.pages.currentPage - 1)] &&
      !askYesNo(e.ui, "Current Screen has not been Saved. Continue")) {
    return false;
  }
  const std::optional<ChosenFile> file = chooseFile(e, title, 'A', SelectorMode::ExistingFile);
  if (!file) {
    refreshScreen(e.pages, e.colours, e.area, e.ui.video);
    return false;
  }
  if (forEditing && replacesOtherUnsavedPages(e, file->fullName) &&
      !askYesNo(e.ui, "Other Pages have not been Saved. Continue")) {
    refreshScreen(e.pages, e.colours, e.area, e.ui.video);
    return false;
  }
  loadFile(e, file->fullName, title, forEditing);
  return loadKindOf(file->fullName) != LoadKind::Vexilon;
}

std::optional<SaveOutcome> writeSave(Editor& e, const std::string& fullName, const SaveRequest& request,
                                     const ByteSink& sink) {
  const WriteOutcome out = writeWithSauce(e, fullName, request.format, request.saveMode, request.region,
                                          request.isBlock, ansiSettingsFor(e, request), sink);
  if (!out.written) return std::nullopt;
  return out;
}

void saveFile(Editor& e, const std::string& fullName, const SaveRequest& request) {
  const AnsiWriterSettings ansi = ansiSettingsFor(e, request);
  const char format = request.format;
  const WriteOutcome out = writeFile(e, fullName, format, request.saveMode, request.region, request.isBlock, ansi);
  if (!out.written) {
    beep(e.platform);
    return;
  }
  const std::string name = nameWithoutDirectory(fullName);
  if (out.errorCode != 0) {
    e.ui.message.pendingMessage = errorText(out.errorCode) + " error while saving " + name;
    return;
  }
  std::string message = name + " saved";
  if (format == 'A') message += " using " + numberText(out.linesWritten) + " lines.";
  if (format == 'B' && request.isBlock) message += ".  Block Width is " + numberText(out.blockWidth) + " characters.";
  e.ui.message.pendingMessage = message;
  e.pages.pageSaved[static_cast<std::size_t>(e.pages.currentPage - 1)] = true;
  // The Vexilon file holds every page.
  if (format == 'V') e.pages.pageSaved.fill(true);
}

bool loadFile(Editor& e, const std::string& fullName, std::string_view title, bool forEditing) {
  return loadNamedFile(e, fullName, title, forEditing, false);
}

void loadCommandLineFile(Editor& e, const std::string& argument) {
  std::string name = argument;
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  FileCheck check;
  check.name = name;
  if (!checkFileName(e.platform.files, check, SelectorMode::ExistingFile, defaultExtension('A'))) {
    e.ui.message.pendingMessage = (name + "  " + check.errorText).substr(0, kMessageWidth);
    return;
  }
  e.keys.helpContext = help::Load;
  loadNamedFile(e, check.name, "Load Screen", true, true);
  refreshScreen(e.pages, e.colours, e.area, e.ui.video);
}

}  // namespace vx
