/*
 * Writes recorded cells into the Pages one at a time, and opens the pointers that
 * RecordedPages::apply uses for a run, staying within both pageCount and the pages the store
 * really holds.
 */
#include "picture/record_apply.h"

#include <algorithm>

#include "picture/page_writes.h"

namespace vx {

RecordedPages::RecordedPages(PageStore& store)
    : store_(store), pageCount_(std::min<int>(store.pageCount, static_cast<int>(store.pages.size()))) {
  // apply later writes through these pointers and counts nothing itself; writablePage does the
  // counting, here and again at closing.
  for (int n = 1; n <= pageCount_; ++n) page_[static_cast<std::size_t>(n - 1)] = writablePage(store, n).data();
}

RecordedPages::~RecordedPages() { countWrites(); }

void RecordedPages::countWrites() {
  for (int n = 1; n <= pageCount_; ++n) writablePage(store_, n);
}

RecordPlace applyRecord(PageStore& store, std::uint16_t where, std::uint16_t what) {
  const RecordPlace place = recordPlace(where, std::min<int>(store.pageCount, static_cast<int>(store.pages.size())));
  if (place.valid && what != 0) {
    Page& page = writablePage(store, place.page);
    page[static_cast<std::size_t>(place.offset)] = cellCharacter(what);
    page[static_cast<std::size_t>(place.offset + 1)] = cellAttribute(what);
  }
  return place;
}

}  // namespace vx
