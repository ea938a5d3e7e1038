/*
 * Turns the editing state into save-file bytes and back. Writing sends a header to the sink, then
 * either the non-empty pages or, for an animation, two slot tables and the records. Reading
 * follows the same order: signature and version are checked, the header is applied to the state,
 * and its animation flag picks the page path or the record path. Counts from the file are limited
 * to what the store and the record array can hold, and a failed read ends the load.
 */
#include "formats/native_file.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/dos_results.h"
#include "core/page_scroll.h"
#include "picture/animation_buffer.h"
#include "picture/edit_state.h"

namespace vx {
namespace {

constexpr std::string_view kNotASaveFile = "File specified is not a Vexilon save file.";
constexpr std::string_view kNoAnimationMemory = "Not enough memory for Animation mode to operate.";
constexpr std::string_view kLayersNote = "layers in file loaded.";
constexpr std::string_view kAnimationNote = "animation could be loaded.";

// Takes the smaller of the counter and the real number of pages, so that pages 1 to this count
// exist in the store and have a flag in the header. A store that claims 3 pages but holds 2 gives
// 2.
int pagesHeld(const PageStore& store) {
  return std::clamp(std::min(store.pageCount, static_cast<int>(store.pages.size())), 0, kMaxPages);
}

// The records the array holds now, whatever the counters claim.
int heldBy(const AnimationBuffer& animation) { return static_cast<int>(animation.records.size()); }

// Records are read this many at a time, so that a header claiming more records than
// the file holds costs no more memory than the file.
constexpr int kRecordsPerRead = 16384;
// The reader steps through the bytes by this size and takes four bytes at each step, as
// appendRecords writes them, so the struct must stay four bytes long.
constexpr std::size_t kRecordBytes = sizeof(AnimationRecord);

std::uint16_t word(int value) { return static_cast<std::uint16_t>(value); }

// ---- Writing ----

std::string slotTable(const std::array<std::string, kAnimationSlots>& slots, int length) {
  std::string bytes(static_cast<std::size_t>(kAnimationSlots * (length + 1)), '\0');
  auto* out = reinterpret_cast<std::uint8_t*>(bytes.data());
  for (int slot = 0; slot < kAnimationSlots; ++slot)
    putFieldString(std::span<std::uint8_t>(out + slot * (length + 1), static_cast<std::size_t>(length + 1)),
                   slots[static_cast<std::size_t>(slot)]);
  return bytes;
}

// Low byte first, whatever the byte order of the machine: a where of 0x1234 goes out as 34 12.
// readRecords puts the words together the same way.
void appendRecords(std::string& out, std::span<const AnimationRecord> records) {
  for (const AnimationRecord& r : records) {
    const char bytes[4] = {static_cast<char>(r.where & 0xFF), static_cast<char>(r.where >> 8),
                           static_cast<char>(r.what & 0xFF), static_cast<char>(r.what >> 8)};
    out.append(bytes, 4);
  }
}

std::string_view pageBytes(const Page& page) {
  return std::string_view(reinterpret_cast<const char*>(page.data()), page.size());
}

// ---- Reading ----

std::array<std::string, kAnimationSlots> decodeSlots(std::span<const std::uint8_t> bytes, int length) {
  std::array<std::string, kAnimationSlots> slots;
  const auto fieldSize = static_cast<std::size_t>(length + 1);
  for (std::size_t slot = 0; slot < slots.size(); ++slot) slots[slot] = fieldString(bytes.subspan(slot * fieldSize, fieldSize));
  return slots;
}

// Every later operation indexes the ruler by column, so it always has 80 positions;
// positions the file does not give carry no tab stop.
std::string rulerFrom(const std::string& stored) {
  std::string ruler = stored.substr(0, kColumns);
  ruler.resize(kColumns, static_cast<char>(kNoTabStop));
  return ruler;
}

// The header's settings, each brought into the range the editor works in: a damaged
// file must not put the cursor, the page or a colour where no code expects them.
void applyHeader(const SaveFileHeader& header, SaveFileState& state) {
  const int pageCount = pagesHeld(state.pages);
  // Set before the cursor row is clamped, because editRows works from this area.
  state.area.fullScreenEditing = header.fullScreenEditing != 0;
  state.area.cursorColumn = std::clamp<int>(header.cursorColumn, 1, kColumns);
  state.area.cursorRow = std::clamp<int>(header.cursorRow, 1, editRows(state.area));
  // A page out of range becomes page 1, not the nearest page: with 4 pages, 7 gives 1.
  state.pages.currentPage = header.currentPage >= 1 && header.currentPage <= pageCount ? header.currentPage : 1;

  SaveRegion& block = state.markedBlock;
  // The corners may come in either order. They are sorted before they are clamped, so a left of 70
  // and a right of 10 give columns 10 to 70, and left cannot exceed right.
  block.left = std::clamp<int>(std::min(header.regionLeft, header.regionRight), 1, kColumns);
  block.right = std::clamp<int>(std::max(header.regionLeft, header.regionRight), 1, kColumns);
  block.top = std::clamp<int>(std::min(header.regionTop, header.regionBottom), 1, kRows);
  block.bottom = std::clamp<int>(std::max(header.regionTop, header.regionBottom), 1, kRows);

  // The buffer never claims more records than it holds, even before the records are read.
  AnimationBuffer& animation = state.animation;
  // Keeps limit <= used <= records held. With 1200 records held, a header's used of 5000 and limit
  // of 3000 both become 1200. readAnimation sets the two again from the header once the records
  // are in.
  animation.used = static_cast<int>(std::min<std::uint32_t>(header.used, static_cast<std::uint32_t>(heldBy(animation))));
  animation.limit = static_cast<int>(std::min<std::uint32_t>(header.limit, static_cast<std::uint32_t>(animation.used)));

  state.ruler = rulerFrom(header.ruler);
  state.colours.currentForeground = std::min<int>(header.currentForeground, 31);
  state.colours.currentBackground = std::min<int>(header.currentBackground, 7);
  state.colours.clearBackground = std::min<int>(header.clearBackground, 7);
  state.colours.effectiveClearBackground = std::min<int>(header.effectiveClearBackground, 7);
  state.pages.layersShown = header.layersShown != 0;
  animation.animationMode = header.animationMode != 0;
  state.insertMode = header.insertMode != 0;
  state.animation.storeMovements = header.storeMovements != 0;
  state.drawMode = header.drawMode != 0;
  state.pages.pageSaved.fill(true);
}

struct Reader {
  const SaveFileSource& source;
  const SaveFileLoadRequest& request;
  SaveFileState& state;
  SaveFileLoad load;

