// Bodies that move inside the step keep colliding however the world around them changes.
#include <string>
#include <vector>

#include "PhysicsFixture.h"

namespace bonk {
namespace {

class MoversTest : public PhysicsTest {
 protected:
  GameObject& Drop(const std::string& name, float x, bool kinematic) {
    GameObject& crate = Make(name, {x, 4.0f, 0.0f});
    Box(crate, {1.0f, 1.0f, 1.0f});
    Body(crate, kinematic);
    return crate;
  }
};

// Crates dropped onto the floor land on it, also when other objects left the world while
// they fell, when they came after that, and when they were held kinematic and let go.
TEST_F(MoversTest, FallingCratesLandWhateverCameAndWent) {
  Floor();
  std::vector<GameObject*> crates;
  for (int i = 0; i < 4; ++i) {
    crates.push_back(&Drop("Early" + std::to_string(i), 2.0f * static_cast<float>(i), false));
  }
  GameObject& marker = Make("Marker", {0.0f, 8.0f, 5.0f});
  Box(marker, {1.0f, 1.0f, 1.0f});
  Step(10);
  // The first crate and some scenery leave: the objects entered last take their places.
  world.Destroy(*crates.front());
  crates.erase(crates.begin());
  world.Destroy(marker);
  crates.push_back(&Drop("Late", 10.0f, false));
  GameObject& held = Drop("Held", 12.0f, true);
  Step(5);
  held.GetComponent<RigidBody>()->isKinematic = false;
  crates.push_back(&held);
  Step(150);
  for (GameObject* crate : crates) {
    EXPECT_NEAR(crate->transform().Position().y, 0.5f, 0.05f) << crate->Name();
  }
}

}  // namespace
}  // namespace bonk
