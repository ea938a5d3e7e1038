/*
 * Checks the parser that turns key script text into a list of timed events, or into an error that
 * names the place and the token at fault. Two tables hold most of the cases: one pairs scripts
 * with the events and closing wait they must give, the other pairs faulty scripts with line,
 * column, token and message. Small helpers build the expected events, and the last test takes the
 * same path through a file.
 */
#include "core/headless/key_script.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

namespace vx {
namespace {

using E = ScriptEvent;

// The wait is the number of milliseconds the script puts before the event; 0 means that no wait
// tag stood there.
E key(std::uint8_t code, std::int64_t wait = 0) { return E::keyPress(plainKey(code), wait); }
E ext(std::uint8_t scanCode) { return E::keyPress(extendedKey(scanCode)); }
// Works on a copy and marks it as arriving together with the event before it. The first key of a
// paste is left unmarked, since it is the one that carries any wait.
E pasted(E e) {
  e.pasted = true;
  return e;
}

TEST(KeyScript, ScriptsBecomeEvents) {
  struct Case {
    const char* script;
    std::vector<E> events;
    // Holds a wait that no event follows; it belongs to the end of the script and not to the last
    // key.
    std::int64_t endWait = 0;
  };
  // Waits in a row add up on the next event, so 5 and 7 give b a wait of 12, and a click puts its
  // wait on the press alone. A doubled '<' types one '<' and is taken first: "<<<Esc>" is that
  // character and then the Esc key, while "<<Esc>" is five plain characters.
  const Case cases[] = {
      {"aZ 1", {key('a'), key('Z'), key(' '), key('1')}},
      {"<esc><ENTER><Alt-x><bs><tab>", {key(27), key(13), ext(45), key(8), key(9)}},
      {"<ctrl-a><Ctrl-F10><alt-f1><F1><pgdn>", {key(1), ext(103), ext(104), ext(59), ext(scan::PgDn)}},
      // Layout is not typed; a byte-order mark is not a key either.
      {"\xEF\xBB\xBF" "a\n\tb\r\n  c", {key('a'), key('b'), key(' '), key(' '), key('c')}},
      {"<<Esc>", {key('<'), key('E'), key('s'), key('c'), key('>')}},
      {"<<<Esc>", {key('<'), key(27)}},
      {"░▒█☺⌂é", {key(176), key(177), key(219), key(1), key(127), key(130)}},
      {"<#0><#65><#255><Scan:59><scan:134>", {key(0), key(65), key(255), ext(59), ext(134)}},
      {"<Ctrl-Up><ctrl-down>", {E::hookCode(kHookCtrlUp), E::hookCode(kHookCtrlDown)}},
      {"<Shift-Space><F12>", {E::keyPress(PcKey{32, 57, true}), ext(scan::CtrlPrtSc)}},
      // The arrow and the button share a name; the colon tells them apart.
      {"<up><Up:L>", {ext(scan::Up), E::buttonUp(kButtonLeft)}},
      {"<Mouse:80,25><Click:l><Down:R><Up:m>",
       {E::mouseMove(80, 25), E::buttonDown(kButtonLeft), E::buttonUp(kButtonLeft), E::buttonDown(kButtonRight),
        E::buttonUp(kButtonMiddle)}},
      {"<Wait:100>a<Wait:5><wait:7>b", {key('a', 100), key('b', 12)}},
      {"<Wait:40><Click:L>", {E::buttonDown(kButtonLeft, 40), E::buttonUp(kButtonLeft)}},
      {"a<Wait:300>", {key('a')}, 300},
      // A paste: the keys after its first arrive with it; a wait before it is its own.
      {"x<Wait:9><paste>ab<Ctrl-Up><<</PASTE>c",
       {key('x'), key('a', 9), pasted(key('b')), pasted(E::hookCode(kHookCtrlUp)), pasted(key('<')), key('c')}},
      {"<Paste></Paste>", {}},
      {"", {}},
  };
  for (const auto& c : cases) {
    const KeyScriptResult r = parseKeyScript(c.script);
    const auto* script = std::get_if<KeyScript>(&r);
    // Stops the whole test, because the lines below follow the pointer. The error is only taken
    // out of the result when the check fails, so std::get cannot throw for a good script.
    ASSERT_NE(script, nullptr) << c.script << ": " << std::get<ScriptError>(r).describe();
    EXPECT_EQ(script->events, c.events) << c.script;
    EXPECT_EQ(script->endWaitMs, c.endWait) << c.script;
  }
}

TEST(KeyScript, BadScriptsNameLineColumnAndToken) {
  struct Case {
    const char* script;
    // Both count from 1, and the column counts characters, not bytes: the three-byte shade before
    // "<#256>" moves it to column 2 only. A tab counts as one, so in the first case the tab and
    // twelve letters put the token at column 14.
    int line, column;
    const char* token;
    const char* message;
  };
  // An unclosed paste is reported at its opening tag, but a second opening tag at its own place. A
  // long unclosed token keeps 32 characters before the dots. For invalid UTF-8 the token is just
  // the first bad byte, even inside a tag, where the column points at that byte and not at the
  // '<'.
  const Case cases[] = {
      {"ab\ncd\n\tefghijklmnop<Alt-Foo>", 3, 14, "<Alt-Foo>", "unknown key"},
      {"<>", 1, 1, "<>", "unknown key"},
      {"<Alt-x:1>", 1, 1, "<Alt-x:1>", "unknown key"},
      {"░<#256>", 1, 2, "<#256>", "bad key code (0-255)"},
      {"<#-1>", 1, 1, "<#-1>", "bad key code (0-255)"},
      {"<Scan:x>", 1, 1, "<Scan:x>", "bad scan code (0-255)"},
      {"<Mouse:81,1>", 1, 1, "<Mouse:81,1>", "bad mouse position (column 1-80, row 1-25)"},
      {"<Mouse:1,0>", 1, 1, "<Mouse:1,0>", "bad mouse position (column 1-80, row 1-25)"},
      {"<Mouse:5>", 1, 1, "<Mouse:5>", "bad mouse position (column 1-80, row 1-25)"},
      {"<Mouse: 5,5>", 1, 1, "<Mouse: 5,5>", "bad mouse position (column 1-80, row 1-25)"},
      {"<Click:X>", 1, 1, "<Click:X>", "bad button (L, R or M)"},
      {"<Down:LR>", 1, 1, "<Down:LR>", "bad button (L, R or M)"},
      {"<Wait:-5>", 1, 1, "<Wait:-5>", "bad wait (0-86400000 ms)"},
      {"<Wait:99999999999999999999999>", 1, 1, "<Wait:99999999999999999999999>", "bad wait (0-86400000 ms)"},
      // An unclosed token stops at the line break, and a long one is cut short.
      {"x\n\t<Wait:10\n>", 2, 2, "<Wait:10", "missing '>' in"},
      {"<Esc", 1, 1, "<Esc", "missing '>' in"},
      {"<abcdefghijklmnopqrstuvwxyz0123456789", 1, 1, "<abcdefghijklmnopqrstuvwxyz01234...", "missing '>' in"},
      {"é€", 1, 2, "€ (U+20AC)", "no code page 437 character for"},
      {"a\xC2\xA0", 1, 2, "\xC2\xA0 (U+00A0)", "no code page 437 character for"},
      {"a\xC2\x85", 1, 2, "U+0085", "no code page 437 character for"},
      {"ab\xFF", 1, 3, "\\xFF", "invalid UTF-8"},
      {"a\xC3(", 1, 2, "\\xC3", "invalid UTF-8"},
      {"\xC0\xAF", 1, 1, "\\xC0", "invalid UTF-8"},           // overlong '/'
      {"\xED\xA0\x80", 1, 1, "\\xED", "invalid UTF-8"},       // a surrogate
      {"<Alt-\xFF>", 1, 6, "\\xFF", "invalid UTF-8"},
      {"a\n <Paste>bc", 2, 2, "<Paste>", "missing </Paste> for"},
      {"<Paste>a<Paste>", 1, 9, "<Paste>", "a paste already open at"},
      {"a</Paste>", 1, 2, "</Paste>", "no paste open for"},
      {"<Paste>a<Wait:5>b</Paste>", 1, 9, "<Wait:5>", "only keys can be pasted, not"},
      {"<Paste><Click:L></Paste>", 1, 8, "<Click:L>", "only keys can be pasted, not"},
  };
  for (const auto& c : cases) {
    const KeyScriptResult r = parseKeyScript(c.script);
    const auto* error = std::get_if<ScriptError>(&r);
    ASSERT_NE(error, nullptr) << c.script;
    EXPECT_EQ(error->line, c.line) << c.script;
    EXPECT_EQ(error->column, c.column) << c.script;
    EXPECT_EQ(error->token, c.token) << c.script;
    EXPECT_EQ(error->message, c.message) << c.script;
  }
  const auto error = std::get<ScriptError>(parseKeyScript("ab\ncd\n\tefghijklmnop<Alt-Foo>"));
  // Without an argument the text calls its source "script"; a given name takes that place and the
  // rest stays the same.
  EXPECT_EQ(error.describe(), "script:3:14: unknown key <Alt-Foo>");
  EXPECT_EQ(error.describe("keys.txt"), "keys.txt:3:14: unknown key <Alt-Foo>");
}

TEST(KeyScript, LoadsFromAFileOrSaysWhyNot) {
  const auto path = std::filesystem::temp_directory_path() / ("vx_keys_" + std::to_string(::getpid()) + ".txt");
  std::ofstream(path) << "<Esc>\nq\n";
  const KeyScriptResult r = loadKeyScript(path.string());
  // Removed before the checks, so a failing one leaves no file behind, and so the same path can
  // serve as the missing file below.
  std::filesystem::remove(path);
  ASSERT_TRUE(std::holds_alternative<KeyScript>(r));
  EXPECT_EQ(std::get<KeyScript>(r).events, (std::vector<E>{key(27), key('q')}));

  const KeyScriptResult missing = loadKeyScript(path.string());
  ASSERT_TRUE(std::holds_alternative<ScriptError>(missing));
  // An unreadable file has no place to point at, so line and column are left out and the system's
  // reason stands where the token would be.
  EXPECT_EQ(std::get<ScriptError>(missing).describe("k.txt"),
            "k.txt: cannot read the key script: No such file or directory");
}

}  // namespace
}  // namespace vx
