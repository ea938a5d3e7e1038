#include "display/ansi_terminal.h"

#include "core/bios.h"
#include "core/platform.h"

namespace vx {
namespace {

enum class Final : std::uint8_t {
  Unknown,  // shown as text
  Position,
  Up,
  Down,
  Forward,
  Back,
  SavePosition,
  RestorePosition,
  EraseLine,
  EraseScreen,
  Rendition,
  Ignored,
};

constexpr std::array<Final, 256> kFinals = [] {
  std::array<Final, 256> t{};
  t['H'] = t['f'] = Final::Position;
  t['A'] = Final::Up;
  t['B'] = Final::Down;
  t['C'] = Final::Forward;
  t['D'] = Final::Back;
  t['s'] = Final::SavePosition;
  t['u'] = Final::RestorePosition;
  t['K'] = Final::EraseLine;
  t['J'] = Final::EraseScreen;
  t['m'] = Final::Rendition;
  // Status reports and mode switches mean nothing on a fixed 80 x 25 text screen.
  t['n'] = t['h'] = t['l'] = t['R'] = t['M'] = Final::Ignored;
  return t;
}();

constexpr std::array<bool, 256> kParameterChars = [] {
  std::array<bool, 256> t{};
  for (char c = '0'; c <= '9'; ++c) t[static_cast<unsigned char>(c)] = true;
  t[';'] = t['='] = true;
  return t;
}();

constexpr std::uint8_t kEsc = 27;
constexpr std::uint8_t kBell = 7;
constexpr std::uint8_t kBackspace = 8;
constexpr std::uint8_t kLineFeed = 10;
constexpr std::uint8_t kCarriageReturn = 13;

// Positions are 8-bit, as on the machine this terminal imitates: a move past the left
// or top edge wraps to a large value (parameters and positions are at most 80, so a
// wrapped difference always lands at 170 or above, and a sum never does).
constexpr std::uint8_t kWrappedFrom = 170;

constexpr std::uint8_t clampPosition(std::uint8_t value, std::uint8_t highest) {
  if (value == 0 || value >= kWrappedFrom) return 1;
  return value > highest ? highest : value;
}

constexpr std::uint8_t add8(std::uint8_t a, int b) { return static_cast<std::uint8_t>(a + b); }

}  // namespace

bool ansiIsParameterChar(std::uint8_t byte) { return kParameterChars[byte]; }
bool ansiIsKnownFinal(std::uint8_t byte) { return kFinals[byte] != Final::Unknown; }

namespace {

// The terminal's working steps. They live here rather than in the struct so that the
// header shows only what callers use.
struct Machine {
  AnsiTerminal& t;
  Platform& p;

  void lineFeed(int& y) {
    if (++y < kRows) return;
    y = kRows - 1;
    biosScrollUp(p.display, 1, t.attribute, 1, 1, kColumns, kRows);
  }

  void putChar(std::uint8_t c) {
    Display& d = p.display;
    int x = t.column - 1;
    int y = t.row - 1;
    switch (c) {
      case kBell:
        if (t.bellAllowance == 0) return;
        if (t.bellAllowance != kAnsiUnlimitedBells) --t.bellAllowance;
        biosTeletype(p, c);
        return;
      case kBackspace:
        if (x == 0) return;
        --x;
        break;
      case kLineFeed:
        lineFeed(y);
        break;
      case kCarriageReturn:
        x = 0;
        break;
      default:
        // Text runs leave the cursor where the next character goes; setting it again
        // would change nothing.
        if (d.cursorColumn != x + 1 || d.cursorRow != y + 1) biosSetCursor(d, x + 1, y + 1);
        biosWriteCharAttr(d, c, t.attribute);
        if (++x == kColumns) {
          x = 0;
          lineFeed(y);
        }
        break;
    }
    biosSetCursor(d, x + 1, y + 1);
    t.column = static_cast<std::uint8_t>(x + 1);
    t.row = static_cast<std::uint8_t>(y + 1);
  }

  int nextParameter(int fallback) {
    const int length = t.parameterLength;
    if (t.readIndex >= length) return fallback;
    int i = t.readIndex;
    int value = 0;
    bool digits = false;
    for (; i < length; ++i) {
      const char c = t.parameterChars[static_cast<std::size_t>(i)];
      if (c == ';' || c == '=') break;
      // Saturate: anything beyond the cap means the cap, however many digits follow.
      if (value <= kAnsiParameterCap) value = value * 10 + (c - '0');
      digits = true;
    }
    // Left on the separator, so the next call starts just after it.
    t.readIndex = static_cast<std::uint8_t>(i < length ? i + 1 : length);
    if (!digits) return fallback;
    return value > kAnsiParameterCap ? kAnsiParameterCap : value;
  }

  void clampAndMove() {
    t.column = clampPosition(t.column, kColumns);
    t.row = clampPosition(t.row, kRows);
    biosSetCursor(p.display, t.column, t.row);
  }

