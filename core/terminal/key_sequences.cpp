// Which PC key a terminal key sequence stands for: one table of the sequences as xterm
// sends them, an alias table folding other terminals' variants onto those, and the key
// numbers of the kitty keyboard protocol. Modifiers travel beside the sequence, so
// "ESC [ 1 ; 5 A" is looked up as "[A" with Ctrl.
#include <algorithm>
#include <iterator>
#include <string_view>

#include "core/cp437.h"
#include "core/pc_keys.h"
#include "core/terminal/key_decoder.h"

namespace vx {
namespace {

// The keys of the cursor and editing pads.
enum class Pad : std::uint8_t { Up, Down, Left, Right, Home, End, PgUp, PgDn, Ins, Del };

struct PadScans {
  std::uint8_t plain;
  std::uint8_t ctrl;      // scan code with Ctrl, when it is a key
  std::uint8_t ctrlHook;  // keyboard-hook code with Ctrl, when it is one
};

// Indexed by Pad. Ctrl-Up and Ctrl-Down reach the programs through the keyboard hook, as
// they did on the PC. The programs know no Ctrl-Ins or Ctrl-Del, so those stay Ins and Del.
constexpr PadScans kPadScans[] = {
    {scan::Up, 0, kHookCtrlUp},      {scan::Down, 0, kHookCtrlDown},
    {scan::Left, scan::CtrlLeft, 0}, {scan::Right, scan::CtrlRight, 0},
    {scan::Home, scan::CtrlHome, 0}, {scan::End, scan::CtrlEnd, 0},
    {scan::PgUp, scan::CtrlPgUp, 0}, {scan::PgDn, scan::CtrlPgDn, 0},
    {scan::Ins, scan::Ins, 0},       {scan::Del, scan::Del, 0},
};

struct FunctionScans {
  std::uint8_t plain, shift, ctrl, alt;
};

// F1..F12. F11 keeps the enhanced keyboard's codes. F12 is how a terminal user presses
// Ctrl-PrtSc (the full-screen key), which no terminal can send, whatever the modifiers.
constexpr FunctionScans kFunctionScans[] = {
    {59, 84, 94, 104},  {60, 85, 95, 105},     {61, 86, 96, 106},     {62, 87, 97, 107},
    {63, 88, 98, 108},  {64, 89, 99, 109},     {65, 90, 100, 110},    {66, 91, 101, 111},
    {67, 92, 102, 112}, {68, 93, 103, 113},    {133, 135, 137, 139},  {114, 114, 114, 114},
};

struct BaseKey {
  enum class Kind : std::uint8_t { Ascii, Pad, Function, BackTab };
  Kind kind;
  std::uint8_t n;  // the character, the Pad, or the function key number 1-12
};

constexpr BaseKey ascii(char c) { return {BaseKey::Kind::Ascii, static_cast<std::uint8_t>(c)}; }
constexpr BaseKey pad(Pad p) { return {BaseKey::Kind::Pad, static_cast<std::uint8_t>(p)}; }
constexpr BaseKey fn(int n) { return {BaseKey::Kind::Function, static_cast<std::uint8_t>(n)}; }
constexpr BaseKey kBackTab{BaseKey::Kind::BackTab, 0};

struct SequenceKey {
  std::string_view sequence;  // after ESC, without the modifier parameter
  BaseKey key;
};

// The sequences as xterm sends them, in normal and application modes.
constexpr SequenceKey kSequences[] = {
    {"[A", pad(Pad::Up)},     {"[B", pad(Pad::Down)},   {"[C", pad(Pad::Right)},
    {"[D", pad(Pad::Left)},   {"[H", pad(Pad::Home)},   {"[F", pad(Pad::End)},
    {"[2~", pad(Pad::Ins)},   {"[3~", pad(Pad::Del)},   {"[5~", pad(Pad::PgUp)},
    {"[6~", pad(Pad::PgDn)},  {"[Z", kBackTab},
    {"OP", fn(1)},            {"OQ", fn(2)},            {"OR", fn(3)},
    {"OS", fn(4)},            {"[15~", fn(5)},          {"[17~", fn(6)},
    {"[18~", fn(7)},          {"[19~", fn(8)},          {"[20~", fn(9)},
    {"[21~", fn(10)},         {"[23~", fn(11)},         {"[24~", fn(12)},
    // The numeric keypad in application mode.
    {"Op", ascii('0')},       {"Oq", ascii('1')},       {"Or", ascii('2')},
    {"Os", ascii('3')},       {"Ot", ascii('4')},       {"Ou", ascii('5')},
    {"Ov", ascii('6')},       {"Ow", ascii('7')},       {"Ox", ascii('8')},
    {"Oy", ascii('9')},       {"Oj", ascii('*')},       {"Ok", ascii('+')},
    {"Ol", ascii(',')},       {"Om", ascii('-')},       {"On", ascii('.')},
    {"Oo", ascii('/')},       {"OX", ascii('=')},       {"OM", ascii('\r')},
};

constexpr KeyModifiers kNoModifiers{};
constexpr KeyModifiers kShift{true, false, false};
constexpr KeyModifiers kCtrl{false, false, true};

struct SequenceAlias {
  std::string_view variant;
  std::string_view sequence;  // the entry of kSequences it means
  KeyModifiers implied;       // modifiers the variant carries in its own spelling
};

constexpr SequenceAlias kAliases[] = {
    // xterm itself: cursor keys in application mode, F1-F4 once modifiers are added.
    {"OA", "[A", kNoModifiers}, {"OB", "[B", kNoModifiers}, {"OC", "[C", kNoModifiers},
    {"OD", "[D", kNoModifiers}, {"OH", "[H", kNoModifiers}, {"OF", "[F", kNoModifiers},
    {"[P", "OP", kNoModifiers}, {"[Q", "OQ", kNoModifiers}, {"[R", "OR", kNoModifiers},
    {"[S", "OS", kNoModifiers},
    // vt220, screen, tmux and the Linux console put Home and End on the editing pad; rxvt
    // numbers them 7 and 8.
    {"[1~", "[H", kNoModifiers}, {"[4~", "[F", kNoModifiers}, {"[7~", "[H", kNoModifiers},
    {"[8~", "[F", kNoModifiers},
    // vt220 F1-F4 (kitty's F3 too, which keeps clear of the cursor position report).
    {"[11~", "OP", kNoModifiers}, {"[12~", "OQ", kNoModifiers}, {"[13~", "OR", kNoModifiers},
    {"[14~", "OS", kNoModifiers},
    // The Linux console's F1-F5, and its and rxvt's Shift-F3..F10.
    {"[[A", "OP", kNoModifiers}, {"[[B", "OQ", kNoModifiers}, {"[[C", "OR", kNoModifiers},
    {"[[D", "OS", kNoModifiers}, {"[[E", "[15~", kNoModifiers},
    {"[25~", "OR", kShift},      {"[26~", "OS", kShift},      {"[28~", "[15~", kShift},
    {"[29~", "[17~", kShift},    {"[31~", "[18~", kShift},    {"[32~", "[19~", kShift},
    {"[33~", "[20~", kShift},    {"[34~", "[21~", kShift},
    // rxvt's Shift- and Ctrl-arrows.
    {"[a", "[A", kShift}, {"[b", "[B", kShift}, {"[c", "[C", kShift}, {"[d", "[D", kShift},
    {"Oa", "[A", kCtrl},  {"Ob", "[B", kCtrl},  {"Oc", "[C", kCtrl},  {"Od", "[D", kCtrl},
};

// kitty reports the numeric keypad by its own key numbers, from KP_0 on.
constexpr int kKittyKeypadFirst = 57399;
constexpr BaseKey kKittyKeypad[] = {
    ascii('0'), ascii('1'), ascii('2'), ascii('3'), ascii('4'), ascii('5'), ascii('6'),
    ascii('7'), ascii('8'), ascii('9'), ascii('.'), ascii('/'), ascii('*'), ascii('-'),
    ascii('+'), ascii('\r'), ascii('='), ascii(','),
    pad(Pad::Left), pad(Pad::Right), pad(Pad::Up), pad(Pad::Down), pad(Pad::PgUp),
    pad(Pad::PgDn), pad(Pad::Home), pad(Pad::End), pad(Pad::Ins), pad(Pad::Del),
};
// kitty's other functional keys (lock and media keys, modifiers alone, F13 on) live in
// the private use area; the PC keyboard has none of them.
constexpr int kPrivateUseFirst = 0xE000, kPrivateUseLast = 0xF8FF;
constexpr int kKittyRelease = 3;      // event type of a key release
constexpr int kModifyOtherKeys = 27;  // xterm's CSI 27 ; modifiers ; code ~

constexpr std::uint8_t kSpaceBarScan = 57;

struct CtrlCharacter {
  char key;
  std::uint8_t code;
};

// Ctrl with keys other than letters, as terminals have always sent them.
constexpr CtrlCharacter kCtrlCharacters[] = {
    {' ', 0},   {'@', 0},   {'2', 0},   {'[', 27},  {'\\', 28}, {']', 29},
    {'^', 30},  {'6', 30},  {'_', 31},  {'-', 31},  {'/', 31},  {'?', 127},
};

InputEvent extended(std::uint8_t scanCode, bool shift) {
  PcKey key = extendedKey(scanCode);
  key.shift = shift;
  return InputEvent::keyEvent(key);
}

std::uint8_t altScan(std::uint8_t code) {
  if (std::uint8_t s = altLetterScan(static_cast<char>(code))) return s;
  if (code >= '1' && code <= '9') return static_cast<std::uint8_t>(scan::Alt1 + (code - '1'));
  if (code == '0') return scan::Alt1 + 9;
  if (code == '=') return scan::AltEquals;
  if (code == '-') return scan::AltMinus;
  return 0;
}

std::uint8_t ctrlCode(std::uint8_t code) {
  if ((code >= 'a' && code <= 'z') || (code >= 'A' && code <= 'Z')) return code & 0x1f;
  for (const auto& c : kCtrlCharacters)
    if (c.key == static_cast<char>(code)) return c.code;
  return code;
}

std::optional<InputEvent> keyEvent(BaseKey key, KeyModifiers mods) {
  switch (key.kind) {
    case BaseKey::Kind::Ascii:
      return asciiKey(key.n, mods);
    case BaseKey::Kind::Pad: {
      const PadScans& p = kPadScans[key.n];
      if (mods.ctrl && p.ctrlHook != 0) return InputEvent::hookEvent(p.ctrlHook);
      // Alt with these keys means nothing to the programs: the plain key is nearest.
      return extended(mods.ctrl ? p.ctrl : p.plain, mods.shift);
    }
    case BaseKey::Kind::Function: {
      const FunctionScans& f = kFunctionScans[key.n - 1];
      // The BIOS ranks Alt over Ctrl over Shift.
      const std::uint8_t s = mods.alt ? f.alt : mods.ctrl ? f.ctrl : mods.shift ? f.shift : f.plain;
      return extended(s, mods.shift);
    }
    case BaseKey::Kind::BackTab:
      return extended(scan::ShiftTab, true);
  }
  return std::nullopt;
}

std::optional<BaseKey> sequenceKey(std::string_view sequence) {
  for (const auto& s : kSequences)
    if (s.sequence == sequence) return s.key;
  return std::nullopt;
}

// A kitty key (CSI code ; modifiers : event u) or an xterm modifyOtherKeys key.
std::optional<InputEvent> kittyKey(int code, int modifierParameter, int eventType) {
  if (eventType == kKittyRelease || code < 0) return std::nullopt;
  const KeyModifiers mods = modifiersFromParameter(modifierParameter);
  if (code < 0x80) return asciiKey(static_cast<std::uint8_t>(code), mods);
  const int keypad = code - kKittyKeypadFirst;
  if (keypad >= 0 && keypad < static_cast<int>(std::size(kKittyKeypad))) return keyEvent(kKittyKeypad[keypad], mods);
  if (code >= kPrivateUseFirst && code <= kPrivateUseLast) return std::nullopt;
  if (auto c = unicodeToCp437(static_cast<char32_t>(code))) return InputEvent::keyEvent(plainKey(*c, mods.shift));
  return std::nullopt;
}

}  // namespace

KeyModifiers modifiersFromParameter(int parameter) {
  if (parameter < 2) return {};
  const int bits = parameter - 1;
  return KeyModifiers{(bits & 1) != 0, (bits & 2) != 0, (bits & 4) != 0};
}

int EscapeSequence::param(int group, int sub) const {
  if (group < 0 || group >= kMaxGroups || sub < 0 || sub >= kMaxSubs) return -1;
  return params[static_cast<std::size_t>(group)][static_cast<std::size_t>(sub)];
}

EscapeSequence parseEscapeSequence(char introducer, std::string_view body, char final) {
  EscapeSequence seq;
  seq.introducer = introducer;
  seq.final = final;
  std::size_t i = 0;
  if (!body.empty() && body[0] >= '<' && body[0] <= '?') seq.marker = body[i++];
  if (i == body.size()) return seq;
  int group = 0, sub = 0;
  for (; i < body.size(); ++i) {
    const char c = body[i];
    if (c >= '0' && c <= '9') {
      if (group < EscapeSequence::kMaxGroups && sub < EscapeSequence::kMaxSubs) {
        int& v = seq.params[static_cast<std::size_t>(group)][static_cast<std::size_t>(sub)];
        v = std::min((v < 0 ? 0 : v) * 10 + (c - '0'), EscapeSequence::kParameterLimit);
      }
    } else if (c == ';') {
      ++group;
      sub = 0;
    } else if (c == ':') {
      ++sub;
    } else {
      seq.malformed = true;
    }
  }
  seq.groupCount = std::min(group + 1, EscapeSequence::kMaxGroups);
  return seq;
}

InputEvent asciiKey(std::uint8_t code, KeyModifiers mods) {
  if (mods.alt)
    if (std::uint8_t s = altScan(code)) return extended(s, mods.shift);
  // Alt with anything else means nothing to the programs; the key itself is nearest.
  if (mods.ctrl) code = ctrlCode(code);
  // Ctrl-Space (byte 0) everywhere, Shift-Space where the terminal tells: the solid space.
  if (code == 0 || (code == ' ' && mods.shift)) return InputEvent::keyEvent(PcKey{' ', kSpaceBarScan, true});
  if (code == 127 || code == 8) return InputEvent::keyEvent(plainKey(8, mods.shift));
  if (code == '\t' && mods.shift) return extended(scan::ShiftTab, true);
  if (mods.shift && code >= 'a' && code <= 'z') code = static_cast<std::uint8_t>(code - 'a' + 'A');
  return InputEvent::keyEvent(plainKey(code, mods.shift));
}

std::optional<InputEvent> decodeKeySequence(const EscapeSequence& seq) {
  if (seq.malformed) return std::nullopt;
  if (seq.introducer == '[' && seq.marker == 0) {
    if (seq.final == 'u') return kittyKey(seq.param(0), seq.param(1), seq.param(1, 1));
    if (seq.final == '~' && seq.param(0) == kModifyOtherKeys) return kittyKey(seq.param(2), seq.param(1), -1);
  }
  // Private markers are terminal replies (device attributes, kitty flags ...), not keys.
  if (seq.marker != 0 && seq.marker != '[') return std::nullopt;
  if (seq.param(1, 1) == kKittyRelease) return std::nullopt;

  KeyModifiers mods;
  char final = seq.final;
  int number = -1;
  // rxvt spells Ctrl and Ctrl-Shift on its numbered keys with the final byte.
  if (final == '^') {
    final = '~';
    mods.ctrl = true;
  } else if (final == '@') {
    final = '~';
    mods.ctrl = mods.shift = true;
  }
  int modifierParameter = -1;
  if (final == '~') {
    number = seq.param(0);
    if (number < 0 || number > 99) return std::nullopt;
    modifierParameter = seq.param(1);
  } else if (seq.introducer == 'O' && seq.groupCount < 2) {
    modifierParameter = seq.param(0);  // the old "ESC O 5 P"
  } else {
    // "CSI 1 ; 5 A": the first parameter is a placeholder; anything else there is no key
    // (a cursor position report, say).
    if (seq.param(0) > 1) return std::nullopt;
    modifierParameter = seq.param(1);
  }
  const KeyModifiers reported = modifiersFromParameter(modifierParameter);
  mods = {mods.shift || reported.shift, reported.alt, mods.ctrl || reported.ctrl};

  char buffer[8];
  std::size_t length = 0;
  buffer[length++] = seq.introducer;
  if (seq.marker != 0) buffer[length++] = seq.marker;
  if (number >= 10) buffer[length++] = static_cast<char>('0' + number / 10);
  if (number >= 0) buffer[length++] = static_cast<char>('0' + number % 10);
  buffer[length++] = final;
  std::string_view sequence(buffer, length);

  for (const auto& a : kAliases) {
    if (a.variant != sequence) continue;
    sequence = a.sequence;
    mods = {mods.shift || a.implied.shift, mods.alt, mods.ctrl || a.implied.ctrl};
    break;
  }
  if (auto key = sequenceKey(sequence)) return keyEvent(*key, mods);
  return std::nullopt;
}

}  // namespace vx