  // Fills the buffer, or stops the load as every failed read does.
  bool read(void* buffer, std::size_t count) {
    const int code = source(static_cast<std::uint8_t*>(buffer), count);
    if (code == dos::Ok) return true;
    load.status = SaveFileLoadStatus::ReadError;
    load.readError = code;
    load.message = std::string();
    load.beep = true;
    // applyHeader may already have switched animation mode on from the header; it goes off again
    // because the recording it stands for did not arrive whole.
    state.animation.animationMode = false;
    state.pages.behindImageFor = kBehindImageStale;
    return false;
  }

  void loaded() {
    state.pages.behindImageFor = kBehindImageStale;
    state.animation.replayPending = false;
    load.status = SaveFileLoadStatus::Loaded;
    load.message = loadedMessage(request.fileName, state.animation.animationMode, load);
  }

  void readPages(const SaveFileHeader& header) {
    const int pageCount = pagesHeld(state.pages);
    // A page flagged empty was all blanks on black when it was saved: it must come
    // back that way, transparent, whatever clear colour the pen holds, or one empty
    // layer would hide every page behind it.
    Colours blankOnBlack = state.colours;
    blankOnBlack.effectiveClearBackground = 0;
    Page blank{};
    scrollPageUp(blank, 0, cellAttribute(eraseCell(blankOnBlack)), 1, 1, kColumns, kRows);
    load.pages.assign(state.pages.pages.size(), blank);
    load.layersNotAllLoaded = header.pageCount > pageCount;
    const int stored = std::min<int>(header.pageCount, pageCount);
    Page page;
    for (int k = 1; k <= stored; ++k) {
      // An empty page has no bytes in the file. Reading here would take the next stored page's
      // bytes and shift every page after it.
      if (header.pageEmpty[static_cast<std::size_t>(k - 1)] != 0) continue;
      if (!read(page.data(), page.size())) return;
      load.pages[static_cast<std::size_t>(k - 1)] = page;
      if (static_cast<int>(state.pages.restoreCopies.size()) >= k) restoreCopy(state.pages, k) = page;
    }
    loaded();
  }

