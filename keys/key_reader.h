// The one key reader every key of the editor passes through, each key whole (a Key,
// core/pc_keys.h). It plays keyboard macros, delivers the keys of a menu choice, turns
// the keyboard hook's Ctrl-Up and Ctrl-Down into keys of their own, records the keys of
// a macro being learned and opens help on Alt-H. Only the macros, the menu choices and
// the KeyMap's bursts hold keys as bytes.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "core/pc_keys.h"
#include "keys/key_map.h"

namespace vx {

class Platform;

constexpr int kMacroCount = 10;
constexpr int kMacroBytes = 510;
// A macro holds a plain Esc as 27 and the Esc key's scan code: 27 alone would read as
// the start of the extended key its next byte names.
constexpr std::uint8_t kMacroPlainEscScan = 1;
// The help context of the edit loop itself (help::Editing): there a key the macro
// learner swallows comes back as no key instead of the reader going on to the next key.
constexpr int kEditLoopHelpContext = 1;

// A macro as the macro file stores it: an ordinary key as its code, an extended key as
// 27 and its scan code, a plain Esc as 27 and kMacroPlainEscScan.
struct Macro {
  int length = 0;  // bytes, 0-510
  std::array<std::uint8_t, kMacroBytes> keys{};
};

struct KeyReader {
  std::array<Macro, kMacroCount> macros;  // macro n at index n - 1 (macro 10 plays with Alt-0)
  int playingMacro = 0;                   // 0: none
  int playPosition = 0;
  // Macro keys played since the last key from anywhere else. More than all the macros
  // hold together means they play each other in a loop, which only Esc ends.
  int macroKeysInARow = 0;
  int learningMacro = 0;                  // 0: none
  // The macro whose learning its own Alt key has just ended: the edit loop refuses that
  // key instead of playing the macro. Cleared as the next key begins.
  int endedByOwnKey = 0;
  // Keys to deliver before the keyboard: a menu choice, or the rest of a burst of keys
  // the KeyMap has translated. Bytes as the keyboard gives them: an extended key is 0
  // and its scan code.
  std::string pendingKeys;
  std::size_t pendingIndex = 0;
  KeyMap keyMap = builtInKeyMap();
  bool helpShowing = false;
  int helpContext = 0;                    // the activity in progress (help/help_contexts.h)
  std::string macroFilePath;              // the DOS name the macros load from and save to

  // Hooks into the rest of the editor.
  std::function<void()> showHelp;               // Alt-H; unset: a beep
  std::function<void(const std::string&)> saveFailed;  // the macro file could not be written
  std::function<void()> statusChanged;          // learning started or ended
  std::function<bool()> waitMouseOrKey;         // after help: true for a mouse event
};

// The next key: Key::none() when a mouse event ended a wait (or, in the edit loop's own
// help context, when the key was Alt-= ending the learning of a macro).
Key readKey(KeyReader& reader, Platform& platform);
// True while a macro has keys to play, or when a key of any kind is waiting.
bool keyAvailable(KeyReader& reader, Platform& platform);

// A menu choice: its keys (at most 4; an extended key as 0 and its scan code) are
// delivered next, ahead of the keyboard. Empty keys change nothing.
void setPendingKeys(KeyReader& reader, std::string keys);

// Alt-=: start learning macro n (1-10) from nothing.
void startLearning(KeyReader& reader, int n);
// Ends learning and writes the macro file.
void finishLearning(KeyReader& reader, Platform& platform);
// Alt-n: macro n starts playing from its first key.
void startPlaying(KeyReader& reader, int n);

// Reads the macro file: false (and every macro emptied) when it is invalid. A missing
// file is normal: true with the macros empty.
bool loadMacroFile(KeyReader& reader, Platform& platform);
// Writes all macros; false when anything failed.
bool saveMacroFile(const KeyReader& reader, Platform& platform);

void clickSound(Platform& platform);

}  // namespace vx
