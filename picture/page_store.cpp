#include "picture/page_store.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "picture/page_writes.h"

namespace vx {

Attribute composeAttribute(int foreground, int background) {
  const int blink = foreground >= 16 ? 0x80 : 0;
  return static_cast<Attribute>(((background & 7) << 4) | (foreground & 15) | blink);
}

std::uint16_t eraseCell(const Colours& colours) {
  return makeCell(' ', composeAttribute(colours.currentForeground, colours.effectiveClearBackground));
}

namespace {

// The first cell, then the filled part copied onto the rest, doubling each time.
void fillPage(Page& page, std::uint16_t cell) {
  page[0] = cellCharacter(cell);
  page[1] = cellAttribute(cell);
  for (std::size_t filled = 2; filled < page.size(); filled *= 2)
    std::memcpy(page.data() + filled, page.data(), std::min(filled, page.size() - filled));
}

bool validPage(const PageStore& store, int n) { return n >= 1 && n <= store.pageCount; }

}  // namespace

PageStore makePageStore(int pageCount, const Colours& startColours) {
  PageStore store;
  fillPage(store.blankPage, makeCell(' ', composeAttribute(startColours.currentForeground,
                                                           startColours.clearBackground)));
  // The budget granted these from the free-memory figure, which is only an estimate:
  // a Page whose image or restore copy cannot actually be had is left out, so that no
  // Page number ever names missing memory.
  for (int wanted = std::clamp(pageCount, 0, kMaxPages); wanted > 0; --wanted) {
    try {
      store.pages.assign(wanted, store.blankPage);
      store.restoreCopies.assign(wanted, store.blankPage);
      break;
    } catch (const std::bad_alloc&) {
      store.pages = {};
      store.restoreCopies = {};
    }
  }
  store.pageCount = static_cast<int>(store.pages.size());
  std::fill_n(store.pageSaved.begin(), store.pageCount, true);
  return store;
}

const Page& pageImage(const PageStore& store, int n) { return store.pages[n - 1]; }
const Page& currentPageImage(const PageStore& store) { return pageImage(store, store.currentPage); }
Page& restoreCopy(PageStore& store, int n) { return store.restoreCopies[n - 1]; }
const Page& restoreCopy(const PageStore& store, int n) { return store.restoreCopies[n - 1]; }

void replaceAllPages(PageStore& store, const std::vector<Page>& pages) {
  const std::size_t count = std::min(store.pages.size(), pages.size());
  for (std::size_t n = 0; n < count; ++n) writablePage(store, static_cast<int>(n + 1)) = pages[n];
}

bool selectPage(PageStore& store, int n) {
  if (!validPage(store, n)) return false;
  store.currentPage = n;
  return true;
}

void markRowChanged(PageStore& store) {
  store.pageSaved[store.currentPage - 1] = false;
  store.rowChanged = true;
}

bool commitRow(PageStore& store, int row) {
  if (!store.rowChanged) return false;
  store.rowChanged = false;
  if (row >= 1 && row <= kRows) {
    const int at = cellOffset(1, row);
    std::copy_n(pageImage(store, store.currentPage).begin() + at, kRowBytes, restoreCopy(store, store.currentPage).begin() + at);
  }
  return true;
}

void snapshotPages(PageStore& store, bool animationMode) {
  store.rowChanged = false;
  // In Animator mode an undo rolls the whole recording back, which may touch any
  // Page, so every Page must be able to follow it.
  if (animationMode) {
    std::copy(store.pages.begin(), store.pages.end(), store.restoreCopies.begin());
  } else {
    restoreCopy(store, store.currentPage) = pageImage(store, store.currentPage);
  }
}

void clearAllPages(PageStore& store, const Colours& colours) {
  // The behind image of blank Pages is blank too, so it stays valid for whatever
  // Page it was built for.
  const int behindImageFor = store.behindImageFor;
  fillPage(store.behindImage, eraseCell(colours));
  for (int n = 1; n <= static_cast<int>(store.pages.size()); ++n) writablePage(store, n) = store.behindImage;
  store.behindImageFor = behindImageFor;
}

bool isPageEmpty(const Page& page) {
  for (int at = 0; at < kPageBytes; at += 2)
    if (!isEmptyCell(page[at], page[at + 1])) return false;
  return true;
}

bool isPageEmpty(const PageStore& store, int n) { return !validPage(store, n) || isPageEmpty(pageImage(store, n)); }

}  // namespace vx
