#include "editor/file_commands.h"

#include <string>

#include "core/dos_files.h"
#include "display/console.h"
#include "display/dos_errors.h"
#include "display/video.h"
#include "editor/editor.h"
#include "editor/load_save.h"
#include "formats/save_formats.h"
#include "help/help_contexts.h"
#include "ui/file_selector.h"
#include "ui/message_line.h"
#include "ui/prompts.h"

namespace vx {
namespace {

constexpr char kDirectoryTitle[] = "Type new Drive/Directory (d:\\path) or make selection above:";
constexpr char kInvalidDirectory[] = "Invalid Directory.  Press Any Key";
constexpr char kViewPrompt[] = "Press [ENTER] to Continue - Any other key to View";
// "C:\" names the root and keeps its backslash; longer names lose a trailing one.
constexpr std::size_t kDriveRootLength = 3;

// The next key, or a mouse button released: kEnter for the first button, 0 for any
// other button and for an extended key.
std::uint8_t waitKeyOrButton(Editor& e) {
  discardReleases(e.ui);
  for (;;) {
    if (e.ui.keys.keyAvailable()) {
      const Key key = e.ui.keys.readKey();
      return key.isExtended() ? 0 : key.code;
    }
    if (buttonReleased(e.ui, 1)) return kEnter;
    if (anyButtonReleased(e.ui)) return 0;
    waitMouseOrKey(e.ui);
  }
}

// The framed prompt over the picture, in a box of its own whatever the editing mode; it
// goes at the first key or mouse event. True when the answer was Enter.
bool askOverPicture(Editor& e) {
  {
    const PictureMessages overPicture(e.ui);
    showPopup(e.ui, kViewPrompt, false);
  }
  return waitKeyOrButton(e) == kEnter;
}

// Only a plain file goes, and not one marked read-only, which DOS would refuse too.
void deleteChosenFile(Editor& e, const FileCheck& file) {
  DosFiles& files = e.platform.files;
  if (!files.exists(file.name)) {
    e.ui.message.pendingMessage = std::string(kInvalidPathText);
    return;
  }
  FindState listing;
  DirEntry entry;
  int code = dos::Ok;
  if (files.findFirst(file.name, 0, listing, entry) && (entry.attribute & fileattr::ReadOnly) != 0)
    code = dos::ReadOnlyFile;
  else if (!files.erase(file.name))
    code = files.result();
  if (code != dos::Ok) e.ui.message.pendingMessage = errorText(code) + " error while deleting " + file.shortName;
}

}  // namespace

void changeDirectoryCommand(Editor& e) {
  e.keys.helpContext = help::ChangeDirectory;
  e.ui.message.forceMessageLine = true;
  Page saved;
  captureDisplay(e.platform, saved);
  FileSelectorState& selector = e.loadSave.selector;
  if (runFileSelector(e.ui, selector, kDirectoryTitle, defaultExtension('A'), SelectorMode::Directory)) {
    std::string name = selector.answer.name;
    if (name.size() > kDriveRootLength && name.back() == '\\') name.pop_back();
    if (!e.platform.files.changeDirectory(name)) {
      beep(e.platform);
      showMessageLine(e.ui, kInvalidDirectory);
      waitKeyOrButton(e);
    }
  }
  showImage(e.ui.video, saved);
  e.ui.message.forceMessageLine = false;
}

void deleteFileCommand(Editor& e) {
  e.keys.helpContext = help::DeleteFile;
  Page saved;
  captureDisplay(e.platform, saved);
  FileSelectorState& selector = e.loadSave.selector;
  if (runFileSelector(e.ui, selector, "Delete File", defaultExtension('A'), SelectorMode::ExistingFile) &&
      askDoYouWant(e.ui, "really ", "delete " + selector.answer.shortName))
    deleteChosenFile(e, selector.answer);
  showImage(e.ui.video, saved);
}

void viewScreenCommand(Editor& e) {
  e.keys.helpContext = help::ViewScreen;
  Page saved;
  captureDisplay(e.platform, saved);
  // A file that could not be read leaves its complaint for the message line instead.
  if (loadCommand(e, "View Screen", false) && e.ui.message.pendingMessage.empty()) {
    while (!askOverPicture(e) && waitKeyOrButton(e) != kEnter) {
    }
  }
  showImage(e.ui.video, saved);
}

}  // namespace vx
