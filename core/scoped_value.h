// A variable set for the length of a scope and put back when the scope ends, however
// it ends: an exception unwinding to the edit loop leaves no flag flipped.
#pragma once
#include <utility>

namespace vx {

template <typename T>
class [[nodiscard]] ScopedValue {
 public:
  ScopedValue(T& target, T value) : target_(target), saved_(std::exchange(target, std::move(value))) {}
  ~ScopedValue() { target_ = std::move(saved_); }
  ScopedValue(const ScopedValue&) = delete;
  ScopedValue& operator=(const ScopedValue&) = delete;

  const T& saved() const { return saved_; }

 private:
  T& target_;
  T saved_;
};

}  // namespace vx
