// The real machine on a Linux terminal: display memory reaches the tty as batched
// differences at every wait, input bytes are decoded into PC keys and mouse reports,
// the speaker is the terminal bell, and an idle program sleeps in poll().
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "core/platform.h"
#include "core/terminal/key_decoder.h"
#include "core/terminal/screen_writer.h"
#include "core/terminal/tty.h"

namespace vx {

struct TerminalOptions {
  bool alternateScreen = true;  // the viewer leaves its last picture on the normal screen
};

// How the terminal shows colour, from the environment: NO_COLOR or TERM=dumb is the
// monochrome display, COLORTERM=truecolor/24bit the exact palette, else 16 SGR colours.
ColourMode colourModeFromEnvironment();

class TerminalPlatform : public Platform {
 public:
  TerminalPlatform(int inFd, int outFd, TerminalOptions options);
  ~TerminalPlatform() override;

  // Raw mode and our terminal modes; false when the terminal refuses.
  bool start();
  // Back to the terminal as we found it (also done by the destructor).
  void stop();

  std::uint64_t clockMs() override;
  TimeOfDay timeOfDay() override;
  void soundOn(int hertz) override;
  void soundOff() override {}
  // Leaves the terminal as it was found, writes the notice on the normal screen, runs
  // the interpreter there and takes the terminal back afterwards.
  ShellResult runShell(std::string_view notice) override;

 protected:
  void present() override;
  void pumpInput(int timeoutMs) override;
  void sleepFor(int ms) override;

 private:
  void handleSignals();
  void readAvailable(int timeoutMs);
  void showTooSmallNotice(int columns, int rows);
  TerminalFrame frame() const;

  Tty tty_;
  KeyDecoder decoder_;
  ScreenWriter writer_;
  ColourMode colourMode_;
  // While the terminal is too small the notice stands in for the picture, and keys wait
  // here until the picture can be seen again: nothing is edited blind.
  bool tooSmall_ = false;
  bool noticeShown_ = false;
  std::vector<InputEvent> heldInput_;
  // The cell of the terminal's last mouse report, 0 for none: the terminal tells where
  // its pointer is, a PC mouse only how far it moved.
  int reportedColumn_ = 0, reportedRow_ = 0;
  std::uint64_t lastBellMs_ = 0;
  bool bellEver_ = false;
  std::string out_;
};

}  // namespace vx
