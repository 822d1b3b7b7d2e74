// Placing a transform in world space in one call gives the bits of placing, then turning it,
// however the parent has changed since the last step.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/math/Rotation.h"

namespace bonk::test {
namespace {

template <class T>
bool SameBits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// Two children under twin parents: one placed then turned, one placed and turned at once.
class PlaceAndTurnTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (Transform* parent : {&plainParent, &keptParent}) {
      parent->SetPosition({4.0f, -2.0f, 7.5f});
      parent->SetRotation(Euler(10.0f, 35.0f, -5.0f));
      parent->SetLocalScale({1.5f, 1.5f, 1.5f});
    }
  }

  // Steps both children on and checks they hold the same local pose.
  void Step(int step) {
    const float s = static_cast<float>(step);
    const glm::vec3 position{0.3f * s - 1.0f, 0.1f * s, 2.0f - 0.7f * s};
    const glm::quat rotation = Euler(3.0f * s, 11.0f * s, -2.0f * s);
    plain.SetPosition(position);
    plain.SetRotation(rotation);
    kept.SetPositionAndRotation(position, rotation);
    ASSERT_TRUE(SameBits(kept.LocalPosition(), plain.LocalPosition())) << step;
    ASSERT_TRUE(SameBits(kept.LocalRotation(), plain.LocalRotation())) << step;
    ASSERT_TRUE(SameBits(kept.LocalToWorld(), plain.LocalToWorld())) << step;
  }

  World world;
  Transform& plainParent = world.CreateObject("PlainParent").transform();
  Transform& keptParent = world.CreateObject("KeptParent").transform();
  Transform& plain = world.CreateObject("Plain", &plainParent).transform();
  Transform& kept = world.CreateObject("Kept", &keptParent).transform();
};

TEST_F(PlaceAndTurnTest, FollowsEveryChangeOfTheParent) {
  GameObject& plainOther = world.CreateObject("PlainOther");
  GameObject& keptOther = world.CreateObject("KeptOther");
  plainOther.transform().SetPosition({-9.0f, 1.0f, 3.0f});
  keptOther.transform().SetPosition({-9.0f, 1.0f, 3.0f});
  struct Change {
    const char* what;
    std::function<void(Transform& parent, Transform& child, Transform& other)> apply;
  };
  const Change changes[] = {
      {"nothing", [](Transform&, Transform&, Transform&) {}},
      {"the parent moves",
       [](Transform& parent, Transform&, Transform&) {
         parent.Translate({0.5f, 0.0f, -1.0f});
       }},
      {"the parent turns",
       [](Transform& parent, Transform&, Transform&) {
         parent.Rotate({0.0f, 20.0f, 0.0f});
       }},
      {"the parent grows",
       [](Transform& parent, Transform&, Transform&) {
         parent.SetLocalScale({2.0f, 1.0f, 2.0f});
       }},
      {"the grandparent moves",
       [](Transform& parent, Transform&, Transform& other) {
         parent.SetParent(&other);
         other.Translate({1.0f, 2.0f, 3.0f});
       }},
      {"another parent",
       [](Transform&, Transform& child, Transform& other) { child.SetParent(&other); }},
      {"no parent", [](Transform&, Transform& child, Transform&) { child.SetParent(nullptr); }},
      {"a parent again",
       [](Transform& parent, Transform& child, Transform&) { child.SetParent(&parent); }},
  };
  int step = 0;
  for (const Change& change : changes) {
    SCOPED_TRACE(change.what);
    change.apply(plainParent, plain, plainOther.transform());
    change.apply(keptParent, kept, keptOther.transform());
    // Several steps after each change: the first reads the parent again, the rest reuse it.
    for (int i = 0; i < 3; ++i) {
      Step(++step);
    }
  }
}

}  // namespace
}  // namespace bonk::test
