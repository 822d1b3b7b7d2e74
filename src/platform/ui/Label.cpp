#include "platform/ui/Label.h"

namespace bonk {

std::vector<TextRun> Label::Runs() const {
  const TextStyle base{fontSize, color, bold};
  if (!richText) {
    if (text.empty()) {
      return {};
    }
    return {TextRun{text, base}};
  }
  return ParseRichText(text, base);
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