  // Reads count records, contiguous from record 1, growing the array as they come; when
  // memory runs out first, count is cut to what was read.
  bool readRecords(int& count) {
    AnimationBuffer& animation = state.animation;
    std::vector<std::uint8_t> bytes;
    for (int n = 0; n < count;) {
      // 40000 records come in pieces of 16384, 16384 and 7232. Room is made for one piece at a
      // time, before its bytes are read; the inner loop moves n on.
      const int piece = std::min(count - n, kRecordsPerRead);
      if (!ensureRoom(animation, n + piece, GapState::Closed)) {
        count = n;
        load.recordsCut = true;
        break;
      }
      bytes.resize(static_cast<std::size_t>(piece) * kRecordBytes);
      if (!read(bytes.data(), bytes.size())) return false;
      for (std::size_t at = 0; at < bytes.size(); at += kRecordBytes, ++n)
        animation.records[static_cast<std::size_t>(n)] = {
            static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8)),
            static_cast<std::uint16_t>(bytes[at + 2] | (bytes[at + 3] << 8))};
    }
    return true;
  }

  void readAnimation(const SaveFileHeader& header) {
    AnimationBuffer& animation = state.animation;
    // With no room for records the load stops before the tables are read. The counters, the pages
    // and the mode flag are reset together, so the state is not left in an animation with nothing
    // to play.
    if (animation.capacity == 0) {
      animation.used = animation.limit = 0;
      clearAllPages(state.pages, state.colours);
      state.pages.behindImageFor = kBehindImageStale;
      animation.animationMode = false;
      load.status = SaveFileLoadStatus::NoAnimationMemory;
      load.message = std::string(kNoAnimationMemory);
      load.beep = true;
      return;
    }

    std::array<std::uint8_t, kMarkerCommentsBytes> comments;
    if (!read(comments.data(), comments.size())) return;
    state.animation.markerComments = decodeSlots(comments, kMarkerCommentLength);
    std::array<std::uint8_t, kIncludeNamesBytes> names;
    if (!read(names.data(), names.size())) return;
    state.animation.includeNames = decodeSlots(names, kIncludeNameLength);

    // The comparison is unsigned, so a header count beyond the range of int is cut to the capacity
    // and does not turn negative.
    int count = static_cast<int>(std::min<std::uint32_t>(header.used, static_cast<std::uint32_t>(animation.capacity)));
    load.recordsCut = header.used > static_cast<std::uint32_t>(count);
    if (!readRecords(count)) return;
    animation.used = count;
    // A cut recording has lost its end, so what remains all goes before the limit and leaves no
    // tail: used 5000 and limit 4500 with a capacity of 4000 give 4000 for both. Otherwise the
    // file's limit stands, up to count.
    animation.limit = load.recordsCut ? count : static_cast<int>(std::min<std::uint32_t>(header.limit, static_cast<std::uint32_t>(count)));
    // Records this editor cannot play go: those of pages it does not have, and those
    // of places on no page.
    const int stored = animation.used;
    dropPagesAbove(animation, pagesHeld(state.pages));
    if (animation.used != stored) {
      // With records gone, the file's limit need not mark the same place any more. It moves to the
      // end, so all the records kept lie before the gap.
      animation.limit = animation.used;
      load.recordsDropped = true;
    }
    // The file holds the records without a gap. This moves those after limit to the end of the
    // array, where writeSaveFile looks for the tail, so used and limit must be final by now.
    openGap(animation);

    // The replay starts from blank pages.
    clearAllPages(state.pages, state.colours);
    loaded();
  }

