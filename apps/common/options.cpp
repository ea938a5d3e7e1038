#include "apps/common/options.h"

#include <charconv>
#include <cmath>
#include <string_view>

namespace vx {
namespace {

template <typename T>
std::optional<T> number(std::string_view text) {
  T value{};
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// The longest film a recording is fitted into: a day.
constexpr double kMaxDurationSeconds = 86400;
constexpr int kMaxFramesPerSecond = 1000;
constexpr int kMaxFrameCap = 100000;

}  // namespace

std::string usageLine(const ProgramSwitches& switches) {
  std::string line = std::string("usage: ") + switches.name;
  if (switches.keytest) line += " [--keytest]";
  line += " [--ice]";
  if (switches.editor)
    line += " [--sauce] [--sauce-title T] [--sauce-author A] [--sauce-group G] [--letter-spacing 8|9] "
            "[--aspect legacy|square]";
  line += " [--headless --keys SCRIPT [--dump-screen FILE] [--dump-text] [--trace FILE] [--free-memory BYTES] "
          "[--video-mode 2|3|7] [--home DIR]] ";
  line += switches.operands;
  if (switches.editor) line += "\n       " + std::string(switches.name) + " --export FORMAT IN OUT [--colours 16|24] [--ice] [--letter-spacing 8|9] [--sauce...]"
                            " [--fps N | --duration SECONDS] [--max-frames N] [--loop]";
  return line;
}

std::optional<ProgramOptions> parseOptions(int argc, char** argv, const ProgramSwitches& switches, std::string& error) {
  ProgramOptions o;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg.size() < 2 || arg.substr(0, 2) != "--") {
      o.arguments.emplace_back(arg);
      continue;
    }
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) {
        error = std::string(arg) + " needs a value";
        return false;
      }
      out = argv[++i];
      return true;
    };
    // A switch that takes one of two words: true for the first.
    auto firstOf = [&](std::string_view first, std::string_view second) -> std::optional<bool> {
      std::string word;
      if (!value(word)) return std::nullopt;
      if (word == first || word == second) return word == first;
      error = std::string(arg) + " takes " + std::string(first) + " or " + std::string(second);
      return std::nullopt;
    };
    // The export's switches may come before --export itself.
    auto exportRequest = [&o]() -> ExportRequest& {
      if (!o.exportRequest) o.exportRequest.emplace();
      return *o.exportRequest;
    };
    std::string v;
    if (arg == "--headless") {
      o.headless = true;
    } else if (arg == "--keys") {
      if (!value(o.keysPath)) return std::nullopt;
    } else if (arg == "--dump-screen") {
      if (!value(o.dumpScreenPath)) return std::nullopt;
    } else if (arg == "--dump-text") {
      o.dumpText = true;
    } else if (arg == "--trace") {
      if (!value(o.tracePath)) return std::nullopt;
    } else if (arg == "--home") {
      if (!value(o.home)) return std::nullopt;
    } else if (arg == "--free-memory") {
      if (!value(v)) return std::nullopt;
      o.freeMemory = number<std::uint32_t>(v);
      if (!o.freeMemory) {
        error = "--free-memory takes a number of bytes";
        return std::nullopt;
      }
    } else if (arg == "--video-mode") {
      if (!value(v)) return std::nullopt;
      o.videoMode = number<int>(v);
      if (!o.videoMode || (*o.videoMode != 2 && *o.videoMode != 3 && *o.videoMode != 7)) {
        error = "--video-mode takes 2, 3 or 7";
        return std::nullopt;
      }
    } else if (arg == "--keytest" && switches.keytest) {
      o.keytest = true;
    } else if (arg == "--ice") {
      o.iceColours = true;
    } else if (switches.editor && (arg == "--sauce-title" || arg == "--sauce-author" || arg == "--sauce-group")) {
      std::string& field = arg == "--sauce-title" ? o.sauce.title : arg == "--sauce-author" ? o.sauce.author : o.sauce.group;
      if (!value(field)) return std::nullopt;
      o.sauce.enabled = true;
    } else if (switches.editor && arg == "--sauce") {
      o.sauce.enabled = true;
    } else if (switches.editor && arg == "--letter-spacing") {
      const std::optional<bool> eight = firstOf("8", "9");
      if (!eight) return std::nullopt;
      o.sauce.letterSpacing = *eight ? LetterSpacing::Eight : LetterSpacing::Nine;
      o.letterSpacingGiven = true;
    } else if (switches.editor && arg == "--aspect") {
      const std::optional<bool> legacy = firstOf("legacy", "square");
      if (!legacy) return std::nullopt;
      o.sauce.aspect = *legacy ? AspectRatio::Legacy : AspectRatio::Square;
    } else if (switches.editor && arg == "--export") {
      if (i + 3 >= argc) {
        error = "--export needs FORMAT IN OUT";
        return std::nullopt;
      }
      ExportRequest request = o.exportRequest.value_or(ExportRequest{});
      request.format = argv[++i];
      request.input = argv[++i];
      request.output = argv[++i];
      o.exportRequest = request;
    } else if (switches.editor && arg == "--colours") {
      const std::optional<bool> sixteen = firstOf("16", "24");
      if (!sixteen) return std::nullopt;
      ExportRequest request = o.exportRequest.value_or(ExportRequest{});
      request.colourBits = *sixteen ? 16 : 24;
      o.exportRequest = request;
    } else if (switches.editor && (arg == "--fps" || arg == "--max-frames")) {
      if (!value(v)) return std::nullopt;
      const bool fps = arg == "--fps";
      const std::optional<int> n = number<int>(v);
      const int most = fps ? kMaxFramesPerSecond : kMaxFrameCap;
      if (!n || *n < 1 || *n > most) {
        error = std::string(arg) + " takes a whole number from 1 to " + std::to_string(most);
        return std::nullopt;
      }
      FramePacing& pacing = exportRequest().pacing;
      (fps ? pacing.framesPerSecond : pacing.maxFrames) = *n;
    } else if (switches.editor && arg == "--duration") {
      if (!value(v)) return std::nullopt;
      const std::optional<double> seconds = number<double>(v);
      if (!seconds || !std::isfinite(*seconds) || *seconds <= 0 || *seconds > kMaxDurationSeconds) {
        error = "--duration takes seconds, more than 0 and at most " + std::to_string(static_cast<int>(kMaxDurationSeconds));
        return std::nullopt;
      }
      exportRequest().pacing.durationSeconds = *seconds;
    } else if (switches.editor && arg == "--loop") {
      exportRequest().loop = true;
    } else if (arg == "--help") {
      o.help = true;
    } else if (arg == "--") {
      for (++i; i < argc; ++i) o.arguments.emplace_back(argv[i]);
    } else {
      error = "unknown switch " + std::string(arg);
      return std::nullopt;
    }
  }
  const bool headlessOnly = !o.keysPath.empty() || !o.dumpScreenPath.empty() || o.dumpText || !o.tracePath.empty() ||
                            o.freeMemory || o.videoMode;
  if (o.exportRequest && o.exportRequest->format.empty()) {
    error = "--colours, --fps, --duration, --max-frames and --loop go with --export";
    return std::nullopt;
  }
  if (o.exportRequest && (o.headless || o.keytest || !o.arguments.empty())) {
    error = "--export takes no other file and runs without a screen";
    return std::nullopt;
  }
  if (headlessOnly && !o.headless) {
    error = "--keys, --dump-screen, --dump-text, --trace, --free-memory and --video-mode go with --headless";
    return std::nullopt;
  }
  return o;
}

}  // namespace vx
