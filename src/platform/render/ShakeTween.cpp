#include "platform/render/ShakeTween.h"

#include <cmath>
#include <cstdint>

#include "platform/core/FieldVisitor.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace bonk {

void ShakeTween::Fields(FieldVisitor& visitor) {
  visitor.Field("amplitude", amplitude);
  visitor.Field("frequency", frequency);
  visitor.Field("seed", seed);
}

void ShakeTween::OnCreate() {
  random_.Seed(static_cast<std::uint64_t>(seed));
}

void ShakeTween::OnEnable() {
  sinceOffset_ = 0.0f;
  // The shake shows in the very frame it is switched on.
  Apply(NextOffset());
}

void ShakeTween::OnDisable() {
  Restore();
}

void ShakeTween::OnFrame() {
  sinceOffset_ += Time::deltaTime;
  if (frequency > 0.0f && sinceOffset_ >= 1.0f / frequency) {
    sinceOffset_ = std::fmod(sinceOffset_, 1.0f / frequency);
    Apply(NextOffset());
    return;
  }
  Apply(offset_);
}

glm::vec3 ShakeTween::NextOffset() {
  const float reach = std::abs(amplitude);
  return {random_.Range(-reach, reach), random_.Range(-reach, reach), random_.Range(-reach, reach)};
}

void ShakeTween::Apply(const glm::vec3& offset) {
  Transform& t = transform();
  const glm::vec3 current = t.LocalPosition();
  // Whatever moved the object since our last write moved the unshaken position too.
  if (!applied_) {
    base_ = current;
  } else if (current != written_) {
    base_ = current - offset_;
  }
  offset_ = offset;
  written_ = base_ + offset_;
  applied_ = true;
  t.SetLocalPosition(written_);
}

void ShakeTween::Restore() {
  if (!applied_) {
    return;
  }
  Transform& t = transform();
  const glm::vec3 current = t.LocalPosition();
  // Untouched since our write: go back to the remembered position itself, not a sum that
  // rounding could leave a hair off.
  t.SetLocalPosition(current == written_ ? base_ : current - offset_);
  offset_ = glm::vec3(0.0f);
  applied_ = false;
}

}  // namespace bonk
