#include "display/ansi_terminal.h"

#include <algorithm>
#include <cstddef>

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

constexpr std::uint8_t kEsc = 27;
constexpr std::uint8_t kBell = 7;
constexpr std::uint8_t kBackspace = 8;
constexpr std::uint8_t kLineFeed = 10;
constexpr std::uint8_t kCarriageReturn = 13;

// Bytes that do something in plain text rather than show as their glyph. Every other
// byte, control characters included, is drawn.
constexpr std::array<bool, 256> kActsInText = [] {
  std::array<bool, 256> t{};
  t[kEsc] = t[kBell] = t[kBackspace] = t[kLineFeed] = t[kCarriageReturn] = true;
  return t;
}();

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

bool ansiIsKnownFinal(std::uint8_t byte) { return kFinals[byte] != Final::Unknown; }

bool ansiFinalKeepsCursor(std::uint8_t byte) {
  switch (kFinals[byte]) {
    case Final::Rendition:
    case Final::SavePosition:
    case Final::EraseLine:
    case Final::Ignored:
      return true;
    default:
      return false;
  }
}

namespace {

// Takes the number that starts at index in the parameter text and leaves index just
// after its separator (or at the end). An empty parameter, as in ESC[;5H, or none at
// all gives the fallback; numbers above the cap count as the cap.
inline int takeParameter(const char* text, int length, int& index, int fallback) {
  if (index >= length) return fallback;
  int i = index;
  int value = 0;
  bool digits = false;
  for (; i < length; ++i) {
    const char c = text[i];
    if (c == ';' || c == '=') break;
    // Saturate: anything beyond the cap means the cap, however many digits follow.
    if (value <= kAnsiParameterCap) value = value * 10 + (c - '0');
    digits = true;
  }
  index = i < length ? i + 1 : length;
  if (!digits) return fallback;
  return value > kAnsiParameterCap ? kAnsiParameterCap : value;
}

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
        biosSetCursor(d, x + 1, y + 1);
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

  // Draws the glyphs from s on, up to the first byte that acts, straight into display
  // memory: nothing between two glyphs of a run can look at the cursor, so it is set
  // once at the end. Returns where the run stopped.
  const std::uint8_t* drawRun(const std::uint8_t* s, const std::uint8_t* end) {
    Display& d = p.display;
    int x = t.column - 1;
    int y = t.row - 1;
    // A cursor put out of range by hand takes the careful way through putChar.
    if (x < 0 || x >= kColumns || y < 0 || y >= kRows) return s;
    const std::uint8_t* const start = s;
    const Attribute attribute = t.attribute;
    while (s != end) {
      // The rest of the row at most, so the loop itself needs no wrap check.
      const std::uint8_t* const rowEnd = s + std::min<std::ptrdiff_t>(end - s, kColumns - x);
      std::uint8_t* cell = d.memory.data() + cellOffset(x + 1, y + 1);
      const std::uint8_t* const from = s;
      while (s != rowEnd && !kActsInText[*s]) {
        cell[0] = *s++;
        cell[1] = attribute;
        cell += 2;
      }
      x += static_cast<int>(s - from);
      if (x == kColumns) {
        x = 0;
        lineFeed(y);
      }
      if (s != rowEnd) break;
    }
    if (s != start) {
      t.column = static_cast<std::uint8_t>(x + 1);
      t.row = static_cast<std::uint8_t>(y + 1);
      biosSetCursor(d, x + 1, y + 1);
    }
    return s;
  }

  int nextParameter(int fallback) {
    int index = t.readIndex;
    const int value = takeParameter(t.parameterChars.data(), t.parameterLength, index, fallback);
    t.readIndex = static_cast<std::uint8_t>(index);
    return value;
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
    // Local copies: the loop then keeps everything in registers.
    const char* const text = t.parameterChars.data();
    const int length = t.parameterLength;
    int index = t.readIndex;
    Attribute a = t.attribute;
    // At least one parameter is always taken, so ESC[m means ESC[0m.
    do {
      const int v = takeParameter(text, length, index, 0);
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
    } while (index < length);
    t.readIndex = static_cast<std::uint8_t>(index);
    t.attribute = a;
  }

  void finish(std::uint8_t final) {
    t.readIndex = 0;
    const Final command = kFinals[final];
    // Colour changes are most of what ANSI art is made of: a plain branch for them
    // predicts better than the jump table.
    if (command == Final::Rendition) {
      selectRendition();
      return;
    }
    switch (command) {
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

  // Collects parameter characters from s on into the parameter text; returns where
  // they stop.
  const std::uint8_t* collectParameters(const std::uint8_t* s, const std::uint8_t* end) {
    // A local count: stores into the character array could otherwise touch it.
    int length = t.parameterLength;
    for (; s != end && ansiIsParameterChar(*s); ++s) {
      // Beyond the limit further parameter characters are dropped.
      if (length < kAnsiParameterMax) t.parameterChars[static_cast<std::size_t>(length++)] = static_cast<char>(*s);
    }
    t.parameterLength = static_cast<std::uint8_t>(length);
    return s;
  }

  // Interprets the bytes from s to end. Each state hands on to the next one directly,
  // so a whole sequence is read in one pass; the state is kept in the terminal, so a
  // stream may stop anywhere and go on with the next call.
  void feed(const std::uint8_t* s, const std::uint8_t* end) {
    while (s != end) {
      switch (t.parseState) {
        case kAnsiNormal:
          // Sequences often follow one another with no text between.
          if (!kActsInText[*s]) {
            s = drawRun(s, end);
            if (s == end) return;
          }
          if (*s != kEsc) {
            putChar(*s++);
            break;
          }
          ++s;
          t.parseState = kAnsiEscape;
          if (s == end) return;
          [[fallthrough]];
        case kAnsiEscape: {
          const std::uint8_t byte = *s++;
          if (byte != '[') {
            // A lone ESC is a glyph; the byte after it starts afresh, and another ESC
            // waits for a "[" again.
            putChar(kEsc);
            if (byte != kEsc) {
              t.parseState = kAnsiNormal;
              putChar(byte);
            }
            break;
          }
          t.parameterLength = 0;
          t.parseState = kAnsiParameters;
          if (s == end) return;
          [[fallthrough]];
        }
        default:
          s = collectParameters(s, end);
          if (s == end) return;
          finish(*s++);
          t.parseState = kAnsiNormal;
          break;
      }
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

void AnsiTerminal::write(Platform& p, std::uint8_t byte) { write(p, std::string_view(reinterpret_cast<const char*>(&byte), 1)); }

void AnsiTerminal::write(Platform& p, std::string_view text) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  Machine{*this, p}.feed(bytes, bytes + text.size());
}

}  // namespace vx
