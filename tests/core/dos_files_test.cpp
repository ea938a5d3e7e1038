#include "core/dos_files.h"

#include <gtest/gtest.h>

#include "file_size_limit.h"
#include <sys/resource.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "core/dos/names.h"

namespace vx {
namespace {

namespace fs = std::filesystem;

class DosFilesTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "vxdos-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir = tmpl;
    ASSERT_TRUE(files.changeDirectory(DosFiles::dosPath(dir))) << files.result();
  }
  void TearDown() override {
    for (const auto& e : fs::recursive_directory_iterator(dir))
      if (e.is_directory() && !e.is_symlink()) fs::permissions(e.path(), fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(dir);
  }

  std::string host(const std::string& rel) const { return dir + "/" + rel; }
  void put(const std::string& rel, const std::string& bytes) const {
    std::ofstream(host(rel), std::ios::binary) << bytes;
  }
  std::string get(const std::string& rel) const {
    std::ifstream in(host(rel), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // What is really in the directory, dot-files included: temporaries must not linger.
  std::set<std::string> onDisk(const std::string& rel = "") const {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(rel.empty() ? dir : host(rel))) names.insert(e.path().filename());
    return names;
  }
  mode_t modeOf(const std::string& rel) const {
    struct stat st {};
    stat(host(rel).c_str(), &st);
    return st.st_mode & 07777;
  }

  std::string dir;  // host path of the scratch directory
  DosFiles files;
};

TEST_F(DosFilesTest, NamesMapOntoTheHost) {
  put("pic.ans", "");
  put("Mixed.Bin", "");
  put("DUP.TXT", "");
  put("dup.txt", "");
  fs::create_directories(host("art/Sub"));
  put("art/Sub/deep.ans", "");
  const std::string abs = DosFiles::dosPath(dir);

  struct Case {
    std::string dosName;
    std::string hostName;  // relative to the scratch directory unless it starts with '/'
    int result;
  };
  const Case cases[] = {
      {"PIC.ANS", "pic.ans", dos::Ok},
      {"pic.ans", "pic.ans", dos::Ok},
      {"MIXED.BIN", "Mixed.Bin", dos::Ok},
      {"DUP.TXT", "DUP.TXT", dos::Ok},  // the exact match wins over the other case
      {"dup.txt", "dup.txt", dos::Ok},
      {"Dup.Txt", "DUP.TXT", dos::Ok},  // no exact match: the first in byte order
      {"ART\\SUB\\DEEP.ANS", "art/Sub/deep.ans", dos::Ok},
      {"art/sub\\Deep.Ans", "art/Sub/deep.ans", dos::Ok},
      {"ART\\\\SUB\\", "art/Sub", dos::Ok},
      {".\\ART\\.\\SUB\\..\\..\\PIC.ANS", "pic.ans", dos::Ok},
      {"ART\\NEW.ANS", "art/NEW.ANS", dos::Ok},  // a new name keeps the form it was given
      {"New.Ans", "New.Ans", dos::Ok},
      {"C:PIC.ANS", "pic.ans", dos::Ok},
      {"c:art", "art", dos::Ok},
      {abs + "\\ART\\SUB", "art/Sub", dos::Ok},
      {"C:" + abs.substr(2) + "/Art/../PIC.ANS", "pic.ans", dos::Ok},
      {"C:\\..\\..", "/", dos::Ok},
      {"\\", "/", dos::Ok},
      {std::string("PIC.ANS\0\0\0", 10), "pic.ans", dos::Ok},  // a NUL-padded name buffer
      {"D:\\PIC.ANS", "", dos::DriveNotReady},
      {"a:pic.ans", "", dos::DriveNotReady},
      {"NOPE\\X.ANS", "", dos::PathNotFound},
      {"PIC.ANS\\X.ANS", "", dos::PathNotFound},
      {std::string("PIC.ANS\0.EXE", 12), "", dos::PathNotFound},
      {"", "", dos::PathNotFound},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dosName);
    std::string got = files.hostPath(c.dosName);
    EXPECT_EQ(files.result(), c.result);
    std::string want = c.hostName.empty() || c.hostName[0] == '/' ? c.hostName : host(c.hostName);
    EXPECT_EQ(got, want);
  }
}

// A user working in art/ beside ART/: the names the program builds from its current
// directory (the upper-case DOS form) must not wander into the other folder.
TEST_F(DosFilesTest, PathsThroughTheCurrentDirectoryStayInIt) {
  fs::create_directories(host("art/sub"));
  fs::create_directories(host("ART/sub"));
  fs::create_directories(host("Other"));
  ASSERT_TRUE(files.changeDirectory("art"));
  const std::string current = files.currentDirectory();
  EXPECT_EQ(files.hostPath(current + "\\PIC.ANS"), host("art/PIC.ANS"));
  EXPECT_EQ(files.hostPath(current + "\\SUB"), host("art/sub"));
  EXPECT_EQ(files.hostPath(current), host("art"));
  // Beyond the shared folders the usual search: exact match first, then byte order.
  EXPECT_EQ(files.hostPath(DosFiles::dosPath(dir) + "\\OTHER"), host("Other"));
  EXPECT_EQ(files.hostPath(current + "\\..\\ART"), host("ART"));  // after ".." the search again
  const int handle = files.create(current + "\\PIC.ANS");
  ASSERT_GE(handle, 0);
  files.close(handle);
  EXPECT_TRUE(fs::exists(host("art/PIC.ANS")));
  EXPECT_FALSE(fs::exists(host("ART/PIC.ANS")));
}

TEST_F(DosFilesTest, DosFormOfHostPathsAndCurrentDirectory) {
  EXPECT_EQ(DosFiles::dosPath("/"), "C:\\");
  EXPECT_EQ(DosFiles::dosPath("/home/ann/art/"), "C:\\HOME\\ANN\\ART");
  EXPECT_EQ(DosFiles::dosPath("/home//Ann/pic.ans"), "C:\\HOME\\ANN\\PIC.ANS");

  fs::create_directory(host("Sub"));
  put("file", "");
  const std::string processDir = fs::current_path();
  const std::string home = files.currentDirectory();
  EXPECT_EQ(home, DosFiles::dosPath(dir));

  EXPECT_TRUE(files.changeDirectory("sub"));
  EXPECT_EQ(files.currentDirectory(), home + "\\SUB");
  EXPECT_EQ(files.hostPath("X.ANS"), host("Sub/X.ANS"));
  EXPECT_EQ(fs::current_path(), processDir);  // the process keeps its own

  DosFiles other;  // each object has its own current directory
  EXPECT_EQ(other.currentDirectory(), DosFiles::dosPath(processDir));

  EXPECT_TRUE(files.changeDirectory(".."));
  EXPECT_EQ(files.currentDirectory(), home);
  for (const char* bad : {"NOPE", "FILE", "SUB\\NOPE"}) {
    EXPECT_FALSE(files.changeDirectory(bad)) << bad;
    EXPECT_EQ(files.result(), dos::PathNotFound) << bad;
    EXPECT_EQ(files.currentDirectory(), home);
  }
  EXPECT_FALSE(files.changeDirectory("E:\\"));
  EXPECT_EQ(files.result(), dos::DriveNotReady);

  EXPECT_TRUE(files.changeDirectory("C:\\"));
  EXPECT_TRUE(files.changeDirectory(".."));
  EXPECT_EQ(files.currentDirectory(), "C:\\");
}

// Opens a file until the process runs out of descriptors; 0 when that failure came
// back as Too Many Open Files, both for the name as it is on disk and for one whose case
// must be looked up in the folder. (In a child: the lowered limit stays there.)
int openBeyondTheDescriptorLimit(const std::string& dosDir) {
  rlimit limit{};
  getrlimit(RLIMIT_NOFILE, &limit);
  limit.rlim_cur = 32;
  if (setrlimit(RLIMIT_NOFILE, &limit) != 0) return 1;
  DosFiles f;
  if (!f.changeDirectory(dosDir)) return 2;
  int n = 0;
  while (f.open("pic.ans", OpenMode::Read) >= 0)
    if (++n > 64) return 3;
  if (f.result() != dos::TooManyOpenFiles) return 10 + f.result();
  if (f.open("PIC.ANS", OpenMode::Read) >= 0) return 4;
  return f.result() == dos::TooManyOpenFiles ? 0 : 20 + f.result();
}

// What DOS has a name for is told by it; any other failure keeps its errno in the
// code, where no error text claims it. (Missing files and folders, folders and
// read-only places, full disks and stale handles have their own tests above and below.)
TEST_F(DosFilesTest, FailuresWithoutADosNameKeepTheirNumber) {
  put("pic.ans", "x");
  const std::string dosDir = DosFiles::dosPath(dir);
  EXPECT_EXIT(std::_Exit(openBeyondTheDescriptorLimit(dosDir)), testing::ExitedWithCode(0), "");

  ASSERT_EQ(symlink("loop.ans", host("loop.ans").c_str()), 0);  // a link to itself
  EXPECT_EQ(files.open("LOOP.ANS", OpenMode::Read), -1);
  EXPECT_EQ(files.result(), dos::UnknownBase + ELOOP);
  fs::remove(host("loop.ans"));
}

TEST(DosWildcards, MatchTheDosWay) {
  struct Case {
    const char* pattern;
    const char* name;
    bool match;
  };
  const Case cases[] = {
      {"*.*", "PIC.ANS", true},          {"*.*", "README", true},
      {"*.*", ".BASHRC", true},          {"*", "ARCHIVE.TAR.GZ", true},
      {"*.ANS", "PIC.ANS", true},        {"*.ANS", "README", false},
      {"*.ANS", "PIC.ANSI", false},      {"*.ANS*", "PIC.ANSI", true},
      {"*.", "README", true},            {"*.", "PIC.ANS", false},
      {"README", "README", true},        {"README", "README.TXT", false},
      {"PIC?.BIN", "PIC1.BIN", true},    {"PIC?.BIN", "PIC.BIN", true},
      {"PIC?.BIN", "PIC12.BIN", false},  {"?.ANS", "AB.ANS", false},
      {"*.GZ", "ARCHIVE.TAR.GZ", true},  {"*.TAR", "ARCHIVE.TAR.GZ", false},
      {"ARCHIVE.TAR.*", "ARCHIVE.TAR.GZ", true},
      {"A*B.TXT", "AXXB.TXT", true},     {"A*B.TXT", "AXXC.TXT", false},
      {"*LONG*.*", "VERYLONGFILENAME.ANSI", true},
  };
  for (const auto& c : cases) EXPECT_EQ(dosname::wildcardMatch(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
}

TEST_F(DosFilesTest, HandlesReadWriteSeekAndClose) {
  int h = files.create("NEW.BIN");
  ASSERT_GE(h, 0);
  EXPECT_TRUE(onDisk().count("NEW.BIN"));
  EXPECT_EQ(files.write(h, "0123456789", 10), 10u);
  EXPECT_EQ(files.fileSize(h), 10);
  EXPECT_EQ(files.seek(h, 4, SEEK_SET), 4);
  char buf[16] = {};
  EXPECT_EQ(files.read(h, buf, 3), 3u);
  EXPECT_EQ(std::string(buf, 3), "456");
  EXPECT_EQ(files.seek(h, -2, SEEK_END), 8);
  EXPECT_EQ(files.read(h, buf, sizeof buf), 2u);  // a short read at the end is no error
  EXPECT_EQ(files.result(), dos::Ok);
  EXPECT_TRUE(files.close(h));

  // Create truncates; a read-only handle refuses writes as DOS does.
  h = files.open("new.bin", OpenMode::Read);
  ASSERT_GE(h, 0);
  EXPECT_EQ(files.write(h, "x", 1), 0u);
  EXPECT_EQ(files.result(), dos::AccessDenied);
  EXPECT_TRUE(files.close(h));
  h = files.open("NEW.BIN", OpenMode::Write);
  EXPECT_EQ(files.read(h, buf, 1), 0u);
  EXPECT_EQ(files.result(), dos::AccessDenied);
  files.close(h);
  h = files.create("new.bin");
  EXPECT_EQ(files.fileSize(h), 0);
  files.close(h);
  EXPECT_EQ(onDisk(), std::set<std::string>{"NEW.BIN"});

  // A closed or invented handle is refused, never reused for another file.
  EXPECT_FALSE(files.close(h));
  EXPECT_EQ(files.result(), dos::InvalidHandle);
  int again = files.open("NEW.BIN", OpenMode::Read);
  EXPECT_NE(again, h);
  files.close(again);
  EXPECT_EQ(files.read(h, buf, 1), 0u);
  EXPECT_EQ(files.result(), dos::InvalidHandle);
  EXPECT_EQ(files.seek(12345, 0, SEEK_SET), -1);
  EXPECT_EQ(files.result(), dos::InvalidHandle);
}

TEST_F(DosFilesTest, OpenEraseAndExistsReportDosCodes) {
  put("pic.ans", "x");
  fs::create_directory(host("art"));
  struct Case {
    const char* name;
    int code;
  };
  const Case opens[] = {
      {"MISSING.ANS", dos::FileNotFound}, {"ART", dos::AccessDenied},
      {"NOPE\\X.ANS", dos::PathNotFound}, {"PIC.ANS\\X.ANS", dos::PathNotFound},
      {"D:\\X.ANS", dos::DriveNotReady},
  };
  for (const auto& c : opens) {
    EXPECT_EQ(files.open(c.name, OpenMode::Read), -1) << c.name;
    EXPECT_EQ(files.result(), c.code) << c.name;
  }
  EXPECT_EQ(files.create("ART"), -1);
  EXPECT_EQ(files.result(), dos::AccessDenied);
  EXPECT_EQ(files.create("NOPE\\X.ANS"), -1);
  EXPECT_EQ(files.result(), dos::PathNotFound);
  EXPECT_EQ(files.create(std::string("X.ANS\0.EXE", 10)), -1);
  EXPECT_EQ(files.result(), dos::PathNotFound);

  EXPECT_FALSE(files.erase("MISSING.ANS"));
  EXPECT_EQ(files.result(), dos::FileNotFound);
  EXPECT_FALSE(files.erase("ART"));
  EXPECT_EQ(files.result(), dos::AccessDenied);

  // exists looks for plain files and leaves the last result alone.
  EXPECT_TRUE(files.exists("PIC.ANS"));
  EXPECT_EQ(files.result(), dos::AccessDenied);
  EXPECT_FALSE(files.exists("ART"));
  EXPECT_FALSE(files.exists("D:\\PIC.ANS"));
  EXPECT_EQ(files.result(), dos::AccessDenied);

  EXPECT_TRUE(files.erase("pic.ANS"));
  EXPECT_EQ(onDisk(), std::set<std::string>{"art"});
}

// A named pipe waits in open() for its other end, and a device never ends: neither is a
// picture file. The test first holds the pipe's other end open, so that an open that
// would block returns a handle here instead of hanging the test.
TEST_F(DosFilesTest, WhatIsNotAPlainFileIsRefusedWithoutWaiting) {
  ASSERT_EQ(mkfifo(host("pipe.ans").c_str(), 0644), 0);
  struct Case {
    const char* name;
    OpenMode mode;
  };
  const Case cases[] = {
      {"PIPE.ANS", OpenMode::Read},     {"PIPE.ANS", OpenMode::Write}, {"PIPE.ANS", OpenMode::ReadWrite},
      {"C:\\DEV\\ZERO", OpenMode::Read}, {"C:\\DEV\\FULL", OpenMode::Write},
  };
  for (const bool otherEnd : {true, false}) {
    const int held = otherEnd ? ::open(host("pipe.ans").c_str(), O_RDWR | O_NONBLOCK) : -1;
    for (const Case& c : cases) {
      EXPECT_EQ(files.open(c.name, c.mode), -1) << c.name << " other end " << otherEnd;
      EXPECT_EQ(files.result(), dos::AccessDenied) << c.name << " other end " << otherEnd;
    }
    EXPECT_EQ(files.create("PIPE.ANS"), -1);
    EXPECT_EQ(files.result(), dos::AccessDenied);
    EXPECT_EQ(files.createForSave("PIPE.ANS"), -1);
    EXPECT_EQ(files.result(), dos::AccessDenied);
    if (held >= 0) ::close(held);
    if (HasFailure()) return;  // without the other end such an open would never come back
  }
  EXPECT_EQ(onDisk(), std::set<std::string>{"pipe.ans"});
}

TEST_F(DosFilesTest, CommitReplacesKeepingNameAndMode) {
  put("pic.ans", "old contents");
  chmod(host("pic.ans").c_str(), 0640);
  int h = files.createForSave("PIC.ANS");
  ASSERT_GE(h, 0);
  EXPECT_TRUE(files.writeLine(h, "new"));
  // While it is written the old file is still whole, and the temporary stays out of listings.
  EXPECT_EQ(get("pic.ans"), "old contents");
  FindState state;
  DirEntry entry;
  ASSERT_TRUE(files.findFirst("*.*", fileattr::Directory, state, entry));
  EXPECT_EQ(state.entries.size(), 2u);  // ".." and PIC.ANS
  EXPECT_TRUE(files.commit(h));
  EXPECT_EQ(files.result(), dos::Ok);
  EXPECT_EQ(get("pic.ans"), "new\r\n");
  EXPECT_EQ(modeOf("pic.ans"), 0640u);
  EXPECT_EQ(onDisk(), std::set<std::string>{"pic.ans"});

  // A new file gets the mode any new file would get; close on a save commits.
  mode_t mask = umask(0);
  umask(mask);
  h = files.createForSave("FRESH.ANS");
  files.write(h, "x", 1);
  EXPECT_TRUE(files.close(h));
  EXPECT_EQ(get("FRESH.ANS"), "x");
  EXPECT_EQ(modeOf("FRESH.ANS"), 0666u & ~mask);
  EXPECT_EQ(onDisk(), (std::set<std::string>{"pic.ans", "FRESH.ANS"}));
}

TEST_F(DosFilesTest, DiscardAndUnfinishedSavesLeaveTheOldFile) {
  put("pic.ans", "old");
  int h = files.createForSave("PIC.ANS");
  files.write(h, "new", 3);
  files.discard(h);
  EXPECT_EQ(files.result(), dos::Ok);
  EXPECT_FALSE(files.commit(h));  // gone with the discard
  EXPECT_EQ(files.result(), dos::InvalidHandle);
  {
    DosFiles other;
    other.changeDirectory(DosFiles::dosPath(dir));
    other.write(other.createForSave("PIC.ANS"), "new", 3);
  }  // destroyed with the save still open
  EXPECT_EQ(get("pic.ans"), "old");
  EXPECT_EQ(onDisk(), std::set<std::string>{"pic.ans"});
}

// Runs in a child process with a small file-size limit, so the write fails as on a
// full disk, whoever runs the tests. The exit code says which expectation broke.
int saveBeyondFileSizeLimit(const std::string& dosDir) {
  const FileSizeLimit limit(1024);
  if (!limit.active) return 1;
  DosFiles f;
  if (!f.changeDirectory(dosDir)) return 2;
  int h = f.createForSave("PIC.ANS");
  if (h < 0) return 3;
  std::string big(4096, 'x');
  if (f.write(h, big.data(), big.size()) == big.size() || f.result() != dos::DiskFull) return 4;
  if (f.commit(h) || f.result() != dos::DiskFull) return 5;
  return 0;
}

TEST_F(DosFilesTest, AFailedWriteLeavesTheOldFileAndNoTemporary) {
  put("pic.ans", "old");
  const std::string dosDir = DosFiles::dosPath(dir);
  EXPECT_EXIT(std::_Exit(saveBeyondFileSizeLimit(dosDir)), testing::ExitedWithCode(0), "");
  EXPECT_EQ(get("pic.ans"), "old");
  EXPECT_EQ(onDisk(), std::set<std::string>{"pic.ans"});
}

// A save killed half-way (a signal, a power cut) leaves no temporary behind, and the old
// file whole. The child writes a large save and says so; the test then kills it.
TEST_F(DosFilesTest, ASaveKilledHalfWayLeavesNothingBehind) {
  put("pic.ans", "old");
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    DosFiles f;
    const std::string big(1 << 22, 'x');
    const bool writing = f.changeDirectory(DosFiles::dosPath(dir)) && f.createForSave("PIC.ANS") >= 0 &&
                         f.write(f.createForSave("BIG.ANS"), big.data(), big.size()) == big.size();
    const char said = writing ? 'w' : 'f';
    if (::write(ready[1], &said, 1) != 1) std::_Exit(1);
    for (;;) pause();
  }
  ::close(ready[1]);
  char said = 0;
  EXPECT_EQ(::read(ready[0], &said, 1), 1);
  ::close(ready[0]);
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  EXPECT_EQ(said, 'w');

  const int h = files.createForSave("NEXT.ANS");
  files.write(h, "next", 4);
  EXPECT_TRUE(files.commit(h));
  EXPECT_EQ(onDisk(), (std::set<std::string>{"pic.ans", "NEXT.ANS"}));
  EXPECT_EQ(get("pic.ans"), "old");
}

TEST_F(DosFilesTest, SavesThroughLinksAndRefusesWhatCannotBeReplaced) {
  put("real.ans", "old");
  fs::create_symlink("real.ans", host("link.ans"));
  fs::create_directory(host("art"));
  int h = files.createForSave("LINK.ANS");
  files.write(h, "new", 3);
  EXPECT_TRUE(files.commit(h));
  EXPECT_TRUE(fs::is_symlink(host("link.ans")));
  EXPECT_EQ(get("real.ans"), "new");

  struct Case {
    const char* name;
    int code;
  };
  const Case refusals[] = {
      {"ART", dos::AccessDenied}, {"NOPE\\X.ANS", dos::PathNotFound}, {"D:\\X.ANS", dos::DriveNotReady}};
  for (const auto& c : refusals) {
    EXPECT_EQ(files.createForSave(c.name), -1) << c.name;
    EXPECT_EQ(files.result(), c.code) << c.name;
  }
  EXPECT_EQ(onDisk(), (std::set<std::string>{"real.ans", "link.ans", "art"}));
  EXPECT_TRUE(onDisk("art").empty());
}

TEST_F(DosFilesTest, WriteProtectionIsAccessDenied) {
  if (geteuid() == 0) GTEST_SKIP() << "root writes through any permission";
  put("pic.ans", "old");
  chmod(host("pic.ans").c_str(), 0444);
  EXPECT_EQ(files.createForSave("PIC.ANS"), -1);  // the rename would have bypassed it
  EXPECT_EQ(files.result(), dos::AccessDenied);
  EXPECT_EQ(files.open("PIC.ANS", OpenMode::Write), -1);
  EXPECT_EQ(files.result(), dos::AccessDenied);

  chmod(host("pic.ans").c_str(), 0644);
  chmod(dir.c_str(), 0555);
  EXPECT_EQ(files.create("NEW.ANS"), -1);
  EXPECT_EQ(files.result(), dos::AccessDenied);
  EXPECT_EQ(files.createForSave("PIC.ANS"), -1);
  EXPECT_EQ(files.result(), dos::AccessDenied);
  chmod(dir.c_str(), 0755);
  EXPECT_EQ(get("pic.ans"), "old");
  EXPECT_EQ(onDisk(), std::set<std::string>{"pic.ans"});
}

TEST_F(DosFilesTest, TextLines) {
  struct Case {
    std::string bytes;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"A\r\nB\r\n", {"A", "B"}},
      {"A\nB", {"A", "B"}},
      {"A\r\n\r\nB\n", {"A", "", "B"}},
      {"A\rB\r\n", {"A\rB"}},  // a lone CR is no line end
      {"A\r\nB\x1A" "C\r\nD\r\n", {"A", "B"}},
      {"A\r\n\x1A", {"A"}},
      {"\x1A" "A\r\n", {}},
      {"", {}},
      {std::string(5000, 'x') + "\r\nY", {std::string(5000, 'x'), "Y"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.bytes.substr(0, 20)));
    put("t.txt", c.bytes);
    int h = files.open("T.TXT", OpenMode::Read);
    std::vector<std::string> got;
    std::string line;
    while (files.readLine(h, line)) got.push_back(line);
    EXPECT_EQ(files.result(), dos::Ok);
    EXPECT_EQ(got, c.lines);
    EXPECT_FALSE(files.readLine(h, line));  // stays at the end
    files.close(h);
  }

  int h = files.create("OUT.TXT");
  for (const char* l : {"one", "", "three"}) EXPECT_TRUE(files.writeLine(h, l));
  files.close(h);
  EXPECT_EQ(get("OUT.TXT"), "one\r\n\r\nthree\r\n");
}

TEST_F(DosFilesTest, LinesHeldUpToALength) {
  // The lines as a whole-line reader gives them, cut to three characters.
  const std::pair<std::string, std::vector<std::string>> cases[] = {
      {"ABCDE\r\nF", {"ABC", "F"}},
      {"ABC\r\nAB\r\n\r\n", {"ABC", "AB", ""}},
      {"AB\r\r\n", {"AB\r"}},  // only the line end's CR goes
      {"A\rBCD", {"A\rB"}},
      {"ABC\r\n", {"ABC"}},
      {std::string(10000, 'x') + "\x1A" "Y\r\n", {"xxx"}},  // Ctrl-Z ends the text
  };
  for (const auto& [bytes, expected] : cases) {
    SCOPED_TRACE(testing::PrintToString(bytes.substr(0, 12)));
    put("t.txt", bytes);
    const int h = files.open("T.TXT", OpenMode::Read);
    std::vector<std::string> got;
    for (std::string line; files.readLine(h, line, 3);) got.push_back(line);
    EXPECT_EQ(got, expected);
    EXPECT_EQ(files.result(), dos::Ok);
    files.close(h);
  }
}

TEST_F(DosFilesTest, LinesMixWithBlockReadsSeeksAndWrites) {
  put("t.txt", "AB\r\nCD\r\nEF\x1AGH");
  int h = files.open("T.TXT", OpenMode::ReadWrite);
  std::string line;
  ASSERT_TRUE(files.readLine(h, line));
  EXPECT_EQ(files.seek(h, 0, SEEK_CUR), 4);  // where the caller is, not how far was read ahead
  char buf[2];
  ASSERT_EQ(files.read(h, buf, 2), 2u);
  EXPECT_EQ(std::string(buf, 2), "CD");
  ASSERT_TRUE(files.readLine(h, line));
  EXPECT_EQ(line, "");
  ASSERT_TRUE(files.readLine(h, line));
  EXPECT_EQ(line, "EF");
  EXPECT_FALSE(files.readLine(h, line));
  EXPECT_EQ(files.seek(h, 0, SEEK_SET), 0);  // a seek starts the text again
  ASSERT_TRUE(files.readLine(h, line));
  EXPECT_EQ(line, "AB");
  EXPECT_EQ(files.write(h, "cd", 2), 2u);  // lands after the line, not after the read-ahead
  files.close(h);
  EXPECT_EQ(get("t.txt"), "AB\r\ncd\r\nEF\x1AGH");
}

class DosListingTest : public DosFilesTest {
 protected:
  void SetUp() override {
    DosFilesTest::SetUp();
    put("b.ans", "bbb");
    put("A.ANS", "");
    put("c.bin", "");
    put("readme", "");
    put(".hidden", "");
    put("verylongfilename.ansi", "");
    put("ro.ans", "");
    chmod(host("ro.ans").c_str(), 0444);
    fs::create_directory(host("Sub"));
    put("Sub/inner.ans", "");
    mkfifo(host("pipe.ans").c_str(), 0644);  // not a picture file: never listed
  }

