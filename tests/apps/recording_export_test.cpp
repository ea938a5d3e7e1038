// vexilon --export cast and gif run as a user runs them: the cast played through a real
// terminal emulator ends on the picture the editor shows, its events in time order
// within its length; the GIF read back frame by frame ends on the PNG export's pixels;
// the pacing switches give the frames and the length they promise; bad input changes
// nothing on disk.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "animation/animation_file.h"
#include "apps/common/options.h"
#include "core/cell.h"
#include "core/cp437.h"
#include "core/vga_palette.h"
#include "editor_rig.h"
#include "program_run.h"
#include "temp_dir.h"

#if VX_HAVE_VTERM
#include <vterm.h>
#endif
#if VX_HAVE_GIFLIB
#include <gd.h>
#include <gif_lib.h>
#endif

namespace vx {
namespace {

namespace fs = std::filesystem;
using test::contents;
using test::exportFile;
using test::quoted;
using test::RunResult;
using test::TempDir;

// ---- the cast read back ----

struct CastEvent {
  double time = 0;
  std::string output;
};
struct Cast {
  int width = 0, height = 0;
  double duration = -1;
  std::string title;
  std::vector<CastEvent> events;
};

// A JSON string starting at text[at] (its opening quote); at moves past it.
std::optional<std::string> jsonString(const std::string& text, std::size_t& at) {
  if (at >= text.size() || text[at] != '"') return std::nullopt;
  std::string out;
  for (++at; at < text.size(); ++at) {
    const char c = text[at];
    if (c == '"') {
      ++at;
      return out;
    }
    if (static_cast<unsigned char>(c) < 0x20) return std::nullopt;
    if (c != '\\') {
      out += c;
      continue;
    }
    if (++at >= text.size()) return std::nullopt;
    const char e = text[at];
    if (e == 'u') {
      if (at + 4 >= text.size()) return std::nullopt;
      const unsigned code = static_cast<unsigned>(std::stoul(text.substr(at + 1, 4), nullptr, 16));
      if (code >= 0x80) return std::nullopt;  // only control characters need escaping
      out += static_cast<char>(code);
      at += 4;
    } else if (e == '"' || e == '\\' || e == '/') {
      out += e;
    } else {
      const std::string from = "bfnrt", to = "\b\f\n\r\t";
      if (from.find(e) == std::string::npos) return std::nullopt;
      out += to[from.find(e)];
    }
  }
  return std::nullopt;
}

std::optional<double> numberAfter(const std::string& line, const std::string& key) {
  const std::size_t at = line.find("\"" + key + "\": ");
  if (at == std::string::npos) return std::nullopt;
  return std::stod(line.substr(at + key.size() + 4));
}

std::optional<Cast> parseCast(const std::string& text) {
  Cast cast;
  std::istringstream lines(text);
  std::string line;
  if (!std::getline(lines, line) || line.rfind("{\"version\": 2,", 0) != 0) return std::nullopt;
  const auto width = numberAfter(line, "width"), height = numberAfter(line, "height");
  const auto duration = numberAfter(line, "duration");
  std::size_t titleAt = line.find("\"title\": ");
  if (!width || !height || !duration || titleAt == std::string::npos) return std::nullopt;
  titleAt += 9;
  const std::optional<std::string> title = jsonString(line, titleAt);
  if (!title) return std::nullopt;
  cast = {static_cast<int>(*width), static_cast<int>(*height), *duration, *title, {}};
  while (std::getline(lines, line)) {
    const std::size_t comma = line.find(", \"o\", ");
    if (line.empty() || line.front() != '[' || line.back() != ']' || comma == std::string::npos) return std::nullopt;
    std::size_t at = comma + 7;
    const std::optional<std::string> output = jsonString(line, at);
    if (!output || at != line.size() - 1) return std::nullopt;
    cast.events.push_back({std::stod(line.substr(1, comma - 1)), *output});
  }
  return cast;
}

// What a cast must be whatever it shows: an 80 x 25 terminal, events in time order, the
// last one at the declared end.
void expectWellTimed(const Cast& cast) {
  EXPECT_EQ(cast.width, kColumns);
  EXPECT_EQ(cast.height, kRows);
  ASSERT_FALSE(cast.events.empty());
  EXPECT_GE(cast.events.front().time, 0);
  for (std::size_t i = 1; i < cast.events.size(); ++i) ASSERT_LE(cast.events[i - 1].time, cast.events[i].time) << i;
  EXPECT_DOUBLE_EQ(cast.events.back().time, cast.duration);
}

#if VX_HAVE_VTERM
bool blankCharacter(std::uint8_t c) { return c == 0 || c == ' ' || c == 255; }

// The first cell of rows 1..lastRow where the terminal, fed the whole cast, differs
// from the picture; "" when none does.
std::string castDifference(const Cast& cast, const Page& picture, int lastRow) {
  VTerm* vt = vterm_new(kRows, kColumns);
  vterm_set_utf8(vt, 1);
  VTermScreen* screen = vterm_obtain_screen(vt);
  vterm_screen_reset(screen, 1);
  for (const CastEvent& e : cast.events) vterm_input_write(vt, e.output.data(), e.output.size());
  std::string difference;
  for (int row = 1; row <= lastRow && difference.empty(); ++row) {
    for (int column = 1; column <= kColumns && difference.empty(); ++column) {
      VTermScreenCell c;
      vterm_screen_get_cell(screen, VTermPos{row - 1, column - 1}, &c);
      vterm_screen_convert_color_to_rgb(screen, &c.fg);
      vterm_screen_convert_color_to_rgb(screen, &c.bg);
      const auto at = static_cast<std::size_t>(cellOffset(column, row));
      const std::uint8_t character = picture[at];
      const Attribute attribute = picture[at + 1];
      const char32_t shown = c.chars[0] == 0 ? U' ' : static_cast<char32_t>(c.chars[0]);
      const char32_t want = blankCharacter(character) ? U' ' : cp437ToUnicode(character);
      auto rgb = [](const VTermColor& colour) {
        return static_cast<std::uint32_t>(colour.rgb.red << 16 | colour.rgb.green << 8 | colour.rgb.blue);
      };
      const bool sameInk = blankCharacter(character) || rgb(c.fg) == kVgaPalette[attribute & 15];
      if (shown != want || !sameInk || rgb(c.bg) != kVgaPalette[(attribute >> 4) & 7])
        difference = "column " + std::to_string(column) + ", row " + std::to_string(row) + ": shows U+" +
                     std::to_string(static_cast<std::uint32_t>(shown)) + " ink " + std::to_string(rgb(c.fg)) +
                     " paper " + std::to_string(rgb(c.bg)) + ", the picture has " + std::to_string(character) +
                     " in colours " + std::to_string(attribute);
    }
  }
  vterm_free(vt);
  return difference;
}
#endif

// ---- the GIF read back ----

#if VX_HAVE_GIFLIB
struct Film {
  int width = 0, height = 0;
  int frames = 0;
  long ticks = 0;  // the delays added up, in hundredths of a second
  std::vector<int> delays;
  std::vector<std::uint32_t> last;  // 0xRRGGBB, row by row
};

std::optional<Film> readGif(const std::string& bytes) {
  struct Reader {
    const std::string& bytes;
    std::size_t at = 0;
  } reader{bytes};
  int error = 0;
  GifFileType* gif = DGifOpen(&reader, [](GifFileType* g, GifByteType* out, int n) {
    auto* r = static_cast<Reader*>(g->UserData);
    const std::size_t count = std::min(static_cast<std::size_t>(n), r->bytes.size() - r->at);
    std::copy_n(r->bytes.data() + r->at, count, out);
    r->at += count;
    return static_cast<int>(count);
  }, &error);
  if (gif == nullptr) return std::nullopt;
  std::optional<Film> film;
  if (DGifSlurp(gif) == GIF_OK) {
    film.emplace();
    film->width = gif->SWidth;
    film->height = gif->SHeight;
    film->last.assign(static_cast<std::size_t>(film->width * film->height), 0);
    for (int i = 0; i < gif->ImageCount && film; ++i) {
      const SavedImage& image = gif->SavedImages[i];
      GraphicsControlBlock control{};
      control.TransparentColor = NO_TRANSPARENT_COLOR;
      DGifSavedExtensionToGCB(gif, i, &control);
      const ColorMapObject* colours = image.ImageDesc.ColorMap ? image.ImageDesc.ColorMap : gif->SColorMap;
      const GifImageDesc& d = image.ImageDesc;
      if (colours == nullptr || d.Left + d.Width > film->width || d.Top + d.Height > film->height ||
          control.DisposalMode > DISPOSE_DO_NOT) {
        film.reset();
        break;
      }
      for (int y = 0; y < d.Height; ++y)
        for (int x = 0; x < d.Width; ++x) {
          const int index = image.RasterBits[y * d.Width + x];
          if (index == control.TransparentColor) continue;
          const GifColorType& c = colours->Colors[index];
          film->last[static_cast<std::size_t>((d.Top + y) * film->width + d.Left + x)] =
              static_cast<std::uint32_t>(c.Red << 16 | c.Green << 8 | c.Blue);
        }
      ++film->frames;
      film->ticks += control.DelayTime;
      film->delays.push_back(control.DelayTime);
    }
  }
  DGifCloseFile(gif, &error);
  return film;
}

std::vector<std::uint32_t> readPng(const std::string& bytes, int& width, int& height) {
  gdImagePtr image = gdImageCreateFromPngPtr(static_cast<int>(bytes.size()), const_cast<char*>(bytes.data()));
  std::vector<std::uint32_t> pixels;
  if (image == nullptr) return pixels;
  width = gdImageSX(image);
  height = gdImageSY(image);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      pixels.push_back(static_cast<std::uint32_t>(gdImageGetTrueColorPixel(image, x, y)) & 0xFFFFFF);
  gdImageDestroy(image);
  return pixels;
}

// The GIF's last frame against the PNG export of the same file with the same switches:
// "" when every pixel agrees.
std::string lastFrameDifference(const Film& film, const fs::path& in, const TempDir& dir,
                                const std::string& switches = "") {
  const fs::path png = dir.path / "expected.png";
  if (exportFile("png", in, png, dir, switches).exitCode != 0) return "no PNG export";
  int width = 0, height = 0;
  const std::vector<std::uint32_t> want = readPng(contents(png), width, height);
  if (width != film.width || height != film.height) return "the sizes differ";
  const auto mismatch = std::mismatch(want.begin(), want.end(), film.last.begin());
  if (mismatch.first == want.end()) return "";
  const long at = mismatch.first - want.begin();
  return "pixel " + std::to_string(at % width) + "," + std::to_string(at / width);
}
#endif

// ---- fixtures ----

constexpr Attribute kYellowOnBlue = 0x1E;

AnimationRecord drawn(int column, int row, char character, Attribute attribute = kYellowOnBlue) {
  return {cellWhere(column, row, 1), static_cast<std::uint16_t>(static_cast<std::uint8_t>(character) | attribute << 8)};
}

// Six cells on row 1, a timed pause of a second and two key pauses (three seconds in
// all), a marker and a cursor rest that play no part, then six blinking cells on row 24
// (a row the editor's screen keeps for its status; iCE turns blinking into a bright
// background).
std::vector<AnimationRecord> twelveCellsAndAPause() {
  std::vector<AnimationRecord> records;
  for (int i = 0; i < 6; ++i) records.push_back(drawn(i + 1, 1, static_cast<char>('A' + i)));
  records.push_back({commandWhere(command::TimedPause, 1), 0});
  records.push_back({commandWhere(command::KeyPause, 0), 0});
  records.push_back({commandWhere(command::KeyPause, 0), 0});
  records.push_back({commandWhere(command::Marker, 0), 0});
  records.push_back({cellWhere(40, 12, 1), 0});
  for (int i = 0; i < 6; ++i) records.push_back(drawn(i + 10, 24, static_cast<char>('G' + i), 0xCF));
  return records;
}

// The editor's own screen after it loads the file from its command line (keys answers
// its key pauses, if it has any); nothing when the recording filled the editor's buffer,
// since the editor then shows the replay of what fitted, and the films the whole picture.
std::optional<Page> editorScreenAfterLoading(const fs::path& file, std::string_view keys) {
  TempDir dir;
  fs::copy_file(file, dir.path / ("PICTURE" + file.extension().string()));
  test::RigSetup setup;
  setup.homeDirectory = setup.workDirectory = dir.path.string();
  setup.arguments = {"PICTURE" + file.extension().string()};
  const test::EditorRig rig = test::EditorRig::run(std::string("<Esc>") + std::string(keys), setup);
  const AnimationBuffer& recording = rig.editor->animation;
  if (recording.used == recording.capacity) return std::nullopt;
  return rig.platform->display.memory;
}

#if VX_HAVE_VTERM
// The picture as the export loads it, all 25 rows.
Page exportedPicture(const fs::path& in, const TempDir& dir) {
  const fs::path out = dir.path / "picture.bin";
  EXPECT_EQ(exportFile("bin", in, out, dir).exitCode, 0);
  const std::string bin = contents(out);
  Page picture{};
  EXPECT_EQ(bin.size(), picture.size());
  std::copy_n(bin.begin(), std::min(bin.size(), picture.size()), picture.begin());
  return picture;
}
#endif

TEST(RecordingExport, CastEndsOnTheEditorsPictureInTimeOrder) {
  const TempDir dir;
  dir.write("OWN.VX", test::animationFile(twelveCellsAndAPause()));
  const fs::path corpus = fs::path(VX_CORPUS_DIR) / "JD-CH01.ANS";
  // The own recording is compared with the editor's screen once its two key pauses are
  // answered; the corpus animation with the picture its export loads (that the editor
  // shows the same after its replay is the recording tests' business).
  const std::pair<fs::path, std::string_view> inputs[] = {{dir.path / "OWN.VX", "<Enter><Enter>"}, {corpus, ""}};
  for (const auto& [in, keys] : inputs) {
    SCOPED_TRACE(in.filename().string());
    const fs::path out = dir.path / "film.cast";
    const RunResult run = exportFile("cast", in, out, dir);
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    const std::optional<Cast> cast = parseCast(contents(out));
    ASSERT_TRUE(cast);
    expectWellTimed(*cast);
    EXPECT_FALSE(cast->title.empty());
#if VX_HAVE_VTERM
    const std::optional<Page> shown = keys.empty() ? std::nullopt : editorScreenAfterLoading(in, keys);
    EXPECT_EQ(castDifference(*cast, shown ? *shown : exportedPicture(in, dir), kRows - 2), "");
#endif
  }
}

// A still picture, and a recording paced by each switch: the GIF's frames and length
// are the ones promised, its last frame the PNG export, and the cast lasts as long.
TEST(RecordingExport, PacingGivesThePromisedFramesAndLength) {
  const TempDir dir;
  dir.write("OWN.VX", test::animationFile(twelveCellsAndAPause()));
  std::string still(kPageBytes, '\0');
  for (std::size_t at = 0; at < still.size(); at += 2) {
    still[at] = static_cast<char>('a' + at % 26);
    still[at + 1] = 0x17;
  }
  dir.write("STILL.BIN", still);
  struct Case {
    const char* file;
    std::string switches;
    int frames;
    long ticks;      // hundredths of a second, the last picture's two included
    int pauseFrame;  // the frame (from 0) the pause's second holds; -1 for none
  };
  const Case cases[] = {
      {"STILL.BIN", "", 1, 200, -1},
      // A frame a record at 30 a second; the pauses hold the sixth frame.
      {"OWN.VX", "", 12, 540, 5},
      {"OWN.VX", " --fps 4", 12, 800, 5},
      // Twelve records and the pauses fitted into five seconds.
      {"OWN.VX", " --duration 5", 12, 700, 5},
      // Four frames at most, three kept for the pauses: the first pause ends the first
      // frame, and the rest of the records make the second.
      {"OWN.VX", " --max-frames 4", 2, 503, 0},
      // Frames of a hundredth are too short for a browser: every other one is left out.
      {"OWN.VX", " --fps 100", 6, 512, 2},
      // Nine-pixel cells and iCE colours, as the PNG export draws them.
      {"OWN.VX", " --letter-spacing 9 --ice", 12, 540, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + c.switches);
    const fs::path in = dir.path / c.file, gif = dir.path / "film.gif", cast = dir.path / "film.cast";
    ASSERT_EQ(exportFile("gif", in, gif, dir, c.switches).exitCode, 0);
    ASSERT_EQ(exportFile("cast", in, cast, dir, c.switches).exitCode, 0);
    const std::optional<Cast> played = parseCast(contents(cast));
    ASSERT_TRUE(played);
    expectWellTimed(*played);
    EXPECT_NEAR(played->duration * 100, static_cast<double>(c.ticks), 0.5);
#if VX_HAVE_GIFLIB
    const std::optional<Film> film = readGif(contents(gif));
    ASSERT_TRUE(film);
    EXPECT_EQ(film->frames, c.frames);
    EXPECT_EQ(film->ticks, c.ticks);
    for (int i = 0; i + 1 < film->frames; ++i)
      EXPECT_EQ(film->delays[static_cast<std::size_t>(i)] >= 100, i == c.pauseFrame) << "frame " << i;
    EXPECT_EQ(lastFrameDifference(*film, in, dir, c.switches), "");
#endif
  }
}

TEST(RecordingExport, BadInputSaysWhyAndLeavesOutAsItWas) {
  const TempDir dir;
  dir.write("OWN.VX", test::animationFile(twelveCellsAndAPause()));
  dir.write("KEEP.GIF", "the old file");
  fs::create_directory(dir.path / "FOLDER");
  const std::string own = quoted((dir.path / "OWN.VX").string()), keep = quoted((dir.path / "KEEP.GIF").string());
  struct Case {
    std::string arguments;
    int exitCode;  // 1: the export failed, one line; 2: the command line is wrong, with the usage
  };
  const Case cases[] = {
      {"--export gif " + quoted((dir.path / "NONE.VX").string()) + " " + keep, 1},
      {"--export cast " + quoted((dir.path / "FOLDER").string()) + " " + keep, 1},
      {"--export cast " + own + " " + quoted((dir.path / "NONE" / "A.CAST").string()), 1},
      // The pauses alone last longer than asked for.
      {"--export gif " + own + " " + keep + " --duration 3", 1},
      {"--export gif " + own + " " + keep + " --fps 0", 2},
      {"--export gif " + own + " " + keep + " --fps 2.5", 2},
      {"--export gif " + own + " " + keep + " --fps 1001", 2},
      {"--export gif " + own + " " + keep + " --duration 0", 2},
      {"--export gif " + own + " " + keep + " --duration -4", 2},
      {"--export gif " + own + " " + keep + " --duration nan", 2},
      {"--export gif " + own + " " + keep + " --duration 86401", 2},
      {"--export gif " + own + " " + keep + " --max-frames 0", 2},
      {"--export gif " + own + " " + keep + " --max-frames many", 2},
      {"--export gif " + own + " " + keep + " --fps", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    const RunResult run = test::vexilon(c.arguments, dir);
    EXPECT_EQ(run.exitCode, c.exitCode);
    EXPECT_EQ(run.errors.rfind("vexilon: ", 0), 0u) << run.errors;
    if (c.exitCode == 1) {
      EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << run.errors;
    }
    EXPECT_EQ(dir.read("KEEP.GIF"), "the old file");
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"FOLDER", "KEEP.GIF", "OWN.VX", "stderr.txt"}));
  }
}

