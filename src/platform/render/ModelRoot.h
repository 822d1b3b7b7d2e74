// Marks the top object of a spawned model tree with the file it came from, so that a copy of
// an object that already holds its model is recognised and not given a second one.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/FieldVisitor.h"

namespace bonk {

class ModelRoot : public Component {
 public:
  AssetPath model;

  void Fields(FieldVisitor& visitor) override;
};

}  // namespace bonk
