// Text over its rectangle, with the rich-text tags of RichText.h. Game code sets the text
// through fmt, as the game's "{0}" formats are fmt's: label.Format("{0}", coins).
#pragma once

#include <fmt/format.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/core/FieldVisitor.h"
#include "platform/ui/Alignment.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RichText.h"

namespace bonk {

class Label : public Graphic {
 public:
  // Text lets the pointer through to what lies under it unless raycastTarget is set.
  Label() { raycastTarget = false; }

  std::string text;
  // Empty: the game's default font.
  AssetPath font;
  // Canvas units.
  float fontSize = 36.0f;
  bool bold = false;
  Alignment alignment = Alignment::MiddleCenter;
  // Off: tags are shown as they stand.
  bool richText = true;

  template <class... Args>
  void Format(fmt::format_string<Args...> format, Args&&... args) {
    text = fmt::format(format, std::forward<Args>(args)...);
  }

  // The text in styled runs, starting from the label's own size, colour and weight. Parsed
  // again only when the text or the style changed, as it is asked for every drawn frame.
  const std::vector<TextRun>& Runs() const;

  void Fields(FieldVisitor& visitor) override;

 private:
  // What Runs parsed last, and from what.
  mutable bool parsed_ = false;
  mutable std::string parsedText_;
  mutable TextStyle parsedBase_;
  mutable bool parsedRichText_ = true;
  mutable std::vector<TextRun> runs_;
};

}  // namespace bonk
