#include "core/terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace vx {

// Readable failures: "Alt-A", "hook Ctrl-Up", "mouse 10,5 buttons 1".
void PrintTo(const InputEvent& e, std::ostream* os) {
  switch (e.kind) {
    case InputEvent::Kind::Key:
      *os << keyName(e.key) << (e.key.shift ? " +shift" : "") << " [" << int(e.key.code) << "," << int(e.key.scan) << "]";
      break;
    case InputEvent::Kind::Hook:
      *os << "hook " << hookName(e.hook);
      break;
    case InputEvent::Kind::Mouse:
      *os << "mouse " << e.column << "," << e.row << " buttons " << e.buttons;
      break;
  }
}

namespace {

using namespace std::string_literals;
using Events = std::vector<InputEvent>;

InputEvent key(int code, bool shift = false) {
  return InputEvent::keyEvent(plainKey(static_cast<std::uint8_t>(code), shift));
}
InputEvent ext(int scanCode, bool shift = false) {
  PcKey k = extendedKey(static_cast<std::uint8_t>(scanCode));
  k.shift = shift;
  return InputEvent::keyEvent(k);
}
InputEvent hook(int code) { return InputEvent::hookEvent(static_cast<std::uint8_t>(code)); }
InputEvent mouse(int column, int row, int buttons) {
  return InputEvent::mouseEvent(column, row, static_cast<std::uint16_t>(buttons));
}
const InputEvent kSolidSpace = InputEvent::keyEvent(PcKey{32, 57, true});
const InputEvent kEscKey = key(27);

std::string visible(const std::string& bytes) {
  std::string s;
  for (unsigned char c : bytes) {
    if (c == 27) {
      s += "ESC";
    } else if (c < 32 || c >= 127) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02x", c);
      s += buf;
    } else {
      s += static_cast<char>(c);
    }
  }
  return s;
}

constexpr std::uint64_t kLongAfter = 1'000'000;

// Everything the bytes become once no more follow.
Events decodeWhole(const std::string& bytes) {
  KeyDecoder d;
  Events out;
  d.feed(bytes, 1000, out);
  d.expire(kLongAfter, out);
  return out;
}

// The same bytes arriving one read per byte, all within the timeouts.
Events decodeByteByByte(const std::string& bytes) {
  KeyDecoder d;
  Events out;
  for (char c : bytes) d.feed(std::string_view(&c, 1), 1000, out);
  d.expire(kLongAfter, out);
  return out;
}

struct Case {
  std::string bytes;
  Events expected;
};

void expectDecodes(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    EXPECT_EQ(decodeWhole(c.bytes), c.expected) << visible(c.bytes);
    EXPECT_EQ(decodeByteByByte(c.bytes), c.expected) << visible(c.bytes) << " one byte per read";
  }
}

TEST(KeyDecoder, PlainBytesAndUtf8) {
  expectDecodes({
      {"a", {key('a')}},
      {"Z~ ", {key('Z'), key('~'), key(' ')}},
      {"\x01\x1a", {key(1), key(26)}},
      {"\t\r", {key(9), key(13)}},
      {"\x7f\x08", {key(8), key(8)}},
      {"\x1c\x1f", {key(28), key(31)}},
      {"\0"s, {kSolidSpace}},
      {"é░", {key(130), key(176)}},
      {"a€b", {key('a'), key('b')}},  // no such glyph on the PC
      // Not UTF-8: a stray continuation, bytes that never start a character, a lead byte
      // cut short, an overlong '/', a surrogate. Each is dropped and what follows survives.
      {"\x80\xff\xc3(", {key('(')}},
      {"\xc0\xafz\xed\xa0\x80y", {key('z'), key('y')}},
  });
}

