// Framing the tty's byte stream: plain bytes, UTF-8 characters, ESC-prefixed Alt keys,
// CSI and SS3 sequences and mouse reports, with the ESC timeouts. Which key a complete
// sequence is comes from the tables in key_sequences.cpp.
#include "core/terminal/key_decoder.h"

#include <algorithm>
#include <iterator>

#include "core/cell.h"
#include "core/cp437.h"

namespace vx {
namespace {

constexpr KeyModifiers kAlt{false, true, false};

bool isFinalByte(char c) { return c >= 0x40 && c <= 0x7e; }
bool isParameterByte(char c) { return c >= 0x30 && c <= 0x3f; }
bool isIntermediateByte(char c) { return c >= 0x20 && c <= 0x2f; }
int byteValue(char c) { return static_cast<unsigned char>(c); }

InputEvent escKey() { return InputEvent::keyEvent(plainKey(27)); }

// The allowed second byte is narrower than 80-BF for some leads: that refuses overlong
// forms, surrogates and code points past U+10FFFF.
struct Utf8Lead {
  unsigned char first, last;         // lead bytes of this row
  std::size_t length;                // bytes in the character
  unsigned char secondLo, secondHi;  // allowed second byte
  unsigned char payload;             // bits of the lead byte that belong to the code point
};

constexpr Utf8Lead kUtf8Leads[] = {
    {0xC2, 0xDF, 2, 0x80, 0xBF, 0x1F}, {0xE0, 0xE0, 3, 0xA0, 0xBF, 0x0F},
    {0xE1, 0xEC, 3, 0x80, 0xBF, 0x0F}, {0xED, 0xED, 3, 0x80, 0x9F, 0x0F},
    {0xEE, 0xEF, 3, 0x80, 0xBF, 0x0F}, {0xF0, 0xF0, 4, 0x90, 0xBF, 0x07},
    {0xF1, 0xF3, 4, 0x80, 0xBF, 0x07}, {0xF4, 0xF4, 4, 0x80, 0x8F, 0x07},
};

struct Utf8Char {
  std::size_t length;  // 0 while the character is still incomplete
  bool valid;          // false: drop one byte and look again at the next
  char32_t codePoint;
};

Utf8Char utf8Front(std::string_view s) {
  const auto lead = static_cast<unsigned char>(s[0]);
  const auto* row = std::find_if(std::begin(kUtf8Leads), std::end(kUtf8Leads),
                                 [lead](const Utf8Lead& l) { return lead >= l.first && lead <= l.last; });
  if (row == std::end(kUtf8Leads)) return {1, false, 0};
  char32_t cp = lead & row->payload;
  for (std::size_t i = 1; i < row->length; ++i) {
    if (i >= s.size()) return {0, false, 0};
    const auto b = static_cast<unsigned char>(s[i]);
    const unsigned char lo = i == 1 ? row->secondLo : 0x80;
    const unsigned char hi = i == 1 ? row->secondHi : 0xBF;
    if (b < lo || b > hi) return {1, false, 0};
    cp = (cp << 6) | (b & 0x3F);
  }
  return {row->length, true, cp};
}

// One typed character at the front of s: an ASCII byte, or a UTF-8 character that becomes
// the code page 437 code of its glyph (dropped when the PC has no such glyph). Returns the
// bytes used, 0 while the character is incomplete.
std::size_t decodeCharacter(std::string_view s, KeyModifiers mods, std::vector<InputEvent>& out) {
  const auto b = static_cast<unsigned char>(s[0]);
  if (b < 0x80) {
    out.push_back(asciiKey(b, mods));
    return 1;
  }
  const Utf8Char c = utf8Front(s);
  if (c.valid)
    if (auto code = unicodeToCp437(c.codePoint)) out.push_back(InputEvent::keyEvent(plainKey(*code)));
  return c.length;
}

// Mouse report buttons 0 left, 1 middle, 2 right as the driver's held bits (left, right,
// middle in that order).
constexpr std::uint16_t kDriverButton[] = {1, 4, 2};
constexpr int kReportButtonBits = 3;   // 3 there: no button (motion) or, in X10, a release
constexpr int kReportWheelOrExtra = 64 | 128;

}  // namespace

void KeyDecoder::feed(std::string_view bytes, std::uint64_t nowMs, std::vector<InputEvent>& out) {
  // Time may have run out for what was pending before these bytes came.
  if (auto due = deadline(); due && nowMs >= *due) expire(nowMs, out);
  if (bytes.empty()) return;
  if (pending_.empty()) {
    const std::size_t used = consume(bytes, nowMs, out);
    if (used < bytes.size()) {
      pending_.assign(bytes.substr(used));
      pendingSince_ = introducedAt_ = nowMs;
    }
    return;
  }
  std::string joined = std::move(pending_);
  pending_.clear();
  const std::size_t had = joined.size();
  joined.append(bytes);
  const std::size_t used = consume(joined, nowMs, out);
  if (used == joined.size()) return;
  pending_.assign(joined, used);
  if (used != 0) {
    pendingSince_ = introducedAt_ = nowMs;  // a new key began among these bytes
  } else if (had == 1) {
    introducedAt_ = nowMs;  // the same key, now past its first byte
  }
}

std::optional<std::uint64_t> KeyDecoder::deadline() const {
  if (discarding_) return discardUntil_;
  if (pending_.empty()) return std::nullopt;
  if (pending_.size() == 1 && pending_[0] == kEsc) return pendingSince_ + kEscTimeoutMs;
  return (pending_[0] == kEsc ? introducedAt_ : pendingSince_) + kSequenceTimeoutMs;
}

void KeyDecoder::expire(std::uint64_t nowMs, std::vector<InputEvent>& out) {
  const auto due = deadline();
  if (!due || nowMs < *due) return;
  discarding_ = false;
  // A lone ESC is the Esc key; ESC O and ESC [ with nothing after them were Alt-O and
  // Alt-[. Anything longer is a sequence cut short, and typing its pieces would only put
  // rubbish into the picture.
  if (pending_.size() == 1 && pending_[0] == kEsc) {
    out.push_back(escKey());
  } else if (pending_.size() == 2 && pending_[0] == kEsc && (pending_[1] == 'O' || pending_[1] == '[')) {
    out.push_back(asciiKey(static_cast<std::uint8_t>(pending_[1]), kAlt));
  }
  pending_.clear();
}

std::size_t KeyDecoder::consume(std::string_view in, std::uint64_t nowMs, std::vector<InputEvent>& out) {
  std::size_t pos = 0;
  while (pos < in.size()) {
    if (discarding_) {
      const char c = in[pos];
      if (isParameterByte(c) || isIntermediateByte(c)) {
        ++pos;
        continue;
      }
      discarding_ = false;
      if (isFinalByte(c)) ++pos;
      continue;
    }
    const std::size_t used = decodeFront(in.substr(pos), nowMs, out);
    if (used == 0) break;
    pos += used;
  }
  return pos;
}

std::size_t KeyDecoder::decodeFront(std::string_view s, std::uint64_t nowMs, std::vector<InputEvent>& out) {
  if (s[0] != kEsc) return decodeCharacter(s, KeyModifiers{}, out);
  if (s.size() < 2) return 0;
  switch (s[1]) {
    case '[':
      return decodeCsi(s, nowMs, out);
    case 'O':
      return decodeSs3(s, nowMs, out);
    case kEsc:
      out.push_back(escKey());
      return 1;
    default: {
      // ESC and a key: the key with Alt.
      const std::size_t used = decodeCharacter(s.substr(1), kAlt, out);
      return used == 0 ? 0 : used + 1;
    }
  }
}

std::size_t KeyDecoder::decodeCsi(std::string_view s, std::uint64_t nowMs, std::vector<InputEvent>& out) {
  if (s.size() < 3) return 0;
  if (s[2] == '[') {  // the Linux console's F1-F5: CSI [ A .. CSI [ E
    if (s.size() < 4) return 0;
    if (!isFinalByte(s[3])) return 3;
    EscapeSequence seq = parseEscapeSequence('[', {}, s[3]);
    seq.marker = '[';
    dispatch(seq, out);
    return 4;
  }
  if (s[2] == 'M') {  // X10 mouse report: three raw bytes follow
    if (s.size() < 6) return 0;
    mouseReport(byteValue(s[3]) - 32, byteValue(s[4]) - 32, byteValue(s[5]) - 32, false, out);
    return 6;
  }
  for (std::size_t i = 2; i < s.size(); ++i) {
    const char c = s[i];
    if (isFinalByte(c)) {
      dispatch(parseEscapeSequence('[', s.substr(2, i - 2), c), out);
      return i + 1;
    }
    if (!isParameterByte(c) && !isIntermediateByte(c)) {
      // Broken off by a byte that cannot be in it: drop what came and decode that byte
      // afresh. ESC [ and a key was Alt-[.
      if (i == 2) out.push_back(asciiKey('[', kAlt));
      return i;
    }
    if (i + 1 >= kMaxSequence) {
      startDiscarding(nowMs);
      return i + 1;
    }
  }
  return 0;
}

std::size_t KeyDecoder::decodeSs3(std::string_view s, std::uint64_t nowMs, std::vector<InputEvent>& out) {
  for (std::size_t i = 2; i < s.size(); ++i) {
    const char c = s[i];
    if (isFinalByte(c)) {
      dispatch(parseEscapeSequence('O', s.substr(2, i - 2), c), out);
      return i + 1;
    }
    if (!(c >= '0' && c <= '9') && c != ';') {
      // ESC O and a key that cannot go on a sequence: Alt-O, then that key.
      if (i == 2) out.push_back(asciiKey('O', kAlt));
      return i;
    }
    if (i + 1 >= kMaxSequence) {
      startDiscarding(nowMs);
      return i + 1;
    }
  }
  return 0;
}

void KeyDecoder::dispatch(const EscapeSequence& seq, std::vector<InputEvent>& out) {
  if (seq.introducer == '[' && seq.marker == '<' && (seq.final == 'M' || seq.final == 'm')) {
    // SGR mouse report: CSI < button ; column ; row M (press, motion) or m (release).
    if (!seq.malformed && seq.param(0) >= 0 && seq.param(1) >= 0 && seq.param(2) >= 0)
      mouseReport(seq.param(0), seq.param(1), seq.param(2), seq.final == 'm', out);
    return;
  }
  if (auto event = decodeKeySequence(seq)) out.push_back(*event);
}

void KeyDecoder::mouseReport(int button, int column, int row, bool release, std::vector<InputEvent>& out) {
  // The wheel and the extra buttons have nothing to stand for on the PC mouse.
  if (button < 0 || (button & kReportWheelOrExtra) != 0) return;
  const int which = button & kReportButtonBits;
  const std::uint16_t bit = which == kReportButtonBits ? 0 : kDriverButton[which];
  // A terminal larger than the picture reports cells beyond it. A press there is no
  // click on the picture: that button is ignored until it is let go, wherever it goes
  // meanwhile, and the pointer wandering out there with nothing held stays where it
  // left the picture. A button pressed on the picture keeps being followed outside it,
  // at the picture's edge, so a drag can reach the edge and its release always comes.
  const bool outside = column < 1 || column > kColumns || row < 1 || row > kRows;
  if ((ignored_ & bit) != 0) {
    if (release) ignored_ = static_cast<std::uint16_t>(ignored_ & ~bit);
    return;
  }
  if (outside) {
    if (bit != 0 && !release && (buttons_ & bit) == 0) {
      ignored_ |= bit;
      return;
    }
    if (buttons_ == 0) {
      if (which == kReportButtonBits) ignored_ = 0;  // nothing held any more
      return;
    }
  }
  if (which == kReportButtonBits) {
    buttons_ = ignored_ = 0;  // motion with nothing held, or an X10 release (which names no button)
  } else if (release) {
    buttons_ = static_cast<std::uint16_t>(buttons_ & ~bit);
  } else {
    buttons_ |= bit;  // a press, or motion with that button held
  }
  out.push_back(InputEvent::mouseEvent(std::clamp(column, 1, kColumns), std::clamp(row, 1, kRows), buttons_));
}

void KeyDecoder::startDiscarding(std::uint64_t nowMs) {
  discarding_ = true;
  discardUntil_ = nowMs + kSequenceTimeoutMs;
}

}  // namespace vx
