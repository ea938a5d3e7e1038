// File names as the load, save and directory commands take them from the person: the
// characters a typed name may hold, the default extension added to a bare name, the path
// operations that complete a typed name into a full DOS name, and the check that tests
// the completed name against the disk.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vx {

class DosFiles;

// What the person is choosing a name for.
enum class SelectorMode {
  Directory,     // a directory to change to: listed, nothing tested on the disk
  ExistingFile,  // a file to load or delete: it must be there
  SaveName,      // a name to save under: it must be writable
};

// The keys a typed name may hold, letters of either case. The slash is taken as well as
// the backslash, since both separate names on this system.
bool isFileNameCharacter(std::uint8_t key);
bool hasWildcard(std::string_view name);

// Appends a backslash unless the text already ends with a separator.
void ensureBackslash(std::string& text);
// The number of characters up to and including the last backslash, slash or colon; 0
// when there is none. So name.substr(lastSeparator(name)) is the last name part.
std::size_t lastSeparator(std::string_view name);
// Appends the extension unless the last name part already holds a dot ("README." says
// "no extension" and keeps its dot). The extension follows the case of that part: upper
// case when it has capitals and no small letters ("NEON.VX"), else lower ("neon.vx",
// "Neon.vx", "2024.vx").
void addDefaultExtension(std::string& name, std::string_view extension);

// The full, normalised name of a name typed while looking at the directory (anything
// after its last separator, such as a pattern, is dropped): "X:NAME" goes against drive
// X's current directory, "\NAME" against the directory's drive, "X:\NAME" stands as it
// is and anything else is taken inside the directory. "." and ".." are resolved, the
// slash becomes a backslash and the drive letter is upper-cased; the names keep the case
// they were typed in (the disk matches them without regard to case, so an existing
// file keeps its name and a new one is made as typed).
std::string fullPath(DosFiles& files, std::string_view directory, std::string_view name);
// A name on its own made full against the current directory of its drive.
std::string expandPath(DosFiles& files, std::string_view name);
// The drive and the last name part without the directories: "C:PIC.ANS".
std::string shortName(std::string_view fullName);

inline constexpr std::string_view kInvalidPathText = "Invalid path\\filename.";
inline constexpr std::string_view kFileMissingText = "File does not exist.";

// The name the person chose and what the check found out about it. The load and save
// commands read their answer from here.
struct FileCheck {
  std::string name;       // in: the name as given; out: the completed full name
  std::string shortName;  // "C:PIC.ANS", for messages
  std::string errorText;  // empty when the name is good
  bool existed = false;   // the file was there (a save asks before overwriting it)
  // The file was not there and a save can create it. The test leaves nothing on the
  // disk: a person who abandons the save finds the directory as it was.
  bool created = false;
};

// Completes check.name (the default extension, if any, full path, drive) and,
// unless a directory is wanted, tests it on the disk. True when the name is good; else
// the error text says why, or is empty for an empty name.
bool checkFileName(DosFiles& files, FileCheck& check, SelectorMode mode, std::string_view defaultExtension);

}  // namespace vx
