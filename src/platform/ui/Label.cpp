/*
 * Turns the label's text into styled runs and keeps them with the text, base style and richText
 * flag they came from, so the returned reference shows new contents after a reparse.
 */
#include "platform/ui/Label.h"

namespace bonk {

const std::vector<TextRun>& Label::Runs() const {
  const TextStyle base{fontSize, color, bold};
  if (parsed_ && parsedText_ == text && parsedBase_ == base && parsedRichText_ == richText) {
    return runs_;
  }
  parsed_ = true;
  parsedText_ = text;
  parsedBase_ = base;
  parsedRichText_ = richText;
  runs_.clear();
  if (!richText) {
    // Empty text gives no run at all, as with ParseRichText.
    if (!text.empty()) {
      runs_.push_back(TextRun{text, base});
    }
  } else {
    runs_ = ParseRichText(text, base);
  }
  return runs_;
}

void Label::Fields(FieldVisitor& visitor) {
  Graphic::Fields(visitor);
  visitor.Field("text", text);
  visitor.Field("font", font);
  visitor.Field("fontSize", fontSize);
  visitor.Field("bold", bold);
  visitor.Field("alignment", alignment);
  visitor.Field("richText", richText);
}

}  // namespace bonk
