#include "apps/common/session.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <iostream>
#include <memory>

#include "core/headless/headless_platform.h"
#include "core/terminal/terminal_platform.h"
#include "help/help_file.h"

namespace vx {
namespace {

constexpr char kConfigFolder[] = "vexilon";

namespace fs = std::filesystem;

// The directories of the files the programs read and write, as host paths.
struct HomeDirectories {
  std::string files;  // what the editor writes: the macro file
  std::string help;   // where the help file is read from
};

std::string environmentValue(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string() : std::string(value);
}

fs::path programDirectory() {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::current_path(ec) : exe.parent_path();
}

// The help file lies beside the program in a build, or in the data directory of an
// installed program; an absent file is looked for in the installed place.
std::string helpDirectory() {
  const fs::path beside = programDirectory();
  std::error_code ec;
  if (fs::is_regular_file(beside / help::kHelpFileName, ec)) return beside.string();
  return (beside / VX_DATA_FROM_BIN).lexically_normal().string();
}

// $XDG_CONFIG_HOME/vexilon, else ~/.config/vexilon; a relative XDG_CONFIG_HOME counts
// as unset, as the base directory rules say.
fs::path configDirectory() {
  const std::string xdg = environmentValue("XDG_CONFIG_HOME");
  if (!xdg.empty() && fs::path(xdg).is_absolute()) return fs::path(xdg) / kConfigFolder;
  std::string home = environmentValue("HOME");
  if (home.empty())
    if (const passwd* user = ::getpwuid(::getuid()); user != nullptr && user->pw_dir != nullptr) home = user->pw_dir;
  std::error_code ec;
  if (home.empty()) home = fs::current_path(ec).string();
  return fs::path(home) / ".config" / kConfigFolder;
}

// The configuration directory is made when missing, private to the user, so the first
// macro saved has somewhere to go. A failure shows later, when the save says so.
void makeConfigDirectory(const fs::path& directory) {
  std::error_code ec;
  fs::create_directories(directory.parent_path(), ec);
  (void)::mkdir(directory.c_str(), 0700);
}

// --home, else $VEXILON_HOME, holds both; a relative one is taken from the working
// directory at start-up, as the shell meant it. Otherwise the help file comes with the
// program and what the editor writes goes to the user's configuration directory.
HomeDirectories homeDirectories(const ProgramOptions& o, bool writesFiles) {
  std::string chosen = !o.home.empty() ? o.home : environmentValue("VEXILON_HOME");
  if (!chosen.empty()) {
    std::error_code ec;
    const fs::path absolute = fs::absolute(chosen, ec);
    if (!ec) chosen = absolute.lexically_normal().string();
    return {chosen, chosen};
  }
  const fs::path config = configDirectory();
  if (writesFiles) makeConfigDirectory(config);
  return {config.string(), helpDirectory()};
}

void placeHomeDirectories(DosFiles& files, const ProgramOptions& o, const SessionSettings& settings) {
  const HomeDirectories homes = homeDirectories(o, settings.switches.editor && !o.keytest);
  files.homeDirectory = homes.files;
  files.helpDirectory = homes.help;
}

int runBody(Platform& p, const ProgramOptions& o, const char* name, const ProgramBody& body, SessionOutput& out) {
  try {
    return body(p, o, out);
  } catch (const ProgramExit& e) {
    return e.code;
  } catch (const std::exception& e) {
    // Only reached when a failure escapes everything the program catches itself.
    if (auto* t = dynamic_cast<TerminalPlatform*>(&p)) t->stop();
    std::cerr << name << ": internal failure: " << e.what() << "\n";
    return 1;
  }
}

// On the normal screen the last picture stays: the shell prompt comes on the line
// under it, so the cursor goes to the bottom row, shown, for the terminal's own line end.
void leaveCursorBelowScreen(Display& d) {
  d.cursorColumn = 1;
  d.cursorRow = kRows;
  d.cursorShape = kCursorUnderline;
}

}  // namespace

int runSession(int argc, char** argv, const SessionSettings& settings, const ProgramBody& body) {
  const char* name = settings.switches.name;
  std::string error;
  const auto parsed = parseOptions(argc, argv, settings.switches, error);
  if (!parsed) {
    std::cerr << name << ": " << error << "\n";
    return 2;
  }
  const ProgramOptions& o = *parsed;
  if (o.help || o.version) {
    std::cout << (o.help ? helpText(settings.switches) : versionLine(settings.switches)) << std::flush;
    return 0;
  }
  if (o.exportRequest && settings.exporter) return settings.exporter(o);

  if (o.headless) {
    KeyScriptResult script = o.keysPath.empty() ? KeyScriptResult(KeyScript{}) : loadKeyScript(o.keysPath);
    if (auto* bad = std::get_if<ScriptError>(&script)) {
      std::cerr << bad->describe(o.keysPath) << "\n";
      return 2;
    }
    HeadlessOptions ho;
    ho.freeMemory = o.freeMemory;
    ho.videoMode = o.videoMode.value_or(3);
    ho.tracePath = o.tracePath;
    std::unique_ptr<HeadlessPlatform> p;
    try {
      p = std::make_unique<HeadlessPlatform>(std::get<KeyScript>(std::move(script)), ho);
    } catch (const std::exception& e) {
      std::cerr << name << ": " << e.what() << "\n";
      return 2;
    }
    p->arguments = o.arguments;
    placeHomeDirectories(p->files, o, settings);
    p->display.iceColours = o.iceColours;
    SessionOutput out;
    const int code = runBody(*p, o, name, body, out);
    p->noteExit(code);
    if (!o.dumpScreenPath.empty() && !dumpScreen(p->display, o.dumpScreenPath)) {
      std::cerr << name << ": cannot write " << o.dumpScreenPath << "\n";
      return 2;
    }
    if (o.dumpText) dumpText(p->display, std::cout);
    return code;
  }

  const bool outputRedirected = !::isatty(STDOUT_FILENO);
  int outFd = STDOUT_FILENO;
  if (outputRedirected && settings.redirectableOutput) outFd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (!::isatty(STDIN_FILENO) || outFd < 0 || !::isatty(outFd)) {
    std::cerr << name << ": needs a terminal to draw on (for a run without one, use --headless --keys SCRIPT)\n";
    return 2;
  }
  TerminalPlatform p(STDIN_FILENO, outFd, TerminalOptions{settings.alternateScreen});
  if (!p.start()) {
    std::cerr << name << ": cannot put the terminal into raw mode\n";
    return 2;
  }
  p.arguments = o.arguments;
  placeHomeDirectories(p.files, o, settings);
  p.display.iceColours = o.iceColours;
  SessionOutput out;
  if (outputRedirected) out.standardOutput = &std::cout;
  const int code = runBody(p, o, name, body, out);
  if (!settings.alternateScreen) leaveCursorBelowScreen(p.display);
  p.stop();
  if (outFd != STDOUT_FILENO) ::close(outFd);
  if (!out.afterText.empty()) std::cout << out.afterText << std::flush;
  return code;
}

}  // namespace vx
