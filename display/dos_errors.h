// The short texts shown for the result code of a failed file operation.
#pragma once
#include <string>

#include "core/dos_results.h"

namespace vx {

// The program's own codes, next to the DOS and file-layer ones.
namespace dos {
constexpr int ReadOnlyFile = 105;          // a delete refused a file marked read-only
}  // namespace dos

// The message for the code; callers build the sentence around it and ask only when
// the code is not 0. Codes without a text of their own read "Unknown Error <code>".
std::string errorText(int code);

}  // namespace vx
