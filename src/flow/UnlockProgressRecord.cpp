/*
 * Formats a goal as one comma-separated line and parses it back strictly. Parse splits the text,
 * checks the field count, then converts the fields in order. A failure leaves as
 * std::invalid_argument, which UnlockProgression catches to set the text aside.
 */
#include "flow/UnlockProgressRecord.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <stdexcept>
#include <vector>

#include "util/Utility.h"

namespace bonk {
namespace {

// Empty fields are kept, so "c,,1" gives three and an empty text gives one. The views point into
// text and must not outlive its characters.
std::vector<std::string_view> SplitAtCommas(std::string_view text) {
  std::vector<std::string_view> fields;
  for (;;) {
    const std::size_t comma = text.find(',');
    fields.push_back(text.substr(0, comma));
    if (comma == std::string_view::npos) {
      return fields;
    }
    text.remove_prefix(comma + 1);
  }
}

std::string_view TrimSpaces(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) {
    return {};
  }
  const std::size_t last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

float ParseProgress(std::string_view field) {
  const std::string_view text = TrimSpaces(field);
  float value = 0.0f;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character it cannot use, so "0.5x" yields 0.5 with end before
  // the x; comparing end rejects it.
  const bool whole = !text.empty() && error == std::errc{} && end == text.data() + text.size();
  // from_chars also accepts inf and nan, hence isfinite.
  if (!whole || !std::isfinite(value) || value < 0.0f) {
    throw std::invalid_argument(
        fmt::format("the progress '{}' is not a number of zero or more", field));
  }
  return value;
}

}  // namespace

std::string UnlockProgressRecord::Format() const {
  // fmt writes the shortest text that reads back exactly, so 1.0f becomes "1".
  return fmt::format("{0},{1},{2}", weapon ? "w" : "c", ToString(id), progress);
}

UnlockProgressRecord UnlockProgressRecord::Parse(std::string_view text) {
  const std::vector<std::string_view> fields = SplitAtCommas(text);
  if (fields.size() != 3) {
    throw std::invalid_argument(
        fmt::format("expected 3 fields separated by commas, found {}", fields.size()));
  }
  UnlockProgressRecord record;
  // Any text other than "w" names the character catalogue.
  record.weapon = fields[0] == "w";
  record.id = Utility::ParseEnum<UnlockId>(fields[1]);
  record.progress = ParseProgress(fields[2]);
  return record;
}

}  // namespace bonk
