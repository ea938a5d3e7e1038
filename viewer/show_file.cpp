#include "viewer/show_file.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

#include "core/bios.h"
#include "core/dos/names.h"
#include "display/ansi_terminal.h"
#include "display/console.h"
#include "display/dos_errors.h"
#include "files/picture_file.h"
#include "formats/ansi_reader.h"
#include "formats/raw_screen.h"
#include "ui/message_line.h"
#include "viewer/show_native.h"
#include "viewer/viewer.h"

namespace vx {
namespace {

constexpr std::size_t kExtensionSpan = 4;
constexpr std::size_t kTextBufferBytes = 4000;  // the text file buffer, as the PC read it
constexpr std::uint8_t kEndOfText = 26;        // Ctrl-Z ends a text file
constexpr int kMicrosPerMs = 1000;
constexpr std::uint64_t kMsPerSecond = 1000;
constexpr std::uint64_t kBitsPerByte = 10;  // a start bit, eight data bits and a stop bit
// Text files start in bright white on black, whatever the last file left.
constexpr int kTextForeground = 15, kTextBackground = 0;

struct ExtensionKind {
  std::string_view extension;
  ShownKind kind;
};
constexpr std::array<ExtensionKind, 4> kExtensionKinds{{
    {".VX", ShownKind::Native}, {".BIN", ShownKind::Binary}, {".BSV", ShownKind::BSave}, {".COM", ShownKind::Com}}};

// The pace of drawn text: speed delay steps for every character that moves the cursor
// (/s), and with --baud every byte no earlier than a modem line would have brought it.
// A key waiting hurries the rest of the file and stays for whoever asks next.
class TextPace {
 public:
  explicit TextPace(Viewer& v) : v_(v), speed_(v.speed), baud_(v.baud), start_(baud_ > 0 ? v.platform.clockMs() : 0) {}

  void drawn(bool cursorMoved) {
    ++bytes_;
    if (speed_ > 0 && cursorMoved && !hurried()) waitSteps();
    if (baud_ > 0) waitForLine();
  }

 private:
  bool hurried() {
    if (!v_.ui.keys.keyAvailable()) return false;
    speed_ = baud_ = 0;
    return true;
  }
  // A step is far shorter than the platform's millisecond sleep, so the steps are owed
  // until a whole millisecond is due.
  void waitSteps() {
    owedMicros_ += speed_ * kTextDelayStepMicros;
    if (owedMicros_ < kMicrosPerMs) return;
    v_.platform.delay(owedMicros_ / kMicrosPerMs);
    owedMicros_ %= kMicrosPerMs;
  }
  // The clock is read only when the line's time has passed a whole millisecond since
  // the last look, and the wait is what the drawing has not used up.
  void waitForLine() {
    const std::uint64_t due = start_ + bytes_ * kBitsPerByte * kMsPerSecond / static_cast<std::uint64_t>(baud_);
    if (due <= lastDue_) return;
    lastDue_ = due;
    if (hurried()) return;
    const std::uint64_t now = v_.platform.clockMs();
    if (due > now) v_.platform.delay(static_cast<int>(due - now));
  }

