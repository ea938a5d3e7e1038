#include "display/dos_errors.h"

#include <string_view>

namespace vx {
namespace {

struct ErrorRange {
  int first, last;
  std::string_view text;
};

// 150-162 are the critical errors (write protection, drive not ready, bad media ...)
// as the file layer reports them; 159 has no text of its own.
constexpr ErrorRange kErrorTexts[] = {
    {2, 2, "File Not Found"},
    {3, 3, "Path Not Found"},
    {4, 4, "Too Many Open Files"},
    {5, 5, "Directory Full"},
    {101, 101, "Disk Full"},
    {103, 103, "File Disappeared"},
    {105, 105, "Read-Only File"},
    {150, 150, "Disk is Write-Protected"},
    {152, 152, "Drive is Not Ready"},
    {154, 158, "Media Unusable"},
    {160, 162, "Media Unusable"},
    {-2, -2, "Ansi Include File Not Found"},
    {-3, -3, "Include File and Save Filespec cannot be the same."},
};

}  // namespace

std::string errorText(int code) {
  for (const ErrorRange& e : kErrorTexts)
    if (code >= e.first && code <= e.last) return std::string(e.text);
  return "Unknown Error " + std::to_string(code);
}

}  // namespace vx
