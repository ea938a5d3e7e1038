// The viewer's whole state: a reduced copy of the editor's model (pages, colours, the
// recording of the last save file shown) and the settings its script changes. One
// context struct, so that tests can run viewers side by side.
#pragma once
#include <cstdint>
#include <functional>
#include <string_view>

#include "core/platform.h"
#include "display/ansi_terminal.h"
#include "formats/native_file.h"
#include "ui/ui_context.h"

namespace vx {

constexpr std::string_view kViewerName = "VEXSHOW";
// The first option file named at this level is refused: at most seven open at once.
constexpr int kMaxNestingLevel = 8;

// Where the standard output goes: the console at the cursor, as on the PC, or the file
// or pipe it was redirected to.
using StandardOutput = std::function<void(std::string_view text)>;

struct Viewer {
  Viewer(Platform& p, StandardOutput output);
  Viewer(const Viewer&) = delete;
  Viewer& operator=(const Viewer&) = delete;

  Platform& platform;
  UiContext ui;
  AnsiTerminal terminal;
  // Pages, colours, current page, layersShown and the animation with its slot tables,
  // as the last save file shown left them. One buffer a page: no restore copies.
  SaveFileState model;
  StandardOutput output;

  int speed = 0;              // /s: delay per drawn character or cell record, 0-255
  bool pauseMessages = true;  // /p toggles it
  int itemCount = 0;          // file names and option letters processed
  int nestingLevel = 0;       // texts being processed inside one another
  // --ice: the blink bit always a bright background; otherwise each file's SAUCE
  // record decides while it is shown.
  bool iceColours = false;
  // --baud: text drawn at this many bits a second (ten to a byte, as a modem line
  // carries them); 0 draws at the speed of /s alone.
  int baud = 0;
  // A file could not be shown or an option was refused: the run ends with status 1.
  bool failed = false;
};

// The exit status of a run that showed everything and one where something failed.
constexpr int kShowSucceeded = 0;
constexpr int kShowFailed = 1;

// A file that could not be shown or an option refused: says why when there is a text,
// and marks the run as failed.
void refuse(Viewer& v, std::string_view message);

// The standard output as the PC has it when nothing redirects it: text at the console
// cursor in the console's colours.
StandardOutput consoleOutput(Platform& p);

}  // namespace vx
