/*
 * Turns a recording into text and back. Reading is one forward pass of ReplayReader: the header
 * lines in a fixed order, then event and state lines until `end`, each checked as it is met, with
 * the first problem thrown as a ReplayError. Writing goes the other way and merges the two lists,
 * events and state hashes, by frame. The two directions must be kept in step: a word or field
 * order changed in WriteReplay or EventText has to change in the reader too.
 */
#include "app/ReplayFile.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <istream>
#include <limits>
#include <optional>
#include <ostream>
#include <span>
#include <type_traits>

#include "app/ReplayError.h"
#include "platform/input/Key.h"

namespace bonk {
namespace {

constexpr std::string_view kFirstLine = "bonk-arena replay 1";

// Splits on blanks without copying: the words are views into the line, so they last only as long
// as its text. `12 down 270 288` gives four words and a blank line gives none.
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t at = 0;
  while (at < line.size()) {
    const std::size_t start = line.find_first_not_of(" \t\r", at);
    if (start == std::string_view::npos) {
      break;
    }
    const std::size_t end = std::min(line.find_first_of(" \t\r", start), line.size());
    words.push_back(line.substr(start, end - start));
    at = end;
  }
  return words;
}

// The whole word as a number, or nothing.
template <class T>
std::optional<T> Number(std::string_view word, int base = 10) {
  T value{};
  std::from_chars_result result{};
  if constexpr (std::is_floating_point_v<T>) {
    result = std::from_chars(word.data(), word.data() + word.size(), value);
  } else {
    result = std::from_chars(word.data(), word.data() + word.size(), value, base);
  }
  // from_chars stops quietly at the first character it cannot use: `12x` gives 12 with the pointer
  // on `x`, so the pointer test is what refuses it. A value too large for T is refused through ec.
  if (result.ec != std::errc() || result.ptr != word.data() + word.size() || word.empty()) {
    return std::nullopt;
  }
  // from_chars accepts `inf` and `nan` as floating-point numbers; neither may get into a position
  // or a frame time.
  if constexpr (std::is_floating_point_v<T>) {
    if (!std::isfinite(value)) {
      return std::nullopt;
    }
  }
  return value;
}

// The position in the name table is taken as the enum value, so the table must list the keys in
// value order from zero. KeyName relies on the same order, and the match is case-sensitive.
std::optional<Key> KeyNamed(std::string_view name) {
  const std::span<const std::string_view> names = EnumNames(Key{});
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (names[i] == name) {
      return static_cast<Key>(i);
    }
  }
  return std::nullopt;
}

std::string_view KeyName(Key key) {
  return EnumNames(Key{})[static_cast<std::size_t>(key)];
}

// Holds one current line and its number, and works once, from front to back. The stream and both
// strings belong to the caller and must outlive the reader.
class ReplayReader {
 public:
  ReplayReader(std::istream& in, std::string_view fileName, std::string_view expectedVersion)
      : in_(in), fileName_(fileName), expectedVersion_(expectedVersion) {}

  ReplayFile Read() {
    if (!NextLine() || line_ != kFirstLine) {
      Fail(fmt::format("not a replay file: it should start with `{}`", kFirstLine));
    }
    ReplayFile replay;
    replay.version = std::string(Value("version"));
    // Thrown directly rather than through Fail, which would mark the file as damaged.
    if (replay.version != expectedVersion_) {
      throw ReplayError(ReplayError::Kind::OtherVersion,
                        fmt::format("{} was recorded by version {}, and this is version {}: "
                                    "replay it with the build that recorded it",
                                    fileName_, replay.version, expectedVersion_));
    }
    replay.scene = std::string(Value("scene"));
    replay.seed = NumberValue<std::uint64_t>("seed", "a whole number");
    replay.dt = NumberValue<float>("dt", "a frame time in seconds");
    if (replay.dt <= 0.0f) {
      Fail("dt must be more than zero");
    }
    replay.freshSave = YesNo(Value("fresh-save"));
    replay.frames = NumberValue<long>("frames", "a whole number");
    // The upper limit lets ReplayPlayer store the count in an int without loss.
    if (replay.frames < 1 || replay.frames > std::numeric_limits<int>::max()) {
      Fail(fmt::format("frames must be from 1 to {}", std::numeric_limits<int>::max()));
    }
    replay.hash = Hash();
    ExpectLine("events");
    ReadEvents(replay);
    return replay;
  }

 private:
  // Moves to the next line that is not blank or a comment; false at the end of the file.
  bool NextLine() {
    while (std::getline(in_, text_)) {
      ++lineNumber_;
      // A view, not a copy: the next getline overwrites text_, so words and values taken from a
      // line must be used or copied before NextLine runs again.
      line_ = text_;
      // Lines are compared whole with texts such as `end`, and ReadReplayFile opens in binary, so
      // a carriage return left from CRLF line ends would break the match.
      if (!line_.empty() && line_.back() == '\r') {
        line_.remove_suffix(1);
      }
      const std::vector<std::string_view> words = Words(line_);
      if (!words.empty() && !words[0].starts_with('#')) {
        return true;
      }
    }
    // Errors about a missing line point just past the last one.
    lineNumber_ += 1;
    return false;
  }

