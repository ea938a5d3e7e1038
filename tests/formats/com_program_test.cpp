/*
 * Checks the DOS programs that writeComFile makes, first as bytes and then by running them. The
 * header is compared with fixed values and, where nasm is installed, with the assembled source.
 * With Unicorn present, runCom loads a program into an emulated PC whose hooks answer interrupts
 * and port reads and record what happens in a Machine. The tests set the mode and status of that
 * Machine before the run, and afterwards compare its counters and the two display memories with
 * what the picture calls for.
 */
#include "formats/com_program.h"

#include <gtest/gtest.h>

#include "core/drawing_platform.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/platform.h"

#ifdef VX_HAVE_UNICORN
#include <unicorn/unicorn.h>
#endif

namespace vx {
namespace {

using ScreenPlatform = DrawingPlatform;

using Bytes = std::vector<std::uint8_t>;

Page patterned() {
  Page page;
  // The product alone would repeat after 256 bytes; adding the row number (a row is 160 bytes)
  // makes rows differ, so a picture drawn from the wrong place shows. Row 1 starts with 0, row 2
  // with (160 * 7 + 1) mod 256 = 97.
  for (int i = 0; i < kPageBytes; ++i) page[i] = static_cast<std::uint8_t>(i * 7 + i / 160);
  return page;
}

Bytes comFile(const Page& picture, const SaveRegion& region, bool snowCheck, bool filler) {
  ScreenPlatform p;
  p.display.memory = picture;
  std::string out;
  EXPECT_EQ(writeComFile(p.display.memory, stringSink(out), region, snowCheck, filler).saveErrorCode, 0);
  return Bytes(out.begin(), out.end());
}

TEST(ComHeader, FieldsAndFixedTexts) {
  struct Case {
    SaveRegion region;
    bool snow;
    Bytes fields;  // bytes 3-8
  };
  const Case cases[] = {
      {{1, 1, 80, 25}, false, {0, 25, 80, 0, 0x00, 0x00}},
      {{1, 1, 80, 23}, true, {1, 23, 80, 0, 0x00, 0x00}},
      {{70, 24, 80, 25}, false, {0, 2, 11, 0, 0xEA, 0x0E}},  // 23 x 160 + 69 x 2 = 3818
  };
  for (const Case& c : cases) {
    const ComHeader h = comHeader(c.region, c.snow);
    // Bytes 3 to 8 are the snow flag, the rows, the columns, a zero, and the low and high byte of
    // the offset of the region's first cell. The last case has 2 rows and 11 columns at 3818 =
    // 0x0EEA, stored as EA 0E.
    EXPECT_EQ(Bytes(h.begin() + 3, h.begin() + 9), c.fields);
    // The jump counts from the byte after its own two: 2 + 0x3D (61) = 63.
    EXPECT_EQ(Bytes(h.begin(), h.begin() + 3), (Bytes{0xEB, 0x3D, 0x90})) << "jump to 63 and a no-op";
    EXPECT_EQ(std::string(h.begin() + kComSignatureAt, h.begin() + kComSignatureAt + 28), kComSignature);
    EXPECT_EQ(h[37], 26);
    EXPECT_EQ(std::string(h.begin() + kComMessageAt, h.begin() + kComMessageAt + 25), kComMessage);
  }
}

// The table in com_program.cpp must be what the assembly source gives.
TEST(ComHeader, StubIsTheAssembledSource) {
  if (std::system("command -v nasm >/dev/null 2>&1") != 0) GTEST_SKIP() << "nasm is not installed";
  char pattern[] = "/tmp/vx_com_XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::filesystem::path dir = pattern;
  const std::string command =
      "nasm -f bin -o '" + (dir / "stub.bin").string() + "' '" VX_SOURCE_DIR "/formats/com_display.asm'";
  ASSERT_EQ(std::system(command.c_str()), 0);
  std::ifstream in(dir / "stub.bin", std::ios::binary);
  const Bytes assembled{std::istreambuf_iterator<char>(in), {}};
  std::filesystem::remove_all(dir);
  const ComHeader h = comHeader({1, 1, 1, 1}, false);
  Bytes ours(h.begin(), h.end());
  // Another region would do as well above, because the six bytes that depend on it are cleared
  // here to match the source, which has to leave them zero.
  std::fill(ours.begin() + 3, ours.begin() + 9, 0);
  EXPECT_EQ(ours, assembled) << "run tools/make_com_stub.sh and paste its table into com_program.cpp";
}

#ifdef VX_HAVE_UNICORN

// A PC just big enough for the program: 1 MB of memory, the video BIOS's mode query,
// DOS's print and exit, and the colour adapter's status port.
struct Machine {
  enum class Status { Toggling, Stuck };

