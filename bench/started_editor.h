// An editor past its title screen on the headless machine, for benchmarks that call
// the editor's commands directly.
#pragma once
#include <memory>
#include <stdexcept>
#include <string>
#include <variant>

#include "core/headless/headless_platform.h"
#include "editor/editor.h"
#include "editor/startup.h"

namespace vx::bench {

struct StartedEditor {
  std::unique_ptr<HeadlessPlatform> platform;
  std::unique_ptr<Editor> editor;
  // keys: what the commands called afterwards read.
  explicit StartedEditor(const std::string& keys = "") {
    platform = std::make_unique<HeadlessPlatform>(std::get<KeyScript>(parseKeyScript("<Esc>" + keys)));
    editor = std::make_unique<Editor>(*platform);
    if (!startEditor(*editor)) throw std::runtime_error("the editor did not start");
  }
};

}  // namespace vx::bench