  [[noreturn]] void Fail(std::string_view what) const {
    throw ReplayError(ReplayError::Kind::Damaged,
                      fmt::format("{}:{}: {}", fileName_, lineNumber_, what));
  }

  [[noreturn]] void CutShort(std::string_view expected) const {
    Fail(fmt::format("the file ends before its `{}` line: it is cut short", expected));
  }

  void ExpectLine(std::string_view expected) {
    if (!NextLine()) {
      CutShort(expected);
    }
    if (line_ != expected) {
      Fail(fmt::format("expected the line `{}`, found `{}`", expected, line_));
    }
  }

  // The rest of the line after `key `.
  std::string_view Value(std::string_view key) {
    if (!NextLine()) {
      CutShort(key);
    }
    const std::vector<std::string_view> words = Words(line_);
    // NextLine stops only at lines with a word in them, so words[0] exists.
    if (words[0] != key || words.size() < 2) {
      Fail(fmt::format("expected `{} VALUE`, found `{}`", key, line_));
    }
    // Cuts from the start of the second word to the end of the last, which keeps spaces inside a
    // scene path. In `scene my levels/a.json` the value starts at 6 and ends at 22, giving `my
    // levels/a.json`.
    const std::size_t start = static_cast<std::size_t>(words[1].data() - line_.data());
    const std::string_view last = words.back();
    const std::size_t end = static_cast<std::size_t>(last.data() - line_.data()) + last.size();
    return line_.substr(start, end - start);
  }

  template <class T>
  T NumberValue(std::string_view key, std::string_view kind) {
    const std::string_view value = Value(key);
    const std::optional<T> number = Number<T>(value);
    if (!number) {
      Fail(fmt::format("{} must be {}, not `{}`", key, kind, value));
    }
    return *number;
  }

  std::uint64_t Hash() {
    const std::string_view value = Value("hash");
    const std::optional<std::uint64_t> number = Number<std::uint64_t>(value, 16);
    // A shorter word would still parse as a number, so the length is tested too; WriteReplay pads
    // with leading zeros, and they must stay.
    if (!number || value.size() != 16) {
      Fail(fmt::format("hash must be 16 hexadecimal digits, not `{}`", value));
    }
    return *number;
  }

  bool YesNo(std::string_view value) const {
    if (value != "yes" && value != "no") {
      Fail(fmt::format("fresh-save must be yes or no, not `{}`", value));
    }
    return value == "yes";
  }

  void ReadEvents(ReplayFile& replay) {
    // Frames may repeat but not go back, since several events can arrive in one frame.
    // ReplayPlayer's walk through the checks depends on this order.
    long lastFrame = 1;
    while (true) {
      if (!NextLine()) {
        CutShort("end");
      }
      if (line_ == "end") {
        break;
      }
      const long frame = Frame(replay.frames);
      if (frame < lastFrame) {
        Fail(fmt::format("frame {} comes after frame {}: lines must be in frame order", frame,
                         lastFrame));
      }
      lastFrame = frame;
      const std::vector<std::string_view> words = Words(line_);
      // Frame has already refused lines with fewer than two words, so skipping two stays in range;
      // for `12 release-axes` the span is empty.
      const std::span<const std::string_view> arguments(words.begin() + 2, words.end());
      if (words[1] == "state") {
        replay.checks.push_back({frame, StateHash(arguments)});
      } else {
        replay.events.push_back({frame, ParseInputEvent(words[1], arguments)});
      }
    }
    if (NextLine()) {
      Fail(fmt::format("`{}` after the `end` line", line_));
    }
  }

  // The frame number that starts an event or state line.
  long Frame(long frames) const {
    const std::vector<std::string_view> words = Words(line_);
    if (words.size() < 2) {
      Fail(fmt::format("expected an event such as `12 down 270 288`, found `{}`", line_));
    }
    const std::optional<long> frame = Number<long>(words[0]);
    if (!frame) {
      Fail(fmt::format("the frame `{}` is not a whole number", words[0]));
    }
    // Both ends count: with 600 frames, 1 and 600 pass while 0 and 601 do not.
    if (*frame < 1 || *frame > frames) {
      Fail(fmt::format("frame {} is outside the recording's frames 1 to {}", *frame, frames));
    }
    return *frame;
  }

  std::uint64_t StateHash(std::span<const std::string_view> arguments) const {
    const std::optional<std::uint64_t> hash = arguments.size() == 1 && arguments[0].size() == 16
                                                  ? Number<std::uint64_t>(arguments[0], 16)
                                                  : std::nullopt;
    if (!hash) {
      Fail(fmt::format("`state` takes a hash of 16 hexadecimal digits, found `{}`", line_));
    }
    return *hash;
  }

