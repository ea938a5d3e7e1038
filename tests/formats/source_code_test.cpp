/*
 * Checks the text that writeSource makes of screen cells, as Pascal, C or assembler source. One
 * group of tests fills a screen, captures the text through a sink and compares it with literal
 * strings or measures its lines and headers. The other group hands the text to gcc, fpc and nasm,
 * and compares the bytes they build with an expectation put together here or taken from
 * encodeCrunched. Both groups share everyByte as their picture, and a tool that is not installed
 * skips its test.
 */
#include "formats/source_code.h"

#include <gtest/gtest.h>

#include "core/drawing_platform.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/platform.h"
#include "formats/crunched.h"

namespace vx {
namespace {

using ScreenPlatform = DrawingPlatform;

struct CellText {
  std::string characters;
  std::vector<Attribute> attributes;  // one per character, or one for all
};

// The cells put at the top-left of a blank screen; the region is exactly them.
std::string sourceOf(const CellText& cells, SourceLanguage language, SourceMode mode) {
  ScreenPlatform p;
  for (std::size_t i = 0; i < cells.characters.size(); ++i) {
    p.display.memory[2 * i] = static_cast<std::uint8_t>(cells.characters[i]);
    // A lone attribute serves every character; otherwise the list must be as long as the text,
    // since it is indexed by the same i.
    p.display.memory[2 * i + 1] = cells.attributes.size() == 1 ? cells.attributes[0] : cells.attributes[i];
  }
  std::string out;
  const int width = static_cast<int>(cells.characters.size());
  // The region is one-based and includes both corners, so "AB" gives {1, 1, 2, 1}. The final false
  // leaves out the filler rows.
  EXPECT_EQ(writeSource(p.display.memory, stringSink(out), {1, 1, width, 1}, language, mode, false).saveErrorCode, 0);
  return out;
}

// The data lines of a source text, without their line ends.
std::vector<std::string> dataLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < text.size()) {
    // At a last line without CR LF, end is npos and substr cuts the huge count down to the rest of
    // the text. The text must hold two lines or more, because the erase below takes two without
    // looking.
    const std::size_t end = text.find("\r\n", at);
    lines.push_back(text.substr(at, end - at));
    at = end == std::string::npos ? text.size() : end + 2;
  }
  // Two header lines (the second one empty in assembler).
  lines.erase(lines.begin(), lines.begin() + 2);
  return lines;
}

TEST(WriteSource, WholeTextOfSmallPictures) {
  struct Case {
    const char* what;
    CellText cells;
    SourceLanguage language;
    SourceMode mode;
    std::string text;
  };
  // In C a \x escape swallows every hex digit after it, so \x07 followed by B would read as one
  // escape; closing and reopening the literal parts them, while G ends the escape by itself. An
  // array of 4 filled by four characters is valid C and drops the terminating zero. In the
  // Crunched case Length=5 counts the stream's bytes 17, 14, x, x and 24, not the two cells.
  const Case cases[] = {
      {"Pascal pads elements to 4 in Normal mode", {"A", {31}}, SourceLanguage::Pascal, SourceMode::Normal,
       "{ Vexilon Pascal Screen Image.   Width=1  Depth=1 }\r\n"
       "const ImageData : array [1..2] of Char = (\r\n"
       "    'A' ,#31 );\r\n"},
      {"a hex digit after a hex escape reopens the C literal", {"AB", {7}}, SourceLanguage::C, SourceMode::Normal,
       "/* Vexilon C Screen Image.   Width=2  Depth=1 */\r\n"
       "  unsigned char ImageData [4] = {\r\n"
       "   \"A\\x07\"\"B\\x07\"};\r\n"},
      {"a letter that is no hex digit does not", {"AG", {7}}, SourceLanguage::C, SourceMode::Normal,
       "/* Vexilon C Screen Image.   Width=2  Depth=1 */\r\n"
       "  unsigned char ImageData [4] = {\r\n"
       "   \"A\\x07G\\x07\"};\r\n"},
      {"assembler quotes runs and gives the apostrophe as a number", {"Hi'!", {7}}, SourceLanguage::Asm,
       SourceMode::AsciiOnly,
       "; Vexilon Assembler Ascii Screen Image.   Width=4  Depth=1  Length=4\r\n"
       "\r\n"
       "        DB      'Hi',39,'!'\r\n"},
      {"C escapes backslash, quote and question mark; a digit first needs no reopening",
       {"\\\"?1", {7}}, SourceLanguage::C, SourceMode::AsciiOnly,
       "/* Vexilon C Ascii Screen Image.   Width=4  Depth=1 */\r\n"
       "  unsigned char ImageData [4] = {\r\n"
       "   \"\\\\\\\"\\?1\"};\r\n"},
      {"Pascal pads to 3 in Ascii mode; control codes and the apostrophe are numbers",
       {std::string("a\x01'\xff", 4), {7}}, SourceLanguage::Pascal, SourceMode::AsciiOnly,
       "{ Vexilon Pascal Ascii Screen Image.   Width=4  Depth=1 }\r\n"
       "const ImageData : array [1..4] of Char = (\r\n"
       "    'a',#1 ,#39,' ');\r\n"},
      {"Crunched: codes are numbers, characters of the stream are quoted", {"xx", {0x1E}}, SourceLanguage::Asm,
       SourceMode::Crunched,
       "; Vexilon Assembler Crunched Screen Image.   Width=2  Depth=1  Length=5\r\n"
       "\r\n"
       "        DB      17,14,'xx',24\r\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(sourceOf(c.cells, c.language, c.mode), c.text) << c.what;
  }
}

// A picture with every byte value among its characters and attributes.
Page everyByte() {
  Page page;
  for (int i = 0; i < kPageBytes; i += 2) {
    // The cast wraps at 256, so cell 65 holds 'A' with attribute 190, and cell 256 starts again at
    // character 0 with attribute 255. The attribute changes from each cell to the next.
    page[i] = static_cast<std::uint8_t>(i / 2);
    page[i + 1] = static_cast<std::uint8_t>(255 - (i / 2) % 256);
  }
  return page;
}

TEST(WriteSource, LinesBreakPastSeventyCharacters) {
  const SourceLanguage languages[] = {SourceLanguage::Pascal, SourceLanguage::C, SourceLanguage::Asm};
  // What a full line ends with, in the order of languages above. It is taken off the measured
  // length because it follows the last element.
  const char* fullEnds[] = {",", "\"", ""};
  for (int l = 0; l < 3; ++l) {
    ScreenPlatform p;
    p.display.memory = everyByte();
    std::string out;
    writeSource(p.display.memory, stringSink(out), {1, 1, 80, 3}, languages[l], SourceMode::Normal, false);
    const std::vector<std::string> lines = dataLines(out);
    // Without enough lines the loop below would check little or nothing and still pass. The loop
    // leaves out the last line, which may be short.
    ASSERT_GT(lines.size(), 10u);
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
      // Longer than 70 with its CR LF once the last element went in, and by at most
      // that element (5 characters at the most) with its line end.
      const int length = static_cast<int>(lines[i].size()) + 2 - static_cast<int>(std::strlen(fullEnds[l]));
      EXPECT_GT(length, kSourceLineLimit) << l << ": " << lines[i];
      EXPECT_LE(length, kSourceLineLimit + 5) << l << ": " << lines[i];
      EXPECT_TRUE(lines[i].ends_with(fullEnds[l]));
    }
  }
}

