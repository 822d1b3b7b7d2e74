// Places a label's styled text in its rectangle: words wrapped to the width, explicit line
// breaks kept, each line as tall as its largest text, and the block and each line put where
// the label's alignment says. A word wider than the whole rectangle keeps a line to itself.
#pragma once

#include <functional>
#include <glm/vec2.hpp>
#include <string_view>
#include <vector>

#include "platform/math/Color.h"
#include "platform/ui/Rect.h"
#include "platform/ui/RichText.h"

namespace bonk {

class GlFont;

struct TextPiece {
  // A view into the runs given to Lay, which must outlive the pieces.
  std::string_view text;
  const GlFont* font = nullptr;
  // Pixels.
  float size = 0.0f;
  Color color = kWhite;
  float x = 0.0f;
  float baseline = 0.0f;
};

class LabelLayout {
 public:
  // Never null.
  using FontFor = std::function<const GlFont*(bool bold)>;

  // sizes of the runs are in canvas units, scale the pixels per unit; alignment as
  // AlignmentFactors gives it.
  void Lay(const std::vector<TextRun>& runs, const Rect& box, glm::vec2 alignment, float scale,
           const FontFor& fontFor);
  const std::vector<TextPiece>& Pieces() const { return pieces_; }
  int LineCount() const { return static_cast<int>(lines_.size()); }

 private:
  struct Line {
    std::size_t first = 0;
    std::size_t end = 0;
    float width = 0.0f;
    float height = 0.0f;
    float ascent = 0.0f;
  };

  void AddWord(const TextPiece& word, float width);
  void Append(const TextPiece& piece, float width);
  void BreakLine(const TextPiece& style);
  void Place(const Rect& box, glm::vec2 alignment);

  std::vector<TextPiece> pieces_;
  std::vector<Line> lines_;
  // Spaces wait for the next word: at a wrap they are dropped, so no line starts or ends with
  // the space it broke at.
  std::vector<std::pair<TextPiece, float>> spaces_;
  float boxWidth_ = 0.0f;
  float cursor_ = 0.0f;
  bool lineHasWord_ = false;
};

}  // namespace bonk
