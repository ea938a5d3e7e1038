// Terminal input to PC input: the bytes read from the tty become BIOS keys, the
// keyboard-hook codes of Ctrl-Up / Ctrl-Down, and mouse reports.
//
// Two halves: key_decoder.cpp frames the byte stream (plain bytes, UTF-8, ESC-prefixed
// Alt keys, CSI / SS3 sequences, mouse reports, the ESC timeouts); key_sequences.cpp
// holds the tables that say which PC key a complete sequence stands for.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/input_event.h"

namespace vx {

struct EscapeSequence;

class KeyDecoder {
 public:
  // A lone ESC is the Esc key when nothing follows within this time.
  static constexpr std::uint64_t kEscTimeoutMs = 50;
  // Once ESC [ or ESC O has arrived, the rest of the sequence is awaited this long, so a
  // slow link never splits an arrow key into Esc and letters.
  static constexpr std::uint64_t kSequenceTimeoutMs = 200;
  // No key sequence comes near this; a longer one is eaten up to its end, unbuffered.
  static constexpr std::size_t kMaxSequence = 64;

  // Feeds bytes read from the tty at time nowMs (monotonic ms); complete events are appended to out.
  void feed(std::string_view bytes, std::uint64_t nowMs, std::vector<InputEvent>& out);
  // When pending bytes must be resolved by expire(), or nullopt when nothing is pending.
  std::optional<std::uint64_t> deadline() const;
  // Resolves what is pending once nowMs has reached the deadline (a lone ESC becomes the Esc key).
  void expire(std::uint64_t nowMs, std::vector<InputEvent>& out);

 private:
  std::size_t consume(std::string_view in, std::uint64_t nowMs, std::vector<InputEvent>& out);
  std::size_t decodeFront(std::string_view s, std::uint64_t nowMs, std::vector<InputEvent>& out);
  std::size_t decodeCsi(std::string_view s, std::uint64_t nowMs, std::vector<InputEvent>& out);
  std::size_t decodeSs3(std::string_view s, std::uint64_t nowMs, std::vector<InputEvent>& out);
  void dispatch(const EscapeSequence& seq, std::vector<InputEvent>& out);
  void mouseReport(int button, int column, int row, bool release, std::vector<InputEvent>& out);
  void startDiscarding(std::uint64_t nowMs);

  std::string pending_;              // an unfinished key or sequence, at most kMaxSequence bytes
  std::uint64_t pendingSince_ = 0;   // when its first byte arrived
  std::uint64_t introducedAt_ = 0;   // when its second byte arrived (ESC [, ESC O, ESC + key)
  bool discarding_ = false;          // eating an over-long sequence up to its final byte
  std::uint64_t discardUntil_ = 0;   // ... but not for ever
  std::uint16_t buttons_ = 0;        // physical mouse buttons held: bit 0 left, 1 right, 2 middle
  std::uint16_t ignored_ = 0;        // buttons pressed outside the picture, ignored until let go
};

// ---- Shared by the two halves of the decoder ------------------------------------

// The modifiers a terminal reports with a key. Super, hyper, meta and the lock keys are
// left out: the PC keyboard has nothing for them.
struct KeyModifiers {
  bool shift = false;
  bool alt = false;
  bool ctrl = false;
};

// The xterm / kitty modifier parameter: 1 + (shift 1, alt 2, ctrl 4, ...); absent is none.
KeyModifiers modifiersFromParameter(int parameter);

// A complete CSI or SS3 sequence, taken apart.
struct EscapeSequence {
  static constexpr int kMaxGroups = 4;     // ';'-separated parameters kept
  static constexpr int kMaxSubs = 3;       // ':'-separated sub-parameters kept of each
  static constexpr int kParameterLimit = 1'000'000;  // larger numbers saturate here

  char introducer = '[';        // '[' for CSI, 'O' for SS3
  char marker = 0;              // private marker '<' '=' '>' '?', or '[' for the Linux console's CSI [ x
  bool malformed = false;       // intermediate bytes or a misplaced marker: nothing a key sends
  char final = 0;
  int groupCount = 0;
  // -1 where absent.
  std::array<std::array<int, kMaxSubs>, kMaxGroups> params = {
      {{-1, -1, -1}, {-1, -1, -1}, {-1, -1, -1}, {-1, -1, -1}}};

  // A parameter, or -1 when it is absent.
  int param(int group, int sub = 0) const;
};

// Parses the bytes between the introducer and the final byte.
EscapeSequence parseEscapeSequence(char introducer, std::string_view body, char final);

// The key or hook event a complete sequence stands for (legacy xterm, vt220, rxvt and
// Linux console forms, and the kitty keyboard protocol), or nullopt for replies, key
// releases and sequences we have no key for.
std::optional<InputEvent> decodeKeySequence(const EscapeSequence& seq);

// An ASCII key (0-127 as typed) with modifiers, as the PC keyboard gives it: Alt-letter,
// Ctrl-letter, Backspace, the solid space ...
InputEvent asciiKey(std::uint8_t code, KeyModifiers mods);

}  // namespace vx
