// SAUCE records: what a save writes is read back field for field, the records of the
// art corpus read as their index says, and records that lie about the file are left
// out where they lie, never believed.
#include "formats/sauce.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <sstream>

namespace vx {
namespace {

std::vector<std::uint8_t> bytesOf(const std::string& text) { return {text.begin(), text.end()}; }

// Binary mode keeps line ends and Ctrl-Z as stored. A file that cannot be opened gives an empty
// string and raises no error.
std::string fileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(Sauce, WrittenRecordReadsBackWithTheSameFields) {
  SauceWriting writing{true, "A Title That Is Longer Than Thirty-Five Characters", "Ann", "The Group",
                       LetterSpacing::Nine, AspectRatio::Square};
  const std::string art = "\x1b[1;33mSUN\r\n";
  const SauceRecord written = sauceForPicture(writing, SaucePicture::Ansi, static_cast<std::uint32_t>(art.size()),
                                              80, 23, true);
  const std::string file = art + sauceTrailer(written);
  // The art is 12 bytes: a seven-byte colour sequence, SUN and a line end. A Ctrl-Z follows, so
  // the record starts at byte 13.
  ASSERT_EQ(file.size(), art.size() + 1 + kSauceBytes);

  const SauceScan scan = scanSauce(bytesOf(file));
  ASSERT_TRUE(scan.record);
  const SauceRecord& r = *scan.record;
  EXPECT_EQ(file.substr(art.size() + 1, 7), "SAUCE00");
  // The title is longer than its field and comes back cut to 35 characters, not refused.
  EXPECT_EQ(r.title, writing.title.substr(0, 35));
  EXPECT_EQ(r.author, "Ann");
  EXPECT_EQ(r.group, "The Group");
  EXPECT_EQ(r.date.size(), 8u);
  EXPECT_EQ(r.fileSize, art.size());
  EXPECT_EQ(r.dataType, sauce::DataCharacter);
  EXPECT_EQ(r.fileType, sauce::FileAnsi);
  EXPECT_EQ(r.tInfo1, 80);
  EXPECT_EQ(r.tInfo2, 23);
  EXPECT_TRUE(r.iceColours());
  EXPECT_EQ(r.letterSpacing(), LetterSpacing::Nine);
  EXPECT_EQ(r.aspectRatio(), AspectRatio::Square);
  EXPECT_EQ(r.font, "IBM VGA");
  EXPECT_EQ(scan.artEnd, art.size() + 1);  // the Ctrl-Z belongs to the text
  // artEnd is 13 and artSize 12: the first counts the Ctrl-Z, the second is the picture alone, as
  // the record's file size gives it.
  EXPECT_EQ(scan.artSize, art.size());
  EXPECT_EQ(scan.note, "");

  // The width is checked through binaryWidth() here, not through tInfo1 as for Ansi, and the last
  // argument is false this time so that iceColours() is seen to follow it both ways.
  const SauceRecord binary = sauceForPicture(writing, SaucePicture::Binary, 4000, 80, 25, false);
  const SauceScan b = scanSauce(bytesOf(std::string(4000, 'x') + sauceTrailer(binary)));
  ASSERT_TRUE(b.record);
  EXPECT_EQ(b.record->dataType, sauce::DataBinaryText);
  EXPECT_EQ(b.record->binaryWidth(), 80);
  EXPECT_FALSE(b.record->iceColours());
  EXPECT_EQ(b.artSize, 4000u);
}

// sauce_fields of the index: dt=1 ft=1 tinfo=80x25 flags=19 comments=0 font='..'
// title='..' author='..' group='..' date=20140520
struct IndexedRecord {
  // indexedRecords fills these by position, so a change of order here has to be made there too.
  std::string file;
  int dataType, fileType, flags, comments;
  std::string title, author, group, date;
};

// The text between `from` and `to` in the index's field column (empty when absent);
// quoted values may hold spaces, so each one ends where the next field's name begins.
std::string fieldText(const std::string& column, const std::string& from, const std::string& to) {
  // In "dt=1 ft=1 tinfo=80x25", from "dt=" and to " ft=" give "1". An empty `to` takes the rest of
  // the column, and a closing name that is not found gives an empty text, like a missing opening
  // one.
  const std::size_t start = column.find(from);
  if (start == std::string::npos) return {};
  const std::size_t begin = start + from.size();
  const std::size_t end = to.empty() ? column.size() : column.find(to, begin);
  return end == std::string::npos ? std::string{} : column.substr(begin, end - begin);
}

// An index that cannot be opened gives an empty list; the test that uses it checks the number of
// records for that reason.
std::vector<IndexedRecord> indexedRecords() {
  std::vector<IndexedRecord> out;
  std::ifstream index(std::filesystem::path(VX_CORPUS_DIR) / "INDEX.tsv");
  std::string line;
  std::getline(index, line);  // the heading
  while (std::getline(index, line)) {
    std::vector<std::string> columns;
    std::stringstream split(line);
    for (std::string c; std::getline(split, c, '\t');) columns.push_back(c);
    // Rows need 14 columns because the fields are read from columns[13]. getline yields no piece
    // after a final tab, so a row whose last column is empty is dropped here as well.
    if (columns.size() < 14 || columns[4] != "yes") continue;
    const std::string& f = columns[13];
    const std::string dt = fieldText(f, "dt=", " ft="), ft = fieldText(f, " ft=", " tinfo=");
    const std::string flags = fieldText(f, " flags=", " comments="), comments = fieldText(f, " comments=", " font=");
    // std::stoi throws on an empty text, so rows lacking one of the four numbers are passed over
    // before the conversions.
    if (dt.empty() || ft.empty() || flags.empty() || comments.empty()) continue;
    // The quotes are part of the markers: a title ends at "' author='", so an apostrophe or a
    // space inside it does not cut it short.
    out.push_back({columns[0], std::stoi(dt), std::stoi(ft), std::stoi(flags), std::stoi(comments),
                   fieldText(f, " title='", "' author='"), fieldText(f, " author='", "' group='"),
                   fieldText(f, " group='", "' date="), fieldText(f, "' date=", "")});
  }
  return out;
}

TEST(Sauce, CorpusRecordsReadAsIndexed) {
  const std::vector<IndexedRecord> records = indexedRecords();
  // Without this floor an empty or misread index would let the loop below pass without checking a
  // thing.
  ASSERT_GT(records.size(), 30u);
  for (const IndexedRecord& want : records) {
    SCOPED_TRACE(want.file);
    const std::string file = fileBytes(std::filesystem::path(VX_CORPUS_DIR) / want.file);
    const std::vector<std::uint8_t> bytes = bytesOf(file);
    const SauceScan scan = scanSauce(bytes);
    ASSERT_TRUE(scan.record);
    const SauceRecord& r = *scan.record;
    EXPECT_EQ(r.dataType, want.dataType);
    EXPECT_EQ(r.fileType, want.fileType);
    EXPECT_EQ(r.flags, want.flags);
    EXPECT_EQ(r.title, want.title);
    EXPECT_EQ(r.author, want.author);
    EXPECT_EQ(r.group, want.group);
    EXPECT_EQ(r.date, want.date);
    // A comment count is believed only where its block stands in the file.
    if (scan.note.empty()) {
      // An empty note means that the scan had no complaint, so the number of comment lines must
      // match the index.
      EXPECT_EQ(static_cast<int>(r.comments.size()), want.comments);
    } else {
      EXPECT_TRUE(r.comments.empty());
    }
    // Only the tail is needed.
    const std::size_t tail = std::min(bytes.size(), kSauceTailBytes);
    // The full size goes along with the tail so that artEnd still counts from the start of the
    // file and can be compared with the first scan.
    const SauceScan fromTail = scanSauce(std::span(bytes).last(tail), bytes.size());
    EXPECT_EQ(fromTail.artEnd, scan.artEnd);
    EXPECT_EQ(fromTail.record->comments, r.comments);
  }
}

TEST(Sauce, LyingRecordsAreLeftOutWithANote) {
  // substr(1) drops the leading Ctrl-Z, so offsets into this string are offsets into the record
  // itself: 104 for the comment count, 90 to 93 for the file size.
  const std::string record = [] {
    SauceRecord r;
    r.title = "Liar";
    return sauceTrailer(r).substr(1);
  }();
  auto withComments = [&](int count) {
    std::string r = record;
    r[104] = static_cast<char>(count);
    return r;
  };
  auto withFileSize = [&](std::uint32_t size) {
    std::string r = record;
    // Low byte first: 1u << 30 becomes 00 00 00 40.
    for (int i = 0; i < 4; ++i) r[static_cast<std::size_t>(90 + i)] = static_cast<char>(size >> (8 * i));
    return r;
  };
  struct Case {
    const char* name;
    std::string file;
    bool recordKept;
    std::string note;
    std::uint64_t artEnd;
  };
  const std::string art = "ART\x1a";
  // 200 comment lines of 64 bytes cannot fit before a record that starts at byte 4. Two lines and
  // their five-byte id need 133 bytes, which fit into the 300, but no id stands there. A record
  // cut short is still kept out of the art: artEnd stays 4, or 0 where the file is nothing but the
  // fragment.
  const Case cases[] = {
      {"comment count past the start", art + withComments(200), true,
       "SAUCE comment count too large, comments ignored", art.size()},
      {"comment block missing", std::string(300, 'x') + withComments(2), true,
       "SAUCE comment block missing, comments ignored", 300},
      {"file size past the end", art + withFileSize(1u << 30), true, "SAUCE file size past end of file, ignored",
       art.size()},
      {"record cut short", art + record.substr(0, 60), false, "SAUCE cut short, ignored", art.size()},
      {"file shorter than a record", record.substr(0, 20), false, "SAUCE cut short, ignored", 0},
      {"no record", std::string(500, 'a'), false, "", 500},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const SauceScan scan = scanSauce(bytesOf(c.file));
    EXPECT_EQ(scan.record.has_value(), c.recordKept);
    if (c.recordKept) {
      EXPECT_EQ(scan.record->title, "Liar");
      EXPECT_TRUE(scan.record->comments.empty());
    }
    EXPECT_EQ(scan.note, c.note);
    EXPECT_EQ(scan.artEnd, c.artEnd);
    // Holds for the 1u << 30 file size too: the false size must not reach artSize.
    EXPECT_LE(scan.artSize, scan.artEnd);
  }
}

// Random records over random art: whatever the fields say, the picture and the comments
// lie inside the file.
TEST(Sauce, RandomRecordsStayInsideTheFile) {
  // The fixed seed makes each run produce the same 2000 files, so a failure can be repeated.
  std::mt19937 random(17);
  for (int round = 0; round < 2000; ++round) {
    std::string file(random() % 600, '\0');
    for (char& c : file) c = static_cast<char>(random());
    std::string r(kSauceBytes, '\0');
    for (char& c : r) c = static_cast<char>(random());
    r.replace(0, 5, "SAUCE");
    // About half of the rounds with enough art get a comment id 69 bytes before the record, where
    // a block of one 64-byte line would start. Random bytes would hardly ever form that id by
    // themselves.
    if (random() % 2 != 0 && file.size() >= 5 + 64) file.replace(file.size() - 64 - 5, 5, "COMNT");
    // About one round in four keeps just 0 to 127 bytes of the record, which covers files that end
    // inside it.
    file += r.substr(0, random() % 4 == 0 ? random() % kSauceBytes : kSauceBytes);
    const SauceScan scan = scanSauce(bytesOf(file));
    ASSERT_LE(scan.artSize, scan.artEnd);
    ASSERT_LE(scan.artEnd, file.size());
    if (scan.record) {
      // The comment lines and the record share the file, so together they can be no longer than it
      // is.
      ASSERT_LE(scan.record->comments.size() * kSauceCommentLineBytes + kSauceBytes, file.size());
    }
  }
}

}  // namespace
}  // namespace vx
