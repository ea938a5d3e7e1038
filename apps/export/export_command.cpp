#include "apps/export/export_command.h"

#include <stdlib.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <vector>

#include "apps/export/cast_export.h"
#include "apps/export/gif_export.h"
#include "apps/export/output_file.h"
#include "apps/export/png_image.h"
#include "core/dos_files.h"
#include "core/headless/headless_platform.h"
#include "editor/editor.h"
#include "editor/load_save.h"
#include "settings/memory_budget.h"
#include "editor/startup.h"
#include "editor/status_line.h"
#include "display/layers.h"
#include "formats/raw_screen.h"
#include "formats/save_formats.h"
#include "formats/sauce.h"
#include "formats/utf8_text.h"

namespace vx {
namespace {

constexpr int kExportFailed = 1;
constexpr char kProgram[] = "vexilon";
// A Binary file of odd size asks for its width; the answer is the default, 80.
constexpr std::string_view kDefaultAnswers = "<Enter>";
constexpr SaveRegion kWholeScreen{1, 1, kColumns, kRows};

enum class Target { Utf8, Png, Cast, Gif, SaveFormat };

struct Destination {
  Target target = Target::SaveFormat;
  char formatKey = 0;
};

std::string upper(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return out;
}

// utf8, png, or a save format by its extension (ans, h) or its name (c, pascal).
std::optional<Destination> destinationOf(std::string_view format) {
  const std::string name = upper(format);
  if (name == "UTF8" || name == "UTF-8") return Destination{Target::Utf8};
  if (name == "PNG") return Destination{Target::Png};
  if (name == "CAST") return Destination{Target::Cast};
  if (name == "GIF") return Destination{Target::Gif};
  for (const SaveFormat& f : saveFormats()) {
    if ("." + name == f.extension || name == upper(f.name)) return Destination{Target::SaveFormat, f.key};
  }
  return std::nullopt;
}

// A copy of the input in a private directory, for an input whose DOS name would name
// another file (a.ans beside A.ANS: DOS names know no case).
struct PrivateCopy {
  std::filesystem::path directory;
  ~PrivateCopy() {
    std::error_code ec;
    if (!directory.empty()) std::filesystem::remove_all(directory, ec);
  }
};

// The DOS name the editor loads the input by: its own when that names exactly this
// file, else the private copy's. Empty when neither can be had.
std::string dosNameOf(const std::filesystem::path& input, DosFiles& files, PrivateCopy& copy) {
  std::error_code ec;
  const std::string own = DosFiles::dosPath(input.string());
  const std::string host = files.hostPath(own);
  if (!host.empty() && std::filesystem::equivalent(host, input, ec)) return own;
  std::string pattern = (std::filesystem::temp_directory_path(ec) / "vexilon-export-XXXXXX").string();
  if (ec || ::mkdtemp(pattern.data()) == nullptr) return {};
  copy.directory = pattern;
  const std::filesystem::path target = copy.directory / ("INPUT" + upper(input.extension().string()));
  if (!std::filesystem::copy_file(input, target, ec)) return {};
  return DosFiles::dosPath(target.string());
}

int fail(const std::string& message) {
  std::cerr << kProgram << ": " << message << "\n";
  return kExportFailed;
}

// The input's SAUCE record, read the way the loaders read it.
std::optional<SauceRecord> sauceOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  const std::streamoff size = in.tellg();
  if (!in || size <= 0) return std::nullopt;
  const std::streamoff want = std::min<std::streamoff>(size, kSauceTailBytes);
  std::vector<std::uint8_t> tail(static_cast<std::size_t>(want));
  in.seekg(size - want);
  in.read(reinterpret_cast<char*>(tail.data()), want);
  if (!in) return std::nullopt;
  return scanSauce(tail, static_cast<std::uint64_t>(size)).record;
}

// Cells as the PNG export draws them: the width the switch or else the SAUCE record asks for.
PngOptions pngOptions(const Display& display, const ProgramOptions& options, const std::optional<SauceRecord>& sauce) {
  PngOptions png;
  png.iceColours = display.iceColours;
  LetterSpacing spacing = options.sauce.letterSpacing;
  if (!options.letterSpacingGiven && sauce) spacing = sauce->letterSpacing();
  png.letterSpacing = spacing == LetterSpacing::Nine ? 9 : 8;
  return png;
}

// The bytes OUT receives, or nothing with error set. A cast or a GIF plays the
// recording the load made; the other formats take the picture alone.
std::optional<std::string> render(Editor& e, const Destination& d, const ExportRequest& request,
                                  const ProgramOptions& options, const std::optional<SauceRecord>& sauce,
                                  const AnimationBuffer& recording, std::string& error) {
  const Display& display = e.platform.display;
  if (d.target == Target::Utf8) {
    return utf8Text(display.memory, request.colourBits == 16 ? Utf8Colours::Sixteen : Utf8Colours::TrueColour,
                    display.iceColours);
  }
  if (d.target == Target::Png) {
    return renderPng(rawCells(display.memory, kWholeScreen, RawFormat::Binary, false), pngOptions(display, options, sauce),
                     error);
  }
  const Page picture = display.memory;
  const RecordedPicture film{e.pages, e.colours, recording, picture};
  if (d.target == Target::Cast) {
    const CastOptions cast{castTitle(sauce ? sauce->title : std::string(),
                                     std::filesystem::path(request.input).filename().string()),
                           display.iceColours};
    return renderCast(film, request.pacing, cast, error);
  }
  if (d.target == Target::Gif) {
    return renderGif(film, request.pacing, GifOptions{pngOptions(display, options, sauce), request.loop}, error);
  }
  SaveRequest save;
  save.format = d.formatKey;
  save.saveMode = e.settings.saveDefaults.saveMode;
  save.region = kWholeScreen;
  std::string bytes;
  const std::optional<SaveOutcome> out = writeSave(e, request.output, save, stringSink(bytes));
  if (!out || out->errorCode != 0) {
    error = "cannot write the picture in that format";
    return std::nullopt;
  }
  return bytes;
}

// Why IN cannot be converted, or empty: it must be a plain file.
std::string inputProblem(const std::filesystem::path& input) {
  std::error_code ec;
  if (const std::string kind = nonPlainKind(input.string()); !kind.empty()) return "is " + kind + ", not a picture file";
  if (!std::filesystem::is_regular_file(input, ec)) return "no such file";
  return {};
}

// Why OUT cannot be written, or empty: only a plain file is replaced, or standard output.
std::string outputProblem(const std::string& output) {
  if (output == kStandardOutput) return {};
  const std::string kind = nonPlainKind(output);
  return kind.empty() ? std::string() : "is " + kind + ", not a file to write";
}

}  // namespace

