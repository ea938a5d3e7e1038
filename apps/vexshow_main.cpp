// vexshow: the slide-show viewer.
#include <ostream>

#include "apps/common/session.h"
#include "viewer/startup.h"
#include "viewer/viewer.h"

namespace {

// Text for a redirected standard output: the DOS line ends the viewer writes become
// the host's.
vx::StandardOutput streamOutput(std::ostream& stream) {
  // The function returned holds a reference, so the stream must outlive it.
  return [&stream](std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
      // Only a carriage return directly before a line feed is dropped: "A\r\nB" becomes "A\nB",
      // while a lone one is kept. The pair is recognised within the text of one call.
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
      stream.put(text[i]);
    }
    stream.flush();
  };
}

}  // namespace

int main(int argc, char** argv) {
  const vx::SessionSettings settings{{"vexshow", false, "FILE... [/c /p /k /t /s /m /\"text\" /f @file]"}, false, true};
  return vx::runSession(argc, argv, settings,
                        [](vx::Platform& p, const vx::ProgramOptions& o, vx::SessionOutput& out) {
                          // Text goes to the session's stream when it supplies one, otherwise to
                          // the platform's console. Both settings below are in place before
                          // runViewer starts.
                          vx::Viewer viewer(p, out.standardOutput ? streamOutput(*out.standardOutput)
                                                                  : vx::consoleOutput(p));
                          viewer.iceColours = o.iceColours;
                          viewer.baud = o.baud;
                          return vx::runViewer(viewer);
                        });
}
