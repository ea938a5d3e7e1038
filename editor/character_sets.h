// The fifteen character sets of ten characters each that F1-F10 type.
#pragma once
#include <array>
#include <cstdint>

namespace vx {

constexpr int kCharacterSets = 15;
using CharacterSet = std::array<std::uint8_t, 10>;

// Set n, 1-15 (sets 1-4 are the line styles of draw mode and the box frames).
const CharacterSet& characterSet(int n);

}  // namespace vx
