/*
 * Checks errorText against a table of codes: those with a message of their own, and others, zero
 * and negative ones included, that must give "Unknown Error" and the number.
 */
#include "display/dos_errors.h"

#include <gtest/gtest.h>

namespace vx {

TEST(ErrorText, KnownCodesAndTheGapsBetweenThem) {
  struct Case { int code; const char* text; };
  // Unknown codes are picked right beside known ones: 151 and 153 enclose 152, and 159 lies
  // between 158 and 160. Matching a whole range instead of single codes would therefore fail.
  const Case cases[] = {
      {2, "File Not Found"},
      {3, "Path Not Found"},
      {4, "Too Many Open Files"},
      {5, "Directory Full"},
      {101, "Disk Full"},
      {103, "File Disappeared"},
      {105, "Read-Only File"},
      {150, "Disk is Write-Protected"},
      {152, "Drive is Not Ready"},
      {154, "Media Unusable"},
      {158, "Media Unusable"},
      {160, "Media Unusable"},
      {162, "Media Unusable"},
      {-2, "Ansi Include File Not Found"},
      {-3, "Include File and Save Filespec cannot be the same."},
      {0, "Unknown Error 0"},
      {1, "Unknown Error 1"},
      {100, "Unknown Error 100"},
      {102, "Unknown Error 102"},
      {151, "Unknown Error 151"},
      {153, "Unknown Error 153"},
      {159, "Unknown Error 159"},
      {163, "Unknown Error 163"},
      {-1, "Unknown Error -1"},
      {-32768, "Unknown Error -32768"},
  };
  for (const Case& c : cases) EXPECT_EQ(errorText(c.code), c.text) << c.code;
}

}  // namespace vx
