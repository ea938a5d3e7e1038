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

// The extended key a scan code names after the byte that opens one; a scan code of 0
// names no key, and leaves a plain Esc.
Key extendedOrEsc(std::uint8_t scanCode) { return scanCode != 0 ? Key::extended(scanCode) : Key::plain(kEsc); }

// The key a macro stores as 27 and this byte.
Key storedExtendedKey(std::uint8_t scanCode) {
  return scanCode == kMacroPlainEscScan ? Key::plain(kEsc) : extendedOrEsc(scanCode);
}

bool macroPlaying(const KeyReader& r) { return r.playingMacro != 0; }

Macro& learnedMacro(KeyReader& r) { return r.macros[static_cast<std::size_t>(r.learningMacro - 1)]; }

// Appends the bytes if they all fit; a full macro silently stops growing, so that it
// never ends in half a key.
bool appendToMacro(KeyReader& r, std::initializer_list<std::uint8_t> bytes) {
  Macro& m = learnedMacro(r);
  if (m.length + static_cast<int>(bytes.size()) > kMacroBytes) return false;
  for (const std::uint8_t b : bytes) m.keys[static_cast<std::size_t>(m.length++)] = b;
  return true;
}

// A key as a macro stores it: an extended key as 27 and its scan code, a plain Esc as
// 27 and the Esc key's scan code, any other key as its code.
bool appendKeyToMacro(KeyReader& r, Key key) {
  if (key.isExtended()) return appendToMacro(r, {kEsc, key.scan});
  if (key.code == kEsc) return appendToMacro(r, {kEsc, kMacroPlainEscScan});
  return appendToMacro(r, {key.code});
}

void showHelpScreen(KeyReader& r, Platform& p) {
  if (r.showHelp) r.showHelp();
  else beep(p);
}

// The next key of the macro being played: 27 and the byte after it make one key; a 27
// that ends the macro is a plain Esc.
Key playMacroKey(KeyReader& r, Platform& p) {
  // Going round in a loop, each key takes a moment, so that an Esc typed meanwhile can
  // arrive even where time moves only with the program's work.
  if (++r.macroKeysInARow > kMacroLoopKeys) p.spendTime(kMacroLoopKeyMs);
  const Macro& m = r.macros[static_cast<std::size_t>(r.playingMacro - 1)];
  const std::uint8_t code = m.keys[static_cast<std::size_t>(r.playPosition++)];
  if (code != kEsc || r.playPosition >= m.length) return Key::plain(code);
  const Key key = storedExtendedKey(m.keys[static_cast<std::size_t>(r.playPosition++)]);
  if (key == Key::extended(scan::AltH) && !r.helpShowing) {
    showHelpScreen(r, p);
    return readKey(r, p);
  }
  return key;
}

}  // namespace

void clickSound(Platform& p) {
  p.soundOn(800);
  p.delay(2);
  p.soundOff();
}

bool keyAvailable(KeyReader& r, Platform& p) {
  if (macroPlaying(r) && r.playPosition < r.macros[static_cast<std::size_t>(r.playingMacro - 1)].length) return true;
  if (pendingLeft(r)) return true;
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

// One key from the hook codes, the pending keys or the keyboard.
Key nextKey(KeyReader& r, Platform& p) {
  // The terminal sends Ctrl-Up and Ctrl-Down as hook codes only, never also as a key,
  // so nothing waiting behind the code is a duplicate to throw away.
  if (const std::uint8_t hook = p.takeHookCode()) return Key::extended(hook);
  const std::uint8_t code = readRawKey(r, p);
  if (code != 0) return Key::plain(code);
  return extendedOrEsc(readRawKey(r, p));
}

// What the macro learner does with a key that steers it.
enum class Steering { None, Learned, Swallowed };

// Alt-H and the macro keys are learned at once (a macro key ends the learning and still
// plays), Alt-= ends the learning and is swallowed.
Steering steerLearner(KeyReader& r, Platform& p, Key key) {
  if (!key.isExtended()) return Steering::None;
  const std::uint8_t s = key.scan;
  if (s == scan::AltH || (s >= scan::Alt1 && s <= scan::Alt0)) {
    appendKeyToMacro(r, key);
    if (s == scan::AltH) {
      clickSound(p);
    } else {
      if (s - scan::Alt1 + 1 == r.learningMacro) r.endedByOwnKey = r.learningMacro;
      finishLearning(r, p);  // the key still goes on: the chosen macro plays
    }
    return Steering::Learned;
  }
  if (s != scan::AltEquals) return Steering::None;
  finishLearning(r, p);
  return Steering::Swallowed;
}

// The help key: Alt-H opens help unless help is showing already. Answers whether the
// key was taken, and then whether a mouse event ended the wait after help.
bool helpKeyTaken(KeyReader& r, Platform& p, Key key, bool& mouseAfter) {
  if (key != Key::extended(scan::AltH) || r.helpShowing) return false;
  showHelpScreen(r, p);
  mouseAfter = r.waitMouseOrKey && r.waitMouseOrKey();
  return true;
}

}  // namespace

Key readKey(KeyReader& r, Platform& p) {
  r.endedByOwnKey = 0;
  if (macroGoesOn(r, p)) return playMacroKey(r, p);
  r.macroKeysInARow = 0;

  const Key key = nextKey(r, p);
  const Steering steering = r.learningMacro != 0 ? steerLearner(r, p, key) : Steering::None;
  if (steering == Steering::Swallowed) {
    if (!r.helpShowing && r.helpContext == kEditLoopHelpContext) return Key::none();
    return readKey(r, p);
  }
  bool mouseAfter = false;
  if (helpKeyTaken(r, p, key, mouseAfter)) return mouseAfter ? Key::none() : readKey(r, p);
  // The macro learner: the key goes into the macro being learned.
  if (r.learningMacro != 0 && steering == Steering::None && appendKeyToMacro(r, key)) clickSound(p);
  return key;
}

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
