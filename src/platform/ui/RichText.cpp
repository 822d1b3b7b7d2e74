/*
 * Parses label markup in one pass. Plain characters gather in pending_; a tag that is understood
 * first flushes them as a run in the style in force, then changes the style. Opening tags push the
 * outer style on a stack, and the matching closing tag restores it. A refused tag changes nothing,
 * so its characters go through as plain text.
 */
#include "platform/ui/RichText.h"

#include <array>
#include <charconv>
#include <cmath>
#include <utility>

namespace bonk {
namespace {

struct NamedColor {
  std::string_view name;
  Color color;
};

constexpr Color Rgb(int r, int g, int b) {
  return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f,
          static_cast<float>(b) / 255.0f, 1.0f};
}

constexpr std::array<NamedColor, 20> kNamedColors = {{
    {"black", kBlack},
    {"white", kWhite},
    {"red", kRed},
    {"green", Rgb(0, 128, 0)},
    {"lime", kGreen},
    {"blue", kBlue},
    {"yellow", Rgb(255, 255, 0)},
    {"orange", Rgb(255, 165, 0)},
    {"grey", Rgb(128, 128, 128)},
    {"gray", Rgb(128, 128, 128)},
    {"cyan", Rgb(0, 255, 255)},
    {"aqua", Rgb(0, 255, 255)},
    {"magenta", Rgb(255, 0, 255)},
    {"purple", Rgb(128, 0, 128)},
    {"brown", Rgb(165, 42, 42)},
    {"silver", Rgb(192, 192, 192)},
    {"navy", Rgb(0, 0, 128)},
    {"teal", Rgb(0, 128, 128)},
    {"maroon", Rgb(128, 0, 0)},
    {"olive", Rgb(128, 128, 0)},
}};

// Needs at least two characters, as it reads two without looking at the length; ParseHex ensures
// this by accepting just 6 or 8 digits. The check on end refuses "1g", where parsing stops after
// one digit.
std::optional<unsigned> HexByte(std::string_view text) {
  // Unsigned, so that a sign is no digit.
  unsigned value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + 2, value, 16);
  if (error != std::errc() || end != text.data() + 2) {
    return std::nullopt;
  }
  return value;
}

std::optional<Color> ParseHex(std::string_view digits) {
  if (digits.size() != 6 && digits.size() != 8) {
    return std::nullopt;
  }
  // Six digits fill three channels and leave alpha as kWhite has it; eight set alpha too. "FF8000"
  // gives 1, 128/255 (about 0.502) and 0.
  Color color = kWhite;
  for (std::size_t i = 0; i < digits.size() / 2; ++i) {
    const std::optional<unsigned> byte = HexByte(digits.substr(2 * i, 2));
    if (!byte) {
      return std::nullopt;
    }
    color[static_cast<glm::length_t>(i)] = static_cast<float>(*byte) / 255.0f;
  }
  return color;
}

// Strips one matching pair of quotes. The length check keeps a lone quote from counting as both
// ends.
std::string_view Unquoted(std::string_view value) {
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front()) {
    return value.substr(1, value.size() - 2);
  }
  return value;
}

std::optional<float> ParseSize(std::string_view text) {
  float value = 0.0f;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The check on end refuses trailing characters, as in "12px". from_chars also reads "inf" and
  // "nan", so the value must be tested for being finite.
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value) ||
      value <= 0.0f) {
    return std::nullopt;
  }
  return value;
}

class RichTextParser {
 public:
  explicit RichTextParser(const TextStyle& base) : style_(base) {}

  std::vector<TextRun> Parse(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size()) {
      const std::size_t close = text[at] == '<' ? text.find('>', at) : std::string_view::npos;
      if (close != std::string_view::npos && Apply(text.substr(at + 1, close - at - 1))) {
        at = close + 1;
        continue;
      }
      // Takes just this one character, so a tag further on is still found. In "a < b <b>c</b>" the
      // first '<' pairs with the '>' of "<b>" and is refused, but the scan then reaches "<b>"
      // itself.
      pending_ += text[at];
      ++at;
    }
    Flush();
    // runs_ is a member, so without the move it would be copied. This leaves the parser fit for
    // one Parse call.
    return std::move(runs_);
  }

 private:
  // An open tag and the style to return to when it closes. The name is a view into the text being
  // parsed, which must stay alive until Parse returns.
  struct Open {
    std::string_view name;
    TextStyle outer;
  };

  // True when the tag was understood and changed the style.
  bool Apply(std::string_view tag) {
    if (!tag.empty() && tag.front() == '/') {
      return Close(tag.substr(1));
    }
    const std::size_t equals = tag.find('=');
    const std::string_view name = tag.substr(0, equals);
    const std::string_view value =
        equals == std::string_view::npos ? std::string_view() : Unquoted(tag.substr(equals + 1));
    TextStyle next = style_;
    if (name == "b" && equals == std::string_view::npos) {
      next.bold = true;
    } else if (name == "size" && equals != std::string_view::npos) {
      const std::optional<float> size = ParseSize(value);
      if (!size) {
        return false;
      }
      next.size = *size;
    } else if (name == "color" && equals != std::string_view::npos) {
      const std::optional<Color> color = ParseTextColor(value);
      if (!color) {
        return false;
      }
      next.color = *color;
    } else {
      return false;
    }
    // The pending text belongs to the old style, so it is flushed before the change. The refusals
    // above all return before this point, leaving the state untouched.
    Flush();
    open_.push_back({name, style_});
    style_ = next;
    return true;
  }

  bool Close(std::string_view name) {
    if (open_.empty() || open_.back().name != name) {
      return false;
    }
    Flush();
    style_ = open_.back().outer;
    open_.pop_back();
    return true;
  }

  void Flush() {
    if (pending_.empty()) {
      return;
    }
    // An empty pair of tags splits nothing: in "a<b></b>b" the second stretch has the same style
    // as the first and joins it as "ab".
    if (!runs_.empty() && runs_.back().style == style_) {
      runs_.back().text += pending_;
    } else {
      runs_.push_back({std::move(pending_), style_});
    }
    // A moved-from string has unspecified contents, so it is emptied before more text is added.
    pending_.clear();
  }

  TextStyle style_;
  std::string pending_;
  std::vector<Open> open_;
  std::vector<TextRun> runs_;
};

}  // namespace

std::optional<Color> ParseTextColor(std::string_view text) {
  if (!text.empty() && text.front() == '#') {
    return ParseHex(text.substr(1));
  }
  // The comparison is exact, so "Red" or " red" finds no colour.
  for (const NamedColor& named : kNamedColors) {
    if (named.name == text) {
      return named.color;
    }
  }
  return std::nullopt;
}

std::vector<TextRun> ParseRichText(std::string_view text, const TextStyle& base) {
  return RichTextParser(base).Parse(text);
}

}  // namespace bonk
