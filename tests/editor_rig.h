// The real editor on the headless machine, its keys from a script, and what the tests
// read back: the pages, the screen, the message and the beeps. The title screen takes a
// key of its own, so every script starts with an extra Esc.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/headless/headless_platform.h"
#include "editor/edit_loop.h"
#include "editor/editor.h"
#include "editor/startup.h"
#include "picture/page_writes.h"
#include "tests/screen_text.h"

namespace vx::test {

struct RigSetup {
  HeadlessOptions options;
  std::string homeDirectory;             // host path; empty: the test temporary directory
  std::string workDirectory;             // host path the editor starts in; empty: as it is
  std::vector<std::string> arguments;    // the command line
  std::function<void(Editor&)> prepare;  // runs on the editor before it starts
  // The machine, for a test that watches it more closely; empty: a HeadlessPlatform.
  std::function<std::unique_ptr<HeadlessPlatform>(KeyScript, HeadlessOptions)> machine;
};

struct EditorRig {
  std::unique_ptr<std::ostringstream> trace = std::make_unique<std::ostringstream>();
  std::unique_ptr<HeadlessPlatform> platform;
  std::unique_ptr<Editor> editor;
  int exitCode = -1;

  // An editor past start-up, for calling the commands directly; the script answers them.
  explicit EditorRig(std::string_view keys, RigSetup setup = {}) : EditorRig(keys, std::move(setup), false) {
    EXPECT_TRUE(startEditor(*editor));
  }

  // The whole editor on a script, until the script runs out.
  static EditorRig run(std::string_view keys, RigSetup setup = {}) {
    EditorRig rig(keys, std::move(setup), false);
    try {
      rig.exitCode = runEditor(*rig.editor);
    } catch (const ProgramExit& e) {
      rig.exitCode = e.code;
    }
    return rig;
  }

  // After start-up: the edit loop until the script runs out.
  void runLoop() {
    try {
      runEditLoop(*editor);
    } catch (const ProgramExit&) {
    }
  }

  // The person goes on typing after the script ran out: the edit loop runs the keys.
  void type(std::string_view keys) {
    auto parsed = parseKeyScript(std::string(keys));
    ASSERT_TRUE(std::holds_alternative<KeyScript>(parsed)) << keys;
    platform->continueWith(std::get<KeyScript>(parsed));
    // The loop starts again at the top of a pass, where a person's editor was waiting
    // for the key: draw mode must not lay the cell it arrived in a second time.
    editor->loop.lastKeyWasArrow = false;
    runLoop();
  }

  Editor& e() { return *editor; }
  Display& display() { return platform->display; }
  std::string message() const { return editor->ui.message.pendingMessage; }
  int beeps() const { return beepsIn(trace->str()); }

  const Page& page() const { return currentPageImage(editor->pages); }
  std::uint8_t pageChar(int column, int row) const { return cellCharacter(cellAt(page(), column, row)); }
  Attribute pageAttr(int column, int row) const { return cellAttribute(cellAt(page(), column, row)); }
  Cell pageCell(int page, int column, int row) const { return cellAt(pageImage(editor->pages, page), column, row); }
  void put(int page, int column, int row, std::uint8_t character, Attribute attribute = 0x07) {
    setCellAt(writablePage(editor->pages, page), column, row, makeCell(character, attribute));
  }

  Cell screenCell(int column, int row) const { return cellAt(platform->display.memory, column, row); }
  Attribute screenAttr(int column, int row) const { return cellAttribute(screenCell(column, row)); }
  std::string screenText(int row, int column = 1, int length = kColumns) const {
    return textOf(platform->display.memory, row, column, length);
  }

 private:
  EditorRig(std::string_view keys, RigSetup setup, bool) {
    auto parsed = parseKeyScript("<Esc>" + std::string(keys));
    EXPECT_TRUE(std::holds_alternative<KeyScript>(parsed)) << keys;
    setup.options.trace = trace.get();
    KeyScript script = std::get<KeyScript>(std::move(parsed));
    platform = setup.machine ? setup.machine(std::move(script), setup.options)
                             : std::make_unique<HeadlessPlatform>(std::move(script), setup.options);
    platform->files.homeDirectory =
        setup.homeDirectory.empty() ? ::testing::TempDir() : setup.homeDirectory;
    if (!setup.workDirectory.empty()) {
      EXPECT_TRUE(platform->files.changeDirectory(DosFiles::dosPath(setup.workDirectory)));
    }
    platform->arguments = std::move(setup.arguments);
    editor = std::make_unique<Editor>(*platform);
    if (setup.prepare) setup.prepare(*editor);
  }
};

}  // namespace vx::test