TEST(WriteSource, FillerRowsAndDepth) {
  ScreenPlatform p;
  p.display.memory = everyByte();
  std::string normal, crunched;
  writeSource(p.display.memory, stringSink(normal), {1, 1, 80, 23}, SourceLanguage::Asm, SourceMode::Normal, true);
  // 23 picture rows and two filler rows make Depth=25, and 80 * 25 cells of two bytes make
  // Length=4000.
  EXPECT_TRUE(normal.starts_with("; Vexilon Assembler Screen Image.   Width=80  Depth=25  Length=4000\r\n"));
  // The header of Crunched output counts the filler rows, which are not encoded.
  const auto stream = encodeCrunched(p.display.memory, 1, 1, 80, 23);
  writeSource(p.display.memory, stringSink(crunched), {1, 1, 80, 23}, SourceLanguage::Asm, SourceMode::Crunched, true);
  EXPECT_TRUE(crunched.starts_with("; Vexilon Assembler Crunched Screen Image.   Width=80  Depth=25  Length=" +
                                   std::to_string(stream.size()) + "\r\n"));
}

TEST(WriteSource, KeepsTheFirstWriteError) {
  ScreenPlatform p;
  p.display.memory = everyByte();
  int calls = 0;
  // Fails on the second call and would accept a third, so a writer that went on and kept the
  // latest result would report Ok. The call count shows that nothing is written after the error.
  ByteSink sink = [&](std::string_view) { return ++calls == 2 ? dos::DiskFull : dos::Ok; };
  const SourceWriteResult r = writeSource(p.display.memory, sink, {1, 1, 80, 25}, SourceLanguage::C, SourceMode::Normal, false);
  EXPECT_EQ(r.saveErrorCode, dos::DiskFull);
  EXPECT_EQ(calls, 2);
}