  int videoMode = 3;
  Status status = Status::Toggling;
  std::string printed;
  bool exited = false;
  // AL can only give 0 to 255, so -1 means the program has not exited.
  int exitCode = -1;
  int statusReads = 0;
  std::uint8_t lastStatus = 0;
  int displayStores = 0;
  int storesOutsideRetrace = 0;
  int storesWithInterrupts = 0;
};

constexpr std::uint64_t kLoadAt = 0x100;  // all segments 0: offsets are addresses
constexpr std::uint64_t kColourMemory = 0xB8000;
constexpr std::uint64_t kMonoMemory = 0xB0000;

// Stands in for BIOS and DOS. It answers just the three services below; another one fails the test
// and stops the run, so a new call in the program needs a branch here.
void onInterrupt(uc_engine* uc, std::uint32_t number, void* data) {
  auto& m = *static_cast<Machine*>(data);
  std::uint8_t ah = 0;
  uc_reg_read(uc, UC_X86_REG_AH, &ah);
  if (number == 0x10 && ah == 0x0F) {
    std::uint8_t al = static_cast<std::uint8_t>(m.videoMode), columns = 80, page = 0;
    uc_reg_write(uc, UC_X86_REG_AL, &al);
    uc_reg_write(uc, UC_X86_REG_AH, &columns);
    uc_reg_write(uc, UC_X86_REG_BH, &page);
  } else if (number == 0x21 && ah == 0x09) {
    std::uint16_t dx = 0;
    uc_reg_read(uc, UC_X86_REG_DX, &dx);
    for (std::uint64_t at = dx;; ++at) {
      char c = 0;
      uc_mem_read(uc, at, &c, 1);
      if (c == '$') break;
      m.printed += c;
    }
  } else if (number == 0x21 && ah == 0x4C) {
    std::uint8_t al = 0;
    uc_reg_read(uc, UC_X86_REG_AL, &al);
    m.exited = true;
    m.exitCode = al;
    // DOS would not return from this call, so the emulation has to end here or it would run into
    // whatever follows.
    uc_emu_stop(uc);
  } else {
    ADD_FAILURE() << "unexpected int " << number << " function " << int(ah);
    uc_emu_stop(uc);
  }
}

std::uint32_t onIn(uc_engine*, std::uint32_t port, int, void* data) {
  auto& m = *static_cast<Machine*>(data);
  EXPECT_EQ(port, 0x3DAu);
  // Counted first, so while toggling the first read gives 1 (in retrace), the second 0 and the
  // third 1.
  ++m.statusReads;
  // Toggling: in and out of retrace on every read. Stuck: an adapter that never reports
  // a retrace, which must only slow the program down.
  m.lastStatus = m.status == Machine::Status::Stuck ? 0 : static_cast<std::uint8_t>(m.statusReads & 1);
  return m.lastStatus;
}

void onDisplayWrite(uc_engine* uc, uc_mem_type, std::uint64_t, int, std::int64_t, void* data) {
  auto& m = *static_cast<Machine*>(data);
  ++m.displayStores;
  if (m.statusReads == 0) return;  // the block move of a program without the snow check
  // Judged by the latest port read: bit 0 clear means the adapter was last seen outside a retrace.
  if ((m.lastStatus & 1) == 0) ++m.storesOutsideRetrace;
  std::uint32_t flags = 0;
  uc_reg_read(uc, UC_X86_REG_EFLAGS, &flags);
  // 0x200 is the interrupt flag, set while interrupts are enabled.
  if (flags & 0x200) ++m.storesWithInterrupts;
}

Page blankScreen() {
  Page page;
  for (int i = 0; i < kPageBytes; i += 2) {
    page[i] = ' ';
    page[i + 1] = 0x07;
  }
  return page;
}

struct Screens {
  Page colour;  // display memory at B800 afterwards
  Page mono;    // ... and at B000
};

Screens runCom(const Bytes& program, Machine& m) {
  // Zeroed pages differ from a blank screen, so an early return can't pass the comparisons.
  Screens run{};
  uc_engine* uc = nullptr;
  if (uc_open(UC_ARCH_X86, UC_MODE_16, &uc) != UC_ERR_OK) {
    ADD_FAILURE() << "unicorn does not open";
    return run;
  }
  uc_mem_map(uc, 0, 0x100000, UC_PROT_ALL);
  const Page blank = blankScreen();
  uc_mem_write(uc, kColourMemory, blank.data(), blank.size());
  uc_mem_write(uc, kMonoMemory, blank.data(), blank.size());
  uc_mem_write(uc, kLoadAt, program.data(), program.size());
  std::uint16_t zero = 0, stack = 0xFFFE;
  for (int reg : {UC_X86_REG_CS, UC_X86_REG_DS, UC_X86_REG_ES, UC_X86_REG_SS}) uc_reg_write(uc, reg, &zero);
  uc_reg_write(uc, UC_X86_REG_SP, &stack);

  uc_hook interrupts, ports, stores;
  // A range of 1 to 0, with the start above the end, makes Unicorn apply the hook to every
  // address. The display hook below is limited to B0000 up to BFFFF, which holds both display
  // memories.
  uc_hook_add(uc, &interrupts, UC_HOOK_INTR, reinterpret_cast<void*>(onInterrupt), &m, 1, 0);
  uc_hook_add(uc, &ports, UC_HOOK_INSN, reinterpret_cast<void*>(onIn), &m, 1, 0, UC_X86_INS_IN);
  uc_hook_add(uc, &stores, UC_HOOK_MEM_WRITE, reinterpret_cast<void*>(onDisplayWrite), &m, kMonoMemory,
              kColourMemory + 0x8000 - 1);
  // A bound on the run, so that a program that never ends fails instead of hanging.
  const uc_err err = uc_emu_start(uc, kLoadAt, 0xFFFFF, 0, 20'000'000);
  // Reaching the instruction limit is not an error to Unicorn, so the tests check m.exited as
  // well.
  EXPECT_EQ(err, UC_ERR_OK) << uc_strerror(err);
  uc_mem_read(uc, kColourMemory, run.colour.data(), run.colour.size());
  uc_mem_read(uc, kMonoMemory, run.mono.data(), run.mono.size());
  uc_close(uc);
  return run;
}

// The blank screen with the region of the picture on it.
Page shown(const Page& picture, const SaveRegion& region) {
  Page page = blankScreen();
  for (int y = region.top; y <= region.bottom; ++y) {
    const int at = cellOffset(region.left, y);
    std::copy_n(picture.begin() + at, 2 * (region.right - region.left + 1), page.begin() + at);
  }
  return page;
}

TEST(ComProgram, RunsAndDrawsThePicture) {
  const Page picture = patterned();
  struct Case {
    const char* what;
    int mode;
    SaveRegion region;
    bool snow;
    bool filler;
    Machine::Status status = Machine::Status::Toggling;
  };
  const Case cases[] = {
      {"colour, whole 25-row page", 3, {1, 1, 80, 25}, false, false},
      {"colour mode 2, 23 rows and filler rows, which are not drawn", 2, {1, 1, 80, 23}, false, true},
      {"block in the bottom-right corner", 3, {70, 24, 80, 25}, false, false},
      {"snow check", 3, {1, 1, 80, 25}, true, false},
      {"snow check of a block", 3, {5, 3, 9, 6}, true, false},
      {"snow check on an adapter that never reports a retrace", 3, {1, 1, 80, 2}, true, false,
       Machine::Status::Stuck},
      {"monochrome ignores the snow flag", 7, {1, 1, 80, 25}, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh Machine for each case, since the hooks only add to its counters.
    Machine m;
    m.videoMode = c.mode;
    m.status = c.status;
    const Screens run = runCom(comFile(picture, c.region, c.snow, c.filler), m);
    EXPECT_TRUE(m.exited);
    EXPECT_EQ(m.exitCode, 0);
    EXPECT_EQ(m.printed, "");
    const bool mono = c.mode == 7;
    EXPECT_EQ(mono ? run.mono : run.colour, shown(picture, c.region));
    EXPECT_EQ(mono ? run.colour : run.mono, blankScreen()) << "the other display memory is left alone";
    const int cells = (c.region.right - c.region.left + 1) * (c.region.bottom - c.region.top + 1);
    if (c.snow && !mono) {
      // One word stored at a time, each with interrupts held off, and in a retrace
      // whenever the adapter reports one.
      EXPECT_EQ(m.displayStores, cells);
      EXPECT_EQ(m.storesWithInterrupts, 0);
      if (c.status == Machine::Status::Toggling) {
        EXPECT_EQ(m.storesOutsideRetrace, 0);
      }
    } else {
      // No port read at all: without the flag, or on a monochrome adapter, the program has to skip
      // the status check.
      EXPECT_EQ(m.statusReads, 0);
    }
  }
}

TEST(ComProgram, OtherVideoModesGetTheMessage) {
  // 0x13 and 6 are graphics modes and 1 is text with 40 columns; the drawing test above covers
  // modes 2, 3 and 7.
  for (int mode : {0x13, 1, 6}) {
    Machine m;
    m.videoMode = mode;
    const Screens run = runCom(comFile(patterned(), {1, 1, 80, 25}, false, false), m);
    EXPECT_EQ(m.printed, "Unsupported Video Mode\r\n") << mode;
    EXPECT_TRUE(m.exited) << mode;
    EXPECT_EQ(run.colour, blankScreen()) << mode;
    EXPECT_EQ(run.mono, blankScreen()) << mode;
  }
}

#endif  // VX_HAVE_UNICORN

}  // namespace
}  // namespace vx