  std::string list(const std::string& pattern, std::uint8_t attributes) {
    FindState state;
    DirEntry entry;
    std::string names;
    for (bool ok = files.findFirst(pattern, attributes, state, entry); ok; ok = files.findNext(state, entry))
      names += (names.empty() ? "" : " ") + entry.name;
    return names;
  }
};

TEST_F(DosListingTest, PatternsAttributesAndOrder) {
  const std::string abs = DosFiles::dosPath(dir);
  struct Case {
    std::string pattern;
    std::uint8_t attributes;
    std::string names;
  };
  const Case cases[] = {
      {"*.*", 0, "A.ANS B.ANS C.BIN README RO.ANS VERYLONGFILENAME.ANSI"},
      {"*", 0, "A.ANS B.ANS C.BIN README RO.ANS VERYLONGFILENAME.ANSI"},
      {"*.*", fileattr::Directory, ".. A.ANS B.ANS C.BIN README RO.ANS SUB VERYLONGFILENAME.ANSI"},
      {"*.*", fileattr::Hidden, ".HIDDEN A.ANS B.ANS C.BIN README RO.ANS VERYLONGFILENAME.ANSI"},
      {"*.ANS", fileattr::Directory, "A.ANS B.ANS RO.ANS"},
      {"*.ans", 0, "A.ANS B.ANS RO.ANS"},
      {"?.ANS", 0, "A.ANS B.ANS"},
      {"*.", fileattr::Directory, "README SUB"},
      {"VERY*", 0, "VERYLONGFILENAME.ANSI"},
      {"SUB\\*.*", fileattr::Directory, ".. INNER.ANS"},
      {"sub/", 0, "INNER.ANS"},
      {abs + "\\*.BIN", 0, "C.BIN"},
      {"C:*.BIN", 0, "C.BIN"},
  };
  for (const auto& c : cases) EXPECT_EQ(list(c.pattern, c.attributes), c.names) << c.pattern;

  FindState state;
  DirEntry entry;
  ASSERT_TRUE(files.findFirst("*.*", fileattr::Directory | fileattr::Hidden, state, entry));
  auto attributeOf = [&](const std::string& name) {
    for (const auto& e : state.entries)
      if (e.name == name) return e.attribute;
    return std::uint8_t{0xFF};
  };
  EXPECT_EQ(attributeOf(".."), fileattr::Directory);
  EXPECT_EQ(attributeOf("SUB"), fileattr::Directory);
  EXPECT_EQ(attributeOf(".HIDDEN"), fileattr::Hidden);
  EXPECT_EQ(attributeOf("RO.ANS"), fileattr::ReadOnly);
  EXPECT_EQ(attributeOf("B.ANS"), 0);
  EXPECT_EQ(state.entries[2].name, "A.ANS");  // after "..", ".HIDDEN"
  EXPECT_EQ(state.entries[3].size, 3u);

  // The root has no parent to list.
  ASSERT_TRUE(files.findFirst("C:\\*.*", fileattr::Directory, state, entry));
  EXPECT_NE(entry.name, "..");
}

TEST_F(DosListingTest, NothingToList) {
  FindState state;
  DirEntry entry;
  EXPECT_FALSE(files.findFirst("*.XYZ", fileattr::Directory, state, entry));
  EXPECT_EQ(files.result(), dos::FileNotFound);
  EXPECT_TRUE(files.findFirst("README", 0, state, entry));
  EXPECT_FALSE(files.findNext(state, entry));
  EXPECT_EQ(files.result(), dos::NoMoreFiles);
  EXPECT_EQ(entry.name, "README");  // the last entry is left alone
  for (const char* missing : {"NOPE\\*.*", "README\\*.*", "NOPE\\DEEPER\\*.ANS"}) {
    EXPECT_FALSE(files.findFirst(missing, fileattr::Directory, state, entry)) << missing;
    EXPECT_EQ(files.result(), dos::PathNotFound) << missing;
  }
  EXPECT_FALSE(files.findFirst("D:\\*.*", 0, state, entry));
  EXPECT_EQ(files.result(), dos::DriveNotReady);
}

}  // namespace
}  // namespace vx
