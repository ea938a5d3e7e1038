/*
 * Exercises the save file in its two forms, one holding page images and one an animation
 * recording, both behind a 153-byte header. Helpers build a state, encode it to bytes and decode
 * it again, so that a test can check or change header fields in between. A recording lies in an
 * array with a gap: records up to the limit in front, the rest at the far end. A table of damaged
 * files fixes what is refused, what loads in part and which state remains. The last tests go
 * through real files in a temporary directory.
 */
#include "formats/native_file.h"

#include <gtest/gtest.h>

#include "file_size_limit.h"
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "picture/animation_buffer.h"
#include "core/dos_files.h"
#include "files/picture_file.h"
#include "picture/page_writes.h"

namespace vx {
namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::uint8_t kStop = 254;
constexpr std::uint8_t kNoStop = 196;

std::string defaultRuler() {
  std::string ruler;
  // Columns count from 1 but the string from 0, so the stop of column 10 is at index 9.
  for (int k = 1; k <= kColumns; ++k) ruler += static_cast<char>(k % 10 == 0 ? kStop : kNoStop);
  return ruler;
}

SaveFileState makeState(int pageCount, int capacity = 100) {
  SaveFileState state;
  state.pages = makePageStore(pageCount, Colours{});
  state.ruler = defaultRuler();
  state.animation = makeAnimationBuffer(capacity);
  // Room is made at once because the helpers below put records straight into the array by
  // position.
  ensureRoom(state.animation, capacity);
  return state;
}

void put(Page& page, int x, int y, std::uint8_t character, Attribute attribute) {
  page[static_cast<std::size_t>(cellOffset(x, y))] = character;
  page[static_cast<std::size_t>(cellOffset(x, y)) + 1] = attribute;
}

// The same seed gives the same bytes, so a test can call this again for the expected page instead
// of keeping a copy.
Page noisyPage(unsigned seed) {
  std::mt19937 random(seed);
  Page page;
  for (auto& byte : page) byte = static_cast<std::uint8_t>(random());
  return page;
}

Bytes encode(const SaveFileState& state) {
  std::string out;
  EXPECT_EQ(writeSaveFile(stringSink(out), state), dos::Ok);
  return Bytes(out.begin(), out.end());
}

SaveFileLoad decode(const Bytes& file, SaveFileState& state, SaveFileLoadRequest request = {}) {
  // Messages begin with the file name, so a request without one gets the name the expected texts
  // use.
  if (request.fileName.empty()) request.fileName = "DEMO.VX";
  const SaveFileLoad load = readSaveFile(saveFileSourceOf(file), request, state);
  // Reading and filling the page store are two steps. The second also runs after a failed read, so
  // that tests see the pages a broken load leaves behind.
  putLoadedPages(state.pages, load);
  return load;
}

std::uint16_t wordAt(const Bytes& file, int at) {
  // Words are stored low byte first: 4000, or 0x0FA0, lies in the file as 0xA0, 0x0F.
  return static_cast<std::uint16_t>(file[static_cast<std::size_t>(at)] | (file[static_cast<std::size_t>(at) + 1] << 8));
}

void setWord(Bytes& file, int at, std::uint16_t value) {
  file[static_cast<std::size_t>(at)] = static_cast<std::uint8_t>(value & 0xFF);
  file[static_cast<std::size_t>(at) + 1] = static_cast<std::uint8_t>(value >> 8);
}

void setVersion(Bytes& file, std::string_view version) {
  // Only the length byte and the new characters are replaced. Writing "3.1" over "3.00" leaves the
  // last 0 in place behind it, so the reader has to go by the length.
  file[saveheader::Version] = static_cast<std::uint8_t>(version.size());
  std::copy(version.begin(), version.end(), file.begin() + saveheader::Version + 1);
}

// An animation of cells on pages 1-3 plus a marker, with the limit before the end so
// that the tail sits at the end of the array.
SaveFileState animatorState(std::uint16_t capacity = 100) {
  SaveFileState state = makeState(8, capacity);
  state.animation.animationMode = true;
  const std::vector<AnimationRecord> front = {
      {cellWhere(1, 1, 1), 0x0741}, {cellWhere(80, 25, 2), 0x1F42}, {cellWhere(5, 5, 1), 0}, {0x0318, 0}};
  const std::vector<AnimationRecord> tail = {{cellWhere(2, 3, 3), 0x4E43}, {0x0110 + 3 * 512, 0}};
  std::copy(front.begin(), front.end(), state.animation.records.begin());
  std::copy(tail.begin(), tail.end(), state.animation.records.end() - static_cast<std::ptrdiff_t>(tail.size()));
  // With a limit of 4, 6 records used and 100 slots, the recording fills slots 1 to 4 and 99 to
  // 100.
  state.animation.limit = static_cast<std::uint16_t>(front.size());
  state.animation.used = static_cast<std::uint16_t>(front.size() + tail.size());
  state.animation.markerComments[1] = "the ship leaves";
  state.animation.includeNames[9] = "C:\\ART\\SHUTTLE2.ANS";
  state.animation.storeMovements = true;
  return state;
}

// Records in recording order, wherever the gap puts them.
std::vector<AnimationRecord> recordingOf(const AnimationBuffer& animation) {
  std::vector<AnimationRecord> out(animation.records.begin(), animation.records.begin() + animation.limit);
  // The tail is the last used - limit slots, here 6 - 4 = 2 for animatorState; it is empty when
  // the limit equals the count.
  out.insert(out.end(), animation.records.end() - (animation.used - animation.limit), animation.records.end());
  return out;
}

TEST(SaveFileWrite, PageFormStoresOnlyPagesThatHoldSomething) {
  SaveFileState state = makeState(8);
  put(writablePage(state.pages, 1), 1, 1, 'A', 0x07);
  put(writablePage(state.pages, 3), 80, 25, 255, 0x07);  // a solid space is not empty
  // Coloured foregrounds and NULs on black are still empty.
  put(writablePage(state.pages, 5), 10, 10, ' ', 0x8C);
  put(writablePage(state.pages, 6), 10, 10, 0, 0x0F);

  const Bytes file = encode(state);
  // A page image takes 80 * 25 * 2 = 4000 bytes, and only pages 1 and 3 have one.
  ASSERT_EQ(file.size(), 153u + 2 * 4000);
  // A 1 marks an empty page whose image is left out of the file. The images of the pages flagged 0
  // follow in page order with nothing between them.
  EXPECT_EQ(Bytes(file.begin() + 55, file.begin() + 63), (Bytes{0, 1, 0, 1, 1, 1, 1, 1}));
  EXPECT_TRUE(std::equal(file.begin() + 153, file.begin() + 4153, pageImage(state.pages, 1).begin()));
  EXPECT_TRUE(std::equal(file.begin() + 4153, file.end(), pageImage(state.pages, 3).begin()));
}

TEST(SaveFileWrite, HeaderFieldsLieAtTheirOffsets) {
  SaveFileState state = makeState(4);
  state.area = {17, 24, true};
  state.pages.currentPage = 3;
  state.pages.layersShown = true;
  state.drawMode = true;
  state.colours = {27, 5, 6, 2};
  const Bytes file = encode(state);

  // The first byte, 0x15 or 21, is the length of the text after it, line end and the DOS
  // end-of-file character 0x1A included, which makes 22 bytes in all.
  const std::string signature = "\x15Vexilon Save File.\r\n\x1A";
  EXPECT_EQ(std::string(file.begin(), file.begin() + 22), signature);
  // The literal is in two parts because a hex escape takes in every hex digit that follows;
  // written as one, the 3 would become part of the escape.
  EXPECT_EQ(std::string(file.begin() + 22, file.begin() + 27), "\x04" "3.00");
  struct Field { int offset; std::uint16_t value; };
  // The word at 49 is the size of a page image. Those at 51 and 53 are the record count and the
  // limit, both 0 without a recording.
  for (Field f : {Field{27, 17}, {29, 24}, {31, 3}, {33, 4}, {35, 1}, {37, 1}, {39, 80}, {41, 25}, {49, 4000},
                  {51, 0}, {53, 0}, {145, 27}, {147, 5}, {149, 6}, {151, 2}})
    EXPECT_EQ(wordAt(file, f.offset), f.value) << "word at " << f.offset;
  EXPECT_EQ(Bytes(file.begin() + 43, file.begin() + 49), (Bytes{1, 0, 0, 1, 0, 1}));
  // Pages above the page count are flagged 0 and never read.
  EXPECT_EQ(Bytes(file.begin() + 55, file.begin() + 63), (Bytes{1, 1, 1, 1, 0, 0, 0, 0}));
  EXPECT_EQ(file[63], 80);
  EXPECT_EQ(std::string(file.begin() + 64, file.begin() + 144), defaultRuler());
  EXPECT_EQ(file[144], 0);
}

TEST(SaveFileWrite, AnimatorFormHoldsTheRecordingInOrderWhateverTheLimit) {
  // The three limits put the whole recording in the tail, split it, and put it all in front.
  for (std::uint16_t limit : {0, 2, 6}) {
    SaveFileState state = animatorState();
    // Taken before the array is cleared, since the same records are laid out again around the new
    // limit.
    const std::vector<AnimationRecord> recording = recordingOf(state.animation);
    // Moving the limit moves records between the front and the tail, never their order.
    std::fill(state.animation.records.begin(), state.animation.records.end(), AnimationRecord{});
    std::copy_n(recording.begin(), limit, state.animation.records.begin());
    std::copy(recording.begin() + limit, recording.end(), state.animation.records.end() - (6 - limit));
    state.animation.limit = limit;
    // The animator form stores no page images, so this cell must change neither the file size nor
    // the flags checked below.
    put(writablePage(state.pages, 1), 1, 1, 'A', 0x07);

    const Bytes file = encode(state);
    // Both tables have 16 slots that begin with a length byte: 16 * 33 = 528 bytes of marker
    // comments and 16 * 65 = 1040 of include names. Each record then takes 4 bytes.
    ASSERT_EQ(file.size(), 153u + 528 + 1040 + 4 * 6) << "limit " << limit;
    EXPECT_EQ(wordAt(file, 51), 6);
    EXPECT_EQ(wordAt(file, 53), limit);
    EXPECT_EQ(Bytes(file.begin() + 55, file.begin() + 63), Bytes(8, 0));
    EXPECT_EQ(file[153 + 33], 15);  // marker slot 1's length byte
    // Slots count from 0, so slot 9 begins 9 * 65 bytes into the name table; 19 is the length of
    // its path.
    EXPECT_EQ(file[153 + 528 + 9 * 65], 19);
    for (std::size_t n = 0; n < recording.size(); ++n) {
      const int at = 153 + 528 + 1040 + static_cast<int>(n) * 4;
      EXPECT_EQ(wordAt(file, at), recording[n].where) << "record " << n + 1;
      EXPECT_EQ(wordAt(file, at + 2), recording[n].what) << "record " << n + 1;
    }
  }
}

// A long recording, the limit before its end, with a marker every thousand records.
SaveFileState longRecording(int used, int limit) {
  SaveFileState state = makeState(8, used);
  state.area = {17, 12, false};
  AnimationBuffer& b = state.animation;
  b.animationMode = true;
  b.storeMovements = true;
  b.markerComments[1] = "the ship leaves";
  b.includeNames[9] = "C:\\ART\\SHUTTLE2.ANS";
  auto recordAt = [](int n) {
    // Marker slots repeat after ten: record 3000 names slot 3 and record 13000 slot 3 again.
    if (n % 1000 == 0) return AnimationRecord{commandWhere(command::Marker, n / 1000 % 10), 0};
    // The product wraps as unsigned arithmetic and is cut to 16 bits, which gives varied but
    // repeatable contents. Records depend on n alone, so both loops below produce one sequence
    // across the gap.
    return AnimationRecord{cellWhere(n * 7 % 80 + 1, n * 3 % 25 + 1, n % 8 + 1), static_cast<std::uint16_t>(n * 40503u)};
  };
  const auto room = static_cast<int>(b.records.size());
  for (int n = 1; n <= limit; ++n) b.record(n) = recordAt(n);
  // Record number used lands in the last slot, room, and the ones before it count back from there.
  for (int n = limit + 1; n <= used; ++n) b.record(room - (used - n)) = recordAt(n);
  b.used = used;
  b.limit = limit;
  return state;
}

// The running value is multiplied after each byte, wrapping at 64 bits, so the order of the bytes
// counts as well as their values.
std::uint64_t fnv1a(const Bytes& bytes) {
  std::uint64_t h = 1469598103934665603u;
  for (std::uint8_t c : bytes) h = (h ^ c) * 1099511628211u;
  return h;
}

TEST(SaveFileWrite, RecordingsOfUpTo65535RecordsKeepTheirFileByteForByte) {
  // The digest of the file the program has always written for this recording.
  const Bytes file = encode(longRecording(65535, 40000));
  ASSERT_EQ(file.size(), 153u + 528 + 1040 + 4 * 65535);
  // The digest also depends on the contents longRecording makes up; changing that helper's
  // formulas changes the expected value.
  EXPECT_EQ(fnv1a(file), 0xdab72bede219c073u);
}

TEST(SaveFileRoundTrip, LongerRecordingsKeepTheHighWordsOfTheirCountersInThePageFlags) {
  const SaveFileState saved = longRecording(70000, 69000);
  const Bytes file = encode(saved);
  ASSERT_EQ(file.size(), 153u + 528 + 1040 + 4 * 70000);
  struct Field { int offset; std::uint16_t value; };
  // 70000 is 65536 + 4464 and 69000 is 65536 + 3464. The low words 4464 and 3464 stay at 51 and
  // 53, and the high words, both 1, go to 55 and 57, where the page form has its flags.
  for (Field f : {Field{51, 70000 & 0xFFFF}, {53, 69000 & 0xFFFF}, {55, 1}, {57, 1}, {59, 0}, {61, 0}})
    EXPECT_EQ(wordAt(file, f.offset), f.value) << "word at " << f.offset;

  // The recording grows as it is read.
  SaveFileState loaded = makeState(8);
  // Only the permitted capacity is raised here; makeState made room for 100 records.
  loaded.animation.capacity = 1 << 20;
  ASSERT_EQ(decode(file, loaded).status, SaveFileLoadStatus::Loaded);
  EXPECT_EQ(loaded.animation.used, 70000);
  EXPECT_EQ(loaded.animation.limit, 69000);
  EXPECT_EQ(recordingOf(loaded.animation), recordingOf(saved.animation));
  EXPECT_EQ(encode(loaded), file);

  // Where memory holds fewer, what fits loads, with the note.
  SaveFileState small = makeState(8);
  small.animation.capacity = 65536;
  const SaveFileLoad cut = decode(file, small);
  EXPECT_EQ(cut.message, "DEMO.VX Loaded (animator).  Note: Not all animation could be loaded.");
  EXPECT_EQ(small.animation.used, 65536);
  // The stored limit of 69000 lies beyond the records that fit, so it comes down to their count.
  EXPECT_EQ(small.animation.limit, 65536);
}

TEST(SaveFileWrite, StopsAtTheFirstFailedWrite) {
  SaveFileState state = makeState(3);
  for (int k = 1; k <= 3; ++k) writablePage(state.pages, k) = noisyPage(static_cast<unsigned>(k));
  int calls = 0;
  std::string written;
  const ByteSink failsSecond = [&](std::string_view bytes) {
    // The header is the first write, so the second call is the first page image. A count of 2 at
    // the end shows that no later page was tried.
    if (++calls == 2) return dos::DiskFull;
    written.append(bytes);
    return dos::Ok;
  };
  EXPECT_EQ(writeSaveFile(failsSecond, state), dos::DiskFull);
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(written.size(), 153u);
}

TEST(SaveFileRoundTrip, PageFormRestoresPagesAndEditingState) {
  SaveFileState saved = makeState(5);
  writablePage(saved.pages, 1) = noisyPage(1);
  writablePage(saved.pages, 2) = noisyPage(2);
  put(writablePage(saved.pages, 4), 40, 12, 'x', 0x1E);
  saved.area = {80, 23, false};
  saved.pages.currentPage = 4;
  saved.pages.layersShown = true;
  saved.drawMode = true;
  saved.insertMode = true;
  saved.colours = {20, 3, 4, 4};
  saved.ruler[2] = static_cast<char>(kStop);
  saved.ruler[9] = static_cast<char>(kNoStop);

  SaveFileState loaded = makeState(5);
  writablePage(loaded.pages, 3) = noisyPage(9);  // overwritten by a blank page
  // These fields are set to values a load must replace, so the checks below cannot pass on what
  // was there before.
  loaded.pages.pageSaved.fill(false);
  loaded.pages.behindImageFor = 1;
  loaded.markedBlock = {10, 10, 20, 20};
  loaded.animation.replayPending = true;
  const SaveFileLoad load = decode(encode(saved), loaded);

  EXPECT_EQ(load.status, SaveFileLoadStatus::Loaded);
  EXPECT_EQ(load.message, "DEMO.VX Loaded");
  EXPECT_FALSE(load.beep);
  for (int k : {1, 2, 4}) {
    EXPECT_EQ(pageImage(loaded.pages, k), pageImage(saved.pages, k)) << "page " << k;
    EXPECT_EQ(restoreCopy(loaded.pages, k), pageImage(saved.pages, k)) << "page " << k;
  }
  // An empty page comes back as spaces in the pen's foreground, and still empty: the
  // clear colour must not turn a transparent layer into an opaque one.
  EXPECT_EQ(makeCell(pageImage(loaded.pages, 3)[0], pageImage(loaded.pages, 3)[1]), makeCell(' ', 0x84));
  EXPECT_TRUE(isPageEmpty(loaded.pages, 3));
  EXPECT_TRUE(isPageEmpty(loaded.pages, 5));
  EXPECT_EQ(loaded.area.cursorColumn, 80);
  EXPECT_EQ(loaded.area.cursorRow, 23);
  EXPECT_EQ(editRows(loaded.area), kNormalEditRows);
  EXPECT_EQ(loaded.pages.currentPage, 4);
  EXPECT_TRUE(loaded.pages.layersShown);
  EXPECT_TRUE(loaded.drawMode);
  EXPECT_TRUE(loaded.insertMode);
  EXPECT_FALSE(loaded.area.fullScreenEditing);
  EXPECT_EQ(loaded.colours.currentForeground, 20);
  EXPECT_EQ(loaded.colours.currentBackground, 3);
  EXPECT_EQ(loaded.colours.clearBackground, 4);
  EXPECT_EQ(loaded.colours.effectiveClearBackground, 4);
  EXPECT_EQ(loaded.ruler, saved.ruler);
  EXPECT_EQ(loaded.markedBlock.left, 1);
  EXPECT_EQ(loaded.markedBlock.top, 1);
  EXPECT_EQ(loaded.markedBlock.right, 80);
  EXPECT_EQ(loaded.markedBlock.bottom, 23);
  EXPECT_TRUE(std::all_of(loaded.pages.pageSaved.begin(), loaded.pages.pageSaved.end(), [](bool b) { return b; }));
  EXPECT_EQ(loaded.pages.behindImageFor, kBehindImageStale);
  EXPECT_FALSE(loaded.animation.replayPending);
  EXPECT_FALSE(loaded.animation.animationMode);
}

TEST(SaveFileRoundTrip, AnimatorFormRestoresTheRecordingWithItsGap) {
  const SaveFileState saved = animatorState();
  SaveFileState loaded = makeState(8, 100);
  // This must be gone after the load even though the animator form carries no image to replace it.
  writablePage(loaded.pages, 2) = noisyPage(4);
  const SaveFileLoad load = decode(encode(saved), loaded);

  EXPECT_EQ(load.status, SaveFileLoadStatus::Loaded);
  EXPECT_EQ(load.message, "DEMO.VX Loaded (animator)");
  EXPECT_TRUE(loaded.animation.animationMode);
  EXPECT_TRUE(loaded.animation.storeMovements);
  EXPECT_EQ(loaded.animation.used, 6);
  EXPECT_EQ(loaded.animation.limit, 4);
  // Records 1..limit at the front, the tail at the very end: ready for recording at the limit.
  EXPECT_EQ(recordingOf(loaded.animation), recordingOf(saved.animation));
  EXPECT_EQ(loaded.animation.markerComments, saved.animation.markerComments);
  EXPECT_EQ(loaded.animation.includeNames, saved.animation.includeNames);
  // The pages wait, cleared, for the replay.
  for (int k = 1; k <= 8; ++k) EXPECT_TRUE(isPageEmpty(loaded.pages, k)) << "page " << k;
  // And saving what was loaded gives the same file.
  EXPECT_EQ(encode(loaded), encode(saved));
}

TEST(SaveFileRead, VersionRule) {
  struct Case { std::string_view version; bool loads; };
  // The last version accepted is 3.20. Text that is no number, or no text at all, does not count
  // as too new.
  for (Case c : {Case{"3.00", true}, {"2.99", true}, {"3.20", true}, {"3.21", false}, {"4.00", false},
                 {"3.1", true}, {"3.xx", true}, {"", true}}) {
    Bytes file = encode(makeState(2));
    setVersion(file, c.version);
    SaveFileState state = makeState(2);
    state.area.cursorColumn = 44;
    writablePage(state.pages, 1) = noisyPage(7);
    const SaveFileLoad load = decode(file, state);
    EXPECT_EQ(load.fileVersion, c.version);
    if (c.loads) {
      EXPECT_EQ(load.status, SaveFileLoadStatus::Loaded) << c.version;
    } else {
      EXPECT_EQ(load.status, SaveFileLoadStatus::TooNew) << c.version;
      EXPECT_EQ(load.message, "Only loadable on Vexilon v" + std::string(c.version) + " or higher.");
      EXPECT_FALSE(load.beep);
      EXPECT_EQ(state.area.cursorColumn, 44) << "a refused file changes nothing";
      EXPECT_EQ(pageImage(state.pages, 1), noisyPage(7));
    }
  }
}

TEST(SaveFileRead, PagesAndCurrentPageFitTheProgram) {
  SaveFileState saved = makeState(8);
  for (int k = 1; k <= 8; ++k) writablePage(saved.pages, k) = noisyPage(static_cast<unsigned>(k));
  saved.pages.currentPage = 6;
  const Bytes eightPages = encode(saved);

  SaveFileState loaded = makeState(4);
  const SaveFileLoad load = decode(eightPages, loaded);
  EXPECT_EQ(load.status, SaveFileLoadStatus::Loaded);
  EXPECT_TRUE(load.layersNotAllLoaded);
  EXPECT_EQ(load.message, "DEMO.VX Loaded.  Note: Not all layers in file loaded.");
  for (int k = 1; k <= 4; ++k) EXPECT_EQ(pageImage(loaded.pages, k), pageImage(saved.pages, k)) << "page " << k;
  // Stored page 6 does not exist among four pages, and the fallback is page 1, not page 4 as the
  // nearest.
  EXPECT_EQ(loaded.pages.currentPage, 1);

  struct Case { std::uint16_t stored; int expected; };
  for (Case c : {Case{4, 4}, {5, 1}, {0, 1}, {65535, 1}}) {
    Bytes file = eightPages;
    setWord(file, saveheader::CurrentPage, c.stored);
    SaveFileState state = makeState(4);
    decode(file, state);
    EXPECT_EQ(state.pages.currentPage, c.expected) << "stored page " << c.stored;
  }
}

TEST(SaveFileRead, RefusedBeforeAnythingIsRead) {
  int reads = 0;
  // Each call is counted and then fails, so even an accepted request gets no further than its
  // first read.
  const SaveFileSource counting = [&reads](std::uint8_t*, std::size_t) { return ++reads, dos::DiskReadError; };

  SaveFileState state = makeState(2);
  SaveFileLoad load = readSaveFile(counting, {"View Screen", false, "DEMO.VX"}, state);
  EXPECT_EQ(load.status, SaveFileLoadStatus::NotForEditing);
  EXPECT_EQ(load.message, "Cannot View Screen a Vexilon file.");
  load = readSaveFile(counting, {"Block Load", false, "DEMO.VX"}, state);
  EXPECT_EQ(load.message, "Cannot Block Load a Vexilon file.");
  EXPECT_EQ(reads, 0);

  readSaveFile(counting, {"Load Screen", true, "DEMO.VX"}, state);
  // The same source is read once the request's flag is true, so the refusals above came from the
  // request and not from the data.
  EXPECT_EQ(reads, 1);
}

// Files the editor never wrote, or that were cut short. Each must load, load partly
// or be refused as the case says, without reading past what it holds.
struct Malformed {
  std::string_view name;
  // A function rather than the bytes, so that each file is built only when its case runs.
  std::function<Bytes()> file;
  // The page count and capacity describe the program that loads, not the file; many cases depend
  // on the two being different.
  int pageCount;
  std::uint16_t capacity;
  SaveFileLoadStatus status;
  std::optional<std::string> message;
  bool beep;
  std::function<void(const SaveFileState&)> check;
};

Bytes pagesFile() {
  SaveFileState state = makeState(3);
  // Column 33 is a tracer: a state that has it took in the header, while one still at column 1 did
  // not. Page 3 stays empty, so the file ends after two images.
  state.area.cursorColumn = 33;
  writablePage(state.pages, 1) = noisyPage(1);
  writablePage(state.pages, 2) = noisyPage(2);
  return encode(state);
}

Bytes truncated(Bytes file, std::size_t size) {
  file.resize(size);
  return file;
}

Bytes withRecords(const std::vector<AnimationRecord>& records, std::uint16_t limit) {
  SaveFileState state = makeState(8, static_cast<std::uint16_t>(records.size()));
  state.animation.animationMode = true;
  // One copy serves for any limit only while the array has exactly as many slots as there are
  // records. Front and tail then meet without a gap.
  std::copy(records.begin(), records.end(), state.animation.records.begin());
  state.animation.used = static_cast<std::uint16_t>(records.size());
  state.animation.limit = limit;
  return encode(state);
}

// The cells lie on pages 1, 6, 2, 8 and 4, so a program with four pages loses the second and fifth
// records. The third has bit 8 set, which makes it a command, and it stays.
const std::vector<AnimationRecord> kEightPageRecording = {
    {cellWhere(1, 1, 1), 0x0741}, {cellWhere(2, 1, 6), 0x0742}, {0x0108, 0},
    {cellWhere(3, 1, 2), 0x0743}, {cellWhere(4, 1, 8), 0x0744}, {cellWhere(5, 1, 4), 0x0745}};

const Page kUntouched = noisyPage(99);

void pagesUntouched(const SaveFileState& state) {
  EXPECT_EQ(pageImage(state.pages, 1), kUntouched);
  EXPECT_EQ(state.area.cursorColumn, 1);
}

void readErrorEndsAnimatorMode(const SaveFileState& state) {
  EXPECT_FALSE(state.animation.animationMode);
  EXPECT_EQ(state.pages.behindImageFor, kBehindImageStale);
  // After a read error only the bounds are checked, not how many records had arrived.
  EXPECT_LE(state.animation.used, state.animation.capacity);
  EXPECT_LE(state.animation.limit, state.animation.used);
}

TEST(SaveFileRead, MalformedFiles) {
  using S = SaveFileLoadStatus;
  const std::string notSaveFile = "File specified is not a Vexilon save file.";
  const std::string animationNote = "DEMO.VX Loaded (animator).  Note: Not all animation could be loaded.";
  const std::vector<Malformed> cases = {
      {"empty file", [] { return Bytes{}; }, 3, 100, S::ReadError, "", true,
       [](const SaveFileState& s) { pagesUntouched(s), readErrorEndsAnimatorMode(s); }},
      {"header cut short", [] { return truncated(pagesFile(), 152); }, 3, 100, S::ReadError, "", true,
       pagesUntouched},
      {"text file", [] { return Bytes(300, 'x'); }, 3, 100, S::NotASaveFile, notSaveFile, false, pagesUntouched},
      {"signature length byte off", [] { Bytes f = pagesFile(); f[0] = 20; return f; }, 3, 100, S::NotASaveFile,
       notSaveFile, false, pagesUntouched},
      {"second page cut short", [] { return truncated(pagesFile(), 153 + 4000 + 100); }, 3, 100, S::ReadError, "",
       true,
       [](const SaveFileState& s) {
         // What was applied and read before the failure stays.
         EXPECT_EQ(s.area.cursorColumn, 33);
         // The cut lies 100 bytes into the second image, so page 1 is complete and page 2 must
         // come out empty rather than partly filled.
         EXPECT_EQ(pageImage(s.pages, 1), noisyPage(1));
         EXPECT_TRUE(isPageEmpty(s.pages, 2));
       }},
      {"records cut short", [] { return truncated(withRecords(kEightPageRecording, 6), 153 + 1568 + 10); }, 8, 100,
       S::ReadError, "", true, readErrorEndsAnimatorMode},
      {"slot tables cut short", [] { return truncated(withRecords(kEightPageRecording, 6), 153 + 600); }, 8, 3,
       S::ReadError, "", true, readErrorEndsAnimatorMode},
      {"used above capacity", [] { return withRecords(kEightPageRecording, 5); }, 8, 4, S::Loaded, animationNote,
       false,
       [](const SaveFileState& s) {
         // Six records meet room for four. The first four in recording order are kept, and the
         // stored limit of 5 drops to 4.
         EXPECT_EQ(s.animation.used, 4);
         EXPECT_EQ(s.animation.limit, 4);
         EXPECT_EQ(recordingOf(s.animation), std::vector<AnimationRecord>(kEightPageRecording.begin(),
                                                                          kEightPageRecording.begin() + 4));
       }},
      {"records of pages the program lacks", [] { return withRecords(kEightPageRecording, 2); }, 4, 100, S::Loaded,
       animationNote, false,
       [](const SaveFileState& s) {
         const std::vector<AnimationRecord> kept = {kEightPageRecording[0], kEightPageRecording[2],
                                                    kEightPageRecording[3], kEightPageRecording[5]};
         EXPECT_EQ(recordingOf(s.animation), kept);
         // The file's limit was 2; once records have been left out, it stands after the last one
         // kept.
         EXPECT_EQ(s.animation.limit, 4);
       }},
      {"records of no cell", [] {
         // 0xFEF8 has 31 in bits 3 to 7, which is row 32, and 80 << 9 is column 81, as both count
         // from 0. The record 0x01F8 has the same row bits, but bit 8 makes it a command, so they
         // are not held against it.
         return withRecords({{cellWhere(1, 1, 1), 0x0741}, {0xFEF8, 0x0742}, {static_cast<std::uint16_t>(80 << 9), 1},
                             {0x01F8, 0x0743}},
                            4);
       }, 8, 100, S::Loaded, animationNote, false,
       [](const SaveFileState& s) {
         // Row 32 and column 81 name no cell; the command record (bit 8) stays.
         EXPECT_EQ(recordingOf(s.animation), (std::vector<AnimationRecord>{{cellWhere(1, 1, 1), 0x0741},
                                                                            {0x01F8, 0x0743}}));
       }},
      {"limit above used", [] {
         Bytes f = withRecords(kEightPageRecording, 6);
         // No record is lost here, so the limit comes down to 6 without a note in the message.
         setWord(f, saveheader::Limit, 40);
         return f;
       }, 8, 100, S::Loaded, "DEMO.VX Loaded (animator)", false,
       [](const SaveFileState& s) { EXPECT_EQ(s.animation.limit, 6); }},
      {"animation without record memory", [] { return withRecords(kEightPageRecording, 6); }, 3, 0,
       S::NoAnimationMemory, "Not enough memory for Animation mode to operate.", true,
       [](const SaveFileState& s) {
         EXPECT_FALSE(s.animation.animationMode);
         EXPECT_EQ(s.animation.used, 0);
         EXPECT_EQ(s.animation.limit, 0);
         // The refusal comes after the pages were cleared: page 1 held kUntouched before the load.
         EXPECT_TRUE(isPageEmpty(s.pages, 1));
         EXPECT_EQ(s.pages.behindImageFor, kBehindImageStale);
       }},
      {"page count above eight", [] {
         Bytes f = pagesFile();
         // The header has flags for eight pages only. The loader must not look for 300, yet both
         // images present still load.
         setWord(f, saveheader::PageCount, 300);
         return f;
       }, 3, 100, S::Loaded, "DEMO.VX Loaded.  Note: Not all layers in file loaded.", false,
       [](const SaveFileState& s) { EXPECT_EQ(pageImage(s.pages, 2), noisyPage(2)); }},
      {"settings out of range", [] {
         Bytes f = pagesFile();
         for (auto [at, value] : std::initializer_list<std::pair<int, std::uint16_t>>{
                  {saveheader::CursorColumn, 500}, {saveheader::CursorRow, 0}, {saveheader::RegionLeft, 90},
                  {saveheader::RegionRight, 3}, {saveheader::RegionBottom, 0}, {saveheader::CurrentForeground, 999},
                  {saveheader::CurrentBackground, 8}, {saveheader::ClearBackground, 65535}})
           setWord(f, at, value);
         f[saveheader::Ruler] = 200;
         return f;
       }, 3, 100, S::Loaded, "DEMO.VX Loaded", false,
       [](const SaveFileState& s) {
         EXPECT_EQ(s.area.cursorColumn, 80);
         EXPECT_EQ(s.area.cursorRow, 1);
         // Left 90 is brought to 80 while right stays 3, and the two are then put in order, giving
         // 3 to 80.
         EXPECT_EQ(s.markedBlock.left, 3);
         EXPECT_EQ(s.markedBlock.right, 80);
         EXPECT_EQ(s.markedBlock.top, 1);
         EXPECT_EQ(s.markedBlock.bottom, 1);
         // Foregrounds run to 31, sixteen colours with and without blink, and backgrounds to 7;
         // larger words stop at those ends.
         EXPECT_EQ(s.colours.currentForeground, 31);
         EXPECT_EQ(s.colours.currentBackground, 7);
         EXPECT_EQ(s.colours.clearBackground, 7);
         // The length byte says 200, but the ruler field holds 80 characters.
         EXPECT_EQ(s.ruler.size(), 80u);
       }},
      {"short ruler", [] {
         Bytes f = pagesFile();
         f[saveheader::Ruler] = 5;
         return f;
       }, 3, 100, S::Loaded, "DEMO.VX Loaded", false,
       [](const SaveFileState& s) {
         // The missing 75 columns are filled without stops; the stops of the default ruler at 10,
         // 20 and so on do not come back.
         EXPECT_EQ(s.ruler, defaultRuler().substr(0, 5) + std::string(75, static_cast<char>(kNoStop)));
       }},
      {"huge file", [] {
         Bytes f = pagesFile();
         // Eight megabytes of filler follow the last image, and the load must come out as if they
         // were not there.
         f.resize(f.size() + (8u << 20), 0xAA);
         return f;
       }, 3, 100, S::Loaded, "DEMO.VX Loaded", false,
       [](const SaveFileState& s) { EXPECT_EQ(pageImage(s.pages, 2), noisyPage(2)); }},
  };

  for (const Malformed& c : cases) {
    SCOPED_TRACE(c.name);
    SaveFileState state = makeState(c.pageCount, c.capacity);
    // Page 1 gets known contents first, so that a check can tell an untouched page from a cleared
    // or a loaded one.
    writablePage(state.pages, 1) = kUntouched;
    const SaveFileLoad load = decode(c.file(), state);
    EXPECT_EQ(load.status, c.status);
    EXPECT_EQ(load.message, c.message);
    EXPECT_EQ(load.beep, c.beep);
    c.check(state);
  }
}

class SaveFileOnDisk : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "vxnative-XXXXXX").string();
    // mkdtemp writes the chosen name over the X's, so it needs the string's own buffer, and the
    // path is copied to dir only afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern;
    // Tests can then name files without a path, as in "DEMO.VX".
    ASSERT_TRUE(files.changeDirectory(DosFiles::dosPath(dir)));
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  std::string dir;
  DosFiles files;
};

