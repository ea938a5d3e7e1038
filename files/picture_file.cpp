/*
 * Connects DOS file handles to the format readers and writers, which see only callbacks. Save
 * files are loaded and saved in one call each, which opens and finishes the file itself. Raw and
 * text pictures go through OpenPictureFile, which keeps the handle for its lifetime and uses the
 * SAUCE scan to limit both the raw size and the text that is handed out. Failures travel as DOS
 * codes in the results.
 */
#include "files/picture_file.h"

#include <algorithm>

#include "core/dos_files.h"
#include "picture/page_store.h"
#include "picture/page_writes.h"

namespace vx {

AnsiReadSetup textLoadSetup(int currentPage, const Colours& colours, bool forEditing) {
  AnsiReadSetup setup;
  setup.forEditing = forEditing;
  setup.currentPage = currentPage;
  setup.currentForeground = colours.currentForeground;
  setup.currentBackground = colours.currentBackground;
  setup.effectiveClearBackground = colours.effectiveClearBackground;
  return setup;
}

// The callback holds a reference to files and the bare handle, so both must stay valid as long as
// the source is used.
RawSource dosFileSource(DosFiles& files, int handle) {
  RawSource source;
  source.size = files.fileSize(handle);
  source.read = [&files, handle](std::uint8_t* buffer, std::size_t count) {
    return files.read(handle, buffer, count);
  };
  return source;
}

SaveFileSource saveFileSourceOf(DosFiles& files, int handle) {
  return [&files, handle](std::uint8_t* buffer, std::size_t count) {
    const std::size_t n = files.read(handle, buffer, count);
    if (files.result() != dos::Ok) return files.result();
    // A read that reports no error but ends early, say 60 bytes of 100, still counts as a failure.
    return n == count ? dos::Ok : dos::DiskReadError;
  };
}

SaveFileLoad loadSaveFile(DosFiles& files, std::string_view dosName, const SaveFileLoadRequest& request,
                          SaveFileState& state) {
  if (auto refused = saveFileRefusal(request)) return *refused;
  SaveFileLoadRequest named = request;
  if (named.fileName.empty()) named.fileName = dosName;
  const int handle = files.open(dosName, OpenMode::Read);
  // A file that cannot be opened fails like its first read.
  const int openError = files.result() != dos::Ok ? files.result() : dos::FileNotFound;
  const SaveFileSource source = handle >= 0 ? saveFileSourceOf(files, handle)
                                            : SaveFileSource([openError](std::uint8_t*, std::size_t) { return openError; });
  SaveFileLoad load = readSaveFile(source, named, state);
  if (handle >= 0) files.close(handle);
  putLoadedPages(state.pages, load);
  return load;
}

void putLoadedPages(PageStore& store, const SaveFileLoad& load) { replaceAllPages(store, load.pages); }

void putLoadedPicture(PageStore& store, const Page& picture) { writablePage(store, store.currentPage) = picture; }

SaveFileSave saveSaveFile(DosFiles& files, std::string_view dosName, SaveFileState& state) {
  SaveFileSave save;
  const int handle = files.createForSave(dosName);
  // The stages run in order and the first failure ends the save: only a complete write reaches
  // commit, and a failed one is discarded.
  if (handle < 0) {
    save.saveErrorCode = files.result();
  } else if (int code = writeSaveFile(dosFileSink(files, handle), state)) {
    files.discard(handle);
    save.saveErrorCode = code;
  } else if (!files.commit(handle)) {
    save.saveErrorCode = files.result();
  }
  // A failure that left no code of its own still must not read as saved.
  if (handle < 0 && save.saveErrorCode == dos::Ok) save.saveErrorCode = dos::AccessDenied;
  save.beep = save.saveErrorCode != dos::Ok;
  // The undo history takes pages marked here as the saved state, so a failed save must leave the
  // marks alone.
  if (!save.beep) state.pages.pageSaved.fill(true);
  return save;
}

OpenPictureFile::OpenPictureFile(DosFiles& files, std::string_view dosName)
    : files_(files), handle_(files.open(dosName, OpenMode::Read)) {
  // After a failed open the source stays empty and there is no SAUCE data; callers check isOpen
  // first.
  if (handle_ < 0) {
    openError_ = files.result();
    return;
  }
  if (const std::optional<FileTail> tail = readFileTail(files, handle_, kSauceTailBytes))
    sauce_ = scanSauce(tail->bytes, tail->fileSize);
  raw_ = dosFileSource(files, handle_);
  // Without a scan result the raw size stays the whole file's and textLeft_ its maximum, which in
  // effect sets no limit.
  if (sauce_) {
    raw_.size = static_cast<std::int64_t>(sauce_->artSize);
    if (sauce_->record) knownWidth_ = sauce_->record->binaryWidth();
    textLeft_ = sauce_->artEnd;
  }
}

OpenPictureFile::~OpenPictureFile() {
  if (handle_ >= 0) files_.close(handle_);
}

RawLoad OpenPictureFile::readRaw(RawFormat format, const Page& cleared, int blockWidth) const {
  return readRawCells(raw_, format, cleared, blockWidth, knownWidth_);
}

AnsiChunkReader OpenPictureFile::textChunks() {
  return [this](std::uint8_t* buffer, std::size_t size) {
    // With artEnd 1000 and chunks of 512 the reads give 512, 488 and then 0, which ends the text.
    // The count lives in the object, so a second reader goes on where the first stopped.
    const std::size_t n = files_.read(handle_, buffer, std::min<std::uint64_t>(size, textLeft_));
    textLeft_ -= n;
    return n;
  };
}

}  // namespace vx
