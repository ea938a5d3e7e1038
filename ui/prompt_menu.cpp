#include <algorithm>
#include <cctype>
#include <optional>

#include "core/pc_keys.h"
#include "ui/menus.h"

namespace vx {
namespace {

// The characters a word of a prompt is made of; digits may go on with one.
bool startsWord(unsigned char c) { return std::isalpha(c) || c == '[' || c == ']' || c == '~' || c == 0xFF; }
bool continuesWord(unsigned char c) { return startsWord(c) || std::isdigit(c); }

std::string upperCase(std::string_view s) {
  std::string u(s);
  for (char& c : u) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return u;
}

// The entry a word offers, if any: one marked letter chooses itself; a marked word is
// one of the two keys every interactive loop knows.
std::optional<MenuItem> entryOf(std::string_view word) {
  const std::size_t open = word.find('~');
  const std::size_t close = open == std::string_view::npos ? open : word.find('~', open + 1);
  if (close == std::string_view::npos) return std::nullopt;
  const std::string_view marked = word.substr(open + 1, close - open - 1);
  if (marked.size() == 1) {
    std::string text(word.substr(0, open));
    text += marked;
    text += word.substr(close + 1);
    text.resize(std::min<std::size_t>(text.size(), kMenuMaxText));
    return MenuItem{marked[0], std::string(1, marked[0]), text};
  }
  const std::string u = upperCase(word);
  if (u.find("ESC") != std::string::npos) return MenuItem{static_cast<char>(kEsc), std::string(1, kEsc), "Abort"};
  if (u.find("ENTER") != std::string::npos)
    return MenuItem{static_cast<char>(kEnter), std::string(1, kEnter), "Save Changes"};
  return std::nullopt;
}

}  // namespace

std::vector<MenuItem> promptMenuItems(std::string_view choiceText) {
  std::vector<MenuItem> items;
  std::size_t i = 0;
  while (i < choiceText.size()) {
    if (!startsWord(static_cast<unsigned char>(choiceText[i]))) {
      ++i;
      continue;
    }
    std::size_t end = i + 1;
    while (end < choiceText.size() && continuesWord(static_cast<unsigned char>(choiceText[end]))) ++end;
    if (std::optional<MenuItem> item = entryOf(choiceText.substr(i, end - i))) items.push_back(std::move(*item));
    i = end;
  }
  return items;
}

}  // namespace vx
