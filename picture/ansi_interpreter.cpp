#include "picture/ansi_interpreter.h"

#include <algorithm>
#include <cstddef>

#include "core/byte_table.h"
#include "core/page_scroll.h"
#include "core/text_screen.h"
#include "core/vga_palette.h"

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
  TrueColour,
  Ignored,
};

constexpr ByteTable<Final> kFinals = [] {
  ByteTable<Final> t{};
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
  t['t'] = Final::TrueColour;
  // Status reports and mode switches mean nothing on a fixed 80 x 25 text screen.
  t['n'] = t['h'] = t['l'] = t['R'] = t['M'] = Final::Ignored;
  return t;
}();

constexpr std::uint8_t kBackslash = '\\';
constexpr std::uint8_t kCommandStringStart = ']';

// Numbers a colour is read from (24-bit channels, 256-colour indexes) go past the cap;
// anything above this is out of every range anyway.
constexpr int kWideParameterCap = 65535;
constexpr int kLargestColourValue = 255;
constexpr int kIceColourMode = 33;  // ESC[?33h: bright backgrounds instead of blinking
constexpr int kFirstUncappedCode = kAnsiParameterCap + 1;
// SGR codes of today's terminals: an extended colour, then 5;n or 2;r;g;b.
constexpr int kExtendedForeground = 38, kExtendedBackground = 48;
constexpr int kIndexedColour = 5, kDirectColour = 2;
constexpr int kBrightForegrounds = 90, kBrightBackgrounds = 100;  // 8 codes each
constexpr int kForegroundColours = 16, kBackgroundColours = 8;
// ESC[1;R;G;Bt sets the foreground, ESC[0;R;G;Bt the background.
constexpr int kTrueColourForeground = 1, kTrueColourBackground = 0;
constexpr int kTrueColourParameters = 4;

// Bytes that do something in plain text rather than show as their glyph. Every other
// byte, control characters included, is drawn.
constexpr ByteSet kActsInText{kEsc, kBell, kBackspace, kLineFeed, kCarriageReturn};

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

bool ansiIsPrivateMode(std::string_view parameterText) { return parameterText.find('?') != std::string_view::npos; }

