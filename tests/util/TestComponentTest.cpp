// The editor check places its object on the arc and t4 on the line between t2 and t3.
#include "util/Test.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "platform/core/World.h"

namespace bonk {
namespace {

TEST(TestComponentTest, ValidationPlacesArcAndLinePoints) {
  World world;
  Transform& t2 = world.CreateObject("t2").transform();
  Transform& t3 = world.CreateObject("t3").transform();
  Transform& t4 = world.CreateObject("t4").transform();
  t2.SetPosition({2.0f, 0.0f, 0.0f});
  t3.SetPosition({0.0f, 0.0f, 2.0f});
  // Qualified: inside a test body "Test" names the test framework's base class.
  bonk::Test& check = world.CreateObject("Check").AddComponent<bonk::Test>();
  check.t2 = t2;
  check.t3 = t3;
  check.t4 = t4;

  check.OnValidate();
  const glm::vec3 onArc = check.transform().Position();
  EXPECT_NEAR(glm::length(onArc), 2.0f, 1e-4f);
  EXPECT_NEAR(onArc.x, onArc.z, 1e-4f);
  EXPECT_NEAR(glm::distance(t4.Position(), glm::vec3(1.0f, 0.0f, 1.0f)), 0.0f, 1e-5f);

  check.f = 3.0f;
  check.OnValidate();
  EXPECT_NEAR(glm::distance(t4.Position(), t3.Position()), 0.0f, 1e-5f);
}

}  // namespace
}  // namespace bonk
