#include "core/headless/key_script.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>

#include "core/cell.h"
#include "core/cp437.h"

namespace vx {
namespace {

// A day of virtual time is more than any run needs, and keeps the sums far from overflow.
constexpr std::int64_t kMaxWaitMs = 86'400'000;
// Error tokens for an unclosed '<' stop after this many characters.
constexpr int kMaxTokenChars = 32;

struct Decoded {
  char32_t codePoint = 0;
  std::size_t length = 0;  // 0: not valid UTF-8
};

// Strict UTF-8: no overlong forms, surrogates or code points past U+10FFFF.
Decoded decodeUtf8(std::string_view s, std::size_t pos) {
  const auto lead = static_cast<unsigned char>(s[pos]);
  if (lead < 0x80) return {lead, 1};
  std::size_t length = 0;
  char32_t cp = 0, least = 0;
  if ((lead & 0xE0) == 0xC0) {
    length = 2, cp = lead & 0x1F, least = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, cp = lead & 0x0F, least = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, cp = lead & 0x07, least = 0x10000;
  } else {
    return {};
  }
  if (pos + length > s.size()) return {};
  for (std::size_t i = 1; i < length; ++i) {
    const auto b = static_cast<unsigned char>(s[pos + i]);
    if ((b & 0xC0) != 0x80) return {};
    cp = (cp << 6) | (b & 0x3F);
  }
  if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return {};
  return {cp, length};
}

std::string hexByte(unsigned char b) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  return std::string("\\x") + kDigits[b >> 4] + kDigits[b & 15];
}

// Control characters in an error token would garble the message line they end up on.
std::string printable(std::string_view s) {
  std::string out;
  for (char c : s) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x20 || b == 0x7F)
      out += hexByte(b);
    else
      out += c;
  }
  return out;
}

// The character and its number, since the ones without a glyph are often invisible
// (no-break and zero-width spaces); C1 controls by number alone.
std::string describeCodePoint(std::string_view utf8, char32_t c) {
  char number[16];
  std::snprintf(number, sizeof number, "U+%04X", static_cast<unsigned>(c));
  if (c < 0xA0) return number;
  return std::string(utf8) + " (" + number + ")";
}

bool startsWithNoCase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
  return true;
}

// Plain decimal digits, nothing else, at most max.
std::optional<std::int64_t> number(std::string_view s, std::int64_t max) {
  if (s.empty()) return std::nullopt;
  std::int64_t n = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + (c - '0');
    if (n > max) return std::nullopt;
  }
  return n;
}

std::optional<int> buttonByLetter(std::string_view s) {
  if (s.size() != 1) return std::nullopt;
  switch (std::toupper(static_cast<unsigned char>(s[0]))) {
    case 'L': return kButtonLeft;
    case 'R': return kButtonRight;
    case 'M': return kButtonMiddle;
    default: return std::nullopt;
  }
}

struct Parser {
  std::string_view text;
  std::size_t pos = 0;
  int line = 1, column = 1;
  KeyScript script;
  std::int64_t pendingWait = 0;
  // An open <Paste>: where it began, and whether it has its first key yet.
  bool pasting = false;
  bool pasteHasKey = false;
  int pasteLine = 0, pasteColumn = 0;

  // A wait belongs to the event after it.
  void emit(ScriptEvent e) {
    e.waitMs = pendingWait;
    pendingWait = 0;
    e.pasted = pasting && pasteHasKey;
    if (pasting) pasteHasKey = true;
    script.events.push_back(e);
  }
};

bool equalsNoCase(std::string_view s, std::string_view lower) {
  return s.size() == lower.size() && startsWithNoCase(s, lower);
}

bool applyPlainCode(std::string_view arg, Parser& p) {
  const auto n = number(arg, 255);
  if (n) p.emit(ScriptEvent::keyPress(plainKey(static_cast<std::uint8_t>(*n))));
  return n.has_value();
}

bool applyScan(std::string_view arg, Parser& p) {
  const auto n = number(arg, 255);
  if (n) p.emit(ScriptEvent::keyPress(extendedKey(static_cast<std::uint8_t>(*n))));
  return n.has_value();
}

