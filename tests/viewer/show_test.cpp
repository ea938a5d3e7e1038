// Each kind of file as the viewer shows it: text at a speed, save files with their
// version and page rules, and screen-memory images over what is on the screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "picture/animation_buffer.h"
#include "core/bios.h"
#include "core/drawing_platform.h"
#include "display/ansi_terminal.h"
#include "formats/ansi_reader.h"
#include "formats/com_program.h"
#include "formats/native_file.h"
#include "viewer/show_file.h"
#include "viewer_rig.h"
#include "picture/page_writes.h"

namespace vx::test {
namespace {

void putText(Page& page, int column, int row, std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) page[cellOffset(column, row) + i * 2] = static_cast<std::uint8_t>(text[i]);
}

// A save file of eight pages, each page's number written on its first row.
std::string eightPageFile(int currentPage) {
  SaveFileState state = eightBlankPages();
  for (int k = 1; k <= 8; ++k) putText(writablePage(state.pages, k), 1, 1, "PAGE " + std::to_string(k));
  state.pages.currentPage = currentPage;
  return savedFile(state);
}

TEST(ViewerShow, FilesAreShownByTheirExtension) {
  EXPECT_EQ(shownKind("C:\\A\\PIC.VX"), ShownKind::Native);
  EXPECT_EQ(shownKind("C:\\A\\PIC.BIN"), ShownKind::Binary);
  EXPECT_EQ(shownKind("C:\\A\\PIC.BSV"), ShownKind::BSave);
  EXPECT_EQ(shownKind("C:\\A\\PIC.COM"), ShownKind::Com);
  EXPECT_EQ(shownKind("C:\\A\\PIC.ASC"), ShownKind::Text);
  EXPECT_EQ(shownKind("C:\\A.VX\\PIC."), ShownKind::Text);  // only the last four characters count
  EXPECT_EQ(shownKind("X"), ShownKind::Text);
}

TEST(ViewerShow, AKeyHurriesSlowTextButDoesNotAnswerTheNextPause) {
  ShowDir dir;
  std::string slow;
  for (int row = 0; row < 20; ++row) slow += std::string(79, 'a' + row % 26) + "\r\n";
  dir.write("SLOW.ANS", slow);
  dir.write("NEXT.ANS", "NEXT");
  // At speed 20 the 1600 characters take seconds; the key comes after a tenth of one.
  auto run = show(dir, {"/c/s20", "SLOW.ANS", "/k", "NEXT.ANS"}, "<Wait:100>x");
  EXPECT_EQ(run->row(20), std::string(79, 't'));
  EXPECT_TRUE(run->shows("Pause - Press Any Key"));
  EXPECT_FALSE(run->shows("NEXT"));
  EXPECT_LT(run->platform->virtualNow(), 1000u);
  // Unhurried, the same file takes its time: the delay grows with the speed.
  auto slowRun = show(dir, {"/c/s20", "SLOW.ANS"});
  EXPECT_GE(slowRun->platform->virtualNow(), 1600u * 20 * kTextDelayStepMicros / 1000);
}

TEST(ViewerShow, SaveFilesFromLaterVersionsAreRefused) {
  ShowDir dir;
  struct Case {
    std::string version;
    bool shown;
  };
  const Case cases[] = {{"3.00", true}, {"2.99", true}, {"3.20", true}, {"3.21", false}, {"4.00", false}};
  for (const Case& c : cases) {
    std::string file = eightPageFile(3);
    file.replace(saveheader::Version + 1, 4, c.version);
    dir.write("V.VX", file);
    auto run = show(dir, {"/c", "V.VX"});
    EXPECT_EQ(run->row(1), c.shown ? "PAGE 3" : "") << c.version;
    EXPECT_EQ(run->shows("Only loadable on VEXSHOW v" + c.version + " or higher."), !c.shown) << c.version;
  }
}

TEST(ViewerShow, BrokenSaveFilesBeepOrSaySoAndTheShowGoesOn) {
  ShowDir dir;
  dir.write("SHORT.VX", eightPageFile(1).substr(0, 153 + 4000 + 100));
  dir.write("EMPTY.VX", "");
  dir.write("OTHER.VX", std::string(200, 'x'));
  dir.write("NEXT.ANS", "NEXT");
  auto cut = show(dir, {"/c", "SHORT.VX", "EMPTY.VX", "NEXT.ANS"});
  EXPECT_EQ(cut->beeps(), 2);
  EXPECT_EQ(cut->row(1), "NEXT");
  EXPECT_TRUE(show(dir, {"OTHER.VX"})->shows("File specified is not a Vexilon save file. - Press"));
}

TEST(ViewerShow, ScreenImagesKeepWhatTheyDoNotCover) {
  ShowDir dir;
  dir.write("HASH.ANS", std::string(1999, '#'));
  // A COM program of a 10 x 3 block at column 5, row 2.
  DrawingPlatform drawing;
  for (int row = 2; row <= 4; ++row) putText(drawing.display.memory, 5, row, "0123456789");
  std::string com;
  writeComFile(drawing.display.memory, stringSink(com), SaveRegion{5, 2, 14, 4}, false, false);
  dir.write("BLOCK.COM", com);
  auto run = show(dir, {"/c", "HASH.ANS", "BLOCK.COM"});
  EXPECT_EQ(run->row(1), std::string(80, '#'));
  EXPECT_EQ(run->row(3), "####0123456789" + std::string(66, '#'));

  // A Binary image clears the screen first, and a short one fills rows from the top.
  std::string cells;
  for (int i = 0; i < 100; ++i) cells += "B\x1E";
  dir.write("TWO.BIN", cells);
  auto bin = show(dir, {"HASH.ANS", "TWO.BIN"});
  EXPECT_EQ(bin->row(1), std::string(80, 'B'));
  EXPECT_EQ(bin->row(2), std::string(20, 'B'));
  EXPECT_EQ(bin->row(3), "");
  // Later clears are in the viewer's foreground on black.
  EXPECT_EQ(bin->display().textAttribute, 0x0F);

  dir.write("FAKE.COM", std::string(300, 'x'));
  EXPECT_TRUE(show(dir, {"FAKE.COM"})->shows("Not a Vexilon COM File - Press Any Key"));
}

// An animation of count records, each a cell of page 1 in order along row 1.
std::string animationFile(int count) {
  SaveFileState state = eightBlankPages();
  state.animation = makeAnimationBuffer(count);
  ensureRoom(state.animation, count);
  state.animation.animationMode = true;
  for (int n = 1; n <= count; ++n) state.animation.record(n) = {cellWhere(n % kColumns + 1, 1, 1), 0x0F41};
  state.animation.used = state.animation.limit = count;
  return savedFile(state);
}

TEST(ViewerShow, SaveFilesBeyondTheViewersMemoryWarn) {
  ShowDir dir;
  dir.write("EIGHT.VX", eightPageFile(5));
  dir.write("ANIM.VX", animationFile(150));
  struct Case {
    const char* file;
    std::uint32_t freeMemory;
    std::string warning;
  };
  // 20000 bytes buy four pages; 32400 eight pages and no records; 32800 a hundred records.
  const Case cases[] = {
      {"EIGHT.VX", 20000, "Warning: Not all layers in file loaded."},
      {"ANIM.VX", 32400, "Insufficent memory to display animation."},
      {"ANIM.VX", 32800, "Warning: Not all animation could be loaded."},
  };
  for (const Case& c : cases)
    EXPECT_TRUE(show(dir, {c.file}, "", c.freeMemory)->shows(c.warning + " - Press Any Key")) << c.warning;
  // Page 1 stands in for a current page the viewer lacks; the animation keeps what fits.
  auto fourPages = show(dir, {"EIGHT.VX"}, "x", 20000);
  EXPECT_EQ(fourPages->viewer->model.pages.pageCount, 4);
  EXPECT_EQ(fourPages->row(1), "PAGE 1");
  EXPECT_EQ(show(dir, {"EIGHT.VX"})->row(1), "PAGE 5");
  EXPECT_EQ(show(dir, {"ANIM.VX"}, "x", 32800)->viewer->model.animation.limit, 100);
}

// "ABC" typed along row 2 of page 1 with a key pause after "AB", an "E" on page 2 that
// shows through the layers, and a "D" recorded past the limit. The pages hold the
// picture at the limit, as the editor saves them.
std::string typedAnimation() {
  SaveFileState state = eightBlankPages();
  state.pages.layersShown = true;
  putText(writablePage(state.pages, 1), 1, 2, "ABC");
  putText(writablePage(state.pages, 2), 1, 3, "E");
  const AnimationRecord records[] = {{cellWhere(1, 2, 1), 0x0741}, {cellWhere(1, 3, 2), 0x0745},
                                     {cellWhere(2, 2, 1), 0x0742}, {0x0108, 0},
                                     {cellWhere(3, 2, 1), 0x0743}, {cellWhere(4, 2, 1), 0x0744}};
  state.animation = makeAnimationBuffer(static_cast<int>(std::size(records)));
  ensureRoom(state.animation, state.animation.capacity);
  state.animation.animationMode = true;
  for (std::size_t i = 0; i < std::size(records); ++i) state.animation.records[i] = records[i];
  state.animation.used = static_cast<int>(std::size(records));
  state.animation.limit = state.animation.used - 1;
  return savedFile(state);
}

TEST(ViewerShow, AnimationsReplayUpToTheirLimit) {
  ShowDir dir;
  dir.write("ANIM.VX", typedAnimation());
  // The replay starts from blank pages: at the key pause only what came before is drawn.
  auto paused = show(dir, {"ANIM.VX"});
  EXPECT_EQ(paused->row(2), "AB");
  EXPECT_EQ(paused->row(3), "E");
  EXPECT_TRUE(paused->shows("Pause - Press Any Key"));
  // Answered, the show ends on the pages' picture, layers and all, without the record
  // past the limit. At a speed the first key only hurries the drawing, so a second one
  // answers the pause.
  for (const std::vector<std::string>& parameters : {std::vector<std::string>{"ANIM.VX"}, {"/p", "/s3", "ANIM.VX"}}) {
    auto done = show(dir, parameters, "xx");
    EXPECT_EQ(done->row(2), "ABC") << parameters[0];
    EXPECT_EQ(done->row(3), "E") << parameters[0];
    EXPECT_FALSE(done->shows("Pause")) << parameters[0];
  }
  // Without pause messages the pause still waits for its key, only silently.
  auto silent = show(dir, {"/p", "ANIM.VX"});
  EXPECT_EQ(silent->row(2), "AB");
  EXPECT_FALSE(silent->shows("Pause"));
}

TEST(ViewerShow, TimedPausesWaitTheirSecondsWithOrWithoutMessages) {
  ShowDir dir;
  struct Case {
    std::string option;
    bool boxWhileWaiting;  // /t0 cannot be ended by a key, so it is over before one comes
    std::uint64_t atLeastMs, belowMs;
  };
  // The person's key comes long after each pause; a pause lasts n to n + 1 seconds.
  const Case cases[] = {
      {"/t3", true, 3000, 4100}, {"/p/t3", false, 3000, 4100}, {"/t200", true, 200000, 201100}, {"/t0", false, 0, 1100}};
  for (const Case& c : cases) {
    auto waiting = show(dir, {c.option});
    EXPECT_EQ(waiting->shows("Pausing for " + c.option.substr(c.option.find('t') + 1) + " seconds..."), c.boxWhileWaiting)
        << c.option;
    auto done = show(dir, {c.option, "/\"after\""}, "<Wait:300000>x");
    EXPECT_GE(done->platform->virtualNow(), c.atLeastMs) << c.option;
    EXPECT_LT(done->platform->virtualNow(), c.belowMs) << c.option;
    EXPECT_FALSE(done->shows("Pausing")) << c.option;
  }
  // A key ends a pause early and is spent on it.
  auto hurried = show(dir, {"/t30", "/k"}, "<Wait:2000>x");
  EXPECT_LT(hurried->platform->virtualNow(), 3000u);
  EXPECT_TRUE(hurried->shows("Pause - Press Any Key"));
}

// The viewer draws every text file of the art corpus as the editor's reader draws it.
TEST(ViewerShow, CorpusTextLooksAsTheReaderDrawsIt) {
  const std::filesystem::path corpus = VX_CORPUS_DIR;
  if (corpus.empty() || !std::filesystem::exists(corpus / "INDEX.tsv")) GTEST_SKIP() << "no art corpus";
  ShowDir dir;
  int compared = 0;
  for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
    std::string extension = entry.path().extension().string();
    for (char& c : extension) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (extension == ".BIN" || extension == ".TSV") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // Names in a script cannot hold spaces: every file is shown under a plain name.
    dir.write("ART.TXT", bytes);
    auto run = show(dir, {"/c", "ART.TXT"});

    DrawingPlatform drawing;
    drawing.display.textAttribute = 0x07;
    consoleClearWindow(drawing.display);
    AnsiTerminal terminal;
    terminal.reset(15, 0);
    AnsiReader reader{drawing.display.memory, terminal};
    reader.unixLineEnds = hasUnixLineEnds(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    for (unsigned char byte : bytes)
      if (!readAnsiByte(reader, byte)) break;
    EXPECT_TRUE(run->display().memory == drawing.display.memory) << entry.path().filename();

    ++compared;
  }
  EXPECT_GT(compared, 50);
}

}  // namespace
}  // namespace vx::test
