/*
 * Turns a rectangle of the screen into source text in two stages. The cells, or their crunched
 * stream, are first flattened into one list of tagged bytes, because the array length has to be
 * known for the opening lines. A SourceWriter then spells each byte in the chosen language, breaks
 * lines by length and passes the text on in blocks. The first sink error is kept and stops further
 * output.
 */
#include "formats/source_code.h"

#include <cstdio>
#include <string>
#include <vector>

#include "formats/ansi_writer.h"
#include "formats/crunched.h"
#include "formats/raw_screen.h"

namespace vx {

namespace {

// The tag decides the spelling: a character 65 may appear as 'A', but an attribute 65 must stay a
// number.
struct Element {
  std::uint8_t value = 0;
  bool character = false;  // a character of the picture rather than a colour, code or count
};

constexpr char kLineEnd[] = "\r\n";

// The apostrophe delimits Pascal and assembler strings, so it is written as a number: #39 or 39,
// and \x27 in C.
bool printable(const Element& e) { return e.character && e.value >= 32 && e.value != '\''; }

bool hexDigit(std::uint8_t c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// How each language lays out its text.
struct Layout {
  const char* name;       // in the first line
  const char* lineStart;  // each data line
  const char* fullEnd;    // a data line with more to come
  const char* lastEnd;    // the last data line
};

// Pascal needs a comma between lines. C closes its literal on each line and relies on adjacent
// literals being joined, and each DB line stands alone.
constexpr Layout layoutOf(SourceLanguage language) {
  switch (language) {
    case SourceLanguage::Pascal:
      return {"Pascal", "   ", ",", ");"};
    case SourceLanguage::C:
      return {"C", "   \"", "\"", "\"};"};
    case SourceLanguage::Asm:
      return {"Assembler", "        DB     ", "", ""};
  }
  return {"", "", "", ""};
}

// Crunched codes are numbers; only the character bytes of cells and repeats are
// characters.
std::vector<Element> classifyCrunched(const std::vector<std::uint8_t>& stream) {
  constexpr std::uint8_t kSpaces = 25, kRepeat = 26, kFirstCharacter = 28;
  std::vector<Element> out;
  out.reserve(stream.size());
  // Operands are consumed together with their code, so a count is never taken for a code or a
  // character. The bytes 26, 4, 65 become two numbers and the character 'A'.
  for (std::size_t i = 0; i < stream.size(); ++i) {
    const std::uint8_t code = stream[i];
    out.push_back({code, code >= kFirstCharacter});
    if (code == kSpaces && i + 1 < stream.size()) {
      out.push_back({stream[++i], false});
    } else if (code == kRepeat && i + 2 < stream.size()) {
      out.push_back({stream[++i], false});
      out.push_back({stream[++i], true});
    }
  }
  return out;
}

std::vector<Element> collect(const Page& picture, const SaveRegion& region, SourceMode mode, bool fillerRows) {
  if (mode == SourceMode::Crunched) {
    return classifyCrunched(encodeCrunched(picture, region.left, region.top, region.right, region.bottom));
  }
  const bool attributes = mode == SourceMode::Normal;
  std::vector<Element> out;
  for (int y = region.top; y <= region.bottom; ++y) {
    for (int x = region.left; x <= region.right; ++x) {
      // A cell is two bytes, the character and then its attribute.
      const int at = cellOffset(x, y);
      out.push_back({picture[at], true});
      if (attributes) out.push_back({picture[at + 1], false});
    }
  }
  if (fillerRows) {
    for (int i = 0; i < kFillerCells; ++i) {
      out.push_back({kFillerCharacter, true});
      if (attributes) out.push_back({kFillerAttribute, false});
    }
  }
  return out;
}

struct SourceWriter {
  const ByteSink& sink;
  SourceLanguage language;
  Layout layout;
  int padTo = 0;  // Pascal elements are padded to this width
  std::string pending;
  std::string line;
  bool lineHasElement = false;
  bool lastWasPrintable = false;  // the previous element on this line
  int saveErrorCode = 0;

  // The sink is not called again after a failure, so the first error code survives.
  void handOver() {
    if (pending.empty() || saveErrorCode != 0) return;
    saveErrorCode = sink(pending);
    pending.clear();
  }

  void write(std::string_view text) {
    if (saveErrorCode != 0) return;
    pending += text;
    if (pending.size() >= kAnsiOutputBuffer) handOver();
  }

  // Each line carries its line break in front, which also ends the header above it. The line
  // prepared after the last element is never written.
  void startLine() {
    line = kLineEnd;
    line += layout.lineStart;
    lineHasElement = false;
    lastWasPrintable = false;
  }

  void addPascal(const Element& e) {
    std::string text;
    if (printable(e)) {
      text = {'\'', static_cast<char>(e.value), '\''};
    } else {
      text = "#" + std::to_string(e.value);
    }
    // Padding keeps columns even: at width 4, 'A' and #31 each gain one blank, while #255 already
    // fills it.
    if (static_cast<int>(text.size()) < padTo) text.append(padTo - text.size(), ' ');
    line += lineHasElement ? ',' : ' ';
    line += text;
  }

  void addAsm(const Element& e) {
    // With 'H' already on the line, adding i gives 'Hi'. The flag is cleared at each line start,
    // so the line surely ends in an apostrophe here.
    if (printable(e) && lastWasPrintable) {
      // One quoted string for a run: the closing apostrophe moves behind the new one.
      line.insert(line.size() - 1, 1, static_cast<char>(e.value));
      return;
    }
    line += lineHasElement ? ',' : ' ';
    if (printable(e)) {
      line += {'\'', static_cast<char>(e.value), '\''};
    } else {
      line += std::to_string(e.value);
    }
  }

  void addC(const Element& e) {
    if (printable(e)) {
      // A hex escape takes every hex digit after it, so the literal is closed and
      // reopened before a digit that follows one.
      if (hexDigit(e.value) && lineHasElement && !lastWasPrintable) line += "\"\"";
      // A bare backslash or quote would change or end the literal, and two question marks in a row
      // could begin a trigraph.
      if (e.value == '\\' || e.value == '"' || e.value == '?') line += '\\';
      line += static_cast<char>(e.value);
    } else {
      char text[8];
      std::snprintf(text, sizeof text, "\\x%02X", e.value);
      line += text;
    }
  }

  void add(const Element& e, bool last) {
    switch (language) {
      case SourceLanguage::Pascal: addPascal(e); break;
      case SourceLanguage::C: addC(e); break;
      case SourceLanguage::Asm: addAsm(e); break;
    }
    lineHasElement = true;
    lastWasPrintable = printable(e);
    // The length is tested after the element is added, so a line may run somewhat past the limit
    // but no element is split.
    if (last || static_cast<int>(line.size()) > kSourceLineLimit) {
      line += last ? layout.lastEnd : layout.fullEnd;
      write(line);
      startLine();
    }
  }
};

std::string headerText(SourceMode mode, int width, int depth) {
  std::string text;
  if (mode == SourceMode::Crunched) text = " Crunched";
  if (mode == SourceMode::AsciiOnly) text = " Ascii";
  text += " Screen Image.   Width=" + std::to_string(width) + "  Depth=" + std::to_string(depth);
  return text;
}

}  // namespace

SourceWriteResult writeSource(const Page& picture, const ByteSink& sink, const SaveRegion& requested,
                              SourceLanguage language, SourceMode mode, bool fillerRows, bool blankNulAnd255) {
  const SaveRegion region = onScreen(requested);
  std::vector<Element> elements = collect(picture, region, mode, fillerRows);
  // This runs on the tagged list, so attributes and counts of 255 keep their value, and the length
  // stays the same.
  if (blankNulAnd255) {
    for (Element& e : elements) {
      if (e.character && e.value == 255) e.value = ' ';
    }
  }
  const int width = rectWidth(region);
  // The depth counts the filler rows even in Crunched mode, which leaves them out.
  const int depth = rectHeight(region) + (fillerRows ? kFillerCells / kColumns : 0);
  const std::string n = std::to_string(elements.size());
  const std::string header = headerText(mode, width, depth);

  SourceWriter w{sink, language, layoutOf(language)};
  if (language == SourceLanguage::Pascal) w.padTo = mode == SourceMode::Normal ? 4 : 3;
  switch (language) {
    case SourceLanguage::Pascal:
      w.write("{ Vexilon Pascal" + header + " }" + kLineEnd);
      w.write("const ImageData : array [1.." + n + "] of Char = (");
      break;
    case SourceLanguage::C:
      w.write("/* Vexilon C" + header + " */" + kLineEnd);
      w.write("  unsigned char ImageData [" + n + "] = {");
      break;
    case SourceLanguage::Asm:
      w.write("; Vexilon Assembler" + header + "  Length=" + n + kLineEnd);
      break;
  }
  w.startLine();
  // The last element is known by its index, so the closing text replaces the separator even when
  // the line is full at that point.
  for (std::size_t i = 0; i < elements.size() && w.saveErrorCode == 0; ++i) {
    w.add(elements[i], i + 1 == elements.size());
  }
  w.write(kLineEnd);
  // Text below the buffer threshold is still pending here and would be lost without this call.
  w.handOver();
  return {w.saveErrorCode, static_cast<std::int32_t>(elements.size())};
}

}  // namespace vx
