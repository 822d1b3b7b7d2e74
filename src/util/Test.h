// An editor-only check of the vector interpolations: on validation it puts its own object on
// the arc between t2 and t3 and t4 on the straight line between them.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

namespace bonk {

class Test : public Component {
 public:
  Ref<Transform> t2;
  Ref<Transform> t3;
  Ref<Transform> t4;
  float f = 0.5f;

  void OnValidate() override;
  void Fields(FieldVisitor& visitor) override;
};

}  // namespace bonk
