#include "keys/key_reader.h"

#include <algorithm>
#include <cctype>
#include <initializer_list>

#include "core/platform.h"
#include "display/console.h"

namespace vx {
namespace {

// Every macro played once is a chain of at most this many keys; more, and the macros
// play each other in a loop.
constexpr int kMacroLoopKeys = kMacroCount * kMacroBytes;
constexpr int kMacroLoopKeyMs = 1;

bool pendingLeft(const KeyReader& r) { return r.pendingIndex < r.pendingKeys.size(); }

std::uint8_t takePending(KeyReader& r) {
  const auto key = static_cast<std::uint8_t>(r.pendingKeys[r.pendingIndex++]);
  if (!pendingLeft(r)) {
    r.pendingKeys.clear();
    r.pendingIndex = 0;
  }
  return key;
}

// One key from the keyboard as bytes: its code, or 0 and the scan code.
std::string keyboardKey(Platform& p) {
  const PcKey key = p.readKey();
  if (key.code == 0) return std::string{'\0', static_cast<char>(key.scan)};
  return std::string(1, static_cast<char>(key.code));
}

// One byte from the pending keys, or else from a burst of keyboard keys passed through
// the KeyMap. A burst grows only while it begins some entry's input, so keys typed
// quickly are translated one by one, as they would be typed slowly, and a burst never
// outgrows the pending keys.
std::uint8_t readRawKey(KeyReader& r, Platform& p) {
  if (!pendingLeft(r)) {
    std::string burst = keyboardKey(p);
    std::string output;
    KeyMapMatch match;
    while ((match = lookUpBurst(r.keyMap, burst, output)) == KeyMapMatch::Prefix) burst += keyboardKey(p);
    r.pendingKeys = match == KeyMapMatch::Whole ? output : burst;
    r.pendingIndex = 0;
  }
  return takePending(r);
}

// A whole key read and thrown away; true when it was a plain Esc.
bool discardKey(KeyReader& r, Platform& p) {
  const std::uint8_t key = readRawKey(r, p);
  if (key == 0) readRawKey(r, p);
  return key == kEsc;
}

bool macroPlaying(const KeyReader& r) { return r.playingMacro != 0; }

Macro& learnedMacro(KeyReader& r) { return r.macros[static_cast<std::size_t>(r.learningMacro - 1)]; }

// Appends the bytes if they all fit; a full macro silently stops growing.
bool appendToMacro(KeyReader& r, std::initializer_list<std::uint8_t> bytes) {
  Macro& m = learnedMacro(r);
  if (m.length + static_cast<int>(bytes.size()) > kMacroBytes) return false;
  for (const std::uint8_t b : bytes) m.keys[static_cast<std::size_t>(m.length++)] = b;
  return true;
}

void showHelpScreen(KeyReader& r, Platform& p) {
  if (r.showHelp) r.showHelp();
  else beep(p);
}

// The next byte of the macro being played. An extended key leaves its scan code
// pending, so that the reader's callers tell it from a plain Esc as they do for the
// keyboard.
std::uint8_t playMacroByte(KeyReader& r, Platform& p) {
  // Going round in a loop, each key takes a moment, so that an Esc typed meanwhile can
  // arrive even where time moves only with the program's work.
  if (++r.macroKeysInARow > kMacroLoopKeys) p.spendTime(kMacroLoopKeyMs);
  const Macro& m = r.macros[static_cast<std::size_t>(r.playingMacro - 1)];
  const std::uint8_t key = m.keys[static_cast<std::size_t>(r.playPosition++)];
  if (key != kEsc || r.playPosition >= m.length) return key;
  const std::uint8_t next = m.keys[static_cast<std::size_t>(r.playPosition++)];
  if (next == kMacroPlainEscScan) return kEsc;
  if (next == scan::AltH && !r.helpShowing) {
    showHelpScreen(r, p);
    return readKey(r, p);
  }
  r.pendingScan = next;
  r.scanLearned = true;
  return kEsc;
}

}  // namespace

void clickSound(Platform& p) {
  p.soundOn(800);
  p.delay(2);
  p.soundOff();
}

bool keyAvailable(KeyReader& r, Platform& p) {
  if (macroPlaying(r) && r.playPosition < r.macros[static_cast<std::size_t>(r.playingMacro - 1)].length) return true;
  if (r.pendingScan != 0 || pendingLeft(r)) return true;
  return p.keyWaiting();
}

namespace {

// The macro player: while a macro plays, keys typed meanwhile are thrown away, but Esc
// stops the macro. So are the keys of a menu the macro chose from: the macro holds them
// too, learned after the menu's own keys. True when the macro is still playing.
bool macroGoesOn(KeyReader& r, Platform& p) {
  if (!macroPlaying(r)) return false;
  if (r.playPosition >= r.macros[static_cast<std::size_t>(r.playingMacro - 1)].length) r.playingMacro = 0;
  while (macroPlaying(r) && (pendingLeft(r) || p.keyWaiting()))
    if (discardKey(r, p)) r.playingMacro = 0;
  return macroPlaying(r);
}

// One key from the hook codes, the pending keys or the keyboard; an extended key is
// kEsc with its scan code left pending.
std::uint8_t nextKey(KeyReader& r, Platform& p) {
  if (const std::uint8_t hook = p.takeHookCode()) {
    // The terminal sends Ctrl-Up and Ctrl-Down as hook codes only, never also as a key,
    // so nothing waiting behind the code is a duplicate to throw away.
    r.pendingScan = hook;
    return kEsc;
  }
  const std::uint8_t key = readRawKey(r, p);
  if (key != 0) return key;
  r.pendingScan = readRawKey(r, p);
  return kEsc;
}

// What the macro learner does with the keys that steer it: Alt-H and the macro keys
// are learned at once (a macro key ends the learning and still plays), Alt-= ends the
// learning and is swallowed. True when the key was swallowed.
bool learnerSwallows(KeyReader& r, Platform& p) {
  const std::uint8_t s = r.pendingScan;
  if (s == scan::AltH || (s >= scan::Alt1 && s <= scan::Alt0)) {
    appendToMacro(r, {kEsc, s});
    r.scanLearned = true;
    if (s == scan::AltH) {
      clickSound(p);
    } else {
      if (s - scan::Alt1 + 1 == r.learningMacro) r.endedByOwnKey = r.learningMacro;
      finishLearning(r, p);  // the key still goes on: the chosen macro plays
    }
    return false;
  }
  if (s != scan::AltEquals) return false;
  finishLearning(r, p);
  r.pendingScan = 0;
  return true;
}

// The macro learner: the key goes into the macro being learned. An extended key is
// learned whole now, so that a full macro never ends in half a key.
void learnKey(KeyReader& r, Platform& p, std::uint8_t key, bool extended) {
  bool learned;
  if (extended) learned = appendToMacro(r, {kEsc, r.pendingScan});
  else if (key == kEsc) learned = appendToMacro(r, {kEsc, kMacroPlainEscScan});
  else learned = appendToMacro(r, {key});
  if (extended) r.scanLearned = true;
  if (learned) clickSound(p);
}

// The help key: Alt-H opens help unless help is showing already. Answers whether the
// key was taken, and then whether a mouse event ended the wait after help.
bool helpKeyTaken(KeyReader& r, Platform& p, bool& mouseAfter) {
  if (r.pendingScan != scan::AltH || r.helpShowing) return false;
  r.pendingScan = 0;
  r.scanLearned = false;
  showHelpScreen(r, p);
  mouseAfter = r.waitMouseOrKey && r.waitMouseOrKey();
  return true;
}

}  // namespace

std::uint8_t readKey(KeyReader& r, Platform& p) {
  // The second half of a key already begun comes before anything else.
  if (r.pendingScan != 0) {
    const std::uint8_t s = r.pendingScan;
    r.pendingScan = 0;
    if (r.learningMacro != 0 && !r.scanLearned && appendToMacro(r, {s})) clickSound(p);
    r.scanLearned = false;
    return s;
  }

  r.endedByOwnKey = 0;
  if (macroGoesOn(r, p)) return playMacroByte(r, p);
  r.macroKeysInARow = 0;

  const std::uint8_t key = nextKey(r, p);
  const bool extended = key == kEsc && r.pendingScan != 0;
  if (r.learningMacro != 0 && extended && learnerSwallows(r, p)) {
    if (!r.helpShowing && r.helpContext == kEditLoopHelpContext) return 0;
    return readKey(r, p);
  }
  bool mouseAfter = false;
  if (extended && helpKeyTaken(r, p, mouseAfter)) return mouseAfter ? 0 : readKey(r, p);
  if (r.learningMacro != 0 && !r.scanLearned) learnKey(r, p, key, extended);
  return key;
}

bool scanPending(KeyReader& r, Platform&) { return r.pendingScan != 0; }

void setPendingKeys(KeyReader& r, std::string keys) {
  if (keys.empty()) return;
  r.pendingKeys = std::move(keys);
  r.pendingIndex = 0;
}

void startLearning(KeyReader& r, int n) {
  r.learningMacro = n;
  r.macros[static_cast<std::size_t>(n - 1)].length = 0;
  if (r.statusChanged) r.statusChanged();
}

void finishLearning(KeyReader& r, Platform& p) {
  r.learningMacro = 0;
  if (!saveMacroFile(r, p) && r.saveFailed) r.saveFailed("Note: Macro file was NOT successfully saved.");
  if (r.statusChanged) r.statusChanged();
}

void startPlaying(KeyReader& r, int n) {
  r.playingMacro = n;
  r.playPosition = 0;
}

bool loadMacroFile(KeyReader& r, Platform& p) {
  for (Macro& m : r.macros) m.length = 0;
  const int h = p.files.open(r.macroFilePath, OpenMode::Read);
  if (h < 0) return true;  // no macro file yet
  std::array<std::uint8_t, 256> record{};
  bool ok = true;
  for (Macro& m : r.macros) {
    if (p.files.read(h, record.data(), record.size()) != record.size()) {
      ok = false;
      break;
    }
    m.length = record[0];
    std::copy(record.begin() + 1, record.end(), m.keys.begin());
  }
  if (ok) {
    for (Macro& m : r.macros) {
      if (p.files.read(h, record.data(), record.size()) != record.size()) break;
      m.length += record[0];
      if (m.length > kMacroBytes) m.length = kMacroBytes;
      std::copy(record.begin() + 1, record.end(), m.keys.begin() + 255);
    }
  }
  const bool closed = p.files.close(h) || p.files.result() == dos::FileNotOpen;
  if (!ok || !closed) {
    for (Macro& m : r.macros) m.length = 0;
    return false;
  }
  return true;
}

bool saveMacroFile(const KeyReader& r, Platform& p) {
  const int h = p.files.createForSave(r.macroFilePath);
  if (h < 0) return false;
  std::array<std::uint8_t, 256> record{};
  bool ok = true;
  for (int part = 0; part < 2 && ok; ++part) {
    for (const Macro& m : r.macros) {
      const int length = part == 0 ? std::min(m.length, 255) : std::max(m.length - 255, 0);
      record[0] = static_cast<std::uint8_t>(length);
      std::copy_n(m.keys.begin() + part * 255, 255, record.begin() + 1);
      if (p.files.write(h, record.data(), record.size()) != record.size()) {
        ok = false;
        break;
      }
    }
  }
  if (!ok) {
    p.files.discard(h);
    return false;
  }
  return p.files.commit(h);
}

}  // namespace vx