TEST(KeyDecoder, AltKeys) {
  expectDecodes({
      {"\x1b" "a", {ext(30)}},
      {"\x1bZ", {ext(44)}},
      {"\x1b" "1\x1b" "9\x1b" "0", {ext(120), ext(128), ext(129)}},
      {"\x1b=\x1b-", {ext(131), ext(130)}},
      {"\x1b[97;3u", {ext(30)}},
      {"\x1b[48;3u", {ext(129)}},
      {"\x1b[61;3u", {ext(131)}},
      {"\x1b[122;7u", {ext(44)}},  // Ctrl-Alt-Z: Alt wins, as on the PC
      // Alt with keys that have no Alt form on the PC gives the key itself.
      {"\x1b;\x1b\x7f\x1b\r\x1bé", {key(';'), key(8), key(13), key(130)}},
      {"\x1b\x1b", {kEscKey, kEscKey}},
      {"\x1b\x1b[A", {kEscKey, ext(72)}},
  });
}

TEST(KeyDecoder, FunctionKeys) {
  expectDecodes({
      {"\x1bOP\x1bOQ\x1bOR\x1bOS", {ext(59), ext(60), ext(61), ext(62)}},
      {"\x1b[11~\x1b[12~\x1b[13~\x1b[14~", {ext(59), ext(60), ext(61), ext(62)}},
      {"\x1b[15~\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~",
       {ext(63), ext(64), ext(65), ext(66), ext(67), ext(68)}},
      {"\x1b[[A\x1b[[B\x1b[[C\x1b[[D\x1b[[E", {ext(59), ext(60), ext(61), ext(62), ext(63)}},
      {"\x1b[23~\x1b[24~", {ext(133), ext(114)}},  // F12 is Ctrl-PrtSc
      {"\x1b[1;2P\x1b[20;2~\x1b[25~", {ext(84, true), ext(92, true), ext(86, true)}},
      {"\x1b[1;3P\x1b[15;3~\x1b[21;3~", {ext(104), ext(108), ext(113)}},
      {"\x1b[1;5Q\x1b[15;5~\x1b[19;5~", {ext(95), ext(98), ext(101)}},
      {"\x1bO5R\x1b[11^", {ext(96), ext(94)}},      // old SS3 and rxvt spellings of Ctrl
      {"\x1b[1;7P\x1b[1;6S", {ext(104), ext(97, true)}},  // Alt over Ctrl over Shift
      {"\x1b[23;2~\x1b[24;5~", {ext(135, true), ext(114)}},
  });
}

TEST(KeyDecoder, CursorAndEditingKeys) {
  expectDecodes({
      {"\x1b[A\x1b[B\x1b[C\x1b[D", {ext(72), ext(80), ext(77), ext(75)}},
      {"\x1bOA\x1bOB\x1bOC\x1bOD", {ext(72), ext(80), ext(77), ext(75)}},
      {"\x1b[H\x1bOH\x1b[1~\x1b[7~", {ext(71), ext(71), ext(71), ext(71)}},
      {"\x1b[F\x1bOF\x1b[4~\x1b[8~", {ext(79), ext(79), ext(79), ext(79)}},
      {"\x1b[5~\x1b[6~\x1b[2~\x1b[3~", {ext(73), ext(81), ext(82), ext(83)}},
      {"\x1b[1;5D\x1b[1;5C\x1bOd", {ext(115), ext(116), ext(115)}},
      {"\x1b[1;5H\x1b[1;5~\x1b[7^", {ext(119), ext(119), ext(119)}},
      {"\x1b[1;5F\x1b[4;5~", {ext(117), ext(117)}},
      {"\x1b[5;5~\x1b[5^\x1b[6;5~", {ext(132), ext(132), ext(118)}},
      // Ctrl-Up and Ctrl-Down are keyboard-hook codes, whatever else is held.
      {"\x1b[1;5A\x1b[1;5B\x1b[1;6A\x1bOa", {hook(160), hook(164), hook(160), hook(160)}},
      // Other modifiers fall back to the nearest PC key.
      {"\x1b[1;3A\x1b[1;3D\x1b[1;2C\x1b[a\x1b[3;5~",
       {ext(72), ext(75), ext(77, true), ext(72, true), ext(83)}},
      {"\x1b[Z\x1b[9;2u", {ext(15, true), ext(15, true)}},
  });
}

