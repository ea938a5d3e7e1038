// A value for every byte, looked up with one indexed load: the ANSI reader and its
// interpreter test each byte of a file against a few such tables. The index is a byte,
// so the lookup can never leave the table and needs no check.
#pragma once
#include <cstdint>
#include <initializer_list>

namespace vx {

template <typename T>
struct ByteTable {
  T at[256]{};

  constexpr T operator[](std::uint8_t byte) const { return at[byte]; }
  constexpr T& operator[](std::uint8_t byte) { return at[byte]; }
};

// The bytes listed are in the set.
struct ByteSet : ByteTable<bool> {
  constexpr ByteSet(std::initializer_list<std::uint8_t> bytes) {
    for (std::uint8_t b : bytes) at[b] = true;
  }
};

}  // namespace vx