  void run() {
    SaveFileHeaderBytes bytes;
    // A file shorter than the header ends here as a ReadError and not as NotASaveFile, since the
    // signature is looked at only once the whole header is in.
    if (!read(bytes.data(), bytes.size())) return;
    if (!hasSaveFileSignature(bytes)) {
      load.status = SaveFileLoadStatus::NotASaveFile;
      load.message = std::string(kNotASaveFile);
      return;
    }
    const SaveFileHeader header = decodeSaveFileHeader(bytes);
    load.fileVersion = header.version;
    if (isNewerVersion(header.version)) {
      load.status = SaveFileLoadStatus::TooNew;
      load.message = tooNewMessage(header.version);
      return;
    }
    // The state changes from here on, so the checks that refuse a file must stay above. The flag
    // tested next is the one just taken from the header.
    applyHeader(header, state);
    if (state.animation.animationMode) {
      readAnimation(header);
    } else {
      readPages(header);
    }
  }
};

}  // namespace

std::optional<SaveFileLoad> saveFileRefusal(const SaveFileLoadRequest& request) {
  SaveFileLoad load;
  if (!request.forEditing) {
    load.status = SaveFileLoadStatus::NotForEditing;
    load.message = notForEditingMessage(request.title);
    return load;
  }
  return std::nullopt;
}

namespace {

// "C:\ART\LOGO.VX" gives "LOGO.VX". A name without a separator comes back whole, and one that ends
// in a separator gives an empty text.
std::string_view withoutDirectory(std::string_view name) {
  const std::size_t cut = name.find_last_of("\\/:");
  return cut == std::string_view::npos ? name : name.substr(cut + 1);
}

}  // namespace