  void clear(int left, int top, int right, int bottom) {
    biosScrollUp(p.display, 0, t.attribute, left, top, right, bottom);
  }

  void eraseScreen(int mode) {
    switch (mode) {
      case 0:
        clear(t.column, t.row, kColumns, t.row);
        if (t.row < kRows) clear(1, t.row + 1, kColumns, kRows);
        break;
      case 1:
        clear(1, t.row, t.column, t.row);
        if (t.row > 1) clear(1, 1, kColumns, t.row - 1);
        break;
      case 2:
        t.column = t.row = 1;
        biosSetCursor(p.display, 1, 1);
        clear(1, 1, kColumns, kRows);
        break;
      default:
        break;
    }
  }

  void selectRendition() {
    Attribute a = t.attribute;
    // At least one parameter is always taken, so ESC[m means ESC[0m.
    do {
      const int v = nextParameter(0);
      if (v == 0) {
        a = 7;
      } else if (v == 1) {
        a |= 0x08;
      } else if (v == 5) {
        a |= 0x80;
      } else if (v == 7) {
        a = 0x70;  // reverse is always black on grey, whatever the colours were
      } else if (v == 8) {
        a = 0;
      } else if (v >= 30 && v <= 37) {
        a = static_cast<Attribute>((a & ~0x07) | ansiColour(static_cast<std::uint8_t>(v - 30)));
      } else if (v >= 40 && v <= 47) {
        a = static_cast<Attribute>((a & ~0x70) | (ansiColour(static_cast<std::uint8_t>(v - 40)) << 4));
      }
    } while (t.readIndex < t.parameterLength);
    t.attribute = a;
  }

  void finish(std::uint8_t final) {
    t.readIndex = 0;
    switch (kFinals[final]) {
      case Final::Position:
        t.row = static_cast<std::uint8_t>(nextParameter(1));
        t.column = static_cast<std::uint8_t>(nextParameter(1));
        clampAndMove();
        break;
      case Final::Up:
        t.row = add8(t.row, -nextParameter(1));
        clampAndMove();
        break;
      case Final::Down:
        t.row = add8(t.row, nextParameter(1));
        clampAndMove();
        break;
      case Final::Forward:
        t.column = add8(t.column, nextParameter(1));
        clampAndMove();
        break;
      case Final::Back:
        t.column = add8(t.column, -nextParameter(1));
        clampAndMove();
        break;
      case Final::SavePosition:
        t.savedColumn = t.column;
        t.savedRow = t.row;
        break;
      case Final::RestorePosition:
        t.column = t.savedColumn;
        t.row = t.savedRow;
        clampAndMove();
        break;
      case Final::EraseLine:
        clear(t.column, t.row, kColumns, t.row);
        break;
      case Final::EraseScreen:
        eraseScreen(nextParameter(0));
        break;
      case Final::Rendition:
        selectRendition();
        break;
      case Final::Ignored:
        break;
      case Final::Unknown:
        putChar(kEsc);
        putChar('[');
        for (char c : t.parameterText()) putChar(static_cast<std::uint8_t>(c));
        putChar(final);
        break;
    }
  }

  void feed(std::uint8_t byte) {
    switch (t.parseState) {
      case kAnsiNormal:
        if (byte == kEsc) {
          t.parseState = kAnsiEscape;
        } else {
          putChar(byte);
        }
        return;
      case kAnsiEscape:
        if (byte == '[') {
          t.parameterLength = 0;
          t.parseState = kAnsiParameters;
          return;
        }
        // A lone ESC is a glyph; the byte after it starts afresh.
        putChar(kEsc);
        if (byte == kEsc) return;  // and waits for a "[" again
        t.parseState = kAnsiNormal;
        putChar(byte);
        return;
      default:
        if (kParameterChars[byte]) {
          // Beyond the limit further parameter characters are dropped.
          if (t.parameterLength < kAnsiParameterMax) t.parameterChars[t.parameterLength++] = static_cast<char>(byte);
          return;
        }
        finish(byte);
        t.parseState = kAnsiNormal;
        return;
    }
  }
};

}  // namespace

void AnsiTerminal::reset(int foreground, int background) {
  column = row = savedColumn = savedRow = 1;
  attribute = static_cast<Attribute>((foreground & 0x0F) | ((background & 0x07) << 4) | ((foreground & 0x10) ? 0x80 : 0));
  parameterLength = 0;
  parseState = kAnsiNormal;
  readIndex = 0;
}

void AnsiTerminal::write(Platform& p, std::uint8_t byte) { Machine{*this, p}.feed(byte); }

void AnsiTerminal::write(Platform& p, std::string_view text) {
  Machine m{*this, p};
  for (char c : text) m.feed(static_cast<std::uint8_t>(c));
}

}  // namespace vx
