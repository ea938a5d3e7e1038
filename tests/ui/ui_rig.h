// A UiContext over a headless machine fed by a key script, for the prompt, message and
// mouse tests.
#pragma once
#include <algorithm>
#include <sstream>
#include <string>
#include <string_view>

#include "core/headless/headless_platform.h"
#include "tests/screen_text.h"
#include "ui/ui_context.h"

namespace vx::test {

inline KeyScript keyScript(std::string_view text) { return std::get<KeyScript>(parseKeyScript(text)); }

// Every slot a colour of its own, so a wrong slot shows.
inline ColourScheme distinctScheme() {
  ColourScheme scheme{};
  for (std::size_t i = 0; i < scheme.size(); ++i) scheme[i] = static_cast<Attribute>(0x40 + i);
  return scheme;
}

struct UiRig {
  std::ostringstream trace;
  HeadlessPlatform platform;
  UiContext ui;

  explicit UiRig(std::string_view keys, bool withMouse = true)
      : platform(keyScript(keys), HeadlessOptions{.trace = &trace}), ui(makeUiContext(platform, plainKeySource(platform))) {
    ui.scheme = distinctScheme();
    platform.mouse.installed = withMouse;
    initMouse(ui);
  }

  Display& display() { return platform.display; }

  // The 440 Hz beeps heard so far.
  int beeps() const { return beepsIn(trace.str()); }

  std::string text(int row, int left = 1, int right = kColumns) const {
    return textOf(platform.display.memory, row, left, right - left + 1);
  }
  Attribute attribute(int column, int row) const { return cellAttribute(cellAt(platform.display.memory, column, row)); }
  std::uint8_t character(int column, int row) const { return cellCharacter(cellAt(platform.display.memory, column, row)); }

  // A screen where every cell differs from its neighbours, so a stray store shows.
  void fillScreen() {
    Page& m = platform.display.memory;
    for (std::size_t i = 0; i < m.size(); ++i) m[i] = static_cast<std::uint8_t>(i * 7 + i / 160);
  }
};

// Blanks at the end cut off: spaces, and the zero bytes of a screen nobody wrote.
inline std::string trimRight(std::string s) {
  s.erase(s.find_last_not_of(std::string(" \0", 2)) + 1);
  return s;
}

}  // namespace vx::test
