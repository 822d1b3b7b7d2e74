#include "util/Test.h"

#include "platform/core/FieldVisitor.h"
#include "platform/math/Mathf.h"
#include "platform/math/Vector.h"

namespace bonk {

void Test::OnValidate() {
  // Half-filled in the editor is normal while the fields are being set.
  if (!t2 || !t3 || !t4) {
    return;
  }
  const glm::vec3 from = t2->Position();
  const glm::vec3 to = t3->Position();
  transform().SetPosition(Slerp(from, to, f));
  t4->SetPosition(Lerp(from, to, Clamp01(f)));
}

void Test::Fields(FieldVisitor& visitor) {
  visitor.Field("t2", t2);
  visitor.Field("t3", t3);
  visitor.Field("t4", t4);
  visitor.Field("f", f);
}

}  // namespace bonk
