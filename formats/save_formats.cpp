/*
 * Ties each format letter and file extension to one row of a constant table holding the writer to
 * call and the reader to use. Small adapters unpack a SaveJob for the writer behind them and fold
 * its result into a SaveOutcome. writeWithSauce runs an art writer through a counting sink, then
 * has sauceTrailerFor build the trailer from that count, so the art must be finished before the
 * trailer can exist.
 */
#include "formats/save_formats.h"

#include <algorithm>
#include <array>

#include "core/dos/names.h"
#include "formats/ansi_writer.h"
#include "formats/com_program.h"
#include "formats/native_file.h"
#include "formats/source_code.h"

namespace vx {
namespace {

SaveOutcome writeAnsi(const SaveJob& job, bool colour) {
  const AnsiWriteResult r = writeRegion(job.picture, job.sink, job.ansi, job.region, colour);
  return SaveOutcome{r.saveErrorCode, r.linesWritten, 0};
}

SaveOutcome writeRaw(const SaveJob& job, RawFormat format) {
  const RawWriteResult r = writeRawCells(job.picture, job.sink, job.region, format, job.fillerRows, job.monochrome);
  return SaveOutcome{r.saveErrorCode, 0, r.blockWidth};
}

// These letters are answers to the save mode question, not format keys: 'A' means Ascii only here
// but Ansi in the table. Any other letter, the default 'N' included, gives Normal.
SourceMode sourceMode(char saveMode) {
  return saveMode == 'C' ? SourceMode::Crunched : saveMode == 'A' ? SourceMode::AsciiOnly : SourceMode::Normal;
}

// The blanking switch travels inside the ANSI settings, so source text obeys the same choice as an
// ANSI save.
SaveOutcome writeSourceCode(const SaveJob& job, SourceLanguage language) {
  return SaveOutcome{
      writeSource(job.picture, job.sink, job.region, language, sourceMode(job.saveMode), job.fillerRows,
                                 job.ansi.blankNulAnd255)
                         .saveErrorCode};
}

// Ansi must stay first, because loadFormatOf falls back to the front row. The lambdas capture
// nothing, which lets them convert to the plain function pointer in SaveFormat. The Vexilon row
// dereferences job.state, so that job must carry a non-null one.
constexpr std::array<SaveFormat, 9> kFormats{{
    {'A', "Ansi", ".ANS", FormatQuestions::Ansi, [](const SaveJob& j) { return writeAnsi(j, true); }, LoadKind::Ansi},
    {'I', "Ascii", ".ASC", FormatQuestions::AsciiWarning, [](const SaveJob& j) { return writeAnsi(j, false); },
     LoadKind::Ansi},
    {'M', "Asm", ".ASM", FormatQuestions::SaveMode,
     [](const SaveJob& j) { return writeSourceCode(j, SourceLanguage::Asm); }, LoadKind::Ansi},
    {'P', "Pascal", ".PAS", FormatQuestions::SaveMode,
     [](const SaveJob& j) { return writeSourceCode(j, SourceLanguage::Pascal); }, LoadKind::Ansi},
    {'C', "C", ".H", FormatQuestions::SaveMode, [](const SaveJob& j) { return writeSourceCode(j, SourceLanguage::C); },
     LoadKind::Ansi},
    {'B', "Binary", ".BIN", FormatQuestions::None, [](const SaveJob& j) { return writeRaw(j, RawFormat::Binary); },
     LoadKind::Raw, RawFormat::Binary},
    {'S', "BSave", ".BSV", FormatQuestions::FullWidth, [](const SaveJob& j) { return writeRaw(j, RawFormat::BSave); },
     LoadKind::Raw, RawFormat::BSave},
    {'V', "Vexilon", ".VX", FormatQuestions::None,
     [](const SaveJob& j) { return SaveOutcome{writeSaveFile(j.sink, *j.state)}; }, LoadKind::Vexilon},
    {'O', "COM", ".COM", FormatQuestions::None,
     [](const SaveJob& j) {
       return SaveOutcome{writeComFile(j.picture, j.sink, j.region, j.snowCheck, j.fillerRows).saveErrorCode};
     },
     LoadKind::Raw, RawFormat::Com},
}};

}  // namespace

std::span<const SaveFormat> saveFormats() { return kFormats; }

// The match is exact: 'a' finds nothing. The pointer leads into the static table and stays valid.
const SaveFormat* saveFormatByKey(char key) {
  for (const SaveFormat& f : kFormats)
    if (f.key == key) return &f;
  return nullptr;
}

std::string_view defaultExtension(char formatLetter) {
  const SaveFormat* format = saveFormatByKey(formatLetter);
  return format ? format->extension : std::string_view{};
}

const SaveFormat& loadFormatOf(std::string_view fullName) {
  // The min keeps the start from wrapping below zero on names shorter than four characters.
  // "PIC.ANS" leaves ".ANS" and "A.H" is kept whole, while "PIC.JPEG" leaves "JPEG", which has no
  // dot and so loads as ANSI.
  const std::string_view tail = fullName.substr(fullName.size() - std::min<std::size_t>(4, fullName.size()));
  const std::size_t dot = tail.rfind('.');
  if (dot != std::string_view::npos) {
    for (const SaveFormat& f : kFormats)
      if (dosname::equalFolded(f.extension, tail.substr(dot))) return f;  // typed names keep their case
  }
  return kFormats.front();
}

AnsiWriterSettings ansiSettingsFor(const SaveSettings& settings, VideoPreparation videoPreparation) {
  AnsiWriterSettings ansi;
  ansi.videoPreparation = videoPreparation;
  ansi.maxLineLength = settings.maxLineLength;
  ansi.displaySpeed = settings.displaySpeed;
  ansi.endWithReset = settings.endWithReset;
  ansi.blankNulAnd255 = settings.blankNulAnd255;
  return ansi;
}

std::string sauceTrailerFor(const SaveSettings& settings, char format, const SaveRegion& region,
                            std::uint64_t artBytes) {
  if (!settings.sauce.enabled) return {};
  // Width and height are taken from what onScreen returns, so the parity test and the recorded
  // size agree with each other.
  const SaveRegion r = onScreen(region);
  SaucePicture picture = SaucePicture::Ansi;
  switch (format) {
    case 'A':
      picture = settings.animation ? SaucePicture::AnsiMation : SaucePicture::Ansi;
      break;
    case 'I':
      picture = SaucePicture::Ascii;
      break;
    case 'B':
      // The record gives a binary picture's width in pairs of cells: an odd-width block
      // would be read back with its rows shifted, so it goes without one.
      if (rectWidth(r) % 2 != 0) return {};
      picture = SaucePicture::Binary;
      break;
    default:
      return {};
  }
  return sauceTrailer(sauceForPicture(settings.sauce, picture, static_cast<std::uint32_t>(artBytes), rectWidth(r),
                                      rectHeight(r), settings.iceColours));
}

std::optional<SaveOutcome> writeWithSauce(const SaveSettings& settings, char format, const SaveRegion& region,
                                          const ByteSink& sink, const ArtWriter& writeArt) {
  std::uint64_t artBytes = 0;
  // Bytes are counted before the sink's answer is known; a count from a failed save is never used,
  // since the error returns first.
  const ByteSink counted = [&](std::string_view bytes) {
    artBytes += bytes.size();
    return sink(bytes);
  };
  std::optional<SaveOutcome> out = writeArt(counted);
  if (!out || out->errorCode != 0) return out;
  // The trailer goes straight to the caller's sink, outside the count. If it fails, its error
  // replaces the art's success while the other outcome fields stay.
  if (const std::string trailer = sauceTrailerFor(settings, format, region, artBytes); !trailer.empty())
    out->errorCode = sink(trailer);
  return out;
}

}  // namespace vx
