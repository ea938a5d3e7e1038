// Builds the help file VEXILONR.HLP from the readable topic texts in help/topics/.
//
//   vx_make_help OUTPUT TOPIC.txt...
//
// A topic file is named after its help context ("04-block-options.txt" is context 4)
// and holds the topic's pages one after another, each ended by a line "---" (the last
// may end with the file). On a page a line starting "# " is a heading, {braces} mark
// key names, and everything else is body text; UTF-8 glyphs become their code page 437
// characters. Every page is drawn as a crunched picture in the help colour codes and
// padded to the length the built-in page index gives it. A page too wide, too tall or
// too long for its place stops the build with a message naming it.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/cell.h"
#include "core/cp437.h"
#include "formats/crunched.h"
#include "help/help_file.h"

namespace {

using vx::help::Topic;

// Foreground codes of the help pictures over background code 0 (the frame's own
// background): the help screen points them at the scheme's help colours.
constexpr vx::Attribute kBodyColour = 0x01, kHeadingColour = 0x02, kKeyColour = 0x03;
constexpr std::uint8_t kPadding = vx::crunched::kFirstBackgroundCode;  // after the last row it draws nothing
const std::string kPageBreak = "---";

struct Failure {
  std::string message;
};

// The code page 437 codes of a UTF-8 line.
std::vector<std::uint8_t> toCp437(const std::string& line, const std::string& where) {
  std::vector<std::uint8_t> out;
  for (std::size_t i = 0; i < line.size();) {
    const auto byte = static_cast<unsigned char>(line[i]);
    char32_t point = byte;
    int extra = byte < 0x80 ? 0 : byte >= 0xF0 ? 3 : byte >= 0xE0 ? 2 : 1;
    if (extra > 0) point = byte & (0x3F >> extra);
    if (i + static_cast<std::size_t>(extra) >= line.size() && extra > 0) throw Failure{where + ": broken UTF-8"};
    for (int k = 1; k <= extra; ++k) point = (point << 6) | (static_cast<unsigned char>(line[i + k]) & 0x3F);
    i += static_cast<std::size_t>(extra) + 1;
    const auto code = vx::unicodeToCp437(point);
    if (!code || *code < vx::crunched::kFirstCharacter) throw Failure{where + ": a character the help cannot show"};
    out.push_back(*code);
  }
  return out;
}

// One page drawn as the picture the help screen shows, top-left at (1, 1).
struct PageText {
  std::vector<std::string> lines;
};

std::vector<std::uint8_t> drawPage(const PageText& page, const Topic& topic, const std::string& where) {
  if (static_cast<int>(page.lines.size()) > topic.height)
    throw Failure{where + ": " + std::to_string(page.lines.size()) + " lines, the box holds " +
                  std::to_string(topic.height)};
  vx::Page picture{};
  for (std::size_t i = 0; i < picture.size(); i += 2) {
    picture[i] = ' ';
    picture[i + 1] = kBodyColour;
  }
  int row = 1;
  for (const std::string& raw : page.lines) {
    const std::string lineWhere = where + " line " + std::to_string(row);
    const bool heading = raw.rfind("# ", 0) == 0;
    const std::vector<std::uint8_t> text = toCp437(heading ? raw.substr(2) : raw, lineWhere);
    int column = 1;
    bool key = false;
    for (std::uint8_t c : text) {
      if (!heading && (c == '{' || c == '}')) {
        key = c == '{';
        continue;
      }
      if (column > topic.width) throw Failure{lineWhere + ": wider than the box's " + std::to_string(topic.width)};
      const vx::Attribute colour = heading ? kHeadingColour : key ? kKeyColour : kBodyColour;
      vx::setCellAt(picture, column++, row, vx::makeCell(c, colour));
    }
    ++row;
  }
  return vx::encodeCrunched(picture, 1, 1, topic.width, static_cast<int>(page.lines.size()));
}

std::vector<PageText> readPages(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw Failure{path + ": cannot be read"};
  std::vector<PageText> pages(1);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line == kPageBreak) pages.emplace_back();
    else pages.back().lines.push_back(line);
  }
  // A break at the very end closes the last page rather than opening an empty one.
  if (pages.size() > 1 && pages.back().lines.empty()) pages.pop_back();
  return pages;
}

int contextOf(const std::string& path) {
  const std::size_t slash = path.find_last_of("/\\");
  const std::string name = path.substr(slash == std::string::npos ? 0 : slash + 1);
  std::size_t digits = 0;
  while (digits < name.size() && name[digits] >= '0' && name[digits] <= '9') ++digits;
  if (digits == 0) throw Failure{path + ": the name does not start with its help context"};
  return std::stoi(name.substr(0, digits));
}

// Every page that does not fit is named in problems, so one run lists them all.
std::vector<std::uint8_t> buildHelpFile(const std::vector<std::string>& topicFiles, std::vector<std::string>& problems) {
  std::map<int, std::string> byContext;
  for (const std::string& path : topicFiles) {
    const int context = contextOf(path);
    if (!vx::help::topicFor(context)) throw Failure{path + ": no help context " + std::to_string(context)};
    if (!byContext.emplace(context, path).second) throw Failure{path + ": a second file for its context"};
  }
  std::vector<std::uint8_t> file;
  for (int context = vx::help::kFirstTopicContext; context <= vx::help::kLastTopicContext; ++context) {
    const auto found = byContext.find(context);
    if (found == byContext.end()) throw Failure{"no topic file for help context " + std::to_string(context)};
    const Topic& topic = *vx::help::topicFor(context);
    const std::vector<PageText> pages = readPages(found->second);
    if (static_cast<int>(pages.size()) != topic.pages)
      throw Failure{found->second + ": " + std::to_string(pages.size()) + " pages, the topic has " +
                    std::to_string(topic.pages)};
    for (int p = 0; p < topic.pages; ++p) {
      const int page = topic.firstPage + p;
      const std::string where = found->second + " page " + std::to_string(p + 1);
      std::vector<std::uint8_t> bytes;
      try {
        bytes = drawPage(pages[static_cast<std::size_t>(p)], topic, where);
      } catch (const Failure& f) {
        problems.push_back(f.message);
      }
      const auto length = static_cast<std::size_t>(vx::help::pageLength(page));
      if (bytes.size() > length)
        problems.push_back(where + ": " + std::to_string(bytes.size()) + " bytes, its place in the file holds " +
                           std::to_string(length));
      bytes.resize(length, kPadding);
      if (file.size() != vx::help::kPageOffsets[static_cast<std::size_t>(page)])
        throw Failure{"the topics do not lay their pages in page order"};
      file.insert(file.end(), bytes.begin(), bytes.end());
    }
  }
  return file;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: vx_make_help OUTPUT TOPIC.txt...\n";
    return 2;
  }
  try {
    std::vector<std::string> problems;
    const std::vector<std::uint8_t> file = buildHelpFile(std::vector<std::string>(argv + 2, argv + argc), problems);
    if (!problems.empty()) {
      for (const std::string& problem : problems) std::cerr << "vx_make_help: " << problem << "\n";
      return 1;
    }
    const std::string temporary = std::string(argv[1]) + ".new";
    std::ofstream out(temporary, std::ios::binary);
    out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    out.close();
    if (!out || std::rename(temporary.c_str(), argv[1]) != 0) throw Failure{std::string(argv[1]) + ": cannot be written"};
  } catch (const Failure& f) {
    std::cerr << "vx_make_help: " << f.message << "\n";
    return 1;
  }
  return 0;
}
