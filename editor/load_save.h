// The save and load commands: the questions of each format, the file name, the writer
// or reader that does the work and the message that says how it went. Reached from
// Alt-S and Alt-L, from start-up for the file named on the command line, and from the
// block and page commands.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "display/ansi_terminal.h"
#include "formats/native_file.h"
#include "formats/save_formats.h"
#include "formats/sauce.h"
#include "ui/file_selector.h"

namespace vx {

struct Editor;

// What the two commands keep from one use to the next, for the whole run.
struct LoadSaveState {
  // The answers to the line-length and speed questions; unset until the first answer,
  // when the built-in save defaults apply.
  std::optional<int> maxLineLength;
  std::optional<int> displaySpeed;
  // The editor's ANSI console, which draws the text files it loads.
  AnsiTerminal terminal;
  FileSelectorState selector;
  // A SAUCE record after ANSI, ASCII and Binary saves: only when a switch asked for it.
  SauceWriting sauce;
  // The iCE colours switch: the blink bit shown as a bright background whatever the
  // files loaded say; without it a file's SAUCE record decides.
  bool iceColours = false;
};

// What one save writes, once its questions are answered.
struct SaveRequest {
  char format = 'A';  // the letter of the format question
  char saveMode = 'N';  // source code: Crunched, Ascii only or Normal
  VideoPreparation videoPreparation = VideoPreparation::Clear;
  SaveRegion region;
  bool isBlock = false;
};

// Writes the region of the picture as shown and reports on the message line: the rest of
// saveCommand after its questions. The line length and speed are the remembered ones. Nothing replaces the
// old file unless every byte was written.
void saveFile(Editor& e, const std::string& fullName, const SaveRequest& request);

// Writes what a save of the request writes into its file, through the sink: the format's
// bytes and the SAUCE record the user asked for. Nothing when the format has no writer.
std::optional<SaveOutcome> writeSave(Editor& e, const std::string& fullName, const SaveRequest& request,
                                     const ByteSink& sink);

// Saves columns left..right of rows top..bottom of the picture as shown (the current
// page over the pages behind it when layers are shown). A block save (isBlock) offers
// no Vexilon form.
void saveCommand(Editor& e, int left, int top, int right, int bottom, bool isBlock);

// Asks for a file and loads it. forEditing: into the current page (Alt-L); otherwise
// only onto the display (viewing, block load). title names the command in the file
// selector and in messages ("Load Screen", "View Screen", "Block Load"). False when no
// file was taken or it was a Vexilon file, which never reaches the display this way;
// after any other file the display shows what its reader left there.
bool loadCommand(Editor& e, std::string_view title, bool forEditing);

// Loads a file already named and checked, choosing the reader by the extension; the
// result goes to the message line. The rest of loadCommand after its file selector.
// True when the picture (or the Vexilon file) came in whole.
bool loadFile(Editor& e, const std::string& fullName, std::string_view title, bool forEditing);

// The file named on the command line, after start-up: checked like a typed load name,
// loaded for editing without questions, or its name and the complaint on the message line.
void loadCommandLineFile(Editor& e, const std::string& argument);

}  // namespace vx