// The real compilers and assembler read the text back: what they build must be the
// bytes the picture was saved as.
class ToolRun : public ::testing::Test {
 protected:
  void SetUp() override {
    // An array and not a pointer to a literal, because mkdtemp writes the chosen name over the X
    // characters.
    char pattern[] = "/tmp/vx_source_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  static bool have(const char* tool) {
    return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0;
  }
  void put(const std::string& name, const std::string& text) {
    // Binary keeps the CR LF pairs as they are. The temporary stream closes at the end of the
    // statement, so the file is complete before a tool reads it.
    std::ofstream(dir_ / name, std::ios::binary) << text;
  }
  std::string get(const std::string& name) {
    std::ifstream in(dir_ / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  bool run(const std::string& command) {
    // The parentheses send the output of every command in the chain to log.txt, while a
    // redirection inside them, such as >out.bin, still goes its own way. If cd fails, nothing
    // runs.
    const std::string line = "cd '" + dir_.string() + "' && (" + command + ") >log.txt 2>&1";
    const bool ok = std::system(line.c_str()) == 0;
    if (!ok) ADD_FAILURE() << command << ":\n" << get("log.txt");
    return ok;
  }

  std::filesystem::path dir_;
};

// Where two byte strings first differ, or -1; a mismatch in 4000 bytes is easier to
// read as a place than as two dumps.
long firstDifference(const std::string& a, const std::string& b) {
  // The form with four iterators stops at the end of the shorter string, so "ab" against "abc"
  // gives 2, not -1.
  const auto [ia, ib] = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
  if (ia == a.end() && ib == b.end()) return -1;
  return ia - a.begin();
}

struct Saved {
  std::string text;
  std::string bytes;  // what the array must hold
};

Saved saveEveryByte(SourceLanguage language, SourceMode mode) {
  ScreenPlatform p;
  p.display.memory = everyByte();
  const SaveRegion region{1, 1, 80, 23};
  Saved s;
  writeSource(p.display.memory, stringSink(s.text), region, language, mode, true);
  if (mode == SourceMode::Crunched) {
    const auto stream = encodeCrunched(p.display.memory, 1, 1, 80, 23);
    s.bytes.assign(stream.begin(), stream.end());
    return s;
  }
  // Runs over the cells before row 24, which are the 23 saved rows. A character of 255 is
  // replaced, but an attribute of 255 stays.
  for (int i = 0; i < cellOffset(1, 24); i += 2) {
    // 255 is written as a space, like in every text the editor writes.
    s.bytes += static_cast<char>(p.display.memory[i] == 255 ? ' ' : p.display.memory[i]);
    if (mode == SourceMode::Normal) s.bytes += static_cast<char>(p.display.memory[i + 1]);
  }
  // The two filler rows are 160 blanks, with attribute 0x0F in Normal mode. That brings the total
  // to 4000 bytes there and 2000 in AsciiOnly.
  for (int i = 0; i < 160; ++i) s.bytes += mode == SourceMode::Normal ? std::string(" \x0f") : std::string(" ");
  return s;
}

constexpr SourceMode kModes[] = {SourceMode::Normal, SourceMode::AsciiOnly, SourceMode::Crunched};

// Each language's tool, the program around the saved text, and the line that builds
// out.bin from them.
struct Toolchain {
  SourceLanguage language;
  const char* tool;
  const char* savedAs;
  const char* mainFile;  // nullptr: the saved text is the whole program
  const char* mainText;
  const char* build;
};

// The C program returns nonzero on a short write, which makes the whole command fail. The Pascal
// program writes out.bin itself, and nasm's flat binary format turns the DB lines straight into
// the file.
constexpr Toolchain kToolchains[] = {
    {SourceLanguage::C, "gcc", "pic.h", "main.c",
     "#include <stdio.h>\n#include \"pic.h\"\n"
     "int main(void) { return fwrite(ImageData, 1, sizeof ImageData, stdout) != sizeof ImageData; }\n",
     "gcc -std=c11 -Wall -o pic main.c && ./pic >out.bin"},
    {SourceLanguage::Pascal, "fpc", "pic.pas", "main.pas",
     "program main;\n{$I pic.pas}\nvar f: file;\nbegin\n  Assign(f, 'out.bin'); Rewrite(f, 1);\n"
     "  BlockWrite(f, ImageData, SizeOf(ImageData)); Close(f);\nend.\n",
     "fpc -v0 -omain main.pas && ./main"},
    {SourceLanguage::Asm, "nasm", "pic.asm", nullptr, nullptr, "nasm -f bin -o out.bin pic.asm"},
};

class EachLanguage : public ToolRun, public ::testing::WithParamInterface<Toolchain> {};

TEST_P(EachLanguage, BuildsToTheSavedBytes) {
  const Toolchain& t = GetParam();
  if (!have(t.tool)) GTEST_SKIP() << t.tool << " is not installed";
  if (t.mainFile != nullptr) put(t.mainFile, t.mainText);
  for (SourceMode mode : kModes) {
    const Saved s = saveEveryByte(t.language, mode);
    put(t.savedAs, s.text);
    // Stopping here matters: out.bin from the previous mode may still be there and would be
    // compared with the wrong bytes.
    ASSERT_TRUE(run(t.build));
    const std::string built = get("out.bin");
    EXPECT_EQ(firstDifference(built, s.bytes), -1) << "mode " << static_cast<int>(mode) << ", " << built.size()
                                                   << " bytes built of " << s.bytes.size();
  }
}

INSTANTIATE_TEST_SUITE_P(Tools, EachLanguage, ::testing::ValuesIn(kToolchains),
                         [](const auto& info) { return std::string(info.param.tool); });

}  // namespace
}  // namespace vx