int runExport(const ProgramOptions& options) {
  const ExportRequest& request = *options.exportRequest;
  const std::optional<Destination> destination = destinationOf(request.format);
  if (!destination) {
    return fail("unknown export format " + request.format + " (utf8, png, cast, gif, ans, asc, bin, bsv, com, vx, c, pas, asm)");
  }
  std::error_code ec;
  const std::filesystem::path input = std::filesystem::absolute(request.input, ec);
  if (ec) return fail(request.input + ": no such file");
  if (const std::string problem = inputProblem(input); !problem.empty()) return fail(request.input + ": " + problem);
  if (const std::string problem = outputProblem(request.output); !problem.empty())
    return fail(request.output + ": " + problem);

  KeyScriptResult script = parseKeyScript(kDefaultAnswers);
  HeadlessPlatform platform(std::get<KeyScript>(std::move(script)));
  platform.display.iceColours = options.iceColours;
  Editor e(platform);
  e.loadSave.sauce = options.sauce;
  e.loadSave.iceColours = options.iceColours;
  setUpWork(e, planMemory(platform.freeMemory, e.settings.pageCount, e.settings.animationCapacity));
  // A recording replays into the pages as it loads; nobody is there to answer its key
  // pauses, so they pass unannounced.
  e.playback.pauseMessages = false;

  PrivateCopy copy;
  const std::string dosName = dosNameOf(input, platform.files, copy);
  if (dosName.empty()) return fail(request.input + ": cannot be read");
  bool loaded = false;
  try {
    loaded = loadFile(e, dosName, "Load Screen", true);
  } catch (const ProgramExit&) {
    // The load waited for an answer nobody gives.
  }
  if (!loaded) {
    const std::string why = e.ui.message.pendingMessage.empty() ? "cannot be loaded" : e.ui.message.pendingMessage;
    return fail(request.input + ": " + why);
  }
  // The picture as loaded is what is converted: a recording stays behind (a cast or a
  // GIF plays its copy), and the whole screen, rows 24 and 25 included, is the picture.
  AnimationBuffer recording;
  if (destination->target == Target::Cast || destination->target == Target::Gif) {
    // Moved, not copied, and without the undo point the load took: a recording of a few
    // hundred thousand records is held once.
    recording = std::move(e.animation);
    recording.snapshot = {};
    e.animation = AnimationBuffer{};
  }
  e.animation.animationMode = false;
  e.animation.used = e.animation.limit = 0;
  setFullScreenEditing(e, true);
  refreshScreen(e.pages, e.colours, e.area, e.ui.video);

  std::string error;
  const std::optional<std::string> bytes = render(e, *destination, request, options, sauceOf(input.string()), recording, error);
  if (!bytes) return fail(request.input + ": " + error);
  if (const std::string failure = writeWholeFile(request.output, *bytes); !failure.empty())
    return fail("cannot write " + request.output + ": " + failure);
  return 0;
}

}  // namespace vx
