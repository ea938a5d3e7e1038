// A started editor on the headless machine, its keys from a script, for the tests
// that call the animation operations on the real Editor.
#pragma once
#include <memory>
#include <sstream>
#include <string>
#include <string_view>

#include "core/headless/headless_platform.h"
#include "editor/editor.h"
#include "editor/startup.h"

namespace vx::test {

struct EditorRig {
  std::ostringstream trace;
  std::unique_ptr<HeadlessPlatform> platform;
  std::unique_ptr<Editor> editor;

  // The title screen takes a key of its own before the script's keys.
  explicit EditorRig(std::string_view keys, HeadlessOptions options = {}) {
    options.trace = &trace;
    platform = std::make_unique<HeadlessPlatform>(std::get<KeyScript>(parseKeyScript("<Esc>" + std::string(keys))), options);
    editor = std::make_unique<Editor>(*platform);
    startEditor(*editor);
  }

  Editor& e() { return *editor; }
  Display& display() { return platform->display; }

  void put(int page, int column, int row, std::uint8_t character, Attribute attribute = 0x07) {
    Page& p = pageImage(editor->pages, page);
    p[static_cast<std::size_t>(cellOffset(column, row))] = character;
    p[static_cast<std::size_t>(cellOffset(column, row) + 1)] = attribute;
  }
  std::uint16_t pageCell(int page, int column, int row) const {
    const Page& p = pageImage(editor->pages, page);
    return makeCell(p[static_cast<std::size_t>(cellOffset(column, row))], p[static_cast<std::size_t>(cellOffset(column, row) + 1)]);
  }
  std::uint16_t screenCell(int column, int row) const {
    const Page& m = platform->display.memory;
    return makeCell(m[static_cast<std::size_t>(cellOffset(column, row))], m[static_cast<std::size_t>(cellOffset(column, row) + 1)]);
  }
  std::string screenText(int row, int column, int length) const {
    std::string s;
    for (int x = column; x < column + length; ++x) s += static_cast<char>(screenCell(x, row) & 0xFF);
    return s;
  }
  // The 440 Hz beeps heard so far.
  int beeps() const {
    const std::string t = trace.str();
    int n = 0;
    for (std::size_t at = t.find("tone 440 50\n"); at != std::string::npos; at = t.find("tone 440 50\n", at + 1)) ++n;
    return n;
  }
};

}  // namespace vx::test
