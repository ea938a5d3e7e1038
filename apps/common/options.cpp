/*
 * Turns the command line of the editor or the viewer into ProgramOptions and builds their help and
 * version texts. The ProgramSwitches passed in decides which switches are accepted and which help
 * rows appear. Parsing goes once through the arguments from left to right, then checks how the
 * switches combine, since they may come in any order. A failed parse returns nullopt and leaves
 * its message in `error`; nothing is printed here. The help tables and the parser's chain of tests
 * are separate, so a new switch needs an entry in both.
 */
#include "apps/common/options.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <span>
#include <string_view>

#include "formats/native_header.h"

namespace vx {
namespace {

// Accepts the text only when the whole of it is a number: "12x" stops before the end and fails, as
// do an empty text, a leading blank or plus sign, and a value too large for T. With an unsigned T
// a minus sign fails too.
template <typename T>
std::optional<T> number(std::string_view text) {
  T value{};
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// The longest film a recording is fitted into: a day.
constexpr double kMaxDurationSeconds = 86400;
// These two limits are inclusive and are also quoted in the error message, so changing one here
// changes both the test and its wording.
constexpr int kMaxFramesPerSecond = 1000;
constexpr int kMaxFrameCap = 100000;

// Which program takes a switch.
enum class Takers { Both, Editor, Viewer, KeyTest };

// The strings are held as bare pointers, so they must outlive the table; literals do.
struct SwitchHelp {
  const char* form;  // the switch with its value
  const char* text;  // what it does
  Takers takers;
};

// Rows print in this order. The takers column must agree with the editor and viewer conditions in
// parseOptions, or the help would offer a switch that the program rejects.
constexpr SwitchHelp kSwitchHelp[] = {
    {"--help", "show this text and end", Takers::Both},
    {"--version", "show the program's version and end", Takers::Both},
    {"--keytest", "show the glyphs, the colours and every key and mouse report", Takers::KeyTest},
    {"--ice", "show the blink bit as a bright background (iCE colours)", Takers::Both},
    {"--baud N", "pace ANSI text as a modem line of N baud (300-115200)", Takers::Viewer},
    {"--sauce", "end every ANSI, ASCII and Binary save with a SAUCE record", Takers::Editor},
    {"--sauce-title TEXT", "the title of that record (implies --sauce)", Takers::Editor},
    {"--sauce-author TEXT", "its author (implies --sauce)", Takers::Editor},
    {"--sauce-group TEXT", "its group (implies --sauce)", Takers::Editor},
    {"--letter-spacing 8|9", "the letter spacing the record and PNG images give", Takers::Editor},
    {"--aspect legacy|square", "the aspect ratio the record gives", Takers::Editor},
    {"--export FORMAT", "convert IN to OUT: utf8, png, cast, gif, ans, asc, bin, bsv, com, vx, c, pas, asm", Takers::Editor},
    {"--colours 16|24", "utf8 export: the 16 SGR colours or 24-bit colour (the default)", Takers::Editor},
    {"--fps N", "cast and gif export: frames a second of the picture being built (default 30)", Takers::Editor},
    {"--duration SECONDS", "cast and gif export: fit the whole recording into this length", Takers::Editor},
    {"--max-frames N", "cast and gif export: at most N frames (default 600)", Takers::Editor},
    {"--loop", "gif export: play the animation over and over", Takers::Editor},
    {"--home DIR", "the directory of the help and macro files (overrides VEXILON_HOME)", Takers::Both},
    {"--headless", "run on a virtual screen, driven by a key script, for tests", Takers::Both},
    {"--keys SCRIPT", "the key script of a headless run (- reads standard input)", Takers::Both},
    {"--dump-screen FILE", "headless: write the last screen's cells to FILE", Takers::Both},
    {"--dump-text", "headless: print the last screen as text", Takers::Both},
    {"--trace FILE", "headless: log the run to FILE", Takers::Both},
    {"--free-memory BYTES", "headless: the free memory the program finds", Takers::Both},
    {"--video-mode 2|3|7", "headless: the video mode the program finds", Takers::Both},
    {"--", "take every later argument as a plain argument", Takers::Both},
};

// The viewer's script: its plain arguments, read left to right.
constexpr SwitchHelp kScriptHelp[] = {
    {"FILE", "show a picture, an animation or a text file", Takers::Viewer},
    {"/c", "clear the screen", Takers::Viewer},
    {"/p", "turn the pause messages off or on again (on at the start)", Takers::Viewer},
    {"/k", "wait for a key", Takers::Viewer},
    {"/t<n>", "wait n seconds", Takers::Viewer},
    {"/s<n>", "drawing delay of ANSI text and animations (0-255; 0, the start, is fastest)", Takers::Viewer},
    {"/m<x>,<y>", "move the cursor to column x (1-80), row y (1-25)", Takers::Viewer},
    {"/\"text\"", "write the text at the cursor", Takers::Viewer},
    {"/f<file>", "read more script from an option file, a line at a time", Takers::Viewer},
    {"@file", "the same as /f<file>", Takers::Viewer},
};

// A program that is not the editor counts as the viewer. The key test has its own flag,
// independent of that choice.
bool takes(const ProgramSwitches& switches, Takers takers) {
  switch (takers) {
    case Takers::Both: return true;
    case Takers::Editor: return switches.editor;
    case Takers::Viewer: return !switches.editor;
    case Takers::KeyTest: return switches.keytest;
  }
  // Reached only by a value outside the enumerators; such a row stays hidden.
  return false;
}

// Appends to `out` the rows this program takes, with the texts lined up in one column.
void helpLines(std::string& out, const ProgramSwitches& switches, std::span<const SwitchHelp> lines) {
  constexpr std::size_t kFormWidth = 26;
  for (const SwitchHelp& line : lines) {
    if (!takes(switches, line.takers)) continue;
    std::string form = std::string("  ") + line.form;
    // The width includes the two-blank indent. "--aspect legacy|square" makes 24 characters with
    // it, and two blanks after it give exactly 26. A longer form would still keep two blanks, but
    // its text would start further right.
    form.resize(std::max(form.size() + 2, kFormWidth), ' ');
    out += form + line.text + "\n";
  }
}

}  // namespace

std::string helpText(const ProgramSwitches& switches) {
  const std::string name = switches.name;
  std::string out = "usage: " + name + " [SWITCH...] " + switches.operands + "\n";
  if (switches.editor) out += "       " + name + " --export FORMAT [SWITCH...] IN OUT\n";
  out += "\nSwitches:\n";
  helpLines(out, switches, kSwitchHelp);
  // The script rows are all marked for the viewer, so the editor skips the heading along with
  // them.
  if (!switches.editor) {
    out += "\nScript (the plain arguments, read left to right; a \"/\" starts a group of options,\n"
           "as in /cs10 or /pm1,24\"Press a Key\"kc):\n";
    helpLines(out, switches, kScriptHelp);
  }
  out += "\nSee the manual page " + name + "(1) for the keys, the files and the environment.\n";
  return out;
}

std::string versionLine(const ProgramSwitches& switches) {
  return std::string(switches.name) + " " + std::string(kProgramVersion) + "\n";
}

// On nullopt, `error` says why. --help and --version merely set flags and do not end the loop, so
// a bad switch after them still fails the parse. When a switch with a value is repeated, the last
// one wins.
std::optional<ProgramOptions> parseOptions(int argc, char** argv, const ProgramSwitches& switches, std::string& error) {
  ProgramOptions o;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // Two dashes make a switch; a lone "-", "-x" or the viewer's "/c" is kept as a plain argument
    // in its place.
    if (arg.size() < 2 || arg.substr(0, 2) != "--") {
      o.arguments.emplace_back(arg);
      continue;
    }
    // Takes the next argument whatever it looks like, so "--keys -" works. Advancing `i` keeps the
    // outer loop from reading the value again, while `arg` still names the switch for the message.
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) {
        error = std::string(arg) + " needs a value";
        return false;
      }
      out = argv[++i];
      return true;
    };
    // A switch that takes one of two words: true for the first.
    auto firstOf = [&](std::string_view first, std::string_view second) -> std::optional<bool> {
      // The result has three states: nullopt means failure with the error already set, otherwise
      // the bool tells which word was given. Callers must test the optional before reading the
      // bool, because the second word is a valid false.
      std::string word;
      if (!value(word)) return std::nullopt;
      if (word == first || word == second) return word == first;
      error = std::string(arg) + " takes " + std::string(first) + " or " + std::string(second);
      return std::nullopt;
    };
    // The export's switches may come before --export itself.
    auto exportRequest = [&o]() -> ExportRequest& {
      // Created on first use and then kept, so "--fps 10 --loop" fills one request. Its format
      // stays empty until --export supplies one.
      if (!o.exportRequest) o.exportRequest.emplace();
      return *o.exportRequest;
    };
    std::string v;
    if (arg == "--headless") {
      o.headless = true;
    } else if (arg == "--keys") {
      if (!value(o.keysPath)) return std::nullopt;
    } else if (arg == "--dump-screen") {
      if (!value(o.dumpScreenPath)) return std::nullopt;
    } else if (arg == "--dump-text") {
      o.dumpText = true;
    } else if (arg == "--trace") {
      if (!value(o.tracePath)) return std::nullopt;
    } else if (arg == "--home") {
      if (!value(o.home)) return std::nullopt;
    } else if (arg == "--free-memory") {
      if (!value(v)) return std::nullopt;
      // The 32-bit unsigned type sets the range: 4294967295 is accepted, while 4294967296 and -1
      // are refused.
      o.freeMemory = number<std::uint32_t>(v);
      if (!o.freeMemory) {
        error = "--free-memory takes a number of bytes";
        return std::nullopt;
      }
    } else if (arg == "--video-mode") {
      if (!value(v)) return std::nullopt;
      o.videoMode = number<int>(v);
      if (!o.videoMode || (*o.videoMode != 2 && *o.videoMode != 3 && *o.videoMode != 7)) {
        error = "--video-mode takes 2, 3 or 7";
        return std::nullopt;
      }
    } else if (arg == "--keytest" && switches.keytest) {
      // Where the program has no key test, the switch falls through to the unknown-switch error.
      o.keytest = true;
    } else if (arg == "--ice") {
      o.iceColours = true;
    } else if (!switches.editor && arg == "--baud") {
      constexpr int kSlowestLine = 300, kFastestLine = 115200;
      if (!value(v)) return std::nullopt;
      const std::optional<int> baud = number<int>(v);
      if (!baud || *baud < kSlowestLine || *baud > kFastestLine) {
        error = "--baud takes 300 to 115200";
        return std::nullopt;
      }
      o.baud = *baud;
    } else if (switches.editor && (arg == "--sauce-title" || arg == "--sauce-author" || arg == "--sauce-group")) {
      std::string& field = arg == "--sauce-title" ? o.sauce.title : arg == "--sauce-author" ? o.sauce.author : o.sauce.group;
      if (!value(field)) return std::nullopt;
      // Giving any of the three texts turns the record on, even when the text is empty.
      o.sauce.enabled = true;
    } else if (switches.editor && arg == "--sauce") {
      o.sauce.enabled = true;
    } else if (switches.editor && arg == "--letter-spacing") {
      const std::optional<bool> eight = firstOf("8", "9");
      if (!eight) return std::nullopt;
      o.sauce.letterSpacing = *eight ? LetterSpacing::Eight : LetterSpacing::Nine;
      // Set for 8 and 9 alike, which tells a spacing the user chose from the default.
      o.letterSpacingGiven = true;
    } else if (switches.editor && arg == "--aspect") {
      const std::optional<bool> legacy = firstOf("legacy", "square");
      if (!legacy) return std::nullopt;
      o.sauce.aspect = *legacy ? AspectRatio::Legacy : AspectRatio::Square;
    } else if (switches.editor && arg == "--export") {
      std::string format;
      if (!value(format)) return std::nullopt;
      // An empty format must be refused here, because the check after the loop reads it as
      // --export not having been given.
      if (format.empty()) {
        error = "--export: the FORMAT is empty";
        return std::nullopt;
      }
      // Starts from the request so far, so "--fps 10 --export gif" keeps its 10 frames a second.
      ExportRequest request = o.exportRequest.value_or(ExportRequest{});
      request.format = format;
      o.exportRequest = request;
    } else if (switches.editor && arg == "--colours") {
      const std::optional<bool> sixteen = firstOf("16", "24");
      if (!sixteen) return std::nullopt;
      ExportRequest request = o.exportRequest.value_or(ExportRequest{});
      request.colourBits = *sixteen ? 16 : 24;
      o.exportRequest = request;
    } else if (switches.editor && (arg == "--fps" || arg == "--max-frames")) {
      if (!value(v)) return std::nullopt;
      const bool fps = arg == "--fps";
      const std::optional<int> n = number<int>(v);
      const int most = fps ? kMaxFramesPerSecond : kMaxFrameCap;
      if (!n || *n < 1 || *n > most) {
        error = std::string(arg) + " takes a whole number from 1 to " + std::to_string(most);
        return std::nullopt;
      }
      FramePacing& pacing = exportRequest().pacing;
      (fps ? pacing.framesPerSecond : pacing.maxFrames) = *n;
    } else if (switches.editor && arg == "--duration") {
      if (!value(v)) return std::nullopt;
      const std::optional<double> seconds = number<double>(v);
      // from_chars also reads "inf" and "nan". NaN passes both comparisons, since each is false
      // for it, so the finiteness test is what stops it.
      if (!seconds || !std::isfinite(*seconds) || *seconds <= 0 || *seconds > kMaxDurationSeconds) {
        // The cast prints 86400 rather than 86400.000000.
        error = "--duration takes seconds, more than 0 and at most " + std::to_string(static_cast<int>(kMaxDurationSeconds));
        return std::nullopt;
      }
      exportRequest().pacing.durationSeconds = *seconds;
    } else if (switches.editor && arg == "--loop") {
      exportRequest().loop = true;
    } else if (arg == "--help") {
      o.help = true;
    } else if (arg == "--version") {
      o.version = true;
    } else if (arg == "--") {
      // Uses up the remaining arguments, which also ends the outer loop: after "--", even "--ice"
      // is plain.
      for (++i; i < argc; ++i) o.arguments.emplace_back(argv[i]);
    } else {
      // Switches belonging to the other program end here too, such as --loop given to the viewer.
      error = "unknown switch " + std::string(arg) + " (--help lists the switches)";
      return std::nullopt;
    }
  }
  // Evaluated after the loop because --headless may follow the switches that need it. The two
  // optionals count as given even when they hold 0; an empty path counts as not given.
  const bool headlessOnly = !o.keysPath.empty() || !o.dumpScreenPath.empty() || o.dumpText || !o.tracePath.empty() ||
                            o.freeMemory || o.videoMode;
  // A request without a format was created by one of the switches that adjust an export. This test
  // comes first, so the checks below can rely on a format being there.
  if (o.exportRequest && o.exportRequest->format.empty()) {
    error = "--colours, --fps, --duration, --max-frames and --loop go with --export";
    return std::nullopt;
  }
  if (o.exportRequest && (o.headless || o.keytest)) {
    error = "--export runs without a screen";
    return std::nullopt;
  }
  if (o.exportRequest) {
    // The plain arguments, wherever they stood among the switches, are IN and OUT.
    if (o.arguments.size() != 2) {
      error = "--export needs FORMAT IN OUT";
      return std::nullopt;
    }
    o.exportRequest->input = o.arguments[0];
    o.exportRequest->output = o.arguments[1];
    // IN and OUT now live in the request alone, so nothing takes them for plain arguments as well.
    o.arguments.clear();
  }
  // Exports come through here too: "--export png --keys k a b" fails at this point, and adding
  // --headless fails the earlier check instead, so an export never carries a headless switch.
  if (headlessOnly && !o.headless) {
    error = "--keys, --dump-screen, --dump-text, --trace, --free-memory and --video-mode go with --headless";
    return std::nullopt;
  }
  return o;
}

}  // namespace vx
