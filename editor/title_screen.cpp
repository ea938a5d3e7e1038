#include "editor/title_screen.h"

#include "display/mouse_input.h"
#include "display/video.h"
#include "editor/editor.h"
#include "editor/title_art.h"
#include "formats/crunched.h"
#include "ui/prompts.h"

namespace vx {
namespace {

constexpr int kTitleWaitSeconds = 30;

void decodeRow(Editor& e, Page& work, int k, int row) {
  decodeCrunched(titleLogoRow(k), work, 1, row, e.colourMap);
}

// Shows count rows of the work image from 1-based row on.
void showWorkRows(Editor& e, const Page& work, int row, int count) {
  const int offset = (row - 1) * kRowBytes;
  copyToDisplay(e.ui.video, std::span<const std::uint8_t>(work.data() + offset, static_cast<std::size_t>(count * kRowBytes)),
                offset);
}

}  // namespace

void showTitleScreen(Editor& e) {
  const bool colour = e.platform.display.videoMode == 3;
  ColourMap& map = e.colourMap;
  map = identityColourMap();
  map[14] = colour ? 14 : 15;
  map[1] = 0;
  map[9] = 0;
  map[17] = 16;
  // The logo is drawn over what the screen held and shown from this copy.
  Page work{};
  captureDisplay(e.platform, work);

  // The bottom row falls first; each row falls from the top to its place.
  for (int k = kTitleLogoRows - 1; k >= 0; --k) {
    decodeRow(e, work, k, 1);
    showWorkRows(e, work, 1, 1);
    for (int i = 0; i < k; ++i) {
      if (!e.ui.video.snowCheck) e.platform.delay(7);
      std::copy_n(work.begin() + i * kRowBytes, kRowBytes, work.begin() + (i + 1) * kRowBytes);
      for (int x = 0; x < kColumns; ++x) work[static_cast<std::size_t>(i * kRowBytes + x * 2)] = ' ';
      showWorkRows(e, work, i + 1, 3 > kRows - i ? kRows - i : 3);
    }
  }

  // The blue tones appear, then the panel.
  e.platform.delay(20);
  map[1] = colour ? 1 : 7;
  map[17] = colour ? 17 : 23;
  for (int k = 0; k < kTitleLogoRows; ++k) decodeRow(e, work, k, k + 1);
  showWorkRows(e, work, 1, kTitleLogoRows);
  e.platform.delay(20);
  map[9] = colour ? 9 : 15;
  for (int k = 0; k < kTitleLogoRows; ++k) decodeRow(e, work, k, k + 1);
  map[11] = colour ? 11 : 7;
  map[12] = colour ? 12 : 7;
  decodeCrunched(titlePanel(), work, 1, kTitlePanelRow, map);
  showWorkRows(e, work, 1, kRows);

  waitSeconds(e.ui, kTitleWaitSeconds);
  while (keyAvailable(e.keys, e.platform)) readKey(e.keys, e.platform);
  discardReleases(e.ui.mouse, e.platform);
  e.colourMap = identityColourMap();
}

}  // namespace vx