TEST(KeyDecoder, KittyKeysAndSolidSpace) {
  expectDecodes({
      {"\x1b[32;2u\x1b[27;2;32~\x1b[32;5u", {kSolidSpace, kSolidSpace, kSolidSpace}},
      {"\x1b[32u\x1b[32;3u", {key(' '), key(' ')}},
      {"\x1b[27u\x1b[13u\x1b[9u\x1b[127u", {kEscKey, key(13), key(9), key(8)}},
      {"\x1b[13;2u\x1b[127;3u", {key(13, true), key(8)}},
      {"\x1b[97;5u\x1b[122;5u\x1b[97;6u", {key(1), key(26), key(1, true)}},
      {"\x1b[91;5u\x1b[27;5;97~", {kEscKey, key(1)}},  // Ctrl-[, and modifyOtherKeys
      {"\x1b[97;2u\x1b[97:65;2u\x1b[233u", {key('A', true), key('A', true), key(130)}},
      {"\x1b[57399u\x1b[57408u\x1b[57414u\x1b[57419;5u", {key('0'), key('9'), key(13), hook(160)}},
      // Releases and keys the PC has not got (a Shift key alone) type nothing; repeats do.
      {"\x1b[97;5:3u\x1b[1;5:3A\x1b[57441;2u", {}},
      {"\x1b[97;5:2u", {key(1)}},
      {"\x1bOp\x1bOM", {key('0'), key(13)}},
  });
}

TEST(KeyDecoder, RepliesAndBrokenSequencesTypeNothing) {
  expectDecodes({
      {"\x1b[?62;22c\x1b[>1;10;0c\x1b[?1u\x1b[I\x1b[O", {}},
      {"\x1b[99~\x1b[2;3R\x1b[200~\x1b[1 q\x1b[?1;2$y", {}},
      {"a\x1b[Ab\x1b[1;5Bc", {key('a'), ext(72), key('b'), hook(164), key('c')}},
      // Cut off by a byte that cannot be part of it: the piece is dropped, the byte counts.
      {"\x1b[1\rx", {key(13), key('x')}},
      {"\x1b[\x1b[A\x1bO\r", {key('['), ext(72), ext(24), key(13)}},
      // Left unfinished: ESC O and ESC [ alone were Alt keys, longer pieces are dropped.
      {"\x1b", {kEscKey}},
      {"\x1bO", {ext(24)}},
      {"\x1b[", {key('[')}},
      {"\x1b[1;5", {}},
      {"\x1b[<0;10", {}},
      // An absurdly long sequence is eaten whole, not typed and not buffered.
      {"\x1b[" + std::string(5000, '1') + "Ax", {key('x')}},
  });
}

TEST(KeyDecoder, MouseReportsKeepTheHeldButtons) {
  expectDecodes({
      // Driver bits: left 1, right 2, middle 4; the report numbers left 0, middle 1, right 2.
      {"\x1b[<0;10;5M\x1b[<32;11;5M\x1b[<2;11;5M\x1b[<0;12;6m\x1b[<1;12;6M\x1b[<2;12;6m\x1b[<1;13;6m",
       {mouse(10, 5, 1), mouse(11, 5, 1), mouse(11, 5, 3), mouse(12, 6, 2), mouse(12, 6, 6),
        mouse(12, 6, 4), mouse(13, 6, 0)}},
      {"\x1b[<0;3;3M\x1b[<64;3;3M\x1b[<65;3;3M\x1b[<0;3;3m", {mouse(3, 3, 1), mouse(3, 3, 0)}},
      // Motion with nothing held clears a button whose release never came.
      {"\x1b[<2;5;5M\x1b[<35;6;5M", {mouse(5, 5, 2), mouse(6, 5, 0)}},
      // X10: a release names no button; motion carries 32.
      {"\x1b[M !!\x1b[M@\"!\x1b[M#\"!", {mouse(1, 1, 1), mouse(2, 1, 1), mouse(2, 1, 0)}},
  });
}

