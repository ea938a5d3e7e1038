#include "apps/export/gif_export.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>

#include "apps/export/cell_font.h"
#include "apps/export/gd_image.h"

namespace vx {
namespace {

// GIF delays count hundredths of a second in 16 bits. Browsers play a delay under two
// hundredths as a tenth, so a frame that short is left out and the next one, which
// shows everything it drew, takes its time.
constexpr int kTicksPerSecond = 100;
constexpr int kShortestDelay = 2;
constexpr int kLongestDelay = 65535;
constexpr int kLoopForever = 0;
constexpr int kNoLoop = -1;  // no looping extension: played once
constexpr int kGlobalColourMap = 1;
constexpr int kNoLocalColourMap = 0;

// One frame image, painted cell by cell where the picture changed.
class Canvas {
 public:
  explicit Canvas(const CellFont& font)
      : font_(font), image_(gdImageCreate(kColumns * font.cellWidth(), kRows * kCellPixelRows)) {
    if (!image_) return;
    // The same colours in the same order in every image: the GIF's one colour table.
    std::map<std::uint32_t, int> index;
    for (int colour = 0; colour < 16; ++colour) {
      for (const std::uint32_t rgb : {font.foreground(static_cast<Attribute>(colour)),
                                      font.background(static_cast<Attribute>(colour << 4))}) {
        if (!index.contains(rgb))
          index[rgb] = gdImageColorAllocate(image_.get(), static_cast<int>(rgb >> 16), static_cast<int>(rgb >> 8 & 0xFF),
                                            static_cast<int>(rgb & 0xFF));
      }
    }
    for (int colour = 0; colour < 16; ++colour) {
      foreground_[static_cast<std::size_t>(colour)] = index[font.foreground(static_cast<Attribute>(colour))];
      background_[static_cast<std::size_t>(colour)] = index[font.background(static_cast<Attribute>(colour << 4))];
    }
  }

  gdImagePtr get() const { return image_.get(); }

  bool samePixels(const Canvas& other) const {
    const auto width = static_cast<std::size_t>(gdImageSX(image_.get()));
    for (int y = 0; y < gdImageSY(image_.get()); ++y)
      if (std::memcmp(image_->pixels[y], other.image_->pixels[y], width) != 0) return false;
    return true;
  }

  void paint(const Page& picture) {
    for (int row = 1; row <= kRows; ++row) {
      for (int column = 1; column <= kColumns; ++column) {
        const auto at = static_cast<std::size_t>(cellOffset(column, row));
        if (!paintAll_ && picture[at] == painted_[at] && picture[at + 1] == painted_[at + 1]) continue;
        paintCell(column, row, picture[at], picture[at + 1]);
      }
    }
    painted_ = picture;
    paintAll_ = false;
  }

 private:
  void paintCell(int column, int row, std::uint8_t character, Attribute attribute) {
    const int width = font_.cellWidth();
    const int left = (column - 1) * width, top = (row - 1) * kCellPixelRows;
    const auto ink = static_cast<unsigned char>(foreground_[attribute & 0x0F]);
    const auto paper = static_cast<unsigned char>(background_[attribute >> 4]);
    for (int y = 0; y < kCellPixelRows; ++y) {
      unsigned char* line = image_->pixels[top + y] + left;
      for (int x = 0; x < width; ++x) line[x] = font_.ink(character, x, y) ? ink : paper;
    }
  }

  const CellFont& font_;
  GdImage image_;
  std::array<int, 16> foreground_{}, background_{};
  Page painted_{};
  bool paintAll_ = true;  // nothing painted yet: the first picture paints every cell
};

// gd's writers hand back memory of their own, and its size through a pointer.
template <typename Write>
void append(std::string& out, const Write& write) {
  int size = 0;
  void* bytes = write(&size);
  if (bytes == nullptr) return;
  out.append(static_cast<const char*>(bytes), static_cast<std::size_t>(std::max(size, 0)));
  gdFree(bytes);
}

// The frames in GIF form. Each waits until the next different picture arrives, so that
// a run of equal pictures becomes one frame with their time: libgd writes no frame for
// a picture that equals the one before.
class GifWriter {
 public:
  GifWriter(const CellFont& font, bool loop) : next_(font), shown_(font), loop_(loop) {}
  bool ready() const { return next_.get() != nullptr && shown_.get() != nullptr; }

  void add(const Page& picture, long end) {
    if (pending_ && picture == nextPicture_) {
      nextEnd_ = end;
      return;
    }
    flush();
    next_.paint(picture);
    nextPicture_ = picture;
    nextEnd_ = end;
    pending_ = true;
  }

  std::string finish() {
    flush();
    append(gif_, [](int* size) { return gdImageGifAnimEndPtr(size); });
    return std::move(gif_);
  }

 private:
  void flush() {
    if (!pending_) return;
    pending_ = false;
    long delay = nextEnd_ - shownEnd_;
    // The last picture holds for seconds, so it is never the one left out.
    if (delay < kShortestDelay) return;
    if (!begun_) {
      append(gif_, [&](int* size) {
        return gdImageGifAnimBeginPtr(next_.get(), size, kGlobalColourMap, loop_ ? kLoopForever : kNoLoop);
      });
      begun_ = true;
    }
    // Against an image that looks the same (other cells, same pixels; the frame between
    // too short; a delay too long for one frame) the whole frame is written.
    gdImagePtr before = shownEnd_ > 0 && !next_.samePixels(shown_) ? shown_.get() : nullptr;
    while (delay > 0) {
      const int part = static_cast<int>(std::min<long>(delay, kLongestDelay));
      append(gif_, [&](int* size) {
        return gdImageGifAnimAddPtr(next_.get(), size, kNoLocalColourMap, 0, 0, part, gdDisposalNone, before);
      });
      delay -= part;
      before = nullptr;
    }
    shown_.paint(nextPicture_);
    shownEnd_ = nextEnd_;
  }

  Canvas next_, shown_;
  bool loop_;
  std::string gif_;
  bool begun_ = false, pending_ = false;
  Page nextPicture_{};
  long nextEnd_ = 0, shownEnd_ = 0;  // in ticks: where the waiting and the written frames end
};

}  // namespace

std::optional<std::string> renderGif(const RecordedPicture& input, const FramePacing& pacing,
                                     const GifOptions& options, std::string& error) {
  const std::optional<CellFont> font = CellFont::learn(options.cells, error);
  if (!font) return std::nullopt;
  GifWriter writer(*font, options.loop);
  if (!writer.ready()) {
    error = "no memory for the frames";
    return std::nullopt;
  }
  const bool played = playFrames(input, pacing, [&](const Frame& f) {
    writer.add(f.picture, std::lround((f.start + f.length) * kTicksPerSecond));
  }, error);
  if (!played) return std::nullopt;
  return writer.finish();
}

}  // namespace vx
