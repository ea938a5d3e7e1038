// Writable Pages. Only the one writer of the editor's Pages (editor/page_edit.h) and the
// picture's own operations (loading, replaying records) include this: everything else
// reads Pages through picture/page_store.h.
#pragma once
#include <vector>

#include "picture/page_store.h"

namespace vx {

// Page n (1..pageCount) to write into. Asking counts as a write: a behind image that
// holds the Page is stale from now on.
inline Page& writablePage(PageStore& store, int n) {
  if (n > store.behindImageFor) store.behindImageFor = kBehindImageStale;
  return store.pages[static_cast<std::size_t>(n - 1)];
}

// Every Page at once (as many as the store has), counted as written.
void replaceAllPages(PageStore& store, const std::vector<Page>& pages);

}  // namespace vx
