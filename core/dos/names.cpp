/*
 * Folds, splits and matches names as plain strings, without state. A pattern holding a dot is cut
 * at its last dot, as is the name, and the halves go through the glob matcher separately; without
 * a dot the whole name is matched at once. The matcher compares bytes exactly, so callers fold
 * both sides first.
 */
#include "core/dos/names.h"

#include <utility>

namespace vx::dosname {
namespace {

char upperChar(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// Glob of one name part. Iterative with one backtrack point for the last '*', which
// is enough for '*' and keeps long names linear-ish instead of exponential.
bool matchPart(std::string_view pattern, std::string_view name) {
  std::size_t p = 0, n = 0;
  std::size_t starP = std::string_view::npos, starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
      ++p;
      ++n;
    } else if (p < pattern.size() && pattern[p] == '*') {
      starP = p++;
      starN = n;
    } else if (starP != std::string_view::npos) {
      // Let the last '*' take one more character and retry behind it. For "A*B" on "AXBB" the star
      // first takes X, the pattern ends one B early, and the retry with XB taken matches.
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  // The name is used up: what is left of the pattern must be able to match nothing.
  while (p < pattern.size() && (pattern[p] == '*' || pattern[p] == '?')) ++p;
  return p == pattern.size();
}

std::pair<std::string_view, std::string_view> splitExtension(std::string_view s) {
  auto dot = s.rfind('.');
  // No dot and a trailing dot both give an empty extension, so "README." matches "README".
  if (dot == std::string_view::npos) return {s, {}};
  return {s.substr(0, dot), s.substr(dot + 1)};
}

// Empty is refused, so "*." does not count as taking every name.
bool allStars(std::string_view s) { return !s.empty() && s.find_first_not_of('*') == std::string_view::npos; }

}  // namespace

std::string upper(std::string_view s) {
  std::string out(s);
  for (auto& c : out) c = upperChar(c);
  return out;
}

std::string lower(std::string_view s) {
  std::string out(s);
  for (auto& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

bool equalFolded(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (upperChar(a[i]) != upperChar(b[i])) return false;
  return true;
}

std::vector<std::string> components(std::string_view path) {
  std::vector<std::string> out;
  std::size_t start = 0;
  // Running one step past the end closes the last component, which has no separator after it.
  for (std::size_t i = 0; i <= path.size(); ++i) {
    if (i == path.size() || isSeparator(path[i])) {
      if (i > start) out.emplace_back(path.substr(start, i - start));
      start = i + 1;
    }
  }
  return out;
}

bool wildcardMatch(std::string_view pattern, std::string_view name) {
  if (pattern.find('.') == std::string_view::npos) return matchPart(pattern, name);
  auto [patName, patExt] = splitExtension(pattern);
  auto [name0, ext] = splitExtension(name);
  return matchPart(patName, name0) && matchPart(patExt, ext);
}

bool matchesEverything(std::string_view pattern) {
  if (pattern.find('.') == std::string_view::npos) return allStars(pattern);
  auto [patName, patExt] = splitExtension(pattern);
  return allStars(patName) && allStars(patExt);
}

}  // namespace vx::dosname