// A terminal larger than the picture reports cells beyond it.
TEST(KeyDecoder, ReportsBeyondThePictureCountOnlyForAButtonPressedOnIt) {
  expectDecodes({
      // A click out there and the pointer wandering there are nothing; a click on the picture is.
      {"\x1b[<0;100;30M\x1b[<0;100;30m\x1b[<35;300;100M\x1b[<35;0;0M\x1b[<0;5;5M", {mouse(5, 5, 1)}},
      // A button pressed out there stays ignored until let go, even dragged onto the picture.
      {"\x1b[<0;90;5M\x1b[<32;50;5M\x1b[<0;50;5m\x1b[<35;51;5M", {mouse(51, 5, 0)}},
      // A drag begun on the picture is followed at its edge, and its release comes.
      {"\x1b[<0;70;5M\x1b[<32;95;30M\x1b[<0;95;30m", {mouse(70, 5, 1), mouse(80, 25, 1), mouse(80, 25, 0)}},
      // The right button pressed out there while the left drags on the picture.
      {"\x1b[<0;10;5M\x1b[<2;99;5M\x1b[<2;99;5m\x1b[<0;10;5m", {mouse(10, 5, 1), mouse(10, 5, 0)}},
      // X10: a press out there and its release, which names no button.
      {"\x1b[M\"\xff\xff\x1b[M#\xff\xff\x1b[M %%", {mouse(5, 5, 1)}},
  });
}

// Random presses, releases and motion in and beyond the picture of a 100 x 32 terminal,
// against the rules: what is given lies on the picture, holds exactly the buttons
// pressed on it, and comes for every report about them; the rest is never given.
TEST(KeyDecoder, RandomMouseReportsKeepToThePicture) {
  std::mt19937 random(24);
  KeyDecoder d;
  constexpr std::uint16_t kBit[] = {1, 4, 2};  // report button 0 left, 1 middle, 2 right
  enum Held { Up, OnPicture, Beyond };
  Held held[3] = {Up, Up, Up};
  for (int i = 0; i < 20000; ++i) {
    const int button = static_cast<int>(random() % 3);
    const int column = 1 + static_cast<int>(random() % 100), row = 1 + static_cast<int>(random() % 32);
    const bool inside = column <= 80 && row <= 25;
    const bool anyHeld = held[0] != Up || held[1] != Up || held[2] != Up;
    char report[32];
    bool given;
    if (random() % 4 == 0 && !anyHeld) {  // motion with nothing held
      std::snprintf(report, sizeof report, "\x1b[<35;%d;%dM", column, row);
      given = inside;
    } else if (held[button] == Up) {
      std::snprintf(report, sizeof report, "\x1b[<%d;%d;%dM", button, column, row);
      held[button] = inside ? OnPicture : Beyond;
      given = inside;
    } else {
      const bool release = random() % 2 == 0;  // else a drag
      std::snprintf(report, sizeof report, "\x1b[<%d;%d;%d%c", button + (release ? 0 : 32), column, row,
                    release ? 'm' : 'M');
      given = held[button] == OnPicture;
      if (release) held[button] = Up;
    }
    std::uint16_t buttons = 0;
    for (int b = 0; b < 3; ++b)
      if (held[b] == OnPicture) buttons |= kBit[b];
    Events out;
    d.feed(report, 0, out);
    SCOPED_TRACE(std::string(report + 1) + " at step " + std::to_string(i));
    ASSERT_EQ(out.size(), given ? 1u : 0u);
    if (given) {
      EXPECT_EQ(out[0], mouse(std::min(column, 80), std::min(row, 25), buttons));
    }
  }
}

