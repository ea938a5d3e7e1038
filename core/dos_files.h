// The DOS file namespace over the Linux file system. Names stay DOS names (drive
// letter, backslashes, upper case); drive C: is the host root and each component is
// matched case-insensitively. Every call leaves a DOS result code (0 = success) that
// the caller reads with result().
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace vx {

// DOS result codes the file layer reports.
namespace dos {
constexpr int Ok = 0;
constexpr int FileNotFound = 2;
constexpr int PathNotFound = 3;
constexpr int TooManyOpenFiles = 4;
constexpr int AccessDenied = 5;
constexpr int InvalidHandle = 6;
constexpr int DiskFull = 101;
constexpr int DiskReadError = 100;
constexpr int FileNotOpen = 103;
constexpr int WriteProtected = 150;
constexpr int DriveNotReady = 152;
constexpr int MediaError = 154;
}  // namespace dos

// Maps an errno value to its DOS result code; unknown values get stable codes of their own.
int dosResultFromErrno(int err);

// File attributes as find-first reports them.
namespace fileattr {
constexpr std::uint8_t ReadOnly = 0x01;
constexpr std::uint8_t Hidden = 0x02;
constexpr std::uint8_t Directory = 0x10;
}  // namespace fileattr

struct DirEntry {
  std::string name;         // upper-case DOS form, full length (may exceed 8.3)
  std::uint8_t attribute = 0;
  std::uint64_t size = 0;
};

// State of a find-first / find-next listing.
struct FindState {
  std::vector<DirEntry> entries;
  std::size_t next = 0;
};

enum class OpenMode { Read, Write, ReadWrite };

class DosFiles {
 public:
  DosFiles();
  ~DosFiles();
  DosFiles(const DosFiles&) = delete;
  DosFiles& operator=(const DosFiles&) = delete;

  int result() const { return result_; }

  // Host path of a DOS name (relative names against the current directory). Sets the
  // result: 0, or 3 when a directory on the way is missing, 152 for another drive.
  std::string hostPath(std::string_view dosName);
  // DOS form of a host path ("C:\HOME\ANN\PIC.ANS").
  static std::string dosPath(const std::string& hostPath);

  // Handles. open/create return a handle >= 0, or -1 with the result set.
  int open(std::string_view dosName, OpenMode mode);
  int create(std::string_view dosName);  // creates or truncates
  // A save: writes go to a temporary file in the target's directory; commit() renames
  // it over the target only when everything was written, discard() throws it away.
  int createForSave(std::string_view dosName);
  bool commit(int handle);
  void discard(int handle);
  std::size_t read(int handle, void* buffer, std::size_t count);
  std::size_t write(int handle, const void* data, std::size_t count);
  std::int64_t seek(int handle, std::int64_t offset, int whence);  // SEEK_SET/CUR/END
  std::int64_t fileSize(int handle);
  bool close(int handle);
  bool erase(std::string_view dosName);
  bool exists(std::string_view dosName);  // a plain file; does not change the result

  // Text files by line (CR LF or LF line ends; Ctrl-Z ends the text).
  bool readLine(int handle, std::string& line);  // false at end of file
  bool writeLine(int handle, std::string_view line);  // adds CR LF

  // Drives and directories.
  char currentDrive() const { return 'C'; }
  std::string currentDirectory();  // "C:\HOME\ANN"
  bool changeDirectory(std::string_view dosName);
  // Lists the directory of the pattern ("*.ANS", "C:\ART\*.*"); wildcards * and ?,
  // matched against the DOS form of names. Attribute Directory includes directories.
  bool findFirst(std::string_view pattern, std::uint8_t attributes, FindState& state, DirEntry& entry);
  bool findNext(FindState& state, DirEntry& entry);

  // Where the macro and help files live.
  std::string homeDirectory;

 private:
  struct OpenFile;
  std::map<int, OpenFile*> files_;
  int nextHandle_ = 5;
  int result_ = 0;
  std::string cwd_;  // host form, absolute
};

}  // namespace vx
