#include "platform/ui/Label.h"

namespace bonk {

const std::vector<TextRun>& Label::Runs() const {
  const TextStyle base{fontSize, color, bold};
  if (parsed_ && parsed_->text == text && parsed_->base == base && parsed_->richText == richText) {
    return parsed_->runs;
  }
  if (!parsed_) {
    parsed_.emplace();
  }
  parsed_->text = text;
  parsed_->base = base;
  parsed_->richText = richText;
  parsed_->runs.clear();
  if (!richText) {
    if (!text.empty()) {
      parsed_->runs.push_back(TextRun{text, base});
    }
  } else {
    parsed_->runs = ParseRichText(text, base);
  }
  return parsed_->runs;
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
