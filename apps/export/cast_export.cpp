/*
 * Turns a recording into the text of a cast: playFrames hands over the frames in turn, a
 * ScreenWriter makes terminal output of each, and that output is escaped into an event line. One
 * writer serves the whole run, since each output builds on the screen the last one left. The
 * header is built after the events because its duration is known only once the last frame has been
 * seen.
 */
#include "apps/export/cast_export.h"

#include <charconv>
#include <cstdio>

#include "core/cp437.h"
#include "core/terminal/screen_writer.h"

namespace vx {
namespace {

constexpr int kMicroseconds = 6;  // decimals of the event times

// text as a JSON string; text is UTF-8.
std::string jsonString(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", byte);
      out += escape;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

// to_chars ignores the locale, so the decimal mark stays the point JSON needs: 1.5 gives 1.500000.
// It writes no terminating null, hence the end taken from result.ptr.
std::string seconds(double s) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, s, std::chars_format::fixed, kMicroseconds);
  return std::string(buffer, result.ptr);
}

// Whether bytes are well-formed UTF-8 (a JSON string must be).
bool isUtf8(std::string_view bytes) {
  for (std::size_t i = 0; i < bytes.size();) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    // The lead byte's high bits give the sequence length: 0xC3 >> 5 is 6, so two bytes. A stray
    // continuation byte such as 0x80 gets 0 and is refused.
    const std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || i + length > bytes.size()) return false;
    for (std::size_t k = 1; k < length; ++k)
      if ((static_cast<unsigned char>(bytes[i + k]) & 0xC0) != 0x80) return false;
    i += length;
  }
  return true;
}

std::string cp437Text(std::string_view bytes) {
  std::string out;
  for (const char c : bytes) out += cp437Utf8(static_cast<std::uint8_t>(c));
  return out;
}

}  // namespace

std::string castTitle(const std::string& sauceTitle, const std::string& fileName) {
  if (!sauceTitle.empty()) return cp437Text(sauceTitle);
  return isUtf8(fileName) ? fileName : cp437Text(fileName);
}

std::optional<std::string> renderCast(const RecordedPicture& input, const FramePacing& pacing,
                                      const CastOptions& options, std::string& error) {
  ScreenWriter writer(ColourMode::TrueColour);
  std::string events, output;
  double end = 0;
  const bool played = playFrames(input, pacing, [&](const Frame& frame) {
    TerminalFrame shown;
    shown.cells = frame.picture;
    shown.shape = kCursorHiddenShape;
    shown.iceColours = options.iceColours;
    output.clear();
    writer.render(shown, output);
    if (!output.empty()) events += "[" + seconds(frame.start) + ", \"o\", " + jsonString(output) + "]\n";
    // Advanced even when the frame gave no output, so a still stretch counts towards the duration.
    end = frame.start + frame.length;
  }, error);
  if (!played) return std::nullopt;
  // The players stop at the last event: an empty one keeps the last picture up.
  events += "[" + seconds(end) + ", \"o\", \"\"]\n";
  std::string header = "{\"version\": 2, \"width\": " + std::to_string(kColumns) +
                       ", \"height\": " + std::to_string(kRows) + ", \"duration\": " + seconds(end) +
                       ", \"title\": " + jsonString(options.title) +
                       ", \"env\": {\"TERM\": \"xterm-256color\"}}\n";
  return header + events;
}

}  // namespace vx