  InputEvent ParseInputEvent(std::string_view type,
                             std::span<const std::string_view> arguments) const {
    if (type == "down" || type == "up" || type == "move" || type == "axes") {
      const glm::vec2 value = Pair(type, arguments);
      if (type == "down") {
        return InputEvent::PointerDown(value);
      }
      if (type == "up") {
        return InputEvent::PointerUp(value);
      }
      return type == "move" ? InputEvent::PointerMove(value) : InputEvent::SetAxes(value);
    }
    if (type == "key-down" || type == "key-up") {
      const std::optional<Key> key = arguments.size() == 1 ? KeyNamed(arguments[0]) : std::nullopt;
      if (!key) {
        Fail(fmt::format("`{}` takes one key name such as Space, found `{}`", type, line_));
      }
      return type == "key-down" ? InputEvent::KeyDown(*key) : InputEvent::KeyUp(*key);
    }
    if (type == "release-axes") {
      if (!arguments.empty()) {
        Fail(fmt::format("`release-axes` takes nothing more, found `{}`", line_));
      }
      return InputEvent::ReleaseAxes();
    }
    Fail(
        fmt::format("unknown event `{}` (known: down, up, move, key-down, key-up, axes, "
                    "release-axes)",
                    type));
  }

  glm::vec2 Pair(std::string_view type, std::span<const std::string_view> arguments) const {
    // With one or three arguments both halves stay empty, so a wrong count and an unreadable
    // number end in the same error.
    const std::optional<float> x =
        arguments.size() == 2 ? Number<float>(arguments[0]) : std::nullopt;
    const std::optional<float> y =
        arguments.size() == 2 ? Number<float>(arguments[1]) : std::nullopt;
    if (!x || !y) {
      Fail(fmt::format("`{}` takes two numbers, x and y, found `{}`", type, line_));
    }
    return {*x, *y};
  }

  std::istream& in_;
  std::string_view fileName_;
  std::string_view expectedVersion_;
  std::string text_;
  std::string_view line_;
  long lineNumber_ = 0;
};

// The words must match what ParseInputEvent accepts. With `{}` fmt writes the shortest digits that
// read back as the same float, so positions survive the round trip exactly; 0.1f becomes `0.1`.
std::string EventText(const InputEvent& event) {
  const glm::vec2 p = event.position;
  switch (event.type) {
    case InputEvent::Type::PointerDown:
      return fmt::format("down {} {}", p.x, p.y);
    case InputEvent::Type::PointerUp:
      return fmt::format("up {} {}", p.x, p.y);
    case InputEvent::Type::PointerMove:
      return fmt::format("move {} {}", p.x, p.y);
    case InputEvent::Type::KeyDown:
      return fmt::format("key-down {}", KeyName(event.key));
    case InputEvent::Type::KeyUp:
      return fmt::format("key-up {}", KeyName(event.key));
    case InputEvent::Type::SetAxes:
      return fmt::format("axes {} {}", event.axes.x, event.axes.y);
    case InputEvent::Type::ReleaseAxes:
      return "release-axes";
  }
  return "release-axes";
}

}  // namespace

ReplayFile ReadReplay(std::istream& in, std::string_view fileName,
                      std::string_view expectedVersion) {
  return ReplayReader(in, fileName, expectedVersion).Read();
}

ReplayFile ReadReplayFile(const std::filesystem::path& file, std::string_view expectedVersion) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    throw ReplayError(ReplayError::Kind::Unreadable,
                      fmt::format("cannot open the replay file {}", file.string()));
  }
  return ReadReplay(in, file.string(), expectedVersion);
}

// Expects events and checks each in rising frame order, and merges them in one pass.
void WriteReplay(std::ostream& out, const ReplayFile& replay) {
  out << kFirstLine << "\n";
  out << fmt::format("version {}\nscene {}\nseed {}\ndt {}\nfresh-save {}\nframes {}\n",
                     replay.version, replay.scene, replay.seed, replay.dt,
                     replay.freshSave ? "yes" : "no", replay.frames);
  out << fmt::format("hash {:016x}\nevents\n", replay.hash);
  // A frame's state is taken after its tick, so it follows the events polled for that frame.
  auto check = replay.checks.begin();
  // The cursor `check` moves on and never back. With events at 59, 60 and 75 and a check at 60,
  // nothing is written before the first two, since 60 is not below 60, and the check goes out
  // before 75.
  const auto writeChecksBefore = [&](long frame) {
    for (; check != replay.checks.end() && check->frame < frame; ++check) {
      out << fmt::format("{} state {:016x}\n", check->frame, check->hash);
    }
  };
  for (const ReplayEvent& event : replay.events) {
    writeChecksBefore(event.frame);
    out << event.frame << ' ' << EventText(event.event) << '\n';
  }
  // Writes the checks left after the last event, such as those of a quiet end of the run.
  writeChecksBefore(std::numeric_limits<long>::max());
  out << "end\n";
}

}  // namespace bonk
