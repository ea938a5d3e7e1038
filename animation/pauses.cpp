#include "animation/pauses.h"

#include <algorithm>
#include <array>

#include "core/platform.h"
#include "core/text_screen.h"
#include "display/ansi_terminal.h"
#include "ui/message_line.h"
#include "ui/prompts.h"

namespace vx {
namespace {

constexpr std::uint8_t kEndOfText = 26;  // Ctrl-Z ends a text file
constexpr std::size_t kIncludeBufferSize = 4000;
constexpr int kIncludeForeground = 15, kIncludeBackground = 0;
constexpr char kIncludeError[] = "Error reading include file";


// The include's text onto the screen. False on a read error.
bool drawInclude(Platform& p, AnsiTerminal& terminal, DosFiles& files, int handle) {
  std::array<std::uint8_t, kIncludeBufferSize> buffer;
  for (;;) {
    const std::size_t count = files.read(handle, buffer.data(), buffer.size());
    if (files.result() != dos::Ok) return false;
    if (count == 0) return true;
    for (std::size_t i = 0; i < count; ++i) {
      const std::uint8_t byte = buffer[i];
      if (byte == kEndOfText) return true;
      // On the bottom row a line feed would scroll, and so would anything drawn from
      // column 80: that character is still drawn, and it is the last.
      const bool last = terminal.row == kRows && (byte == kLineFeed || terminal.column == kColumns);
      terminal.write(p, byte);
      if (last) return true;
    }
  }
}

}  // namespace

void timedPause(UiContext& ui, const CommandRules& rules, int seconds) {
  if (!rules.pauseMessages && !rules.pausesWithoutMessages) return;
  if (rules.pauseMessages) showPopup(ui, "Pausing for " + numberText(seconds) + " seconds...", true);
  waitSeconds(ui, seconds);
  // The key that cut the pause short is spent on it.
  if (ui.keys.keyAvailable()) readUpperKey(ui.keys);
  if (rules.pauseMessages) closePopup(ui);
}

void keyPause(UiContext& ui, const CommandRules& rules) {
  if (rules.pauseMessages) {
    pressAnyKey(ui, "Pause");
  } else if (rules.pausesWithoutMessages) {
    readUpperKey(ui.keys);
  }
}

void playInclude(UiContext& ui, AnsiTerminal& terminal, const SlotTexts& names, int slot) {
  terminal.reset(kIncludeForeground, kIncludeBackground);
  const std::string empty;
  const std::string& name = slot >= 0 && static_cast<std::size_t>(slot) < names.size() ? names[static_cast<std::size_t>(slot)] : empty;
  bool drawn = false;
  if (!name.empty()) {
    DosFiles& files = ui.platform.files;
    const int handle = files.openPlainFile(name);
    if (handle >= 0) {
      // Every bell holds the program for its tone: a file full of them must not stall it.
      const std::uint32_t bells = terminal.bellAllowance;
      terminal.bellAllowance = std::min(bells, kAnsiBellsPerLoad);
      drawn = drawInclude(ui.platform, terminal, files, handle);
      terminal.bellAllowance = bells;
      files.close(handle);
    }
  }
  if (!drawn) pressAnyKey(ui, kIncludeError);
}

void handleCommand(CommandContext& c, std::uint16_t where, std::uint16_t what) {
  if (!isLiveCommand({where, what})) return;
  PictureMessages messages(c.ui);
  switch (commandKind(where)) {
    case command::TimedPauseBare:
    case command::TimedPause:
      timedPause(c.ui, c.rules, commandArgument(where));
      break;
    case command::KeyPause:
      keyPause(c.ui, c.rules);
      break;
    case command::Include:
      if (c.rules.includesEnabled) playInclude(c.ui, c.terminal, c.includeNames, commandArgument(where));
      break;
    case command::ViewStop:
      if (c.rules.viewStops) pressAnyKey(c.ui, "Marker");
      break;
    default:
      break;  // a marker only marks a place; other kinds mean nothing
  }
}

}  // namespace vx
