#include "apps/export/export_command.h"

#include <stdlib.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <limits>
#include <vector>

#include "apps/export/cast_export.h"
#include "apps/export/gif_export.h"
#include "apps/export/output_file.h"
#include "apps/export/png_image.h"
#include "apps/export/recording_frames.h"
#include "core/dos_files.h"
#include "core/page_scroll.h"
#include "display/dos_errors.h"
#include "display/layers.h"
#include "files/fresh_work.h"
#include "files/picture_file.h"
#include "formats/raw_screen.h"
#include "formats/save_formats.h"
#include "formats/sauce.h"
#include "formats/utf8_text.h"
#include "picture/ansi_interpreter.h"
#include "picture/edit_state.h"
#include "settings/memory_budget.h"
#include "settings/settings.h"

namespace vx {
namespace {

constexpr int kExportFailed = 1;
constexpr char kProgram[] = "vexilon";
constexpr SaveRegion kWholeScreen{1, 1, kColumns, kRows};
// A raw file is laid over the screen as a load clears it: blanks, light grey on black.
constexpr Attribute kClearedScreenAttribute = 7;
constexpr char kLoadTitle[] = "Load Screen";
// The export is planned as a machine with no memory limit.
constexpr std::uint32_t kExportFreeMemory = std::numeric_limits<std::uint32_t>::max();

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

// The input loaded as the editor loads a file for editing, into its fresh work.
struct Loaded {
  SaveFileState work;
  std::optional<SauceScan> sauce;
  bool iceColours = false;  // the switch, the SAUCE flag or ESC[?33h in the text
  bool loaded = false;
  std::string problem;      // why it was not loaded, when the load says
};

// A Vexilon file: every page and the editing state; a recording replayed to its limit.
void loadVexilon(DosFiles& files, const std::string& dosName, Loaded& in) {
  SaveFileLoadRequest request;
  request.title = kLoadTitle;
  request.fileName = dosName;
  const SaveFileLoad load = loadSaveFile(files, dosName, request, in.work);
  if (load.status != SaveFileLoadStatus::Loaded) {
    in.problem = load.message.value_or(std::string());
    return;
  }
  in.loaded = true;
  if (in.work.animation.animationMode) replayToLimit(in.work.pages, in.work.colours, in.work.animation);
}

// A raw screen file over the cleared screen: a Binary block of any size is taken as 80
// cells wide, the default answer to its width question.
std::optional<Page> loadRaw(const OpenPictureFile& file, RawFormat format, std::string& problem) {
  Page cleared{};
  scrollPageUp(cleared, 0, kClearedScreenAttribute, 1, 1, kColumns, kRows);
  const RawLoad load = file.readRaw(format, cleared, kColumns);
  if (load.outcome == RawLoadOutcome::Loaded) return load.cells;
  problem = rawLoadMessage(load.outcome);
  return std::nullopt;
}

// Text drawn by the ANSI interpreter; what its drawing recorded is a recording only
// when it came in as an animation.
Page loadText(OpenPictureFile& file, Loaded& in) {
  SaveFileState& work = in.work;
  AnsiReadSetup setup = textLoadSetup(work.pages.currentPage, work.colours, true);
  setup.animation = &work.animation;
  AnsiInterpreter terminal;
  Page picture{};
  readAnsi(picture, terminal, setup, file.textChunks());
  if (!work.animation.animationMode) work.animation.used = work.animation.limit = 0;
  in.iceColours = in.iceColours || terminal.iceColours;
  return picture;
}

Loaded loadInput(DosFiles& files, const std::string& dosName, const ProgramOptions& options) {
  const BuiltInSettings settings = builtInSettings();
  Loaded in{freshWork(settings, planMemory(kExportFreeMemory, settings.pageCount, settings.animationCapacity))};
  in.iceColours = options.iceColours;
  const SaveFormat& format = loadFormatOf(dosName);
  if (format.reader == LoadKind::Vexilon) {
    // The Vexilon file has no SAUCE record: the switch alone decides.
    loadVexilon(files, dosName, in);
    return in;
  }
  OpenPictureFile file(files, dosName);
  if (!file.isOpen()) {
    in.problem = errorText(dos::FileNotFound);
    return in;
  }
  in.sauce = file.sauce();
  in.iceColours = in.iceColours || file.sauceIceColours();
  std::optional<Page> picture;
  if (format.reader == LoadKind::Raw) {
    picture = loadRaw(file, format.rawFormat, in.problem);
  } else {
    picture = loadText(file, in);
  }
  // The picture comes in as the current page, as a load for editing puts it.
  if (picture) putLoadedPicture(in.work.pages, *picture);
  in.loaded = picture.has_value();
  return in;
}

// Cells as the PNG export draws them: the width the switch or else the SAUCE record asks for.
PngOptions pngOptions(bool iceColours, const ProgramOptions& options, const std::optional<SauceRecord>& sauce) {
  PngOptions png;
  png.iceColours = iceColours;
  LetterSpacing spacing = options.sauce.letterSpacing;
  if (!options.letterSpacingGiven && sauce) spacing = sauce->letterSpacing();
  png.letterSpacing = spacing == LetterSpacing::Nine ? 9 : 8;
  return png;
}

// What a save of the whole picture takes from the switches and the built-in settings.
SaveSettings saveSettings(const ProgramOptions& options, bool iceColours) {
  SaveSettings s = freshSaveSettings(builtInSettings().saveDefaults);
  s.sauce = options.sauce;
  s.iceColours = iceColours;
  return s;
}

// The picture in a save format with the default answers, and the SAUCE record the
// switches ask for.
std::optional<std::string> savedBytes(char formatKey, const Page& picture, const SaveFileState& work,
                                      const ProgramOptions& options, bool iceColours, std::string& error) {
  const SaveFormat* format = saveFormatByKey(formatKey);
  const SaveSettings settings = saveSettings(options, iceColours);
  AnsiWriterSettings ansi = ansiSettingsFor(settings, VideoPreparation::Clear);
  std::string bytes;
  const std::optional<SaveOutcome> out =
      writeWithSauce(settings, formatKey, kWholeScreen, stringSink(bytes), [&](const ByteSink& sink) {
        const SaveJob job{.picture = picture,
                          .sink = sink,
                          .region = kWholeScreen,
                          .ansi = ansi,
                          .saveMode = builtInSettings().saveDefaults.saveMode,
                          .state = &work};
        return std::optional<SaveOutcome>(format->write(job));
      });
  if (!out || out->errorCode != 0) {
    error = "cannot write the picture in that format";
    return std::nullopt;
  }
  return bytes;
}

// The bytes OUT receives, or nothing with error set. A cast or a GIF plays the
// recording the load made; the other formats take the picture alone.
std::optional<std::string> render(Loaded& in, const Destination& d, const ExportRequest& request,
                                  const ProgramOptions& options, std::string& error) {
  SaveFileState& work = in.work;
  // The whole screen, rows 24 and 25 included, is the picture, as full-screen editing
  // shows it; a recording stays behind (a cast or a GIF plays it).
  work.area.fullScreenEditing = true;
  const Page picture = shownPicture(work.pages, work.colours);
  const std::optional<SauceRecord> sauce = in.sauce ? in.sauce->record : std::nullopt;
  if (d.target == Target::Utf8) {
    return utf8Text(picture, request.colourBits == 16 ? Utf8Colours::Sixteen : Utf8Colours::TrueColour, in.iceColours);
  }
  if (d.target == Target::Png) {
    return renderPng(rawCells(picture, kWholeScreen, RawFormat::Binary, false), pngOptions(in.iceColours, options, sauce),
                     error);
  }
  const RecordedPicture film{work.pages, work.colours, work.animation, picture};
  if (d.target == Target::Cast) {
    const CastOptions cast{castTitle(sauce ? sauce->title : std::string(),
                                     std::filesystem::path(request.input).filename().string()),
                           in.iceColours};
    return renderCast(film, request.pacing, cast, error);
  }
  if (d.target == Target::Gif) {
    return renderGif(film, request.pacing, GifOptions{pngOptions(in.iceColours, options, sauce), request.loop}, error);
  }
  work.animation.animationMode = false;
  work.animation.used = work.animation.limit = 0;
  return savedBytes(d.formatKey, picture, work, options, in.iceColours, error);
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

  DosFiles files;
  PrivateCopy copy;
  const std::string dosName = dosNameOf(input, files, copy);
  if (dosName.empty()) return fail(request.input + ": cannot be read");
  Loaded in = loadInput(files, dosName, options);
  if (!in.loaded) return fail(request.input + ": " + (in.problem.empty() ? "cannot be loaded" : in.problem));

  std::string error;
  const std::optional<std::string> bytes = render(in, *destination, request, options, error);
  if (!bytes) return fail(request.input + ": " + error);
  if (const std::string failure = writeWholeFile(request.output, *bytes); !failure.empty())
    return fail("cannot write " + request.output + ": " + failure);
  return 0;
}

}  // namespace vx
