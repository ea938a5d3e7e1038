/*
 * Translates between PC keys and their readable names. keyName turns a key into text, taking a
 * nonzero code as a plain key and otherwise going by the scan code. keyByName goes the other way,
 * trying fixed names first and then patterns such as a prefix with a number or letter, and returns
 * nothing when none fits. Both draw on the same constant tables. They are not full inverses:
 * keyName writes a letter in quotes, a form keyByName does not accept.
 */
#include "core/pc_keys.h"

#include <array>
#include <cctype>

namespace vx {
namespace {

// Scan codes of the letter keys, in alphabetical order.
constexpr std::array<std::uint8_t, 26> kLetterScan = {
    scan::AltA, scan::AltB, scan::AltC, scan::AltD, scan::AltE, scan::AltF, scan::AltG, scan::AltH, scan::AltI,
    scan::AltJ, scan::AltK, scan::AltL, scan::AltM, scan::AltN, scan::AltO, scan::AltP, scan::AltQ, scan::AltR,
    scan::AltS, scan::AltT, scan::AltU, scan::AltV, scan::AltW, scan::AltX, scan::AltY, scan::AltZ};

struct ExtendedName {
  std::uint8_t scan;
  const char* name;
};

// The extended keys that are not Alt-letters, Alt-digits or function keys.
constexpr ExtendedName kExtendedNames[] = {
    {scan::ShiftTab, "Shift-Tab"}, {scan::Home, "Home"},         {scan::Up, "Up"},
    {scan::PgUp, "PgUp"},          {scan::Left, "Left"},         {scan::Right, "Right"},
    {scan::End, "End"},            {scan::Down, "Down"},         {scan::PgDn, "PgDn"},
    {scan::Ins, "Ins"},            {scan::Del, "Del"},           {scan::CtrlPrtSc, "Ctrl-PrtSc"},
    {scan::CtrlLeft, "Ctrl-Left"}, {scan::CtrlRight, "Ctrl-Right"}, {scan::CtrlEnd, "Ctrl-End"},
    {scan::CtrlPgDn, "Ctrl-PgDn"}, {scan::CtrlHome, "Ctrl-Home"}, {scan::AltMinus, "Alt--"},
    {scan::AltEquals, "Alt-="},    {scan::CtrlPgUp, "Ctrl-PgUp"}, {scan::F11, "F11"},
    {scan::F12, "F12"},            {scan::CtrlUp, "Ctrl-Up"},     {scan::CtrlDown, "Ctrl-Down"},
};

struct PlainName {
  std::uint8_t code;
  const char* name;
};
constexpr PlainName kPlainNames[] = {{kBackspace, "BS"}, {kTab, "Tab"}, {kEnter, "Enter"}, {kEsc, "Esc"}};

bool equalNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  // The casts matter: tolower is undefined for a negative char, which a byte of a UTF-8 name can
  // be.
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

// "F<n>" with a prefix, n in 1..10 (or 1..12 when allowTwelve): returns n or 0.
int functionNumber(std::string_view name, std::string_view prefix, bool allowTwelve) {
  // The two extra characters are the F and at least one digit. So rest[0] exists, and "Ctrl-F"
  // yields 0 here and is left to the Ctrl-letter case in keyByName.
  if (name.size() < prefix.size() + 2 || !equalNoCase(name.substr(0, prefix.size()), prefix)) return 0;
  std::string_view rest = name.substr(prefix.size());
  if (rest[0] != 'F' && rest[0] != 'f') return 0;
  int n = 0;
  for (char c : rest.substr(1)) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return 0;
    n = n * 10 + (c - '0');
    // Stopping here also keeps n from overflowing on a long run of digits.
    if (n > 12) return 0;
  }
  return (n >= 1 && n <= (allowTwelve ? 12 : 10)) ? n : 0;
}

// A name and a number, appended: prepending the literal to the number's text trips a
// false -Wrestrict warning of GCC 12 at -O3.
std::string withNumber(std::string_view name, int number) {
  std::string out(name);
  out += std::to_string(number);
  return out;
}

}  // namespace

// Returns 0 for anything but a letter, which keyByName uses to go on to the digits and signs.
std::uint8_t altLetterScan(char c) {
  int up = std::toupper(static_cast<unsigned char>(c));
  if (up < 'A' || up > 'Z') return 0;
  return kLetterScan[static_cast<std::size_t>(up - 'A')];
}

char altScanLetter(std::uint8_t scanCode) {
  for (std::size_t i = 0; i < kLetterScan.size(); ++i)
    if (kLetterScan[i] == scanCode) return static_cast<char>('A' + i);
  return 0;
}

