// Picture files by DOS name: opened, their SAUCE record read from their last bytes, and
// their bytes handed to the pure readers of formats/. Nothing here asks or shows: the
// caller asks its questions of the open file before it reads, and shows what comes back.
// The editor, the viewer and the export all load through here.
#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

#include "formats/ansi_reader.h"
#include "formats/native_file.h"
#include "formats/raw_screen.h"
#include "formats/sauce.h"

namespace vx {

class DosFiles;
struct Colours;

// A text load into the current page, drawn in the pen's colours.
AnsiReadSetup textLoadSetup(int currentPage, const Colours& colours, bool forEditing);

// The open file as the raw readers take it: its size and its bytes in order.
RawSource dosFileSource(DosFiles& files, int handle);

// The open file as the save-file reader takes it: a short read or an I/O error is the
// failure of the read.
SaveFileSource saveFileSourceOf(DosFiles& files, int handle);

// Reads the save file named into the state, its pages put in too: the refusal comes
// first, before the disk is touched; the file is closed again.
SaveFileLoad loadSaveFile(DosFiles& files, std::string_view dosName, const SaveFileLoadRequest& request,
                          SaveFileState& state);

// The pages a save-file load read, put into the store: the one way they reach it.
void putLoadedPages(PageStore& store, const SaveFileLoad& load);
// A raw or text picture loaded for a store of its own (the export's): its current page.
void putLoadedPicture(PageStore& store, const Page& picture);

// The whole save of the file named: written to a temporary and put in place only when
// every byte (and the close) went through, so a failed save leaves the old file as it
// was. On success every page's pageSaved is set.
SaveFileSave saveSaveFile(DosFiles& files, std::string_view dosName, SaveFileState& state);

// A raw screen file or a text file open for reading, with what its SAUCE record says;
// closed again when it goes.
class OpenPictureFile {
 public:
  OpenPictureFile(DosFiles& files, std::string_view dosName);
  ~OpenPictureFile();
  OpenPictureFile(const OpenPictureFile&) = delete;
  OpenPictureFile& operator=(const OpenPictureFile&) = delete;

  bool isOpen() const { return handle_ >= 0; }
  int openError() const { return openError_; }  // the DOS code of a failed open
  const std::optional<SauceScan>& sauce() const { return sauce_; }
  // The SAUCE record asks for iCE colours.
  bool sauceIceColours() const { return sauce_ && sauce_->record && sauce_->record->iceColours(); }

  // The art as the raw readers take it (the record and its comments are no part of the
  // picture), and the width a record gives a Binary picture (0: none).
  const RawSource& rawSource() const { return raw_; }
  int knownWidth() const { return knownWidth_; }
  bool asksBlockWidth(RawFormat format) const { return rawAsksBlockWidth(raw_.size, format, knownWidth_); }
  RawLoad readRaw(RawFormat format, const Page& cleared, int blockWidth = kColumns) const;

  // The text up to its SAUCE record, in chunks: a record not preceded by Ctrl-Z would
  // otherwise be drawn as text.
  AnsiChunkReader textChunks();

 private:
  DosFiles& files_;
  int handle_ = -1;
  int openError_ = 0;
  std::optional<SauceScan> sauce_;
  RawSource raw_;
  int knownWidth_ = 0;
  std::uint64_t textLeft_ = UINT64_MAX;
};

}  // namespace vx