bool ansiFinalKeepsCursor(std::uint8_t byte) {
  switch (kFinals[byte]) {
    case Final::Rendition:
    case Final::TrueColour:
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
inline int takeParameter(const char* text, int length, int& index, int fallback, int cap = kAnsiParameterCap) {
  if (index >= length) return fallback;
  int i = index;
  int value = 0;
  bool digits = false;
  for (; i < length; ++i) {
    const char c = text[i];
    if (c == ';' || c == '=') break;
    // Saturate: anything beyond the cap means the cap, however many digits follow.
    if (value <= cap) value = value * 10 + (c - '0');
    digits = true;
  }
  index = i < length ? i + 1 : length;
  if (!digits) return fallback;
  return value > cap ? cap : value;
}

// The numbers of a whole parameter text, read without the cap, while there is room.
template <std::size_t N>
int takeWideParameters(std::string_view text, std::array<int, N>& values) {
  int index = 0;
  int count = 0;
  const int length = static_cast<int>(text.size());
  do {
    const int v = takeParameter(text.data(), length, index, 0, kWideParameterCap);
    if (count < static_cast<int>(N)) values[static_cast<std::size_t>(count)] = v;
    ++count;
  } while (index < length);
  return count;
}

// An SGR list holding a code above the cap or an extended colour is one of today's
// terminals: its numbers are read in full. Any other list is read as it always was.
bool hasTodaysCodes(const char* text, int length) {
  int index = 0;
  do {
    const int v = takeParameter(text, length, index, 0, kWideParameterCap);
    if (v >= kFirstUncappedCode || v == kExtendedForeground || v == kExtendedBackground) return true;
  } while (index < length);
  return false;
}

// The SGR codes every list knows: resets, bright, blink, reverse, conceal, colours.
constexpr Attribute applyRendition(Attribute a, int v) {
  if (v == 0) return 7;
  if (v == 1) return static_cast<Attribute>(a | 0x08);
  if (v == 5) return static_cast<Attribute>(a | 0x80);
  if (v == 7) return 0x70;  // reverse is always black on grey, whatever the colours were
  if (v == 8) return 0;
  if (v >= 30 && v <= 37) return static_cast<Attribute>((a & ~0x07) | ansiColour(static_cast<std::uint8_t>(v - 30)));
  if (v >= 40 && v <= 47)
    return static_cast<Attribute>((a & ~0x70) | (ansiColour(static_cast<std::uint8_t>(v - 40)) << 4));
  return a;
}

constexpr Attribute withForeground(Attribute a, int colour) { return static_cast<Attribute>((a & ~0x0F) | colour); }
constexpr Attribute withBackground(Attribute a, int colour) {
  return static_cast<Attribute>((a & ~0x70) | (colour << 4));
}

constexpr std::uint32_t packRgb(int r, int g, int b) {
  return static_cast<std::uint32_t>(r) << 16 | static_cast<std::uint32_t>(g) << 8 | static_cast<std::uint32_t>(b);
}
constexpr bool isColourValue(int v) { return v >= 0 && v <= kLargestColourValue; }

// A colour given as 0xRRGGBB, as the nearest foreground of 16 or background of 8.
constexpr Attribute withNearest(Attribute a, std::uint32_t rgb, bool foreground) {
  return foreground ? withForeground(a, nearestVgaColour(rgb, kForegroundColours))
                    : withBackground(a, nearestVgaColour(rgb, kBackgroundColours));
}

// ESC[?...h: the iCE request is mode 33 among the list's numbers.
bool asksIceColours(std::string_view text) {
  int value = 0;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    const char c = i < text.size() ? text[i] : ';';
    if (c >= '0' && c <= '9') {
      if (value <= kWideParameterCap) value = value * 10 + (c - '0');
    } else if (c == ';' || c == '=') {
      if (value == kIceColourMode) return true;
      value = 0;
    }
  }
  return false;
}

// The terminal's working steps. They live here rather than in the struct so that the
// header shows only what callers use.
struct Machine {
  AnsiInterpreter& t;
  Page& picture;

  // Widens the changed span to the byte offsets [from, to).
  void changed(int from, int to) {
    if (from < t.changedFrom) t.changedFrom = static_cast<std::uint16_t>(from);
    if (to > t.changedTo) t.changedTo = static_cast<std::uint16_t>(to);
  }

  void lineFeed(int& y) {
    if (++y < kRows) return;
    y = kRows - 1;
    scrollPageUp(picture, 1, t.attribute, 1, 1, kColumns, kRows);
    changed(0, kPageBytes);
  }

  void placeCursor(int column, int row) {
    t.column = static_cast<std::uint8_t>(column);
    t.row = static_cast<std::uint8_t>(row);
    t.cursorPlaced = true;
  }

  void putChar(std::uint8_t c) {
    int x = t.column - 1;
    int y = t.row - 1;
    switch (c) {
      case kBell:
        if (t.bellAllowance == 0) return;
        if (t.bellAllowance != kAnsiUnlimitedBells) --t.bellAllowance;
        ++t.bellsRung;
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
        // A cursor put out of range by hand draws at the nearest cell of the picture.
        {
          const int at = cellOffset(std::clamp(x + 1, 1, kColumns), std::clamp(y + 1, 1, kRows));
          picture.data()[at] = c;
          picture.data()[at + 1] = t.attribute;
          changed(at, at + 2);
        }
        if (++x == kColumns) {
          x = 0;
          lineFeed(y);
        }
        break;
    }
    placeCursor(x + 1, y + 1);
  }

  // Draws the glyphs from s on, up to the first byte that acts, straight into the
  // picture: nothing between two glyphs of a run can look at the cursor, so it is set
  // once at the end. Returns where the run stopped.
  const std::uint8_t* drawRun(const std::uint8_t* s, const std::uint8_t* end) {
    int x = t.column - 1;
    int y = t.row - 1;
    // A cursor put out of range by hand takes the careful way through putChar.
    if (x < 0 || x >= kColumns || y < 0 || y >= kRows) return s;
    const std::uint8_t* const start = s;
    const Attribute attribute = t.attribute;
    while (s != end) {
      // The rest of the row at most, so the loop itself needs no wrap check.
      const std::uint8_t* const rowEnd = s + std::min<std::ptrdiff_t>(end - s, kColumns - x);
      const int rowStart = cellOffset(x + 1, y + 1);
      std::uint8_t* cell = picture.data() + rowStart;
      const std::uint8_t* const from = s;
      while (s != rowEnd && !kActsInText[*s]) {
        cell[0] = *s++;
        cell[1] = attribute;
        cell += 2;
      }
      changed(rowStart, rowStart + 2 * static_cast<int>(s - from));
      x += static_cast<int>(s - from);
      if (x == kColumns) {
        x = 0;
        lineFeed(y);
      }
      if (s != rowEnd) break;
    }
    if (s != start) placeCursor(x + 1, y + 1);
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
    t.cursorPlaced = true;
  }

  void clear(int left, int top, int right, int bottom) {
    scrollPageUp(picture, 0, t.attribute, left, top, right, bottom);
    changed(cellOffset(left, top), cellOffset(right, bottom) + 2);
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
        placeCursor(1, 1);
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
    if (hasTodaysCodes(text, length)) {
      selectTodaysRendition(text, length, index, a);
    } else {
      // At least one parameter is always taken, so ESC[m means ESC[0m.
      do {
        a = applyRendition(a, takeParameter(text, length, index, 0));
      } while (index < length);
    }
    t.readIndex = static_cast<std::uint8_t>(index);
    t.attribute = a;
  }

  // An SGR list of today's terminals: bright colours by their own codes, and colours
  // from the 256-colour palette or in 24 bits, each as the nearest the PC shows.
  static void selectTodaysRendition(const char* text, int length, int& index, Attribute& a) {
    auto next = [&] { return takeParameter(text, length, index, 0, kWideParameterCap); };
    do {
      const int v = next();
      if (v == kExtendedForeground || v == kExtendedBackground) {
        const bool foreground = v == kExtendedForeground;
        if (index >= length) break;
        const int kind = next();
        if (kind == kIndexedColour && index < length) {
          const int n = next();
          if (isColourValue(n)) a = withNearest(a, xtermColour(n), foreground);
        } else if (kind == kDirectColour && index < length) {
          const int r = next();
          const int g = index < length ? next() : -1;
          const int b = index < length ? next() : -1;
          if (isColourValue(r) && isColourValue(g) && isColourValue(b)) a = withNearest(a, packRgb(r, g, b), foreground);
        }
      } else if (v >= kBrightForegrounds && v < kBrightForegrounds + 8) {
        a = withForeground(a, ansiColour(static_cast<std::uint8_t>(v - kBrightForegrounds)) | 0x08);
      } else if (v >= kBrightBackgrounds && v < kBrightBackgrounds + 8) {
        a = withBackground(a, ansiColour(static_cast<std::uint8_t>(v - kBrightBackgrounds)));
      } else {
        a = applyRendition(a, v);
      }
    } while (index < length);
  }

  // ESC[1;R;G;Bt and ESC[0;R;G;Bt: a 24-bit foreground or background, as the nearest
  // the PC shows. Any other list changes nothing.
  void selectTrueColour() {
    std::array<int, kTrueColourParameters> v{};
    if (takeWideParameters(t.parameterText(), v) != kTrueColourParameters) return;
    if (!isColourValue(v[1]) || !isColourValue(v[2]) || !isColourValue(v[3])) return;
    if (v[0] == kTrueColourForeground || v[0] == kTrueColourBackground)
      t.attribute = withNearest(t.attribute, packRgb(v[1], v[2], v[3]), v[0] == kTrueColourForeground);
  }

  void finish(std::uint8_t final) {
    t.readIndex = 0;
    if (ansiIsPrivateMode(t.parameterText())) {
      if (final == 'h' && asksIceColours(t.parameterText())) t.iceColours = true;
      return;
    }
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
      case Final::TrueColour:
        selectTrueColour();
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

  // Passes over the bytes of an operating-system command (a title, a hyperlink): none
  // of it is drawn. It ends at a bell, at ESC (which the caller looks at next) or when
  // it has grown to its limit.
  const std::uint8_t* skipCommandString(const std::uint8_t* s, const std::uint8_t* end) {
    for (; s != end; ++s) {
      if (*s == kBell) {
        t.parseState = kAnsiNormal;
        return s + 1;
      }
      if (*s == kEsc) {
        t.parseState = kAnsiCommandStringEscape;
        return s + 1;
      }
      if (++t.commandLength >= kAnsiCommandStringMax) {
        t.parseState = kAnsiNormal;
        return s + 1;
      }
    }
    return s;
  }

  // Interprets the bytes from s on, up to end or just after a bell that rang, and
  // returns where it stopped. Each state hands on to the next one directly, so a whole
  // sequence is read in one pass; the state is kept in the interpreter, so a stream
  // may stop anywhere and go on with the next call.
  const std::uint8_t* feed(const std::uint8_t* s, const std::uint8_t* end) {
    const std::uint32_t bells = t.bellsRung;
    while (s != end && t.bellsRung == bells) {
      switch (t.parseState) {
        case kAnsiNormal:
          // Sequences often follow one another with no text between.
          if (!kActsInText[*s]) {
            s = drawRun(s, end);
            if (s == end) return s;
          }
          if (*s != kEsc) {
            putChar(*s++);
            break;
          }
          ++s;
          t.parseState = kAnsiEscape;
          if (s == end) return s;
          [[fallthrough]];
        case kAnsiEscape: {
          const std::uint8_t byte = *s++;
          if (byte == kCommandStringStart) {
            t.parseState = kAnsiCommandString;
            t.commandLength = 0;
            break;
          }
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
          if (s == end) return s;
          [[fallthrough]];
        }
        case kAnsiParameters:
          s = collectParameters(s, end);
          if (s == end) return s;
          finish(*s++);
          t.parseState = kAnsiNormal;
          break;
        case kAnsiCommandString:
          s = skipCommandString(s, end);
          break;
        default:
          // After ESC inside a command: a backslash ends it; any other byte ends it too
          // and is read as the byte after a fresh ESC.
          if (*s == kBackslash) {
            ++s;
            t.parseState = kAnsiNormal;
          } else {
            t.parseState = kAnsiEscape;
          }
          break;
      }
    }
    return s;
  }
};

}  // namespace

void AnsiInterpreter::reset(int foreground, int background) {
  column = row = savedColumn = savedRow = 1;
  attribute = static_cast<Attribute>((foreground & 0x0F) | ((background & 0x07) << 4) | ((foreground & 0x10) ? 0x80 : 0));
  parameterLength = 0;
  parseState = kAnsiNormal;
  readIndex = 0;
  commandLength = 0;
  iceColours = false;
}

std::size_t AnsiInterpreter::interpret(Page& picture, std::string_view text) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  return static_cast<std::size_t>(Machine{*this, picture}.feed(bytes, bytes + text.size()) - bytes);
}

void AnsiInterpreter::interpretAll(Page& picture, std::string_view text) {
  while (!text.empty()) text.remove_prefix(interpret(picture, text));
}

}  // namespace vx