TEST_F(SaveFileOnDisk, SavesAndLoadsThroughTheFileLayer) {
  SaveFileState saved = makeState(2);
  writablePage(saved.pages, 2) = noisyPage(3);
  saved.pages.pageSaved.fill(false);
  // Saving as DEMO.VX has to replace this lower-case file; the size check below looks at the
  // lower-case name.
  std::ofstream(dir + "/demo.vx") << "an older file";

  const SaveFileSave save = saveSaveFile(files, "DEMO.VX", saved);
  EXPECT_EQ(save.saveErrorCode, dos::Ok);
  EXPECT_FALSE(save.beep);
  EXPECT_TRUE(saved.pages.pageSaved[0] && saved.pages.pageSaved[1]);
  // Page 1 is empty, so only the image of page 2 follows the header.
  EXPECT_EQ(std::filesystem::file_size(dir + "/demo.vx"), 153u + 4000);

  SaveFileState loaded = makeState(2);
  // The load goes by the full path, but the message names the file alone.
  const SaveFileLoad load = loadSaveFile(files, DosFiles::dosPath(dir) + "\\DEMO.VX", {}, loaded);
  EXPECT_EQ(load.status, SaveFileLoadStatus::Loaded);
  EXPECT_EQ(load.message, "DEMO.VX Loaded");
  EXPECT_EQ(pageImage(loaded.pages, 2), noisyPage(3));
}