TEST(KeyDecoder, LoneEscIsEscOnlyAfterItsTimeout) {
  KeyDecoder d;
  Events out;
  EXPECT_EQ(d.deadline(), std::nullopt);
  d.feed("\x1b", 1000, out);
  EXPECT_TRUE(out.empty());
  EXPECT_EQ(d.deadline(), 1050u);
  d.expire(1049, out);
  EXPECT_TRUE(out.empty());
  d.expire(1050, out);
  EXPECT_EQ(out, Events{kEscKey});
  EXPECT_EQ(d.deadline(), std::nullopt);
}

TEST(KeyDecoder, EscThenKeyInALaterRead) {
  struct Timing {
    std::uint64_t gap;
    Events expected;
  };
  // The backend may be late calling expire(): a read past the deadline still splits them.
  for (const Timing& t : {Timing{49, {ext(45)}}, Timing{50, {kEscKey, key('x')}}}) {
    KeyDecoder d;
    Events out;
    d.feed("\x1b", 0, out);
    d.feed("x", t.gap, out);
    EXPECT_EQ(out, t.expected) << "gap " << t.gap;
    EXPECT_EQ(d.deadline(), std::nullopt);
  }
}

TEST(KeyDecoder, StartedSequenceIsAwaitedForItsLongerTimeout) {
  {
    // A slow link: ESC, then '[' 40 ms later, the rest trickling in.
    KeyDecoder d;
    Events out;
    d.feed("\x1b", 0, out);
    d.feed("[", 40, out);
    EXPECT_EQ(d.deadline(), 240u);
    d.expire(100, out);
    d.feed("1;5", 150, out);
    EXPECT_TRUE(out.empty());
    d.feed("C", 239, out);
    EXPECT_EQ(out, Events{ext(116)});
  }
  {
    // ESC O waits past the Esc timeout, then is Alt-O.
    KeyDecoder d;
    Events out;
    d.feed("\x1bO", 0, out);
    d.expire(50, out);
    EXPECT_TRUE(out.empty());
    d.expire(200, out);
    EXPECT_EQ(out, Events{ext(24)});
  }
  {
    // Too late: the piece is dropped and the late byte is an ordinary key.
    KeyDecoder d;
    Events out;
    d.feed("\x1b[1;5", 0, out);
    d.feed("C", 200, out);
    EXPECT_EQ(out, Events{key('C')});
  }
}

TEST(KeyDecoder, GarbageNeverHangsOrLeaksAnythingOdd) {
  // Bytes weighted towards the ones that steer the decoder, in random reads at random times.
  const std::string alphabet = "\x1b\x1b\x1b[[[OOM<;;:0123456789~uABPZa m\r\x7f\x80\xc3\xe2\xf0\xff"s + '\0';
  std::mt19937 random(12345);
  KeyDecoder d;
  Events out;
  std::uint64_t now = 0;
  for (int read = 0; read < 20000; ++read) {
    std::string chunk(random() % 12, ' ');
    for (char& c : chunk) c = random() % 4 == 0 ? static_cast<char>(random()) : alphabet[random() % alphabet.size()];
    now += random() % 60;
    d.feed(chunk, now, out);
    if (auto due = d.deadline()) {
      ASSERT_LE(*due, now + KeyDecoder::kSequenceTimeoutMs);
      if (random() % 2) d.expire(*due, out);
      now = std::max(now, *due - 1);
    }
  }
  d.expire(now + kLongAfter, out);
  EXPECT_EQ(d.deadline(), std::nullopt);
  for (const InputEvent& e : out) {
    if (e.kind == InputEvent::Kind::Hook) {
      EXPECT_TRUE(e.hook == 160 || e.hook == 164);
    } else if (e.kind == InputEvent::Kind::Mouse) {
      EXPECT_TRUE(e.column >= 1 && e.column <= 80 && e.row >= 1 && e.row <= 25);
      EXPECT_LE(e.buttons, 7);
    }
  }
}

}  // namespace
}  // namespace vx
