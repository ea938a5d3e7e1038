// A VT-style terminal (libvterm, 80 x 25) that plays a file as `cat` through iconv from
// code page 437 hands it over, and what it then shows of a cell, in the file's terms.
// Such a terminal holds the wrap after column 80 until it prints again, and skips the
// control codes a PC console draws as glyphs.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "core/cell.h"
#include "core/cp437.h"
#include "display/ansi_terminal.h"
#include "formats/ansi_writer.h"

#ifdef VX_HAVE_VTERM
#include <vterm.h>
#endif

namespace vx::test {

#ifdef VX_HAVE_VTERM

class VtTerminal {
 public:
  VtTerminal() : vt_(vterm_new(kRows, kColumns)) {
    vterm_set_utf8(vt_, 1);
    screen_ = vterm_obtain_screen(vt_);
    vterm_screen_reset(screen_, 1);
  }
  ~VtTerminal() { vterm_free(vt_); }
  VtTerminal(const VtTerminal&) = delete;
  VtTerminal& operator=(const VtTerminal&) = delete;

  // Bytes below 128 go as they are, the others as the UTF-8 of their glyph. ESC[s and
  // ESC[u save and restore the cursor (and the colours) in xterm and tmux; libvterm
  // takes ESC[s for setting the side margins, so they reach it as ESC 7 and ESC 8,
  // which do the same there.
  void play(std::string_view file) {
    std::string text;
    for (std::size_t i = 0; i < file.size(); ++i) {
      const auto byte = static_cast<std::uint8_t>(file[i]);
      const std::string_view rest = file.substr(i);
      if (rest.starts_with("\x1b[s") || rest.starts_with("\x1b[u")) {
        text += rest[2] == 's' ? "\x1b" "7" : "\x1b" "8";
        i += 2;
      } else {
        text += byte < 0x80 ? std::string(1, file[i]) : cp437Utf8(byte);
      }
    }
    vterm_input_write(vt_, text.data(), text.size());
  }

  // The cell as a PC cell would hold it: the character's code (a blank as a space), the
  // foreground with bright and blink, the background; in PC colour order.
  Cell cell(int column, int row) const {
    VTermScreenCell c;
    vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1}, &c);
    const std::uint8_t character = c.chars[0] == 0 ? ' ' : unicodeToCp437(c.chars[0]).value_or('?');
    int foreground = VTERM_COLOR_IS_INDEXED(&c.fg) && !VTERM_COLOR_IS_DEFAULT_FG(&c.fg) ? c.fg.indexed.idx : 7;
    const int background = VTERM_COLOR_IS_INDEXED(&c.bg) && !VTERM_COLOR_IS_DEFAULT_BG(&c.bg) ? c.bg.indexed.idx : 0;
    foreground = ansiColour(static_cast<std::uint8_t>(foreground & 7)) | (c.attrs.bold ? 8 : 0);
    const auto attribute = static_cast<Attribute>(foreground | (ansiColour(static_cast<std::uint8_t>(background & 7)) << 4) |
                                                  (c.attrs.blink ? 0x80 : 0));
    return makeCell(character, attribute);
  }

 private:
  VTerm* vt_;
  VTermScreen* screen_;
};
#endif

// Whether a terminal shows a cell of the picture as an ANSI file draws it: the
// character written for it in its colours, a blank only by its background; with
// glyphsAsBlanks a control glyph as the blank painted under it (a VT-style terminal
// does not print it).
inline bool showsAsWritten(Cell picture, Cell shown, bool glyphsAsBlanks) {
  std::uint8_t expected = writtenCharacter(static_cast<std::uint8_t>(picture & 0xFF), AnsiWriterSettings{}, true);
  if (glyphsAsBlanks && (expected < 32 || expected == 127)) expected = ' ';
  if ((shown & 0xFF) != expected) return false;
  if (expected == ' ') return (shown & 0x7000) == (picture & 0x7000);
  return (shown >> 8) == (picture >> 8);
}

}  // namespace vx::test
