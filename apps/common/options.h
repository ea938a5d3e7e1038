// Command-line switches shared by both programs: the headless test knobs and the few
// of their own. Plain arguments (file names, the viewer's /options) are left in order.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "formats/sauce.h"

namespace vx {

constexpr int kDefaultFramesPerSecond = 30;
constexpr int kDefaultMaxFrames = 600;

// How a recording exported as a film (a cast or a GIF) is paced: framesPerSecond frames
// a second, or the whole recording (its drawing and its pauses) fitted into
// durationSeconds; never more than maxFrames frames.
struct FramePacing {
  int framesPerSecond = kDefaultFramesPerSecond;  // --fps N
  std::optional<double> durationSeconds;          // --duration SECONDS
  int maxFrames = kDefaultMaxFrames;              // --max-frames N
};

// vexilon --export FORMAT IN OUT: a file converted without a terminal. Its switches may
// stand anywhere on the line; IN and OUT are the two plain arguments.
struct ExportRequest {
  std::string format;  // utf8, png or a save format's extension (ans, bin, vx, ...)
  std::string input, output;
  int colourBits = 24;  // utf8: 24-bit colour or the 16 SGR colours
  FramePacing pacing;   // cast and gif
  bool loop = false;    // gif: --loop plays it over and over
};

struct ProgramOptions {
  bool headless = false;
  std::string keysPath;          // --keys FILE ("-" is standard input)
  std::string dumpScreenPath;    // --dump-screen FILE
  bool dumpText = false;         // --dump-text
  std::string tracePath;         // --trace FILE
  std::optional<std::uint32_t> freeMemory;  // --free-memory BYTES
  std::optional<int> videoMode;  // --video-mode 2|3|7
  std::string home;              // --home DIR
  bool keytest = false;          // --keytest (vexilon only)
  bool iceColours = false;       // --ice
  int baud = 0;                  // --baud 300..115200 (vexshow): text paced as a modem line
  // The editor's: --sauce, --sauce-title/-author/-group, --letter-spacing, --aspect.
  SauceWriting sauce;
  bool letterSpacingGiven = false;
  std::optional<ExportRequest> exportRequest;  // --export FORMAT IN OUT [--colours 16|24]
  bool help = false;     // --help
  bool version = false;  // --version
  std::vector<std::string> arguments;
};

// The switches a program accepts beyond the shared ones.
struct ProgramSwitches {
  const char* name;     // "vexilon"
  bool keytest;         // accepts --keytest
  const char* operands; // usage text for the plain arguments
  bool editor = false;  // accepts the SAUCE writing and export switches
};

// Parses argv. On a bad switch returns nullopt and sets error to a one-line complaint.
std::optional<ProgramOptions> parseOptions(int argc, char** argv, const ProgramSwitches& switches, std::string& error);
// --help: the usage, then one line per switch the program takes with what it does.
std::string helpText(const ProgramSwitches& switches);
// --version: the program's name and version on one line.
std::string versionLine(const ProgramSwitches& switches);

}  // namespace vx