bool applyMouse(std::string_view arg, Parser& p) {
  const auto comma = arg.find(',');
  if (comma == std::string_view::npos) return false;
  const auto c = number(arg.substr(0, comma), kColumns);
  const auto r = number(arg.substr(comma + 1), kRows);
  if (!c || !r || *c < 1 || *r < 1) return false;
  p.emit(ScriptEvent::mouseMove(static_cast<int>(*c), static_cast<int>(*r)));
  return true;
}

bool applyDown(std::string_view arg, Parser& p) {
  const auto b = buttonByLetter(arg);
  if (b) p.emit(ScriptEvent::buttonDown(*b));
  return b.has_value();
}

bool applyUp(std::string_view arg, Parser& p) {
  const auto b = buttonByLetter(arg);
  if (b) p.emit(ScriptEvent::buttonUp(*b));
  return b.has_value();
}

bool applyClick(std::string_view arg, Parser& p) {
  const auto b = buttonByLetter(arg);
  if (!b) return false;
  p.emit(ScriptEvent::buttonDown(*b));
  p.emit(ScriptEvent::buttonUp(*b));
  return true;
}

bool applyWait(std::string_view arg, Parser& p) {
  const auto ms = number(arg, kMaxWaitMs);
  if (ms) p.pendingWait += *ms;
  return ms.has_value();
}

struct Directive {
  std::string_view prefix;  // lower case
  const char* complaint;
  bool (*apply)(std::string_view arg, Parser& p);
};

// Named keys never hold a ':' or start with '#', so these prefixes cannot shadow one
// ("<Up>" is the arrow, "<Up:L>" the button).
constexpr Directive kDirectives[] = {
    {"#", "bad key code (0-255)", applyPlainCode},
    {"scan:", "bad scan code (0-255)", applyScan},
    {"mouse:", "bad mouse position (column 1-80, row 1-25)", applyMouse},
    {"down:", "bad button (L, R or M)", applyDown},
    {"up:", "bad button (L, R or M)", applyUp},
    {"click:", "bad button (L, R or M)", applyClick},
    {"wait:", "bad wait (0-86400000 ms)", applyWait},
};

// Only keys come with a paste: the mouse and the clock have no place in one.
bool allowedInPaste(std::string_view prefix) { return prefix == "#" || prefix == "scan:"; }

// The complaint about the contents of <...>, or nullptr when it was taken.
const char* applyToken(std::string_view inside, Parser& p, int column) {
  if (equalsNoCase(inside, "paste")) {
    if (p.pasting) return "a paste already open at";
    p.pasting = true;
    p.pasteHasKey = false;
    p.pasteLine = p.line;
    p.pasteColumn = column;
    return nullptr;
  }
  if (equalsNoCase(inside, "/paste")) {
    if (!p.pasting) return "no paste open for";
    p.pasting = false;
    return nullptr;
  }
  for (const auto& d : kDirectives) {
    if (!startsWithNoCase(inside, d.prefix)) continue;
    if (p.pasting && !allowedInPaste(d.prefix)) return "only keys can be pasted, not";
    return d.apply(inside.substr(d.prefix.size()), p) ? nullptr : d.complaint;
  }
  const auto named = keyByName(inside);
  if (!named) return "unknown key";
  p.emit(named->hook != 0 ? ScriptEvent::hookCode(named->hook) : ScriptEvent::keyPress(named->key));
  return nullptr;
}

ScriptError errorAt(int line, int column, std::string token, std::string message) {
  return ScriptError{line, column, std::move(token), std::move(message)};
}

// Reads "<...>" starting at p.pos; an error, or nothing when it was taken.
std::optional<ScriptError> readToken(Parser& p) {
  const std::size_t start = p.pos;
  const int startColumn = p.column;
  std::size_t at = start + 1;
  int chars = 1;
  std::size_t shownEnd = at;  // the part of an unclosed token worth showing
  while (at < p.text.size()) {
    const Decoded d = decodeUtf8(p.text, at);
    if (d.length == 0)
      return errorAt(p.line, startColumn + chars, hexByte(static_cast<unsigned char>(p.text[at])), "invalid UTF-8");
    if (d.codePoint == '\n') break;
    at += d.length;
    ++chars;
    if (d.codePoint == '>') {
      const std::string_view token = p.text.substr(start, at - start);
      if (const char* complaint = applyToken(token.substr(1, token.size() - 2), p, startColumn))
        return errorAt(p.line, startColumn, printable(token), complaint);
      p.pos = at;
      p.column += chars;
      return std::nullopt;
    }
    if (chars <= kMaxTokenChars) shownEnd = at;
  }
  std::string shown = printable(p.text.substr(start, shownEnd - start));
  if (shownEnd < at) shown += "...";
  return errorAt(p.line, startColumn, shown, "missing '>' in");
}

