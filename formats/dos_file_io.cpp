/*
 * Connects the byte-level readers and writers to open DOS files. A handle is wrapped as a function
 * that hands out the file's bytes in order; the load and save by name open the file, pass such a
 * function or a sink on, and then close the handle, or commit or discard it.
 */
#include "formats/dos_file_io.h"

#include "core/dos_files.h"
#include "formats/ansi_writer.h"

namespace vx {

// The source keeps a reference to files and the bare handle, so files must outlive it and the
// handle must stay open while it is read. The size is taken once, here.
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
    // The I/O result is looked at before the count, so an error reports its own code and not the
    // general one for a short read.
    if (files.result() != dos::Ok) return files.result();
    return n == count ? dos::Ok : dos::DiskReadError;
  };
}

SaveFileLoad loadSaveFile(DosFiles& files, std::string_view dosName, const SaveFileLoadRequest& request,
                          SaveFileState& state) {
  if (auto refused = saveFileRefusal(request, state)) return *refused;
  SaveFileLoadRequest named = request;
  named.askAnimationLost = nullptr;  // asked above
  if (named.fileName.empty()) named.fileName = dosName;
  const int handle = files.open(dosName, OpenMode::Read);
  // A file that cannot be opened fails like its first read.
  const int openError = files.result() != dos::Ok ? files.result() : dos::FileNotFound;
  const SaveFileSource source = handle >= 0 ? saveFileSourceOf(files, handle)
                                            : SaveFileSource([openError](std::uint8_t*, std::size_t) { return openError; });
  SaveFileLoad load = readSaveFile(source, named, state);
  if (handle >= 0) files.close(handle);
  return load;
}

SaveFileSave saveSaveFile(DosFiles& files, std::string_view dosName, SaveFileState& state) {
  SaveFileSave save;
  const int handle = files.createForSave(dosName);
  if (handle < 0) {
    save.saveErrorCode = files.result();
  } else if (int code = writeSaveFile(dosFileSink(files, handle), state)) {
    // The writer's code is already held in code, so the cause reported does not depend on what the
    // discard does to the result.
    files.discard(handle);
    save.saveErrorCode = code;
  } else if (!files.commit(handle)) {
    save.saveErrorCode = files.result();
  }
  // A failure that left no code of its own still must not read as saved.
  if (handle < 0 && save.saveErrorCode == dos::Ok) save.saveErrorCode = dos::AccessDenied;
  save.beep = save.saveErrorCode != dos::Ok;
  if (!save.beep) state.pages.pageSaved.fill(true);
  return save;
}

}  // namespace vx
