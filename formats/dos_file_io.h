// Where the readers meet files on the disk: their sources over open DOS files, and the
// save file loaded and saved by name. Every other reader works on bytes alone.
#pragma once
#include <string_view>

#include "formats/native_file.h"
#include "formats/raw_screen.h"

namespace vx {

class DosFiles;

// The open file as the raw readers take it: its size and its bytes in order.
RawSource dosFileSource(DosFiles& files, int handle);

// The open file as the save-file reader takes it: a short read or an I/O error is the
// failure of the read.
SaveFileSource saveFileSourceOf(DosFiles& files, int handle);

// Reads the save file named into the state: the refusal and the question come first, as
// the user expects to be asked before the disk is touched; the file is closed again.
SaveFileLoad loadSaveFile(DosFiles& files, std::string_view dosName, const SaveFileLoadRequest& request,
                          SaveFileState& state);

// The whole save of the file named: written to a temporary and put in place only when
// every byte (and the close) went through, so a failed save leaves the old file as it
// was. On success every page's pageSaved is set.
SaveFileSave saveSaveFile(DosFiles& files, std::string_view dosName, SaveFileState& state);

}  // namespace vx
