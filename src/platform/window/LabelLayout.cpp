/*
 * Turns styled runs into positioned pieces in two passes. Lay cuts the text into words, spaces and
 * line breaks, and AddWord, Append and BreakLine fill lines with x counted from each line's own
 * left edge. Only when every line's width and height is known can Place shift the pieces into the
 * box.
 */
#include "platform/window/LabelLayout.h"

#include <algorithm>

#include "platform/render/gl/GlFont.h"

namespace bonk {
namespace {

// Room for rounding: text that exactly fits is not pushed to the next line.
constexpr float kFitSlack = 0.5f;

}  // namespace

void LabelLayout::Lay(const std::vector<TextRun>& runs, const Rect& box, glm::vec2 alignment,
                      float scale, const FontFor& fontFor) {
  pieces_.clear();
  spaces_.clear();
  lines_.assign(1, Line{});
  boxWidth_ = box.size.x;
  cursor_ = 0.0f;
  lineHasWord_ = false;
  TextPiece style;
  for (const TextRun& run : runs) {
    style.font = fontFor(run.style.bold);
    style.size = run.style.size * scale;
    style.color = run.style.color;
    const std::string_view text = run.text;
    std::size_t i = 0;
    while (i < text.size()) {
      // Spaces still waiting before an explicit break are dropped, so they don't widen the line
      // and upset its alignment.
      if (text[i] == '\n') {
        spaces_.clear();
        BreakLine(style);
        ++i;
        continue;
      }
      const bool space = text[i] == ' ';
      std::size_t end = i;
      while (end < text.size() && text[end] != '\n' && (text[end] == ' ') == space) {
        ++end;
      }
      TextPiece piece = style;
      piece.text = text.substr(i, end - i);
      const float width = style.font->Measure(piece.text, style.size);
      if (space) {
        spaces_.emplace_back(piece, width);
      } else {
        AddWord(piece, width);
      }
      i = end;
    }
  }
  // An empty last line still takes room, in the last style used.
  if (lines_.back().height == 0.0f && style.font) {
    lines_.back().height = style.font->LineHeight(style.size);
    lines_.back().ascent = style.font->Ascent(style.size);
  }
  Place(box, alignment);
}

void LabelLayout::AddWord(const TextPiece& word, float width) {
  float spacing = 0.0f;
  for (const auto& [space, spaceWidth] : spaces_) {
    spacing += spaceWidth;
  }
  // With a box 100 wide, the cursor at 60 and a space of 5, a word of 35 fits and one of 36 wraps
  // (101 > 100.5). The first word of a line never wraps, which would only leave an empty line
  // above it.
  if (lineHasWord_ && cursor_ + spacing + width > boxWidth_ + kFitSlack) {
    spaces_.clear();
    BreakLine(word);
  }
  for (const auto& [space, spaceWidth] : spaces_) {
    Append(space, spaceWidth);
  }
  spaces_.clear();
  Append(word, width);
  lineHasWord_ = true;
}

void LabelLayout::Append(const TextPiece& piece, float width) {
  TextPiece placed = piece;
  placed.x = cursor_;
  pieces_.push_back(placed);
  Line& line = lines_.back();
  line.end = pieces_.size();
  cursor_ += width;
  line.width = cursor_;
  line.height = std::max(line.height, piece.font->LineHeight(piece.size));
  line.ascent = std::max(line.ascent, piece.font->Ascent(piece.size));
}

void LabelLayout::BreakLine(const TextPiece& style) {
  Line& done = lines_.back();
  // Height 0 marks a line that got no pieces; it takes its height from the style at the break, so
  // blank lines keep their room.
  if (done.height == 0.0f) {
    done.height = style.font->LineHeight(style.size);
    done.ascent = style.font->Ascent(style.size);
  }
  lines_.push_back(Line{pieces_.size(), pieces_.size(), 0.0f, 0.0f, 0.0f});
  cursor_ = 0.0f;
  lineHasWord_ = false;
}

void LabelLayout::Place(const Rect& box, glm::vec2 alignment) {
  float total = 0.0f;
  for (const Line& line : lines_) {
    total += line.height;
  }
  // Y grows upwards and lines are laid from the top down. In a box 100 high with 40 of text,
  // alignment.y 0 puts the top at 40 above box.min.y, 0.5 at 70 and 1 at 100.
  float top = box.min.y + (box.size.y - total) * alignment.y + total;
  for (const Line& line : lines_) {
    const float left = box.min.x + (box.size.x - line.width) * alignment.x;
    const float baseline = top - line.ascent;
    for (std::size_t p = line.first; p < line.end; ++p) {
      pieces_[p].x += left;
      pieces_[p].baseline = baseline;
    }
    top -= line.height;
  }
}

}  // namespace bonk
