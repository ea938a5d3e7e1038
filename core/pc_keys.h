// PC keys: what the BIOS keyboard hands the program (PcKey), and the key the programs
// act on (Key). An ordinary key is its character code; an extended key is code 0 and a
// scan code.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/text_screen.h"

namespace vx {

struct PcKey {
  std::uint8_t code = 0;  // character code; 0 for an extended key
  std::uint8_t scan = 0;  // scan code of an extended key
  bool shift = false;     // either Shift was down (answers the shift-state query)
  bool operator==(const PcKey&) const = default;
};

constexpr PcKey plainKey(std::uint8_t code, bool shift = false) { return PcKey{code, 0, shift}; }
constexpr PcKey extendedKey(std::uint8_t scan) { return PcKey{0, scan, false}; }

// A key as the programs act on it, whoever delivered it (the keyboard, a macro, a menu
// choice): an ordinary key by its character code, an extended key by its scan code. The
// keyboard hook's Ctrl-Up and Ctrl-Down come as extended keys with the hook's codes. The
// key with neither is no key at all: a wait for a key that a mouse event ended.
struct Key {
  std::uint8_t code = 0;  // character code; 0 for an extended key
  std::uint8_t scan = 0;  // scan code of an extended key; 0 for an ordinary key

  static constexpr Key plain(std::uint8_t code) { return Key{code, 0}; }
  static constexpr Key extended(std::uint8_t scan) { return Key{0, scan}; }
  static constexpr Key none() { return Key{}; }
  // The keyboard's key, its shift state left behind.
  static constexpr Key of(const PcKey& key) { return key.code != 0 ? plain(key.code) : extended(key.scan); }

  constexpr bool isExtended() const { return scan != 0; }
  constexpr bool isNone() const { return code == 0 && scan == 0; }
  bool operator==(const Key&) const = default;
};

// Scan codes of the extended keys the programs use.
namespace scan {
constexpr std::uint8_t ShiftTab = 15;
constexpr std::uint8_t F1 = 59;  // F1..F10 = 59..68
constexpr std::uint8_t Home = 71, Up = 72, PgUp = 73, Left = 75, Right = 77, End = 79, Down = 80,
                       PgDn = 81, Ins = 82, Del = 83;
constexpr std::uint8_t ShiftF1 = 84;  // Shift-F1..F10 = 84..93
constexpr std::uint8_t CtrlF1 = 94;   // Ctrl-F1..F10 = 94..103
constexpr std::uint8_t AltF1 = 104;   // Alt-F1..F10 = 104..113
constexpr std::uint8_t CtrlPrtSc = 114, CtrlLeft = 115, CtrlRight = 116, CtrlEnd = 117,
                       CtrlPgDn = 118, CtrlHome = 119;
constexpr std::uint8_t Alt1 = 120, Alt0 = 129;  // Alt-1..Alt-9 = 120..128, Alt-0 = 129
constexpr std::uint8_t AltMinus = 130, AltEquals = 131, CtrlPgUp = 132, F11 = 133, F12 = 134;
constexpr std::uint8_t CtrlUp = 141, CtrlDown = 145;
// The colour keys also take these codes for Ctrl-Up and Ctrl-Down.
constexpr std::uint8_t CtrlUpAlternate = 144, CtrlDownAlternate = 150;
// Alt and a letter: the scan code of the letter's key.
constexpr std::uint8_t AltQ = 16, AltW = 17, AltE = 18, AltR = 19, AltT = 20, AltY = 21, AltU = 22, AltI = 23,
                       AltO = 24, AltP = 25;
constexpr std::uint8_t AltA = 30, AltS = 31, AltD = 32, AltF = 33, AltG = 34, AltH = 35, AltJ = 36, AltK = 37,
                       AltL = 38;
constexpr std::uint8_t AltZ = 44, AltX = 45, AltC = 46, AltV = 47, AltB = 48, AltN = 49, AltM = 50;
}  // namespace scan

// Codes the keyboard hook leaves for Ctrl-Up and Ctrl-Down.
constexpr std::uint8_t kHookCtrlUp = 160;
constexpr std::uint8_t kHookCtrlDown = 164;

// Ordinary keys the programs act on by code.
// (Backspace, Tab and Esc are the control characters of core/text_screen.h.)
constexpr std::uint8_t kEnter = kCarriageReturn, kCtrlY = 25, kCtrlZ = 26;
constexpr std::uint8_t kSolidSpace = 255;

// Scan code of Alt-letter ('A'..'Z', either case); 0 if c is not a letter.
std::uint8_t altLetterScan(char c);
// The letter of an Alt-letter scan code, or 0.
char altScanLetter(std::uint8_t scanCode);

// A readable name: "Alt-A", "F5", "Ctrl-Left", "Enter", "Ctrl-C", "'a'" ...
std::string keyName(const PcKey& key);
std::string hookName(std::uint8_t hookCode);

// Named keys as the key script and the key test spell them ("Alt-A", "Ctrl-PgUp",
// "Shift-Space", "F12"); case-insensitive. Ctrl-Up and Ctrl-Down are hook codes and
// come back with code 0, scan 0 and hook set.
struct NamedKey {
  PcKey key;
  std::uint8_t hook = 0;
};
std::optional<NamedKey> keyByName(std::string_view name);

}  // namespace vx
