/*
 * Delivers keys one byte at a time: an extended key comes out as kEsc, with its scan code parked
 * in pendingScan for the next readKey call. readKey tries a playing macro first, then the parked
 * scan code, a hook code, the pending keys and the keyboard. Before returning a key it may open
 * help or copy the key into the macro being learned. finishLearning saves the macros in the record
 * layout that loadMacroFile reads.
 */
#include "help/key_reader.h"

#include <algorithm>
#include <cctype>

#include "core/platform.h"
#include "display/console.h"
#include "help/help_contexts.h"

namespace vx {
namespace {


bool pendingLeft(const KeyReader& r) { return r.pendingIndex < r.pendingKeys.size(); }

// One key from a menu choice or the keyboard; 0 announces an extended key whose scan
// code is left in pendingScan by the caller.
std::uint8_t readRawKey(KeyReader& r, Platform& p, std::uint8_t& scan) {
  scan = 0;
  if (pendingLeft(r)) {
    const std::uint8_t key = static_cast<std::uint8_t>(r.pendingKeys[r.pendingIndex++]);
    if (!pendingLeft(r)) {
      r.pendingKeys.clear();
      r.pendingIndex = 0;
    }
    return key;
  }
  const PcKey key = p.readKey();
  if (key.code == 0) scan = key.scan;
  return key.code;
}

bool macroPlaying(const KeyReader& r) { return r.playingMacro != 0; }

void appendToMacro(KeyReader& r, std::uint8_t key) {
  Macro& m = r.macros[static_cast<std::size_t>(r.learningMacro - 1)];
  if (m.length < kMacroBytes) m.keys[static_cast<std::size_t>(m.length++)] = key;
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

std::uint8_t readKey(KeyReader& r, Platform& p) {
  // Playing a macro: real keys are thrown away, but Esc stops the macro.
  if (macroPlaying(r)) {
    const Macro& m = r.macros[static_cast<std::size_t>(r.playingMacro - 1)];
    // A macro that has run out ends before waiting keys are drained, so keys typed since its last
    // key are kept and read normally.
    if (r.playPosition >= m.length) r.playingMacro = 0;
    while (macroPlaying(r) && (pendingLeft(r) || p.keyWaiting())) {
      std::uint8_t scan = 0;
      if (readRawKey(r, p, scan) == kEsc && scan == 0) r.playingMacro = 0;
    }
  }
  if (macroPlaying(r)) {
    const Macro& m = r.macros[static_cast<std::size_t>(r.playingMacro - 1)];
    const std::uint8_t key = m.keys[static_cast<std::size_t>(r.playPosition++)];
    // playPosition is already past the kEsc, so the scan code can be peeked at. Alt-H opens help
    // and uses up both bytes; another extended key goes out over two calls.
    if (key == kEsc && r.playPosition < m.length && m.keys[static_cast<std::size_t>(r.playPosition)] == scan::AltH &&
        !r.helpShowing) {
      ++r.playPosition;
      if (r.showHelp) r.showHelp(); else beep(p);
      return readKey(r, p);
    }
    return key;
  }

  std::uint8_t key;
  // The parked scan code goes out before anything else, or the caller would pair the kEsc it
  // already has with an unrelated byte.
  if (r.pendingScan != 0) {
    key = r.pendingScan;
    r.pendingScan = 0;
  } else if (const std::uint8_t hook = p.takeHookCode()) {
    key = kEsc;
    r.pendingScan = hook;
  } else {
    std::uint8_t scan = 0;
    key = readRawKey(r, p, scan);
    if (key == 0) {
      key = kEsc;
      r.pendingScan = scan;
    }
  }

  if (r.learningMacro != 0 && key == kEsc && r.pendingScan != 0) {
    const std::uint8_t s = r.pendingScan;
    if (s == scan::AltH || (s >= scan::Alt1 && s <= scan::Alt0)) {
      Macro& m = r.macros[static_cast<std::size_t>(r.learningMacro - 1)];
      if (m.length <= kMacroBytes - 2) {
        m.keys[static_cast<std::size_t>(m.length++)] = kEsc;
        m.keys[static_cast<std::size_t>(m.length++)] = s;
      }
      // A macro key ends learning but is not used up: pendingScan stays set, so the caller still
      // gets kEsc and then the scan code.
      if (s == scan::AltH) clickSound(p);
      else finishLearning(r, p);
    } else if (s == scan::AltEquals) {
      finishLearning(r, p);
      r.pendingScan = 0;
      if (!r.helpShowing && r.helpContext == help::Editing) return 0;
      return readKey(r, p);
    }
  }

  if (key == kEsc && r.pendingScan == scan::AltH && !r.helpShowing) {
    // Cleared before help opens, or a help screen reading through this reader would get Alt-H's
    // scan code as its first key.
    r.pendingScan = 0;
    if (r.showHelp) r.showHelp(); else beep(p);
    if (r.waitMouseOrKey && r.waitMouseOrKey()) return 0;
    return readKey(r, p);
  }

  // Keys are stored in the form returned, so an ordinary extended key is added over two calls:
  // kEsc now, its scan code next time.
  if (r.learningMacro != 0) {
    appendToMacro(r, key);
    clickSound(p);
  }
  return key;
}

// After readKey returns kEsc, tells a plain Esc from the first half of an extended key. A macro's
// bytes bypass pendingScan, so during playback keyAvailable answers.
bool scanPending(KeyReader& r, Platform& p) {
  return r.pendingScan != 0 || (macroPlaying(r) && keyAvailable(r, p));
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

// The file holds 256-byte records, each a length byte and 255 key bytes: one record for every
// macro, then a second round with the rest of each. A macro of 300 bytes has lengths 255 and 45.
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
      // A file that ends in the second round is still accepted; macros not reached keep what the
      // first round gave them.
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

// Writes the same two rounds. All 255 key bytes go out whatever the length, because loadMacroFile
// expects records of fixed size.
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
