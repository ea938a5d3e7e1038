#include "core/dos_files.h"

namespace vx {
DosFiles::DosFiles() = default;
DosFiles::~DosFiles() = default;
}  // namespace vx