std::string_view withoutByteOrderMark(std::string_view s) {
  return s.substr(0, 3) == "\xEF\xBB\xBF" ? s.substr(3) : s;
}

}  // namespace

ScriptEvent ScriptEvent::keyPress(PcKey k, std::int64_t wait) {
  ScriptEvent e;
  e.key = k;
  e.waitMs = wait;
  return e;
}

ScriptEvent ScriptEvent::hookCode(std::uint8_t code, std::int64_t wait) {
  ScriptEvent e;
  e.kind = Kind::Hook;
  e.hook = code;
  e.waitMs = wait;
  return e;
}

ScriptEvent ScriptEvent::mouseMove(int column, int row, std::int64_t wait) {
  ScriptEvent e;
  e.kind = Kind::MouseMove;
  e.column = column;
  e.row = row;
  e.waitMs = wait;
  return e;
}

ScriptEvent ScriptEvent::buttonDown(int button, std::int64_t wait) {
  ScriptEvent e;
  e.kind = Kind::ButtonDown;
  e.button = button;
  e.waitMs = wait;
  return e;
}

ScriptEvent ScriptEvent::buttonUp(int button, std::int64_t wait) {
  ScriptEvent e = buttonDown(button, wait);
  e.kind = Kind::ButtonUp;
  return e;
}

std::string ScriptError::describe(std::string_view source) const {
  std::string s(source);
  if (line > 0) {
    s += ':';
    s += std::to_string(line);
    s += ':';
    s += std::to_string(column);
  }
  s += ": ";
  s += message;
  if (!token.empty()) {
    s += ' ';
    s += token;
  }
  return s;
}

KeyScriptResult parseKeyScript(std::string_view utf8) {
  Parser p;
  // Editors on some systems start UTF-8 files with a byte-order mark; it is not a key.
  p.text = withoutByteOrderMark(utf8);
  while (p.pos < p.text.size()) {
    const Decoded d = decodeUtf8(p.text, p.pos);
    if (d.length == 0) return errorAt(p.line, p.column, hexByte(static_cast<unsigned char>(p.text[p.pos])), "invalid UTF-8");
    const char32_t c = d.codePoint;
    if (c == '\n') {
      ++p.line;
      p.column = 1;
      p.pos += 1;
      continue;
    }
    // Layout only; carriage returns come with scripts written on DOS-style systems.
    if (c == '\t' || c == '\r') {
      ++p.column;
      p.pos += 1;
      continue;
    }
    if (c == '<' && p.pos + 1 < p.text.size() && p.text[p.pos + 1] == '<') {
      p.emit(ScriptEvent::keyPress(plainKey('<')));
      p.pos += 2;
      p.column += 2;
      continue;
    }
    if (c == '<') {
      if (auto error = readToken(p)) return *error;
      continue;
    }
    const auto code = unicodeToCp437(c);
    if (!code) return errorAt(p.line, p.column, describeCodePoint(p.text.substr(p.pos, d.length), c), "no code page 437 character for");
    p.emit(ScriptEvent::keyPress(plainKey(*code)));
    p.pos += d.length;
    ++p.column;
  }
  if (p.pasting) return errorAt(p.pasteLine, p.pasteColumn, "<Paste>", "missing </Paste> for");
  p.script.endWaitMs = p.pendingWait;
  return std::move(p.script);
}

KeyScriptResult loadKeyScript(const std::string& path) {
  const bool standardInput = path == "-";
  std::FILE* f = standardInput ? stdin : std::fopen(path.c_str(), "rb");
  if (f == nullptr) return ScriptError{0, 0, "", std::string("cannot read the key script: ") + std::strerror(errno)};
  std::string text;
  char buffer[4096];
  std::size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
  const int err = errno;
  const bool failed = std::ferror(f) != 0;
  if (!standardInput) std::fclose(f);
  if (failed) return ScriptError{0, 0, "", std::string("cannot read the key script: ") + std::strerror(err)};
  return parseKeyScript(text);
}

}  // namespace vx
