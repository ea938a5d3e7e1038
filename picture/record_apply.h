// Cell records put into the Pages: the one way a recording's cells reach them, shared by
// the replay of both programs, the limit adjuster, the Animator's cell undo and the
// animation writer. Nothing here draws: the callers show what the layers make of it.
#pragma once
#include <array>
#include <cstdint>

#include "core/cell.h"
#include "picture/animation_record.h"
#include "picture/page_store.h"

namespace vx {

// Where a cell record lands: a 1-based Page and the byte offset inside it. valid is
// false when the Pages have no such cell (a Page, row or column beyond them).
struct RecordPlace {
  int page = 1;
  int offset = 0;
  bool valid = false;
};

constexpr RecordPlace recordPlace(std::uint16_t where, int pageCount) {
  const int column = whereColumn(where), row = whereRow(where), page = wherePage(where);
  return {page, cellOffset(column, row), column <= kColumns && row <= kRows && page <= pageCount};
}

// The Pages open for a run of records. Opening and closing both count every Page as
// written, so that a behind image made while the records ran is not taken for current.
class RecordedPages {
 public:
  explicit RecordedPages(PageStore& store);
  ~RecordedPages();
  RecordedPages(const RecordedPages&) = delete;
  RecordedPages& operator=(const RecordedPages&) = delete;

  int pageCount() const { return pageCount_; }
  // A cell record's value goes into its place; a movement record (value 0) and a
  // record naming no cell of the Pages change nothing. Answers the place.
  RecordPlace apply(std::uint16_t where, std::uint16_t what) {
    const RecordPlace place = recordPlace(where, pageCount_);
    if (place.valid && what != 0) {
      std::uint8_t* cell = page_[static_cast<std::size_t>(place.page - 1)] + place.offset;
      cell[0] = cellCharacter(what);
      cell[1] = cellAttribute(what);
    }
    return place;
  }
  Cell cellAt(int page, int offset) const {
    const std::uint8_t* cell = page_[static_cast<std::size_t>(page - 1)] + offset;
    return makeCell(cell[0], cell[1]);
  }

 private:
  void countWrites();
  PageStore& store_;
  int pageCount_ = 0;
  std::array<std::uint8_t*, kMaxPages> page_{};
};

// One record on its own.
RecordPlace applyRecord(PageStore& store, std::uint16_t where, std::uint16_t what);

}  // namespace vx