// In a child process with a small file-size limit, so that the write fails as on a
// full disk whoever runs the tests. The exit code says which expectation broke.
int saveBeyondFileSizeLimit(const std::string& dosDir) {
  // The 153-byte header fits under 1024 bytes and the 4000-byte image does not, so the write fails
  // after it has begun.
  const FileSizeLimit limit(1024);
  if (!limit.active) return 1;
  DosFiles f;
  if (!f.changeDirectory(dosDir)) return 2;
  SaveFileState state = makeState(2);
  writablePage(state.pages, 1) = noisyPage(1);
  state.pages.pageSaved.fill(false);
  const SaveFileSave save = saveSaveFile(f, "DEMO.VX", state);
  if (save.saveErrorCode != dos::DiskFull || !save.beep) return 3;
  // A page that did not reach the disk must still count as unsaved.
  if (state.pages.pageSaved[0]) return 4;
  return 0;
}

TEST_F(SaveFileOnDisk, AFailedSaveKeepsTheOldFile) {
  std::ofstream(dir + "/demo.vx") << "old";
  const std::string dosDir = DosFiles::dosPath(dir);
  // The limit applies to the child process only, so the parent can go on to check the directory.
  // _Exit ends the child with the helper's return value and runs no destructors or exit handlers
  // there.
  EXPECT_EXIT(std::_Exit(saveBeyondFileSizeLimit(dosDir)), testing::ExitedWithCode(0), "");
  std::ifstream in(dir + "/demo.vx");
  std::stringstream kept;
  kept << in.rdbuf();
  EXPECT_EQ(kept.str(), "old");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator{}), 1)
      << "no temporary is left behind";
}

TEST_F(SaveFileOnDisk, FailuresAreReported) {
  SaveFileState state = makeState(2);
  state.pages.pageSaved.fill(false);
  const SaveFileSave save = saveSaveFile(files, "NOSUCH\\DEMO.VX", state);
  EXPECT_EQ(save.saveErrorCode, dos::PathNotFound);
  EXPECT_TRUE(save.beep);
  EXPECT_FALSE(state.pages.pageSaved[0]);

  // Set beforehand to show that a file that cannot even be opened still ends animation mode.
  state.animation.animationMode = true;
  const SaveFileLoad load = loadSaveFile(files, "MISSING.VX", {}, state);
  EXPECT_EQ(load.status, SaveFileLoadStatus::ReadError);
  EXPECT_EQ(load.readError, dos::FileNotFound);
  // The message stays empty, and the cause is passed on in readError.
  EXPECT_EQ(load.message, "");
  EXPECT_TRUE(load.beep);
  EXPECT_FALSE(state.animation.animationMode);
}

}  // namespace
}  // namespace vx
