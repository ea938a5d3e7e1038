// A file written whole or not at all: the bytes go to a temporary beside the target,
// which is renamed over it only when every byte was written.
#pragma once
#include <string>
#include <string_view>

namespace vx {

// Empty when written; else why not, as a short text.
std::string writeWholeFile(const std::string& path, std::string_view bytes);

}  // namespace vx
