// The screen file formats as one table: the key that chooses each in the save
// question, the name shown, the extension a name without one gets, the questions the
// save asks, the writer and the reader. The save command, the load command, the file
// selector and the viewer all go by it.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/byte_sink.h"
#include "formats/ansi_writer_settings.h"
#include "formats/raw_screen.h"
#include "formats/sauce.h"

namespace vx {

struct SaveFileState;

// What the save asks once the format is chosen.
enum class FormatQuestions {
  None,
  Ansi,          // video preparation, line length, speed
  AsciiWarning,  // colours are not saved: continue?
  SaveMode,      // source code: Crunched, Ascii only or Normal
  FullWidth,     // no question, but the region must span all 80 columns
};

// How a file of the format is read back.
enum class LoadKind { Ansi, Raw, Vexilon };

// Everything a writer may need; each takes what its format uses.
struct SaveJob {
  const Page& picture;  // the whole screen as shown: the region is cut from it
  const ByteSink& sink;
  SaveRegion region;
  AnsiWriterSettings& ansi;
  char saveMode = 'N';         // source code: Crunched, Ascii only or Normal
  bool fillerRows = false;     // a whole-page save of 23 rows stands in for 25
  bool snowCheck = false;      // the COM program waits for the retrace
  bool monochrome = false;     // a BSave header names the monochrome screen
  const SaveFileState* state = nullptr;  // the Vexilon file's editing state
};

struct SaveOutcome {
  int errorCode = 0;
  std::int32_t linesWritten = 0;  // ANSI
  int blockWidth = 0;             // Binary
};

struct SaveFormat {
  char key;
  std::string_view name;
  std::string_view extension;
  FormatQuestions questions;
  SaveOutcome (*write)(const SaveJob& job);
  LoadKind reader;
  RawFormat rawFormat = RawFormat::Binary;  // for the raw reader
};

// In the order the load command compares extensions.
std::span<const SaveFormat> saveFormats();
// The format of a question key, or nullptr.
const SaveFormat* saveFormatByKey(char key);
// The extension a name without one gets for the format letter, empty for any other
// letter.
std::string_view defaultExtension(char formatLetter);

// The reader for a file name: the part from the last "." among the name's last four
// characters, compared with the table; anything else is read as ANSI text.
const SaveFormat& loadFormatOf(std::string_view fullName);
inline LoadKind loadKindOf(std::string_view fullName) { return loadFormatOf(fullName).reader; }

// What a save takes from the program besides the picture: the settings of the ANSI
// writer and what the SAUCE record after the art says. The editor and the export fill
// it from their own state.
struct SaveSettings {
  int maxLineLength = kLongestLineLimit;  // the remembered answer, or the default
  int displaySpeed = 0;                   // likewise
  bool endWithReset = true;
  bool blankNulAnd255 = true;
  SauceWriting sauce;       // the record the user asked for; none unless enabled
  bool iceColours = false;  // the picture is shown with iCE colours
  bool animation = false;   // an ANSI save writes the recording: an ANSImation
};

// The ANSI writer's settings of a save with the video preparation asked for.
AnsiWriterSettings ansiSettingsFor(const SaveSettings& settings, VideoPreparation videoPreparation);

// The SAUCE record the user asked for after artBytes of a format that carries one;
// empty otherwise.
std::string sauceTrailerFor(const SaveSettings& settings, char format, const SaveRegion& region,
                            std::uint64_t artBytes);

// Gives the art's outcome, the art written through the sink it is handed; nothing when
// no format writes it.
using ArtWriter = std::function<std::optional<SaveOutcome>(const ByteSink& sink)>;

// The format's bytes through sink, then the SAUCE record after them once the art went
// through whole. Nothing when writeArt wrote nothing.
std::optional<SaveOutcome> writeWithSauce(const SaveSettings& settings, char format, const SaveRegion& region,
                                          const ByteSink& sink, const ArtWriter& writeArt);

}  // namespace vx