int writeSaveFile(const ByteSink& sink, const SaveFileState& state) {
  const int pageCount = pagesHeld(state.pages);
  const AnimationBuffer& animation = state.animation;
  const bool animator = animation.animationMode;
  const int held = heldBy(animation);
  // limit is settled first because it is the lower bound for used. That keeps used - limit from
  // going negative below, and keeps both within the array.
  const int limit = std::clamp(animation.limit, 0, held);
  const int used = std::clamp(animation.used, limit, held);

  SaveFileHeader header;
  header.version = std::string(kSaveFileFormatVersion);
  header.cursorColumn = word(state.area.cursorColumn);
  header.cursorRow = word(state.area.cursorRow);
  header.currentPage = word(state.pages.currentPage);
  header.pageCount = word(pageCount);
  // The region stored is the whole editing area, not the marked block; a load makes it the marked
  // block.
  header.regionLeft = 1;
  header.regionTop = 1;
  header.regionRight = kColumns;
  header.regionBottom = word(editRows(state.area));
  header.layersShown = state.pages.layersShown ? 1 : 0;
  header.animationMode = animator ? 1 : 0;
  header.storeMovements = state.animation.storeMovements ? 1 : 0;
  header.drawMode = state.drawMode ? 1 : 0;
  header.insertMode = state.insertMode ? 1 : 0;
  header.fullScreenEditing = state.area.fullScreenEditing ? 1 : 0;
  header.editableBytes = word(editableBytes(state.area));
  header.used = static_cast<std::uint32_t>(used);
  header.limit = static_cast<std::uint32_t>(limit);
  // An animation writes no pages, so its flags are left alone. The page loop below skips by these
  // same flags, which keeps the header and the data that follow it in step.
  if (!animator)
    for (int k = 1; k <= pageCount; ++k)
      header.pageEmpty[static_cast<std::size_t>(k - 1)] = isPageEmpty(pageImage(state.pages, k)) ? 1 : 0;
  header.ruler = state.ruler;
  header.currentForeground = word(state.colours.currentForeground);
  header.currentBackground = word(state.colours.currentBackground);
  header.clearBackground = word(state.colours.clearBackground);
  header.effectiveClearBackground = word(state.colours.effectiveClearBackground);

  const SaveFileHeaderBytes headerBytes = encodeSaveFileHeader(header);
  if (int code = sink(std::string_view(reinterpret_cast<const char*>(headerBytes.data()), headerBytes.size())))
    return code;

  if (!animator) {
    for (int k = 1; k <= pageCount; ++k) {
      if (header.pageEmpty[static_cast<std::size_t>(k - 1)] != 0) continue;
      if (int code = sink(pageBytes(pageImage(state.pages, k)))) return code;
    }
    return dos::Ok;
  }

  if (int code = sink(slotTable(state.animation.markerComments, kMarkerCommentLength))) return code;
  if (int code = sink(slotTable(state.animation.includeNames, kIncludeNameLength))) return code;
  // Recording order without the gap: the records before the limit, then the tail that
  // waits at the end of the array.
  std::string records;
  records.reserve(static_cast<std::size_t>(used) * kRecordBytes);
  const std::span<const AnimationRecord> all(animation.records);
  appendRecords(records, all.first(static_cast<std::size_t>(limit)));
  // With 1000 records in the array, limit 300 and used 450, the first 300 and the last 150 go out
  // and the 550 between them are left behind. A load then finds 450 records in a row and splits
  // them again at 300.
  appendRecords(records, all.last(static_cast<std::size_t>(used - limit)));
  return sink(records);
}

SaveFileSource saveFileSourceOf(std::span<const std::uint8_t> bytes) {
  // The position lives inside the function object, so a copy of the source carries on from its own
  // place. It cannot pass the end of the bytes, so the subtraction does not wrap.
  return [bytes, at = std::size_t{0}](std::uint8_t* buffer, std::size_t count) mutable {
    const std::size_t n = std::min(count, bytes.size() - at);
    if (n > 0) std::memcpy(buffer, bytes.data() + at, n);  // an empty file has no data pointer
    at += n;
    return n == count ? dos::Ok : dos::DiskReadError;
  };
}

SaveFileLoad readSaveFile(const SaveFileSource& source, const SaveFileLoadRequest& request, SaveFileState& state) {
  if (auto refused = saveFileRefusal(request)) return *refused;
  Reader reader{source, request, state, {}};
  reader.run();
  return reader.load;
}

std::string notForEditingMessage(std::string_view title) {
  return "Cannot " + std::string(title) + " a Vexilon file.";
}

std::string tooNewMessage(std::string_view fileVersion, std::string_view programName) {
  return "Only loadable on " + std::string(programName) + " v" + std::string(fileVersion) + " or higher.";
}

std::string loadedMessage(std::string_view fileName, bool animator, const SaveFileLoad& load) {
  std::string text = std::string(withoutDirectory(fileName)) + " Loaded";
  if (animator) text += " (animator)";
  std::string_view note;
  if (load.layersNotAllLoaded) note = kLayersNote;
  // Only one note fits the message, and lost records win over lost layers. An animation that was
  // cut reads "LOGO.VX Loaded (animator).  Note: Not all animation could be loaded."
  if (load.recordsCut || load.recordsDropped) note = kAnimationNote;
  if (!note.empty()) text += ".  Note: Not all " + std::string(note);
  return text;
}

}  // namespace vx