#if VX_HAVE_GIFLIB && VX_HAVE_VTERM
// Random recordings (cells in every colour, cursor rests, pauses of both kinds, markers)
// under random pacing: both films end on the exported picture, the GIF within its frame
// cap and as long as the cast, a fitted film as long as asked.
TEST(RecordingExport, RandomRecordingsKeepTheRules) {
  std::mt19937 random(2027);
  auto below = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  for (int round = 0; round < 8; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const TempDir dir;
    std::vector<AnimationRecord> records(static_cast<std::size_t>(below(300)));
    double pauses = 0;
    long drawing = 0;
    for (AnimationRecord& r : records) {
      const int kind = below(40);
      if (kind == 0) {
        const int seconds = below(3);
        r = {commandWhere(command::TimedPause, seconds), 0};
        pauses += seconds;
      } else if (kind == 1) {
        r = {commandWhere(command::KeyPause, 0), 0};
        pauses += 1;
      } else if (kind == 2) {
        r = {commandWhere(command::Marker, below(10)), 0};
      } else if (kind == 3) {
        r = {cellWhere(1 + below(kColumns), 1 + below(kRows), 1), 0};
      } else {
        r = drawn(1 + below(kColumns), 1 + below(kRows), static_cast<char>(1 + below(255)),
                  static_cast<Attribute>(below(256)));
        ++drawing;
      }
    }
    dir.write("REC.VX", test::animationFile(records));
    const int maxFrames = 1 + below(40);
    std::string switches = " --max-frames " + std::to_string(maxFrames) + " --fps " + std::to_string(1 + below(120));
    const std::optional<double> duration =
        below(2) == 0 ? std::optional<double>(pauses + 1 + below(10)) : std::nullopt;
    if (duration) switches += " --duration " + std::to_string(static_cast<int>(*duration));
    if (below(2) == 0) switches += " --loop";
    SCOPED_TRACE(switches);

    const fs::path in = dir.path / "REC.VX";
    for (const char* format : {"cast", "gif"}) {
      const RunResult run = exportFile(format, in, dir.path / (std::string("film.") + format), dir, switches);
      ASSERT_EQ(run.exitCode, 0) << run.errors;
    }
    const std::optional<Cast> cast = parseCast(contents(dir.path / "film.cast"));
    ASSERT_TRUE(cast);
    expectWellTimed(*cast);
    if (duration && drawing > 0) {
      EXPECT_NEAR(cast->duration, *duration + 2, 1e-3);
    }
    EXPECT_EQ(castDifference(*cast, exportedPicture(in, dir), kRows), "");

    const std::optional<Film> film = readGif(contents(dir.path / "film.gif"));
    ASSERT_TRUE(film);
    EXPECT_GE(film->frames, 1);
    EXPECT_LE(film->frames, maxFrames);
    EXPECT_EQ(film->ticks, std::lround(cast->duration * 100));
    EXPECT_EQ(lastFrameDifference(*film, in, dir), "");
  }
}
#endif

