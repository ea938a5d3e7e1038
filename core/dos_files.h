// The DOS file namespace over the Linux file system. Names stay DOS names (drive
// letter, backslashes, upper case); drive C: is the host root and each component is
// matched case-insensitively. Every call leaves a DOS result code (0 = success) that
// the caller reads with result().
#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/byte_sink.h"
#include "core/dos_results.h"

namespace vx {

// Maps an errno value to its DOS result code; unknown values get stable codes of their
// own (see dos::UnknownBase). 0 maps to 0.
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
  ~DosFiles();  // closes what is still open; unfinished saves are thrown away
  DosFiles(const DosFiles&) = delete;
  DosFiles& operator=(const DosFiles&) = delete;

  int result() const { return result_; }

  // Host path of a DOS name (relative names against the current directory). Sets the
  // result: 0, or 3 when a directory on the way is missing or the name is unusable,
  // 152 for another drive. Empty on failure.
  std::string hostPath(std::string_view dosName);
  // DOS form of an absolute host path ("C:\HOME\ANN\PIC.ANS").
  static std::string dosPath(const std::string& hostPath);

  // Handles. open/create return a handle >= 0, or -1 with the result set. Only plain
  // files open: a directory, named pipe, socket or device is access denied (5), and
  // the open never waits for the other end of a pipe.
  int open(std::string_view dosName, OpenMode mode);
  int create(std::string_view dosName);  // creates or truncates; read-write
  // Opens an existing plain file for reading without ever waiting: a named pipe, a
  // device or a directory is refused with 5 rather than blocking until a writer comes.
  int openPlainFile(std::string_view dosName);
  // A save: writes go to a temporary file in the target's directory; commit() renames
  // it over the target only when everything was written, discard() throws it away.
  // close() on a save handle commits.
  int createForSave(std::string_view dosName);
  // The same save to a host path, by the same rules: a link is written through, only a
  // plain file is replaced (else 5), and the new file keeps the old one's owner and mode.
  int createHostSave(const std::string& hostPath);
  bool commit(int handle);
  void discard(int handle);
  std::size_t read(int handle, void* buffer, std::size_t count);
  // Returns the bytes written; anything short of count is an error (result set).
  std::size_t write(int handle, const void* data, std::size_t count);
  std::int64_t seek(int handle, std::int64_t offset, int whence);  // SEEK_SET/CUR/END; -1 on error
  std::int64_t fileSize(int handle);  // -1 on error
  bool close(int handle);
  bool erase(std::string_view dosName);
  bool exists(std::string_view dosName);  // a plain file; does not change the result

  // Text files by line (CR LF or LF line ends; Ctrl-Z ends the text); false at the end
  // of the text or on an error. At most keep characters of a line are held: the rest
  // is read and passed over, so a line of any length costs no more memory than a
  // short one.
  bool readLine(int handle, std::string& line, std::size_t keep = std::string::npos);
  bool writeLine(int handle, std::string_view line);  // adds CR LF

  // Drives and directories.
  char currentDrive() const { return 'C'; }
  std::string currentDirectory();  // "C:\HOME\ANN"
  bool changeDirectory(std::string_view dosName);  // this object's only, never the process's
  // Lists the directory of the pattern ("*.ANS", "C:\ART\*.*"); wildcards * and ?,
  // matched against the DOS form of names. Attribute Directory includes directories,
  // Hidden includes dot-files. findFirst gives 2 when nothing matches and 3 for a
  // missing directory; findNext gives 18 at the end.
  bool findFirst(std::string_view pattern, std::uint8_t attributes, FindState& state, DirEntry& entry);
  bool findNext(FindState& state, DirEntry& entry);

  // Host directories: where the files the editor writes (macros) live, and where the
  // help file is read from (empty: the same directory).
  std::string homeDirectory;
  std::string helpDirectory;

 private:
  struct OpenFile {
    int fd = -1;
    OpenMode mode = OpenMode::Read;
    // Bytes read ahead by readLine and not yet handed out; the descriptor's offset is
    // past them, so anything that moves or writes gives them back first.
    std::string readAhead;
    std::size_t readPos = 0;
    bool textEnded = false;  // readLine met Ctrl-Z
    // A save: the temporary being written and the file it will replace. The temporary
    // has no name (an empty path) until the commit links it, where the file system
    // allows unnamed files.
    bool save = false;
    std::string tempPath;
    std::string targetPath;
    int saveError = 0;  // first failed write; a commit then refuses
  };

  // Host path of a DOS name, or nullopt with the result set.
  std::optional<std::string> resolve(std::string_view dosName);
  OpenFile* file(int handle);  // nullptr with result 6
  int addHandle(OpenFile f);
  int openHost(const std::string& path, int flags, OpenMode mode);
  bool giveBackReadAhead(OpenFile& f);
  bool fail(int code) {
    result_ = code;
    return false;
  }
  bool failErrno(int err) { return fail(dosResultFromErrno(err)); }
  bool finishSave(OpenFile& f);
  int nameTemporary(OpenFile& f);  // a DOS result code
  static void removeTemporary(const OpenFile& f);

  std::map<int, OpenFile> files_;
  int nextHandle_ = 5;  // 0-4 are the standard handles in DOS
  unsigned saveCounter_ = 0;
  int result_ = 0;
  std::string cwd_;  // host form, absolute
};

// Writes to an open handle; a short write counts as a full disk.
ByteSink dosFileSink(DosFiles& files, int handle);

// The last bytes of an open file (at most `most` of them) and its whole size; the file
// is put back at its start. Nothing when its size or its end cannot be read.
struct FileTail {
  std::vector<std::uint8_t> bytes;
  std::uint64_t fileSize = 0;
};
std::optional<FileTail> readFileTail(DosFiles& files, int handle, std::size_t most);

}  // namespace vx
