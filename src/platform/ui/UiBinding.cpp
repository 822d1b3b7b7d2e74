/*
 * Hands each field of a binding to a visitor under its scene-file key, so reading needs no code
 * here.
 */
#include "platform/ui/UiBinding.h"

namespace bonk {

void UiBinding::Fields(FieldVisitor& visitor) {
  visitor.Field("target", target);
  visitor.Field("method", method);
  visitor.Field("int", intArgument);
  visitor.Field("float", floatArgument);
  visitor.Field("bool", boolArgument);
  visitor.Field("string", stringArgument);
  visitor.Field("object", objectArgument);
}

}  // namespace bonk
