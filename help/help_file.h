// The help file: where each topic's pages lie in it, and reading a page. The file is
// the topic pages' pictures one after another with no header; the page index below is
// built into the program, so a help file must put page k at offset k.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vx {

class DosFiles;

namespace help {

constexpr char kHelpFileName[] = "VEXILONR.HLP";
constexpr int kHelpPages = 41;
// Page k (1-41) is bytes kPageOffsets[k] .. kPageOffsets[k + 1] - 1; entry 0 is unused.
constexpr std::array<std::uint16_t, kHelpPages + 2> kPageOffsets = {
    0,     0,     488,   918,   1520,  2373,  2962,  3567,  3966,  4432,  4686,  5258,  5958,  6572,  7055,
    7521,  8050,  8718,  8856,  9193,  9784,  10210, 10988, 11719, 12496, 13123, 13867, 14313, 14550, 15254,
    15945, 16710, 17343, 18291, 19024, 19789, 20689, 21516, 21601, 21756, 22487, 22717, 22959};
constexpr int kHelpFileSize = kPageOffsets[kHelpPages + 1];
constexpr int kMaxPageBytes = 2000;

constexpr int pageLength(int page) { return kPageOffsets[page + 1] - kPageOffsets[page]; }

// A topic's pages and the place of its box: the picture is `width` x `height` cells
// drawn from (column + 1, row + 1) inside a frame that leaves a blank column each side.
struct Topic {
  int firstPage, pages, width, height, column, row;
};

constexpr int kFirstTopicContext = 2, kLastTopicContext = 34;
constexpr std::array<Topic, kLastTopicContext - kFirstTopicContext + 1> kTopics = {{
    {1, 1, 40, 17, 2, 2},   {2, 1, 42, 15, 2, 2},   {3, 3, 53, 20, 13, 1},  {6, 1, 41, 21, 2, 2},
    {7, 1, 32, 17, 2, 2},   {8, 1, 40, 15, 2, 2},   {9, 1, 32, 10, 2, 2},   {10, 1, 42, 20, 2, 2},
    {11, 2, 48, 22, 2, 2},  {13, 2, 46, 17, 4, 3},  {15, 1, 44, 15, 31, 8}, {16, 1, 45, 18, 16, 1},
    {17, 1, 31, 6, 2, 2},   {18, 1, 37, 11, 17, 1}, {19, 1, 42, 20, 18, 1}, {20, 1, 41, 12, 2, 2},
    {21, 3, 48, 20, 2, 2},  {24, 1, 46, 21, 2, 1},  {25, 1, 45, 20, 2, 2},  {26, 1, 37, 14, 13, 1},
    {27, 1, 31, 10, 13, 1}, {28, 1, 42, 21, 18, 1}, {29, 1, 53, 19, 2, 2},  {30, 1, 52, 21, 2, 2},
    {31, 1, 52, 16, 5, 3},  {32, 1, 64, 21, 2, 2},  {33, 2, 54, 22, 8, 2},  {35, 2, 55, 23, 6, 1},
    {37, 1, 32, 4, 4, 4},   {38, 1, 35, 7, 4, 4},   {39, 1, 48, 19, 2, 2},  {40, 1, 40, 7, 2, 2},
    {41, 1, 40, 9, 2, 2},
}};

// The topic of a help context, or nothing for the contexts without one (0 and 1).
constexpr const Topic* topicFor(int context) {
  if (context < kFirstTopicContext || context > kLastTopicContext) return nullptr;
  return &kTopics[static_cast<std::size_t>(context - kFirstTopicContext)];
}

}  // namespace help

// The help file stays open from the first topic shown until the editor ends. One that
// could not be opened is not looked for again; one that failed to read is closed and
// opened afresh next time.
struct HelpFile {
  enum class State { NotOpened, Open, Missing };
  State state = State::NotOpened;
  int handle = -1;
  std::string path;  // the DOS name in the home directory
};

// The bytes of help page k (1-41), or nothing when the file is missing or the read
// failed.
std::optional<std::vector<std::uint8_t>> readHelpPage(HelpFile& file, DosFiles& files, int page);
void closeHelpFile(HelpFile& file, DosFiles& files);

}  // namespace vx
