// A fresh directory for a test's files, removed with everything in it.
#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/dos_files.h"

namespace vx::test {

// Ties a scratch directory's life to an object: the constructor makes it below the test temp path
// and the destructor deletes the whole tree. Copying is deleted because two owners would remove
// the same directory.
struct TempDir {
  std::filesystem::path path;
  TempDir() {
    std::string pattern = (std::filesystem::path(::testing::TempDir()) / "vx-test-XXXXXX").string();
    // mkdtemp replaces the X characters inside pattern itself, so it needs the string's own
    // writable buffer.
    path = mkdtemp(pattern.data());
  }
  ~TempDir() { std::filesystem::remove_all(path); }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  std::string dos(const std::string& name) const { return DosFiles::dosPath((path / name).string()); }
  std::string read(const std::string& name) const {
    std::ifstream in(path / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  void write(const std::string& name, const std::string& bytes) const {
    std::ofstream(path / name, std::ios::binary) << bytes;
  }
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const auto& entry : std::filesystem::directory_iterator(path)) out.push_back(entry.path().filename().string());
    // directory_iterator gives its entries in no fixed order, so they are sorted to be comparable.
    std::sort(out.begin(), out.end());
    return out;
  }
};

}  // namespace vx::test
