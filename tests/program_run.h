// The programs run as a person runs them, through the shell: how they ended and what
// they said on standard error (kept in the test's directory as stderr.txt).
#pragma once
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "temp_dir.h"

namespace vx::test {

inline std::string quoted(const std::string& text) {
  std::string out = "'";
  for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

struct RunResult {
  int exitCode = -1;  // -1 when a signal ended the run
  std::string errors;
};

inline RunResult runCommand(const std::string& command, const TempDir& dir) {
  const std::string errors = (dir.path / "stderr.txt").string();
  const int status = std::system((command + " 2>" + quoted(errors)).c_str());
  std::ifstream in(errors);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1,
          std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>())};
}

inline RunResult vexilon(const std::string& arguments, const TempDir& dir) {
  return runCommand(std::string(VX_VEXILON_BIN) + " " + arguments, dir);
}

inline RunResult exportFile(const std::string& format, const std::filesystem::path& in,
                            const std::filesystem::path& out, const TempDir& dir, const std::string& extra = "") {
  return vexilon("--export " + format + " " + quoted(in.string()) + " " + quoted(out.string()) + extra, dir);
}

inline std::string contents(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace vx::test