std::string keyName(const PcKey& key) {
  if (key.code != 0) {
    if (key.code == 32 && key.shift) return "Shift-Space";
    for (const auto& p : kPlainNames)
      if (p.code == key.code) return p.name;
    // The table above comes first, so Tab and Enter get their own names and not those of the
    // control letters sharing their codes. Code 1 gives 'A' + 1 - 1, "Ctrl-A".
    if (key.code < 27) return std::string("Ctrl-") + static_cast<char>('A' + key.code - 1);
    if (key.code == 127) return "Del (127)";
    if (key.code < 127) return std::string("'") + static_cast<char>(key.code) + "'";
    return withNumber("char ", key.code);
  }
  const std::uint8_t s = key.scan;
  if (char letter = altScanLetter(s)) return std::string("Alt-") + letter;
  // The digit row ends with 0: the tenth key gives (9 + 1) % 10, "Alt-0".
  if (s >= scan::Alt1 && s <= scan::Alt1 + 9) return withNumber("Alt-", (s - scan::Alt1 + 1) % 10);
  if (s >= scan::F1 && s < scan::F1 + 10) return withNumber("F", s - scan::F1 + 1);
  if (s >= scan::ShiftF1 && s < scan::ShiftF1 + 10) return withNumber("Shift-F", s - scan::ShiftF1 + 1);
  if (s >= scan::CtrlF1 && s < scan::CtrlF1 + 10) return withNumber("Ctrl-F", s - scan::CtrlF1 + 1);
  if (s >= scan::AltF1 && s < scan::AltF1 + 10) return withNumber("Alt-F", s - scan::AltF1 + 1);
  for (const auto& e : kExtendedNames)
    if (e.scan == s) return e.name;
  return withNumber("scan ", s);
}

std::string hookName(std::uint8_t hookCode) {
  if (hookCode == kHookCtrlUp) return "Ctrl-Up";
  if (hookCode == kHookCtrlDown) return "Ctrl-Down";
  return "hook " + std::to_string(hookCode);
}

// Case is ignored. The order counts where forms overlap, since the first match returns.
std::optional<NamedKey> keyByName(std::string_view name) {
  for (const auto& p : kPlainNames)
    if (equalNoCase(name, p.name)) return NamedKey{plainKey(p.code)};
  // It has the code of a plain space; keyName tells the two apart by the shift flag.
  if (equalNoCase(name, "Shift-Space")) return NamedKey{PcKey{32, 57, true}};
  // These two go out as hook codes with an empty key, and the script parser makes a hook event
  // when the hook is nonzero.
  if (equalNoCase(name, "Ctrl-Up")) return NamedKey{PcKey{}, kHookCtrlUp};
  if (equalNoCase(name, "Ctrl-Down")) return NamedKey{PcKey{}, kHookCtrlDown};
  if (equalNoCase(name, "Ctrl-PrtSc")) return NamedKey{extendedKey(scan::CtrlPrtSc)};
  // F11 and F12 are skipped so that the function key branch below decides them; otherwise "F12"
  // would return its own scan code from the table.
  for (const auto& e : kExtendedNames)
    if (equalNoCase(name, e.name) && e.scan != scan::CtrlUp && e.scan != scan::CtrlDown &&
        e.scan != scan::F11 && e.scan != scan::F12)
      return NamedKey{extendedKey(e.scan)};
  if (int n = functionNumber(name, "", true)) {
    if (n == 11) return NamedKey{extendedKey(scan::F11)};
    // F12 stands for Ctrl-PrtSc on a terminal, so the script types the same key.
    if (n == 12) return NamedKey{extendedKey(scan::CtrlPrtSc)};
    return NamedKey{extendedKey(static_cast<std::uint8_t>(scan::F1 + n - 1))};
  }
  // With a prefix only 1 to 10 count, so "Alt-F11" passes through the remaining cases and is
  // unknown. "Alt-F3" gives scan::AltF1 + 2.
  if (int n = functionNumber(name, "Alt-", false)) return NamedKey{extendedKey(static_cast<std::uint8_t>(scan::AltF1 + n - 1))};
  if (int n = functionNumber(name, "Ctrl-", false)) return NamedKey{extendedKey(static_cast<std::uint8_t>(scan::CtrlF1 + n - 1))};
  if (int n = functionNumber(name, "Shift-", false)) return NamedKey{extendedKey(static_cast<std::uint8_t>(scan::ShiftF1 + n - 1))};
  // Exactly one character may follow the prefix. Letters, digits and the two signs do not overlap,
  // so their order here is free.
  if (name.size() == 5 && equalNoCase(name.substr(0, 4), "Alt-")) {
    char c = name[4];
    if (std::uint8_t s = altLetterScan(c)) return NamedKey{extendedKey(s)};
    if (c >= '1' && c <= '9') return NamedKey{extendedKey(static_cast<std::uint8_t>(scan::Alt1 + (c - '1')))};
    if (c == '0') return NamedKey{extendedKey(scan::Alt0)};
    if (c == '=') return NamedKey{extendedKey(scan::AltEquals)};
    if (c == '-') return NamedKey{extendedKey(scan::AltMinus)};
  }
  if (name.size() == 6 && equalNoCase(name.substr(0, 5), "Ctrl-")) {
    int up = std::toupper(static_cast<unsigned char>(name[5]));
    // Control letters are plain keys numbered from 1: "Ctrl-C" gives 'C' - 'A' + 1 = 3.
    if (up >= 'A' && up <= 'Z') return NamedKey{plainKey(static_cast<std::uint8_t>(up - 'A' + 1))};
  }
  return std::nullopt;
}

}  // namespace vx
