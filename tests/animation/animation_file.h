// The bytes of a Vexilon file holding a recording in Animator form, for the tests that
// load one.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "picture/animation_buffer.h"
#include "formats/ansi_writer.h"
#include "formats/native_file.h"

namespace vx::test {

inline std::string animationFile(const std::vector<AnimationRecord>& records, int pageCount = 4) {
  SaveFileState state;
  state.pages = makePageStore(pageCount, Colours{});
  state.ruler.assign(kColumns, static_cast<char>(196));
  const int count = static_cast<int>(records.size());
  state.animation = makeAnimationBuffer(count);
  ensureRoom(state.animation, count);
  state.animation.animationMode = true;
  std::copy(records.begin(), records.end(), state.animation.records.begin());
  state.animation.used = state.animation.limit = count;
  std::string out;
  EXPECT_EQ(writeSaveFile(stringSink(out), state), 0);
  return out;
}

}  // namespace vx::test
