#include "apps/common/session.h"

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <iostream>
#include <memory>

#include "core/headless/headless_platform.h"
#include "core/terminal/terminal_platform.h"

namespace vx {
namespace {

// The macro and help files live in $VEXILON_HOME, else beside the executable.
std::string homeDirectory(const ProgramOptions& o) {
  if (!o.home.empty()) return o.home;
  if (const char* env = std::getenv("VEXILON_HOME"); env != nullptr && *env != '\0') return env;
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) return exe.parent_path().string();
  return std::filesystem::current_path(ec).string();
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
    std::cerr << name << ": " << error << "\n" << usageLine(settings.switches) << "\n";
    return 2;
  }
  const ProgramOptions& o = *parsed;
  if (o.help) {
    std::cout << usageLine(settings.switches) << "\n";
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
    p->files.homeDirectory = homeDirectory(o);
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
  p.files.homeDirectory = homeDirectory(o);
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
