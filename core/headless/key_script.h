// The key script: the input of a headless run, written as UTF-8 text.
//
//   abc            each character types a key: ASCII by its code, anything else by the
//                  code page 437 code whose glyph it is (░ types 176)
//   line breaks    ignored (as are tabs and carriage returns), so a script can be laid
//                  out on lines
//   <<             a literal <
//   <Name>         a named key, any case: <Esc> <alt-x> <Ctrl-F1> <Ctrl-Up> ...
//   <#N>           the plain key with code N (0-255)
//   <Scan:N>       the extended key with scan code N (0-255)
//   <Mouse:C,R>    moves the mouse to column C (1-80), row R (1-25)
//   <Down:B>       presses button B (L, R or M); <Up:B> releases it; <Click:B> is both
//   <Wait:MS>      the next event arrives MS ms of virtual time later (waits add up);
//                  after the last event it keeps the run going that long
//   <Paste>...</Paste>  the keys between arrive all at once, as a terminal paste
//                  delivers them (keys only: no mouse events or waits inside)
//
// Positions in errors are 1-based lines and columns counted in characters (a tab is one).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/pc_keys.h"

namespace vx {

// Mouse buttons as the script names them; the numbers are the driver's button bits.
constexpr int kButtonLeft = 0, kButtonRight = 1, kButtonMiddle = 2;

struct ScriptEvent {
  enum class Kind : std::uint8_t { Key, Hook, MouseMove, ButtonDown, ButtonUp };
  Kind kind = Kind::Key;
  PcKey key;                 // Key
  std::uint8_t hook = 0;     // Hook: the keyboard-hook code (Ctrl-Up, Ctrl-Down)
  int column = 0, row = 0;   // MouseMove, 1-based cell
  int button = 0;            // ButtonDown, ButtonUp: kButtonLeft / Right / Middle
  std::int64_t waitMs = 0;   // extra virtual time before it arrives
  bool pasted = false;       // arrives together with the event before it (a paste)

  static ScriptEvent keyPress(PcKey k, std::int64_t wait = 0);
  static ScriptEvent hookCode(std::uint8_t code, std::int64_t wait = 0);
  static ScriptEvent mouseMove(int column, int row, std::int64_t wait = 0);
  static ScriptEvent buttonDown(int button, std::int64_t wait = 0);
  static ScriptEvent buttonUp(int button, std::int64_t wait = 0);
  bool operator==(const ScriptEvent&) const = default;
};

struct KeyScript {
  std::vector<ScriptEvent> events;
  std::int64_t endWaitMs = 0;  // a wait after the last event
  bool operator==(const KeyScript&) const = default;
};

// Where and why a script cannot run. line 0 means the script could not be read at all.
struct ScriptError {
  int line = 0, column = 0;
  std::string token;    // the text at fault, printable (bad bytes as \xNN)
  std::string message;  // "unknown key"
  // "script:3:14: unknown key <Alt-Foo>", with the script's name in front.
  std::string describe(std::string_view source = "script") const;
};

using KeyScriptResult = std::variant<KeyScript, ScriptError>;

// Parses a whole script; any error means nothing of it runs.
KeyScriptResult parseKeyScript(std::string_view utf8);
// Reads and parses the script file, or standard input for "-".
KeyScriptResult loadKeyScript(const std::string& path);

}  // namespace vx
