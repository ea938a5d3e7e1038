// A machine that only draws: display memory and nothing else. No input ever arrives,
// time stands still and tones are only counted. The readers, writers and drawing code
// run on it in tests, benchmarks and fuzz targets.
#pragma once
#include "core/platform.h"

namespace vx {

class DrawingPlatform : public Platform {
 public:
  int tones = 0;
  std::uint64_t clockMs() override { return 0; }
  TimeOfDay timeOfDay() override { return {}; }
  void soundOn(int) override { ++tones; }
  void soundOff() override {}
  ShellResult runShell(std::string_view) override { return {}; }

 protected:
  void present() override {}
  void pumpInput(int) override {}
  void sleepFor(int) override {}
};

}  // namespace vx
