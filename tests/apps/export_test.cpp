// vexilon --export run as a user runs it: every corpus file converted to UTF-8 text (read
// back cell by cell against the page), to PNG (the image's size) and to each save format
// (loaded back to the same page); the SAUCE switches; the failures that must leave no file.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>

#include "animation/animation_file.h"
#include "core/cell.h"
#include "core/cp437.h"
#include "core/vga_palette.h"
#include "picture/crunched_decoder.h"
#include "formats/sauce.h"
#include "program_run.h"
#include "temp_dir.h"

namespace vx {
namespace {

namespace fs = std::filesystem;

using test::contents;
using test::exportFile;
using test::quoted;
using test::RunResult;
using test::vexilon;

// The 24-bit SGR colours back to PC colours.
std::optional<int> pcColour(int r, int g, int b) {
  for (int i = 0; i < 16; ++i)
    if (kVgaPalette[i] == static_cast<std::uint32_t>(r << 16 | g << 8 | b)) return i;
  return std::nullopt;
}

// UTF-8 text with SGR colours back to cells: character and attribute, the blink bit
// standing for a blinking foreground or a bright background alike. Cells after a line's
// end, and rows after the last line, are blanks on black.
std::optional<Page> decodeUtf8(const std::string& text) {
  Page page{};
  for (std::size_t i = 1; i < page.size(); i += 2) page[i] = 0x07;
  std::istringstream lines(text);
  std::string line;
  int row = 0;
  while (std::getline(lines, line)) {
    if (++row > kRows) return std::nullopt;
    int column = 0, foreground = 7, background = 0;
    bool blink = false;
    for (std::size_t i = 0; i < line.size();) {
      if (line[i] == '\x1b') {
        const std::size_t end = line.find('m', i);
        if (end == std::string::npos || line[i + 1] != '[') return std::nullopt;
        std::vector<int> p;
        std::stringstream params(line.substr(i + 2, end - i - 2));
        for (std::string n; std::getline(params, n, ';');) p.push_back(n.empty() ? 0 : std::stoi(n));
        for (std::size_t k = 0; k < p.size(); ++k) {
          if (p[k] == 0) foreground = 7, background = 0, blink = false;
          else if (p[k] == 5) blink = true;
          else if (p[k] >= 30 && p[k] <= 37) foreground = kAnsiColour[p[k] - 30];
          else if (p[k] >= 90 && p[k] <= 97) foreground = kAnsiColour[p[k] - 90] + 8;
          else if (p[k] >= 40 && p[k] <= 47) background = kAnsiColour[p[k] - 40];
          else if (p[k] >= 100 && p[k] <= 107) background = kAnsiColour[p[k] - 100] + 8;
          else if ((p[k] == 38 || p[k] == 48) && k + 4 < p.size() && p[k + 1] == 2) {
            const std::optional<int> c = pcColour(p[k + 2], p[k + 3], p[k + 4]);
            if (!c) return std::nullopt;
            (p[k] == 38 ? foreground : background) = *c;
            k += 4;
          } else {
            return std::nullopt;
          }
        }
        i = end + 1;
        continue;
      }
      // One UTF-8 character.
      const auto lead = static_cast<unsigned char>(line[i]);
      const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
      char32_t code = length == 1 ? lead : lead & (0x3F >> (length - 1));
      for (std::size_t k = 1; k < length; ++k) code = code << 6 | (static_cast<unsigned char>(line[i + k]) & 0x3F);
      i += length;
      const std::optional<std::uint8_t> character = code == ' ' ? std::optional<std::uint8_t>(' ') : unicodeToCp437(code);
      if (!character || ++column > kColumns) return std::nullopt;
      const auto at = static_cast<std::size_t>(cellOffset(column, row));
      page[at] = *character;
      page[at + 1] = static_cast<std::uint8_t>(foreground | (background & 7) << 4 |
                                               (blink || (background & 8) != 0 ? 0x80 : 0));
    }
  }
  return page;  // rows left out at the foot are blank
}

bool blankCharacter(std::uint8_t c) { return c == 0 || c == ' ' || c == 255; }

// What a text file cannot carry: blanks keep only their background; the control codes
// the terminal acts on and the cell the ANSI reader never draws are not compared.
bool sameThroughText(const std::string& want, const std::string& got, bool colours) {
  for (int row = 1; row <= kRows; ++row) {
    for (int column = 1; column <= kColumns; ++column) {
      if (row == kRows && column == kColumns) continue;
      const auto at = static_cast<std::size_t>(cellOffset(column, row));
      const auto c = static_cast<std::uint8_t>(want[at]), gotC = static_cast<std::uint8_t>(got[at]);
      const auto a = static_cast<std::uint8_t>(want[at + 1]), gotA = static_cast<std::uint8_t>(got[at + 1]);
      if (c == 7 || c == 8 || c == 9 || c == 10 || c == 13 || c == 26 || c == 27) continue;
      if (blankCharacter(c)) {
        if (!blankCharacter(gotC) || (colours && (a & 0x70) != (gotA & 0x70))) return false;
      } else if (c != gotC || (colours && a != gotA)) {
        return false;
      }
    }
  }
  return true;
}

struct PngSize {
  std::uint32_t width = 0, height = 0;
};
std::optional<PngSize> pngSize(const std::string& png) {
  if (png.size() < 24 || png.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 || png.compare(12, 4, "IHDR") != 0)
    return std::nullopt;
  auto big = [&](std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>(png[at + static_cast<std::size_t>(i)]);
    return v;
  };
  return PngSize{big(16), big(20)};
}

std::vector<fs::path> corpusFiles() {
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(VX_CORPUS_DIR)) {
    const std::string name = entry.path().filename().string();
    if (entry.is_regular_file() && name != "INDEX.tsv" && name != "README.txt") files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

std::optional<SauceRecord> sauceOf(const fs::path& file) {
  const std::string bytes = contents(file);
  return scanSauce(std::vector<std::uint8_t>(bytes.begin(), bytes.end())).record;
}

// The corpus is converted in shards that run side by side: each file goes through some
// twenty exports, each a start of the program.
constexpr int kCorpusShards = 8;
// The Binary files too large for a screen, which the editor refuses.
constexpr int kRefusedAtMost = 2;

class CorpusExport : public ::testing::TestWithParam<int> {};

TEST_P(CorpusExport, EveryFileConvertsToTextImageAndEverySaveFormat) {
  const test::TempDir dir;
  int converted = 0, files = 0;
  const std::vector<fs::path> corpus = corpusFiles();
  for (std::size_t index = static_cast<std::size_t>(GetParam()); index < corpus.size(); index += kCorpusShards) {
    const fs::path& file = corpus[index];
    ++files;
    SCOPED_TRACE(file.filename().string());
    const fs::path page = dir.path / "page.bin";
    fs::remove(page);
    const RunResult asBinary = exportFile("bin", file, page, dir);
    if (asBinary.exitCode != 0) {
      // A file the editor refuses (a Binary file too large for a screen): one line, no file.
      EXPECT_EQ(std::count(asBinary.errors.begin(), asBinary.errors.end(), '\n'), 1) << asBinary.errors;
      EXPECT_FALSE(fs::exists(page));
      continue;
    }
    ++converted;
    const std::string cells = contents(page);
    ASSERT_EQ(cells.size(), static_cast<std::size_t>(kPageBytes));

    for (const char* colours : {"24", "16"}) {
      const fs::path text = dir.path / "page.txt";
      ASSERT_EQ(exportFile("utf8", file, text, dir, std::string(" --colours ") + colours).exitCode, 0);
      const std::optional<Page> decoded = decodeUtf8(contents(text));
      ASSERT_TRUE(decoded) << colours;
      for (int at = 0; at < kPageBytes; at += 2) {
        const auto c = static_cast<std::uint8_t>(cells[static_cast<std::size_t>(at)]);
        const auto a = static_cast<std::uint8_t>(cells[static_cast<std::size_t>(at + 1)]);
        const std::uint8_t gotC = (*decoded)[static_cast<std::size_t>(at)];
        const std::uint8_t gotA = (*decoded)[static_cast<std::size_t>(at + 1)];
        if (blankCharacter(c) && (a & 0x70) == 0 && gotA == 0x07 && gotC == 0) continue;  // trimmed away
        ASSERT_EQ(blankCharacter(c) ? ' ' : c, gotC) << "cell " << at / 2;
        ASSERT_EQ(a, gotA) << "cell " << at / 2;
      }
    }

    const fs::path image = dir.path / "page.png";
    ASSERT_EQ(exportFile("png", file, image, dir).exitCode, 0);
    const std::optional<PngSize> size = pngSize(contents(image));
    ASSERT_TRUE(size);
    const std::optional<SauceRecord> sauce = sauceOf(file);
    const std::uint32_t cellWidth = sauce && sauce->letterSpacing() == LetterSpacing::Nine ? 9 : 8;
    EXPECT_EQ(size->width, kColumns * cellWidth);
    EXPECT_EQ(size->height, static_cast<std::uint32_t>(kRows * 16));

    for (const char* format : {"bin", "bsv", "com", "vx", "ans", "asc"}) {
      SCOPED_TRACE(format);
      const fs::path saved = dir.path / (std::string("SAVED.") + format);
      const fs::path back = dir.path / "back.bin";
      ASSERT_EQ(exportFile(format, file, saved, dir).exitCode, 0);
      ASSERT_EQ(exportFile("bin", saved, back, dir).exitCode, 0);
      const std::string again = contents(back);
      const std::string_view kind = format;
      if (kind == "ans" || kind == "asc") {
        EXPECT_TRUE(sameThroughText(cells, again, kind == "ans"));
      } else {
        EXPECT_EQ(cells, again);
      }
    }
    for (const char* format : {"c", "pas", "asm"}) {
      const fs::path source = dir.path / (std::string("SAVED.") + format);
      ASSERT_EQ(exportFile(format, file, source, dir).exitCode, 0) << format;
      EXPECT_GT(fs::file_size(source), static_cast<std::uintmax_t>(kPageBytes)) << format;
    }
  }
  EXPECT_GE(converted, files - kRefusedAtMost);
}
INSTANTIATE_TEST_SUITE_P(Shards, CorpusExport, ::testing::Range(0, kCorpusShards));

TEST(Export, FailuresSayWhyOnOneLineAndWriteNothing) {
  const test::TempDir dir;
  const fs::path picture = fs::path(VX_CORPUS_DIR) / "ko-alove.ans";
  dir.write("KEEP.ANS", "the old file");
  struct Case {
    const char* name;
    std::string arguments;
    fs::path output;
  };
  const Case cases[] = {
      {"unknown format", "--export mp4 " + quoted(picture.string()) + " " + quoted((dir.path / "A.MP4").string()),
       dir.path / "A.MP4"},
      {"missing input", "--export png " + quoted((dir.path / "NONE.ANS").string()) + " " +
                            quoted((dir.path / "B.PNG").string()),
       dir.path / "B.PNG"},
      {"a file the editor refuses", "--export utf8 " + quoted((fs::path(VX_CORPUS_DIR) / "dy-reviv.bin").string()) +
                                         " " + quoted((dir.path / "KEEP.ANS").string()),
       dir.path / "KEEP.ANS"},
      {"no such directory", "--export ans " + quoted(picture.string()) + " " +
                                quoted((dir.path / "none" / "C.ANS").string()),
       dir.path / "none" / "C.ANS"},
      {"missing operands", "--export ans " + quoted(picture.string()), dir.path / "D.ANS"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const RunResult run = vexilon(c.arguments, dir);
    EXPECT_NE(run.exitCode, 0);
    // A command line it cannot read is followed by the usage.
    if (c.name != std::string("missing operands")) {
      EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << run.errors;
    }
    EXPECT_EQ(run.errors.rfind("vexilon: ", 0), 0u) << run.errors;
    if (c.output.filename() == "KEEP.ANS") {
      EXPECT_EQ(dir.read("KEEP.ANS"), "the old file");
    } else {
      EXPECT_FALSE(fs::exists(c.output));
    }
  }
  // Nothing half-written stays behind either.
  EXPECT_EQ(dir.names(), (std::vector<std::string>{"KEEP.ANS", "stderr.txt"}));
}

TEST(Export, SauceIsWrittenOnlyWhenAskedAndNeverDrawn) {
  const test::TempDir dir;
  const fs::path picture = fs::path(VX_CORPUS_DIR) / "sph_love.ans";  // a record without iCE
  const std::string sauce =
      " --sauce-title 'Love Letter' --sauce-author Ann --sauce-group 'The Group' --letter-spacing 9 --ice";
  ASSERT_EQ(exportFile("ans", picture, dir.path / "PLAIN.ANS", dir).exitCode, 0);
  const std::string plain = contents(dir.path / "PLAIN.ANS");
  EXPECT_FALSE(scanSauce(std::vector<std::uint8_t>(plain.begin(), plain.end())).record);

  struct Case {
    const char* format;
    std::uint8_t dataType, fileType;
  };
  for (const Case c : {Case{"ans", sauce::DataCharacter, sauce::FileAnsi}, Case{"asc", sauce::DataCharacter, sauce::FileAscii},
                       Case{"bin", sauce::DataBinaryText, 40}}) {
    SCOPED_TRACE(c.format);
    const fs::path out = dir.path / (std::string("SIGNED.") + c.format);
    ASSERT_EQ(exportFile(c.format, picture, out, dir, sauce).exitCode, 0);
    const std::string bytes = contents(out);
    const SauceScan scan = scanSauce(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    ASSERT_TRUE(scan.record);
    EXPECT_EQ(scan.note, "");
    EXPECT_EQ(scan.record->title, "Love Letter");
    EXPECT_EQ(scan.record->author, "Ann");
    EXPECT_EQ(scan.record->group, "The Group");
    EXPECT_EQ(scan.record->dataType, c.dataType);
    EXPECT_EQ(scan.record->fileType, c.fileType);
    EXPECT_TRUE(scan.record->iceColours());
    EXPECT_EQ(scan.record->letterSpacing(), LetterSpacing::Nine);
    EXPECT_EQ(scan.record->fileSize + 1 + kSauceBytes, bytes.size());
  }
  // The signed files load as the page itself: the record is no part of the picture.
  ASSERT_EQ(exportFile("bin", picture, dir.path / "page.bin", dir).exitCode, 0);
  for (const char* name : {"SIGNED.bin", "SIGNED.ans"}) {
    ASSERT_EQ(exportFile("bin", dir.path / name, dir.path / "back.bin", dir).exitCode, 0);
    EXPECT_TRUE(sameThroughText(contents(dir.path / "page.bin"), contents(dir.path / "back.bin"), true)) << name;
  }
}

// DOS names know no case: a.ans beside A.ANS is still the file converted.
TEST(Export, TheFileNamedIsTheFileConverted) {
  const test::TempDir dir;
  dir.write("a.ans", "small letters");
  dir.write("A.ANS", "CAPITALS");
  ASSERT_EQ(exportFile("utf8", dir.path / "a.ans", dir.path / "out.txt", dir).exitCode, 0);
  const std::string text = contents(dir.path / "out.txt");
  EXPECT_NE(text.find("small letters"), std::string::npos) << text;
  EXPECT_EQ(text.find("CAPITALS"), std::string::npos);
}

// An image cannot blink: a blinking cell shows its dim background unless iCE colours turn
// the bit into a bright one.
TEST(Export, ABlinkingCellIsDrawnOnItsDimBackgroundWithoutIceColours) {
  const test::TempDir dir;
  auto picture = [](Attribute attribute) {
    std::string cells(static_cast<std::size_t>(kPageBytes), '\0');
    for (std::size_t at = 0; at < cells.size(); at += 2) {
      cells[at] = 'x';
      cells[at + 1] = static_cast<char>(attribute);
    }
    return cells;
  };
  dir.write("STEADY.BIN", picture(0x1F));
  dir.write("BLINK.BIN", picture(0x1F | crunched::kBlinkBit));
  for (const char* extra : {"", " --ice"}) {
    SCOPED_TRACE(extra);
    ASSERT_EQ(exportFile("png", dir.path / "STEADY.BIN", dir.path / "steady.png", dir, extra).exitCode, 0);
    ASSERT_EQ(exportFile("png", dir.path / "BLINK.BIN", dir.path / "blink.png", dir, extra).exitCode, 0);
    EXPECT_EQ(contents(dir.path / "steady.png") == contents(dir.path / "blink.png"), std::string_view(extra).empty());
  }
}

// A Binary file whose record gives its width loads without the width question, and a
// wider one shows its top-left corner.
TEST(Export, BinaryWidthComesFromTheRecord) {
  const test::TempDir dir;
  for (const int width : {40, 160}) {
    SCOPED_TRACE(width);
    std::string art;
    for (int row = 0; row < 30; ++row)
      for (int column = 0; column < width; ++column) {
        art += static_cast<char>('A' + (row + column) % 26);
        art += static_cast<char>(0x1F);
      }
    SauceWriting writing{true};
    dir.write("WIDE.BIN", art + sauceTrailer(sauceForPicture(writing, SaucePicture::Binary,
                                                             static_cast<std::uint32_t>(art.size()), width, 30, false)));
    ASSERT_EQ(exportFile("bin", dir.path / "WIDE.BIN", dir.path / "page.bin", dir).exitCode, 0);
    const std::string page = contents(dir.path / "page.bin");
    for (int row = 1; row <= kRows; ++row)
      for (int column = 1; column <= std::min(width, kColumns); ++column)
        ASSERT_EQ(page[static_cast<std::size_t>(cellOffset(column, row))], 'A' + (row - 1 + column - 1) % 26)
            << column << "," << row;
  }
}

// A recording's stops wait for nobody: an Animator save file converts to the picture
// its cells draw, however many view stops lie between them.
TEST(Export, ARecordingsStopsWaitForNobody) {
  const test::TempDir dir;
  std::vector<AnimationRecord> records;
  for (int i = 0; i < 3; ++i) {
    records.push_back({cellWhere(i + 1, 1, 1), makeCell(static_cast<std::uint8_t>('A' + i), 0x1E)});
    records.push_back({commandWhere(command::ViewStop, 0), 0});
  }
  dir.write("STOPS.VX", test::animationFile(records));
  const RunResult run = exportFile("utf8", dir.path / "STOPS.VX", dir.path / "out.txt", dir);
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_NE(contents(dir.path / "out.txt").find("ABC"), std::string::npos) << contents(dir.path / "out.txt");
}

// OUT is replaced by the rules of the editor's own saves: a link is written through, the
// file keeps its mode, and only a plain file is ever replaced. Anything else (a device,
// a named pipe, a directory, even behind a link) is refused and stays as it was.
TEST(Export, OutputKeepsWhatItNamesAndRefusesWhatIsNoFile) {
  const test::TempDir dir;
  const fs::path picture = fs::path(VX_CORPUS_DIR) / "ko-alove.ans";
  ASSERT_EQ(exportFile("utf8", picture, dir.path / "want.txt", dir).exitCode, 0);
  const std::string want = contents(dir.path / "want.txt");

  dir.write("private.txt", "old");
  fs::permissions(dir.path / "private.txt", fs::perms::owner_read | fs::perms::owner_write);
  dir.write("tool.txt", "old");
  fs::permissions(dir.path / "tool.txt", fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
  dir.write("target.txt", "old");
  fs::create_symlink(dir.path / "target.txt", dir.path / "link.txt");
  for (const char* name : {"private.txt", "tool.txt", "link.txt"}) {
    SCOPED_TRACE(name);
    const fs::perms before = fs::status(dir.path / name).permissions();
    ASSERT_EQ(exportFile("utf8", picture, dir.path / name, dir).exitCode, 0);
    EXPECT_EQ(contents(dir.path / name), want);
    EXPECT_EQ(fs::status(dir.path / name).permissions(), before);
  }
  EXPECT_TRUE(fs::is_symlink(dir.path / "link.txt"));

  ASSERT_EQ(::mkfifo((dir.path / "pipe").c_str(), 0600), 0);
  fs::create_symlink("/dev/null", dir.path / "null");
  fs::create_directory(dir.path / "folder");
  struct Refused {
    const char* name;
    const char* kind;
  };
  for (const Refused r : {Refused{"pipe", "is a named pipe"}, Refused{"null", "is a device"},
                          Refused{"folder", "is a directory"}}) {
    SCOPED_TRACE(r.name);
    const RunResult run = exportFile("utf8", picture, dir.path / r.name, dir);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << run.errors;
    EXPECT_NE(run.errors.find(r.kind), std::string::npos) << run.errors;
  }
  EXPECT_EQ(fs::status(dir.path / "pipe").type(), fs::file_type::fifo);
  EXPECT_TRUE(fs::is_symlink(dir.path / "null"));
  EXPECT_TRUE(fs::is_directory(dir.path / "folder"));
  EXPECT_TRUE(fs::is_empty(dir.path / "folder"));

  // "-" is standard output: the bytes go there and no file is made.
  const RunResult piped = vexilon("--export utf8 " + quoted(picture.string()) + " - >" +
                                      quoted((dir.path / "piped.txt").string()), dir);
  EXPECT_EQ(piped.exitCode, 0) << piped.errors;
  EXPECT_EQ(contents(dir.path / "piped.txt"), want);
  EXPECT_FALSE(fs::exists(dir.path / "-"));
}

// An input that is no file says what it is; an empty format says so.
TEST(Export, InputsThatAreNoFilesAreNamed) {
  const test::TempDir dir;
  ASSERT_EQ(::mkfifo((dir.path / "pipe.ans").c_str(), 0600), 0);
  fs::create_directory(dir.path / "folder.ans");
  const fs::path picture = fs::path(VX_CORPUS_DIR) / "ko-alove.ans";
  struct Case {
    std::string arguments, said;
  };
  const Case cases[] = {
      {"utf8 " + quoted((dir.path / "folder.ans").string()), "is a directory"},
      {"utf8 " + quoted((dir.path / "pipe.ans").string()), "is a named pipe"},
      {"utf8 /dev/null", "is a device"},
      {"utf8 " + quoted((dir.path / "none.ans").string()), "no such file"},
      {"'' " + quoted(picture.string()), "FORMAT is empty"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    const RunResult run = vexilon("--export " + c.arguments + " " + quoted((dir.path / "out.txt").string()), dir);
    EXPECT_NE(run.exitCode, 0);
    EXPECT_EQ(run.errors.rfind("vexilon: ", 0), 0u) << run.errors;
    EXPECT_NE(run.errors.substr(0, run.errors.find('\n')).find(c.said), std::string::npos) << run.errors;
    EXPECT_FALSE(fs::exists(dir.path / "out.txt"));
  }
}

}  // namespace
}  // namespace vx
