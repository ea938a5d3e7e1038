// Where a writer's bytes go: a block at a time, each answered with its DOS result
// (0 = written). Writers stop at the first failure and report it.
#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace vx {

using ByteSink = std::function<int(std::string_view bytes)>;

// Appends to the string; never fails.
inline ByteSink stringSink(std::string& out) {
  return [&out](std::string_view bytes) {
    out.append(bytes);
    return 0;
  };
}

}  // namespace vx