#if VX_HAVE_GIFLIB
TEST(RecordingExport, LoopOnlyWhenAsked) {
  const TempDir dir;
  dir.write("OWN.VX", test::animationFile(twelveCellsAndAPause()));
  for (const bool loop : {false, true}) {
    const fs::path out = dir.path / "film.gif";
    ASSERT_EQ(exportFile("gif", dir.path / "OWN.VX", out, dir, loop ? " --loop" : "").exitCode, 0);
    EXPECT_EQ(contents(out).find("NETSCAPE2.0") != std::string::npos, loop);
  }
}

TEST(RecordingExport, CorpusAnimationFitsTheFrameCap) {
  const TempDir dir;
  const fs::path in = fs::path(VX_CORPUS_DIR) / "JD-CH01.ANS", out = dir.path / "film.gif";
  ASSERT_EQ(exportFile("gif", in, out, dir).exitCode, 0);
  const std::optional<Film> film = readGif(contents(out));
  ASSERT_TRUE(film);
  // Runs of frames that look the same are one frame of the GIF.
  EXPECT_GT(film->frames, 1);
  EXPECT_LE(film->frames, kDefaultMaxFrames);
  EXPECT_EQ(lastFrameDifference(*film, in, dir), "");
}
#endif

}  // namespace
}  // namespace vx
