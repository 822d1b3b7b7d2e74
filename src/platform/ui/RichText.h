// The small rich-text language of labels: <b>...</b>, <size=N>...</size> and
// <color=#RRGGBB>, <color=#RRGGBBAA> or <color=name> ... </color>, nested freely. A tag that
// is not one of these, has a bad value, or closes something other than the innermost open
// tag is ordinary text. A tag left open lasts to the end.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Color.h"

namespace bonk {

struct TextStyle {
  float size = 36.0f;
  Color color = kWhite;
  bool bold = false;
  friend bool operator==(const TextStyle&, const TextStyle&) = default;
};

// A stretch of text in one style; line breaks stay inside the text.
struct TextRun {
  std::string text;
  TextStyle style;
  friend bool operator==(const TextRun&, const TextRun&) = default;
};

// Neighbouring stretches of the same style come out as one run; empty runs are left out.
std::vector<TextRun> ParseRichText(std::string_view text, const TextStyle& base);

// "#RRGGBB", "#RRGGBBAA" or a colour name (red, white, black, yellow, orange, ...).
std::optional<Color> ParseTextColor(std::string_view text);

}  // namespace bonk
