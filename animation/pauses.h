// The command records met during playback: timed and key pauses, markers, include
// files and the view stop. The editor and the viewer carry them out with the same code;
// CommandRules holds where the two differ.
#pragma once
#include <cstdint>

#include "picture/animation_record.h"
#include "ui/ui_context.h"

namespace vx {

struct AnsiTerminal;

struct CommandRules {
  // Pauses show their messages. In the editor a pause without messages does nothing
  // (silent and speed-0 replays); in the viewer it only goes unannounced.
  bool pauseMessages = true;
  // The viewer's pauses take their time and wait for their key even without messages.
  bool pausesWithoutMessages = false;
  bool includesEnabled = false;
  // The editor stops at the view stop with "Marker"; the viewer never meets one.
  bool viewStops = true;
};

// The viewer's edition: its pause-message switch only decides whether messages show,
// include records always play, and it never meets a view stop.
constexpr CommandRules viewerCommandRules(bool pauseMessages) {
  return CommandRules{.pauseMessages = pauseMessages, .pausesWithoutMessages = true, .includesEnabled = true,
                      .viewStops = false};
}

// What a command needs: prompts, the ANSI console for includes, the include table.
struct CommandContext {
  UiContext& ui;
  AnsiTerminal& terminal;
  const SlotTexts& includeNames;
  CommandRules rules;
};

// A timed pause of the given seconds: a message when the rules show them, a key ends
// the wait early and is read. The viewer's /t passes its seconds here directly, since
// a command record's 7-bit argument could not hold its 1-255.
void timedPause(UiContext& ui, const CommandRules& rules, int seconds);

// A key pause: "Pause" and any key with messages, a bare key read without them when
// the rules still wait.
void keyPause(UiContext& ui, const CommandRules& rules);

// Carries out one command record. For its duration messages appear in the pop-up box
// over the picture, which puts back what it covered when it closes.
void handleCommand(CommandContext& c, std::uint16_t where, std::uint16_t what);

// Draws the include file of the slot on the screen through the terminal, from the top
// left, until the file ends or the text reaches the bottom row's end. A slot without a
// name, a file that cannot be opened or read (or is no plain file, such as a pipe) gives
// "Error reading include file" and a key to go on.
void playInclude(UiContext& ui, AnsiTerminal& terminal, const SlotTexts& names, int slot);

}  // namespace vx
