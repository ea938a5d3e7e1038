// The editor's own save file (".VX"): all pages or, in Animator mode, the whole
// recording with its marker comments and include names, together with the editing
// state that belongs to the work. The viewer reads the same files.
//
// The writer and the reader work on a SaveFileState rather than on the Editor, so that
// the editor's load and save commands and the viewer share them: the caller copies its
// state in, runs the reader or writer, and copies the state back out, whatever the
// outcome (a failed load keeps what it had applied, as the user would see it).
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "picture/animation_record.h"
#include "picture/page_store.h"
#include "formats/ansi_writer.h"
#include "formats/ansi_writer_settings.h"
#include "formats/native_header.h"

namespace vx {

constexpr int kMarkerCommentsBytes = kAnimationSlots * (kMarkerCommentLength + 1);  // 528
constexpr int kIncludeNamesBytes = kAnimationSlots * (kIncludeNameLength + 1);      // 1040

// Everything the file stores or a load changes.
struct SaveFileState {
  // pageCount, the pages, their restore copies (the viewer may keep none), pageSaved,
  // currentPage, layersShown and behindImageFor.
  PageStore pages;
  Colours colours;
  EditArea area;  // cursor and full-screen editing
  bool drawMode = false;
  bool insertMode = false;
  std::string ruler;  // the tab ruler: 80 characters, 254 marks a tab stop
  // A load makes the marked block the region the file was saved from.
  SaveRegion markedBlock;
  // records (in the gap layout: 1..limit at the front, the tail at the very end),
  // capacity, used, limit, animationMode, replayPending, storeMovements and the marker
  // comments and include names.
  AnimationBuffer animation;
};

// ---- Writing ----

// Writes the whole file through the sink: header, then the non-empty pages or the
// slot tables and the records in recording order. Stops at the first failure and
// returns its DOS code (0 = all written); like every writer, a failure beeps, which
// the caller sounds. pageSaved is the caller's to set, once the file is also closed.
int writeSaveFile(const ByteSink& sink, const SaveFileState& state);

struct SaveFileSave {
  int saveErrorCode = 0;  // errorText gives the message; 0 = saved
  bool beep = false;
};

// saveSaveFile (files/picture_file.h) saves the file named.

// ---- Reading ----

// Gives the file's bytes in order: fills the buffer and returns 0, or returns the DOS
// code of the failure. A file that ends early is a failure (dos::DiskReadError).
using SaveFileSource = std::function<int(std::uint8_t* buffer, std::size_t count)>;
// The bytes must outlive the source.
SaveFileSource saveFileSourceOf(std::span<const std::uint8_t> bytes);

struct SaveFileLoadRequest {
  std::string_view title = "Load Screen";  // the load command's title, for the refusal
  bool forEditing = true;                  // viewing and block loading cannot take this file
  std::string_view fileName;               // as given; the message shows it without drive and directory
};

enum class SaveFileLoadStatus {
  Loaded,             // the caller replays (Animator form), redraws and snapshots the pages
  NotForEditing,      // nothing read
  NotASaveFile,       // nothing changed
  TooNew,             // nothing changed; fileVersion says which version wrote it
  ReadError,          // stopped where it failed; what was applied stays
  NoAnimationMemory,  // an animation, but no record memory: blank pages, mode off
};

struct SaveFileLoad {
  SaveFileLoadStatus status = SaveFileLoadStatus::ReadError;
  // For pendingMessage; nullopt leaves it as it was. An empty text empties it.
  std::optional<std::string> message;
  bool beep = false;
  int readError = 0;              // the DOS code of a ReadError
  std::string fileVersion;        // the version string stored in the file
  bool layersNotAllLoaded = false;    // the file has more pages than the program
  bool recordsCut = false;            // more records than the capacity
  bool recordsDropped = false;        // records of pages the program lacks, or of no cell
  // The pages as the file gives them, one for each page of the store (blank on black
  // where it holds none), for the caller to put into the store: on Loaded, and on a
  // ReadError in the middle of them. Empty when the load stopped before the pages and
  // in Animator form, whose pages come from the replay.
  std::vector<Page> pages;
};

// Reads a save file into the state, all but its pages (SaveFileLoad::pages; files/
// picture_file.h puts them in). On Loaded in Animator form the pages are cleared and
// records 1..limit wait to be replayed onto them (the gap is open); behindImageFor is
// stale after anything that touched the pages, replayPending is cleared on Loaded.
SaveFileLoad readSaveFile(const SaveFileSource& source, const SaveFileLoadRequest& request, SaveFileState& state);
// The refusal before the file is touched, which readSaveFile takes first. Nothing when
// the load may go on. In Animator mode the caller asks whether the recording may go
// before it calls the reader.
std::optional<SaveFileLoad> saveFileRefusal(const SaveFileLoadRequest& request);

// The messages of a load, for callers that build their own outcome.
std::string notForEditingMessage(std::string_view title);
// The program that refuses the file names itself: the editor, or the viewer.
std::string tooNewMessage(std::string_view fileVersion, std::string_view programName = "Vexilon");
std::string loadedMessage(std::string_view fileName, bool animator, const SaveFileLoad& load);

}  // namespace vx
