#include "apps/export/png_image.h"

#include <ansilove.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "core/cell.h"
#include "picture/crunched_decoder.h"

namespace vx {
namespace {

// libansilove reads its input from a file: the cells go into a private one for the
// length of the rendering.
struct ScratchFile {
  std::string path;
  ScratchFile() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vexilon-png-XXXXXX").string();
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) return;
    ::close(fd);
    path = pattern;
  }
  ~ScratchFile() {
    if (!path.empty()) ::unlink(path.c_str());
  }
  bool write(std::string_view bytes) const {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && written;
  }
};

}  // namespace

std::optional<std::string> renderPng(std::string_view binaryCells, const PngOptions& options, std::string& error) {
  // An image cannot blink: without iCE colours a blinking cell shows its steady look, on
  // its own dim background (the renderer would take the bit for a bright background).
  std::string cells(binaryCells);
  if (!options.iceColours)
    for (std::size_t at = 1; at < cells.size(); at += 2) cells[at] = static_cast<char>(cells[at] & ~crunched::kBlinkBit);
  const ScratchFile scratch;
  if (scratch.path.empty() || !scratch.write(cells)) {
    error = "cannot write a scratch file for the renderer";
    return std::nullopt;
  }
  ansilove_ctx ctx{};
  ansilove_options settings{};
  if (ansilove_init(&ctx, &settings) != 0) {
    error = "the renderer cannot start";
    return std::nullopt;
  }
  settings.bits = static_cast<std::uint8_t>(options.letterSpacing);
  settings.icecolors = options.iceColours;
  settings.columns = kColumns;
  settings.font = ANSILOVE_FONT_CP437;
  std::optional<std::string> png;
  if (ansilove_loadfile(&ctx, scratch.path.c_str()) != 0 || ansilove_binary(&ctx, &settings) != 0 ||
      ctx.png.buffer == nullptr || ctx.png.length <= 0) {
    const char* why = ansilove_error(&ctx);
    error = std::string("cannot render the picture: ") + (why != nullptr ? why : "unknown error");
  } else {
    png.emplace(reinterpret_cast<const char*>(ctx.png.buffer), static_cast<std::size_t>(ctx.png.length));
  }
  ansilove_clean(&ctx);
  return png;
}

}  // namespace vx
