/*
 * Builds the built-in KeyMap and matches bursts of key bytes against a KeyMap. The result tells
 * the caller to translate the burst, read more keys or leave it alone.
 */
#include "keys/key_map.h"

#include "core/pc_keys.h"

namespace vx {
namespace {

std::string extended(std::uint8_t scanCode) { return std::string{'\0', static_cast<char>(scanCode)}; }

void addRange(KeyMap& map, std::uint8_t first, std::uint8_t last) {
  // The int counter lets the loop end even when last is 255, where a byte would wrap to 0.
  for (int s = first; s <= last; ++s) {
    const std::string key = extended(static_cast<std::uint8_t>(s));
    map.push_back({key, key});
  }
}

void add(KeyMap& map, std::uint8_t scanCode) { addRange(map, scanCode, scanCode); }

}  // namespace

KeyMap builtInKeyMap() {
  KeyMap map;
  for (const std::uint8_t s : {scan::Up, scan::Down, scan::Left, scan::Right}) add(map, s);
  // Scan codes follow the rows of the keyboard, not the alphabet, so the letters cannot be added
  // as one range.
  for (char letter = 'A'; letter <= 'Z'; ++letter) add(map, altLetterScan(letter));
  for (const std::uint8_t s : {scan::CtrlHome, scan::CtrlEnd, scan::CtrlPgUp, scan::CtrlPgDn, scan::CtrlUpAlternate,
                               scan::CtrlDownAlternate, scan::CtrlLeft, scan::CtrlRight, scan::Home, scan::End,
                               scan::PgUp, scan::PgDn})
    add(map, s);
  map.push_back({std::string(1, static_cast<char>(kTab)), std::string(1, static_cast<char>(kTab))});
  add(map, scan::ShiftTab);
  addRange(map, scan::F1, scan::F1 + 9);
  addRange(map, scan::AltF1, scan::AltF1 + 9);
  add(map, scan::CtrlPrtSc);
  addRange(map, scan::CtrlF1, scan::CtrlF1 + 4);
  return map;
}

// The first entry that fits decides, so an earlier, longer input hides a later exact one: with
// inputs "ab" and then "a", the burst "a" gives Prefix.
KeyMapMatch lookUpBurst(const KeyMap& map, std::string_view burst, std::string& output) {
  for (const KeyMapEntry& entry : map) {
    if (entry.input.size() < burst.size()) continue;
    if (entry.input == burst) {
      output = entry.output;
      return KeyMapMatch::Whole;
    }
    if (std::string_view(entry.input).substr(0, burst.size()) == burst) return KeyMapMatch::Prefix;
  }
  return KeyMapMatch::None;
}

}  // namespace vx
