// The ANSI interpreter both programs read text files with: a byte stream of text and
// escape sequences drawn onto an 80 x 25 picture, with the fixed geometry of the PC
// text display. It knows nothing of a screen: whoever shows the picture puts the
// hardware cursor where the interpreter placed its own and sounds the bells it rang.
// Its cursor, colour and half-read sequence persist between calls, so a stream may
// arrive a byte at a time.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string_view>

#include "core/cell.h"

namespace vx {

constexpr int kAnsiParameterMax = 255;  // parameter characters kept per sequence
constexpr int kAnsiParameterCap = 80;   // larger numbers count as this
// An operating-system command (ESC ] ... BEL) that has not ended after this many bytes
// ends there: a file that never closes one must not swallow the rest of the picture.
constexpr int kAnsiCommandStringMax = 512;
constexpr std::uint32_t kAnsiUnlimitedBells = std::numeric_limits<std::uint32_t>::max();

// Bells that sound during one load; further bell bytes are silent, since every bell
// holds the program for its tone.
constexpr std::uint32_t kAnsiBellsPerLoad = 4;

enum AnsiParseState : std::uint8_t {
  kAnsiNormal = 0,      // plain text
  kAnsiEscape = 1,      // ESC seen
  kAnsiParameters = 2,  // collecting parameters after ESC[
  kAnsiCommandString = 3,        // inside an operating-system command after ESC ]
  kAnsiCommandStringEscape = 4,  // ESC seen inside one: a backslash ends it, anything else starts afresh
};

struct AnsiInterpreter {
  std::uint8_t column = 1;  // 1-80
  std::uint8_t row = 1;     // 1-25
  std::uint8_t savedColumn = 1;
  std::uint8_t savedRow = 1;
  Attribute attribute = 7;
  std::uint8_t parseState = kAnsiNormal;
  std::uint8_t readIndex = 0;  // next parameter to take from the parameter text
  std::uint8_t parameterLength = 0;
  std::array<char, kAnsiParameterMax> parameterChars{};
  std::uint16_t commandLength = 0;  // bytes of the operating-system command read so far
  // ESC[?33h asked for iCE colours (bright backgrounds instead of blinking) since the
  // last reset; a loader gives it the force of a SAUCE flag.
  bool iceColours = false;
  // Bells that may still sound. Each bell holds the program for its tone, so a loader
  // lowers this while it reads a file: a file full of bell bytes must not stall it.
  std::uint32_t bellAllowance = kAnsiUnlimitedBells;
  // Bells rung so far (within the allowance); it only ever counts up, so a caller
  // compares it before and after.
  std::uint32_t bellsRung = 0;
  // The cursor was placed since whoever shows the picture last looked: the hardware
  // cursor belongs at column, row.
  bool cursorPlaced = false;
  // The byte offsets [changedFrom, changedTo) of the picture that hold every cell
  // written since a caller last called forgetChanges: a reader that must know what a
  // byte changed looks there only.
  std::uint16_t changedFrom = kPageBytes;
  std::uint16_t changedTo = 0;

  void forgetChanges() {
    changedFrom = kPageBytes;
    changedTo = 0;
  }
  std::string_view parameterText() const { return {parameterChars.data(), parameterLength}; }

  // Starts a new stream: cursor home, nothing saved, no half-read sequence, and the
  // attribute of foreground 0-15 (+16 for blink) on background 0-7.
  void reset(int foreground, int background);
  // Reads text onto the picture until its end, or until just after a bell that rings
  // so that it can sound before anything further is drawn. Returns the bytes read.
  std::size_t interpret(Page& picture, std::string_view text);
  // All of text, the bells it rings counted in bellsRung.
  void interpretAll(Page& picture, std::string_view text);
};

// Swaps bits 0 and 2: ANSI colour order (red first) to the PC's (blue first) and back.
constexpr std::uint8_t ansiColour(std::uint8_t colour) {
  return static_cast<std::uint8_t>((colour & ~5u) | ((colour & 1u) << 2) | ((colour & 4u) >> 2));
}

// Digits, the separators ";" and "=", and the "?" of private modes: what a sequence's
// parameters are made of.
constexpr bool ansiIsParameterChar(std::uint8_t byte) {
  return (byte >= '0' && byte <= '9') || byte == ';' || byte == '=' || byte == '?';
}
// A sequence whose parameters hold a "?" sets a private mode: whatever its final, it
// draws nothing and changes nothing but the iCE request.
bool ansiIsPrivateMode(std::string_view parameterText);
// Final bytes the terminal acts on (or deliberately ignores); any other final shows
// the whole sequence as text.
bool ansiIsKnownFinal(std::uint8_t byte);
// Known finals whose command leaves the cursor where it is, whatever the parameters.
bool ansiFinalKeepsCursor(std::uint8_t byte);

}  // namespace vx