  Viewer& v_;
  int speed_, baud_;
  std::uint64_t start_;
  std::uint64_t lastDue_ = 0;
  std::uint64_t bytes_ = 0;
  int owedMicros_ = 0;
};

// The iCE flag of the file's SAUCE record, in force while the file is shown.
void takeIceColours(Viewer& v, const OpenPictureFile& file) {
  v.platform.display.iceColours = v.iceColours || file.sauceIceColours();
}

void showScreenMemory(Viewer& v, std::string_view name, RawFormat format) {
  Platform& p = v.platform;
  Display& d = p.display;
  AnimationBuffer& animation = v.model.animation;
  animation.used = animation.limit = 0;
  animation.animationMode = false;
  if (format != RawFormat::Com) {
    consoleClearWindow(d);
    setTextColours(d, v.model.colours.currentForeground, 0);
  }
  const OpenPictureFile file(p.files, name);
  if (!file.isOpen()) {
    refuse(v, errorText(file.openError()));
    return;
  }
  Page screen{};
  captureDisplay(p, screen);
  const CursorShape shape = d.cursorShape;
  cursorHidden(d);
  // A Binary file of any size fills whole rows from the top: the viewer never asks.
  takeIceColours(v, file);
  const RawLoad load = file.readRaw(format, screen, kColumns);
  d.cursorShape = shape;
  switch (load.outcome) {
    case RawLoadOutcome::Loaded:
      showImage(v.ui.video, load.cells);
      break;
    case RawLoadOutcome::ReadFailed:
      v.failed = true;
      beep(p);
      break;
    default:
      refuse(v, rawLoadMessage(load.outcome));
  }
}

void showText(Viewer& v, std::string_view name) {
  Platform& p = v.platform;
  OpenPictureFile file(p.files, name);
  if (!file.isOpen()) {
    refuse(v, errorText(file.openError()));
    return;
  }
  takeIceColours(v, file);
  AnsiTerminal& t = v.terminal;
  t.reset(kTextForeground, kTextBackground);
  // Every bell holds the show for its tone: a file full of them must not stall it.
  const std::uint32_t bells = t.bellAllowance;
  t.bellAllowance = std::min(bells, kAnsiBellsPerLoad);
  const AnsiChunkReader readChunk = file.textChunks();
  // Whether the file has Unix line ends is known only once a CR, a Ctrl-Z or its end
  // has been read; those bytes are shown first.
  const AnsiLookAhead ahead = lookAhead(readChunk);
  // The file is read straight onto the screen, shown as it comes.
  AnsiReader reader{p.display.memory, t};
  reader.unixLineEnds = ahead.unixLineEnds;
  TextPace pace(v);
  bool stopped = false, bottomReached = false;
  auto show = [&](const std::uint8_t* bytes, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
      const std::uint8_t byte = bytes[i];
      const int column = t.column, row = t.row;
      const std::uint32_t bellsBefore = t.bellsRung;
      if (!readAnsiByte(reader, byte)) {
        // Ctrl-Z is the end of the text; anything else stopped at the bottom row.
        stopped = true;
        bottomReached = byte != kEndOfText;
        return;
      }
      showInterpreted(p, t, bellsBefore);
      // ESC[?33h in the text asks for iCE colours as the SAUCE flag does.
      if (t.iceColours) p.display.iceColours = true;
      pace.drawn(t.column != column || t.row != row);
    }
  };
  show(ahead.bytes.data(), ahead.bytes.size());
  stopped = stopped || ahead.ended;
  std::array<std::uint8_t, kTextBufferBytes> buffer;
  while (!stopped) {
    const std::size_t count = readChunk(buffer.data(), buffer.size());
    show(buffer.data(), count);
    // A short read is the end of the file, or a read error that ends it.
    if (count < buffer.size()) stopped = true;
  }
  t.bellAllowance = bells;
  // The key that hurried the drawing must not also answer the next key pause.
  if (!bottomReached)
    while (v.ui.keys.keyAvailable()) v.ui.keys.readKey();
}

}  // namespace

ShownKind shownKind(std::string_view name) {
  const std::string_view tail = name.substr(name.size() - std::min(name.size(), kExtensionSpan));
  const std::size_t dot = tail.rfind('.');
  if (dot == std::string_view::npos) return ShownKind::Text;
  // A file named whole keeps its case: pic.vx is a save file as PIC.VX is.
  const std::string extension = dosname::upper(tail.substr(dot));
  for (const ExtensionKind& e : kExtensionKinds)
    if (e.extension == extension) return e.kind;
  return ShownKind::Text;
}

void showFile(Viewer& v, std::string_view name) {
  switch (shownKind(name)) {
    case ShownKind::Native:
      // The Vexilon file has no SAUCE record: the switch alone decides.
      v.platform.display.iceColours = v.iceColours;
      showNativeFile(v, name);
      return;
    case ShownKind::Binary:
      showScreenMemory(v, name, RawFormat::Binary);
      return;
    case ShownKind::BSave:
      showScreenMemory(v, name, RawFormat::BSave);
      return;
    case ShownKind::Com:
      showScreenMemory(v, name, RawFormat::Com);
      return;
    case ShownKind::Text:
      showText(v, name);
      return;
  }
}

}  // namespace vx
