// A file loaded for editing that comes in as a recording is replayed before the next
// key; the replay must give back the page the load drew, which is what the viewer and
// --export show. Checked on every corpus file and on seeded random streams of what a
// recording can get wrong: cursor moves, erasures, typed erasures, today's sequences and
// Unix line ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "editor/animator/editor_playback.h"
#include "editor/load_save.h"
#include "temp_dir.h"
#include "tests/editor_rig.h"

namespace vx {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

bool blank(Cell c) { return isEmptyCell(cellCharacter(c), cellAttribute(c)); }

// The first cell the replay shows otherwise than the load drew it (a blank on black may
// differ in its unseen foreground), or an empty text.
std::string firstUnlike(const Page& drawn, const Page& replayed) {
  for (int row = 1; row <= kRows; ++row) {
    for (int column = 1; column <= kColumns; ++column) {
      const Cell a = cellAt(drawn, column, row), b = cellAt(replayed, column, row);
      if (a == b || (blank(a) && blank(b))) continue;
      return "cell " + std::to_string(column) + "," + std::to_string(row) + " drawn " +
             std::to_string(cellCharacter(a)) + "/" + std::to_string(cellAttribute(a)) + ", replayed " +
             std::to_string(cellCharacter(b)) + "/" + std::to_string(cellAttribute(b));
    }
  }
  return {};
}

// One editor that loads file after file.
struct Loader {
  TempDir dir;
  test::EditorRig rig{"", test::RigSetup{.homeDirectory = dir.path.string(), .workDirectory = dir.path.string()}};

  // Loads the bytes for editing; what a replay shows otherwise than the load drew, "full"
  // when the recording could not hold the whole file, or "" when all is well.
  std::string replayDifference(const std::string& bytes, const std::string& name = "ART.ANS") {
    // One file at a time: DOS names do not tell ART.ans from ART.ANS.
    for (const std::string& old : dir.names()) fs::remove(dir.path / old);
    dir.write(name, bytes);
    Editor& e = rig.e();
    e.animation.animationMode = false;  // a fresh recording: nothing to append to
    e.animation.used = e.animation.limit = 0;
    loadFile(e, dir.dos(name), "Load Screen", true);
    if (!e.animation.animationMode) return {};  // a picture: no recording to replay
    if (e.animation.used >= e.animation.capacity) return "full";
    const Page drawn = currentPageImage(e.pages);
    replayIfPending(e);
    return firstUnlike(drawn, currentPageImage(e.pages));
  }
};

TEST(LoadedReplay, EveryCorpusFileReplaysToItsPicture) {
  Loader loader;
  for (const auto& entry : fs::directory_iterator(VX_CORPUS_DIR)) {
    if (!entry.is_regular_file() || entry.path().filename() == "INDEX.tsv") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string difference = loader.replayDifference(bytes, "ART" + entry.path().extension().string());
    // A recording too big for the buffer holds only the start of the file.
    if (difference == "full") continue;
    EXPECT_EQ(difference, "") << entry.path().filename();
  }
}

// Streams of the pieces recordings go wrong on, in random order, with random numbers.
class StreamMaker {
 public:
  explicit StreamMaker(std::uint32_t seed) : rng_(seed) {}

  std::string stream(bool unixLineEnds) {
    std::string s = pick(2) == 0 ? esc("[5;10H") : "";  // most streams are animations at once
    const int pieces = 20 + pick(300);
    for (int i = 0; i < pieces; ++i) s += piece(unixLineEnds);
    return s;
  }

 private:
  std::mt19937 rng_;

  int pick(int n) { return static_cast<int>(rng_() % static_cast<std::uint32_t>(n)); }
  std::string number(int n) { return std::to_string(pick(n)); }
  static std::string esc(const std::string& rest) { return "\x1b" + rest; }

  std::string piece(bool unixLineEnds) {
    switch (pick(12)) {
      case 0:
      case 1: {  // text
        std::string text;
        for (int n = 1 + pick(8); n > 0; --n) text += static_cast<char>('!' + pick(90));
        return text;
      }
      case 2:  // moves
        switch (pick(7)) {
          case 0: return esc("[" + number(27) + ";" + number(82) + "H");
          case 1: return esc("[" + number(6) + "A");
          case 2: return esc("[" + number(6) + "B");
          case 3: return esc("[" + number(9) + "C");
          case 4: return esc("[" + number(9) + "D");
          case 5: return esc("[s");
          default: return esc("[u");
        }
      case 3: {  // erasures
        static const char* const kErase[] = {"[K", "[0K", "[J", "[0J", "[1J", "[2J"};
        return esc(kErase[pick(6)]);
      }
      case 4:  // typed erasures
        switch (pick(3)) {
          case 0: return " \b";
          case 1: return " " + esc("[D") + (unixLineEnds ? "\x01" : "\r");
          default: return " " + esc("[D") + "\x02";
        }
      case 5: {  // the colours of old
        static const char* const kColours[] = {"[0m", "[1;31m", "[44m", "[5;32;40m", "[7m", "[1;33;46m", "[m"};
        return esc(kColours[pick(7)]);
      }
      case 6:  // the colours of today
        switch (pick(4)) {
          case 0: return esc("[" + std::to_string(90 + pick(8)) + ";" + std::to_string(100 + pick(8)) + "m");
          case 1: return esc("[38;5;" + number(256) + ";48;5;" + number(256) + "m");
          case 2: return esc("[48;2;" + number(256) + ";" + number(256) + ";" + number(256) + "m");
          default: return esc("[" + number(2) + ";" + number(256) + ";" + number(256) + ";" + number(256) + "t");
        }
      case 7:  // modes and operating-system commands
        switch (pick(4)) {
          case 0: return esc("[?25l");
          case 1: return esc("[?7h");
          case 2: return esc("]8;;http://example.org/\a");
          default: return esc("]0;title") + esc("\\");
        }
      case 8:
        return unixLineEnds ? "\n" : "\r\n";
      case 9:
        return "\b";
      case 10:
        return unixLineEnds ? "\n" : "\r";
      default:
        return " ";
    }
  }
};

TEST(LoadedReplay, RandomStreamsReplayToTheirPicture) {
  Loader loader;
  StreamMaker maker(20261216);
  for (int stream = 0; stream < 300; ++stream) {
    const std::string bytes = maker.stream(stream % 3 == 0);
    SCOPED_TRACE(testing::Message() << "stream " << stream);
    const std::string difference = loader.replayDifference(bytes);
    // Erasures in colour record every cell they blank: a few fill the buffer.
    if (difference == "full") continue;
    ASSERT_EQ(difference, "") << testing::PrintToString(bytes);
  }
}

}  // namespace
}  // namespace vx
