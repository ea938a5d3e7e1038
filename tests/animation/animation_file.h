// The bytes of a Vexilon file holding a recording in Animator form, for the tests that
// load one.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "formats/ansi_writer.h"
#include "formats/native_file.h"

namespace vx::test {

inline std::string animationFile(const std::vector<AnimationRecord>& records, int pageCount = 4) {
  SaveFileState state;
  state.pages = makePageStore(pageCount, Colours{});
  state.ruler.assign(kColumns, static_cast<char>(196));
  state.animation = makeAnimationBuffer(kDefaultAnimationCapacity);
  state.animation.animationMode = true;
  std::copy(records.begin(), records.end(), state.animation.records.begin());
  state.animation.used = state.animation.limit = static_cast<std::uint16_t>(records.size());
  std::string out;
  EXPECT_EQ(writeSaveFile(stringSink(out), state), 0);
  return out;
}

}  // namespace vx::test
