// Growth with points: the size formula and its cap, the eased change, the pulse, restarts.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/vec3.hpp>
#include <ostream>

#include "platform/core/World.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "player/ObjectScaler.h"

namespace bonk {
namespace {

// Powers of two keep the progress sums exact.
constexpr float kFrame = 1.0f / 16.0f;
// The uniform scale whose vector is 10 long: s * sqrt(3) = 10 gives about 5.77 on each axis.
const float kCap = 10.0f / std::sqrt(3.0f);

void ExpectUniformScale(const glm::vec3& scale, float expected) {
  EXPECT_NEAR(scale.x, expected, 1e-4f);
  EXPECT_NEAR(scale.y, expected, 1e-4f);
  EXPECT_NEAR(scale.z, expected, 1e-4f);
}

class ObjectScalerTest : public ::testing::Test {
 protected:
  // With the linear curve the eased share equals the progress, so expected scales can be worked
  // out by hand: from 1 to 1.8 at progress 0.25 is 1 + 0.8 * 0.25 = 1.2.
  void SetUp() override {
    world.SetRethrowHookErrors(true);
    scaler.curve = Curve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    world.Tick(kFrame);
  }
  glm::vec3 Scale() const { return object.transform().LocalScale(); }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) {
      world.Tick(kFrame);
    }
  }
  // Runs a change to its end.
  void GrowTo(int points, float initScale = 1.0f) {
    // A change of 0.25 s takes four frames of 1/16 s, which is why four ticks are enough to see it
    // finished.
    scaler.ScaleObject(points, initScale, 0.25f);
    Frames(4);
    ASSERT_FALSE(scaler.scaling);
  }

  // The order of these members matters: the object is created in the world and the scaler on the
  // object, each by its initializer.
  World world;
  GameObject& object = world.CreateObject("Character");
  ObjectScaler& scaler = object.AddComponent<ObjectScaler>();
};

// One row of the size table: factor is the scale expected on all three axes for these points and
// this initScale.
struct SizeCase {
  int points;
  float initScale;
  float factor;
};

void PrintTo(const SizeCase& c, std::ostream* out) {
  *out << c.points << " points, initScale " << c.initScale;
}

class ObjectScalerSizeTest : public ObjectScalerTest,
                             public ::testing::WithParamInterface<SizeCase> {};

// With initScale 1 the rows from 2 points on follow 1 + 0.4 * points: 11 points give 5.4, and 12
// would give 5.8, which the cap cuts to about 5.77. One point is a case of its own and gives 1.
// With initScale 2 the cap is met at 6 points already.
TEST_P(ObjectScalerSizeTest, TargetFollowsThePointsUpToTheLengthCap) {
  const SizeCase size = GetParam();
  // Nothing scaled yet, so even a request for 1 point is accepted.
  scaler.points = 0;
  // With no duration the target is set by the call, but the object takes it only on the next tick.
  scaler.ScaleObject(size.points, size.initScale, 0.0f);
  ExpectUniformScale(scaler.destinationScale, size.factor);
  world.Tick(kFrame);
  ExpectUniformScale(Scale(), size.factor);
  EXPECT_EQ(scaler.points, size.points);
}

INSTANTIATE_TEST_SUITE_P(
    Points, ObjectScalerSizeTest,
    ::testing::Values(SizeCase{1, 1, 1.0f}, SizeCase{2, 1, 1.8f}, SizeCase{3, 1, 2.2f},
                      SizeCase{4, 1, 2.6f}, SizeCase{5, 1, 3.0f}, SizeCase{6, 1, 3.4f},
                      SizeCase{7, 1, 3.8f}, SizeCase{8, 1, 4.2f}, SizeCase{9, 1, 4.6f},
                      SizeCase{10, 1, 5.0f}, SizeCase{11, 1, 5.4f}, SizeCase{12, 1, kCap},
                      SizeCase{40, 1, kCap}, SizeCase{1, 2, 1.0f}, SizeCase{2, 2, 2.0f},
                      SizeCase{3, 2, 3.0f}, SizeCase{4, 2, 4.0f}, SizeCase{5, 2, 5.0f},
                      SizeCase{6, 2, kCap}, SizeCase{9, 2, kCap}));

// Traces a change from 1 to 1.8 over four frames. They show progress 0, 0.25 and 0.5, and then the
// target itself, so the value at 0.75 never appears.
TEST_F(ObjectScalerTest, ChangeShowsTheCurveFromZeroAndSnapsOnTheLastFrame) {
  scaler.ScaleObject(2, 1.0f, 0.25f);
  EXPECT_TRUE(scaler.increasing);
  EXPECT_TRUE(scaler.scaling);
  world.Tick(kFrame);
  ExpectUniformScale(Scale(), 1.0f);  // the curve's value at 0
  world.Tick(kFrame);
  ExpectUniformScale(Scale(), 1.2f);
  world.Tick(kFrame);
  ExpectUniformScale(Scale(), 1.4f);
  EXPECT_TRUE(scaler.scaling);
  world.Tick(kFrame);
  ExpectUniformScale(Scale(), 1.8f);
  EXPECT_FALSE(scaler.scaling);
}

TEST_F(ObjectScalerTest, OvershootingCurveOvershootsTheTarget) {
  // The middle key lies exactly on the progress that is checked, so the result is 1 + 0.8 * 1.5 =
  // 2.2, above the target of 1.8, and doesn't depend on how the curve runs between its keys.
  scaler.curve = Curve({{0.0f, 0.0f, 0.0f, 0.0f}, {0.5f, 1.5f, 0.0f, 0.0f}, {1.0f, 1.0f}});
  scaler.ScaleObject(2, 1.0f, 1.0f);
  Frames(9);  // progress 0.5 is shown on the ninth frame
  ExpectUniformScale(Scale(), 1.0f + 0.8f * 1.5f);
}

// A request for fewer points plays a pulse at the present size: from 80 percent of 2.2, which is
// 1.76, over 1.87 on the second frame and back to 2.2. The stored count stays at the higher value.
TEST_F(ObjectScalerTest, LowerPointsPulseFromEightyPercentAndKeepTheSize) {
  GrowTo(3);
  ExpectUniformScale(Scale(), 2.2f);

  // A revived player with 1 point: the scaler remembers 3.
  scaler.ScaleObject(1, 1.0f, 0.25f);
  EXPECT_FALSE(scaler.increasing);
  EXPECT_EQ(scaler.points, 3);
  ExpectUniformScale(scaler.oldScale, 0.8f * 2.2f);
  world.Tick(kFrame);
  ExpectUniformScale(Scale(), 0.8f * 2.2f);
  world.Tick(kFrame);
  ExpectUniformScale(Scale(), 0.8f * 2.2f + 0.25f * 0.2f * 2.2f);
  Frames(2);
  ExpectUniformScale(Scale(), 2.2f);
  EXPECT_FALSE(scaler.scaling);
}

// The request is compared with the stored count, not with the last one asked for. After the pulse
// for 1 point the count is still 3, so asking for 3 again starts nothing and leaves the flags as
// the pulse left them.
TEST_F(ObjectScalerTest, UnchangedPointCountIsIgnoredEntirely) {
  GrowTo(3);
  ASSERT_TRUE(scaler.increasing);
  scaler.ScaleObject(3, 1.0f, 0.25f);
  EXPECT_TRUE(scaler.increasing);
  EXPECT_FALSE(scaler.scaling);

  scaler.ScaleObject(1, 1.0f, 0.25f);  // a pulse clears increasing
  Frames(4);
  scaler.ScaleObject(3, 1.0f, 0.25f);  // still the stored count
  EXPECT_FALSE(scaler.increasing);
  EXPECT_FALSE(scaler.scaling);
}

// Both 12 and 13 points lead to the capped size, so there is nothing to grow. Unlike a request for
// fewer points, this pulse does store the new count.
TEST_F(ObjectScalerTest, AtTheCapEveryFurtherKillOnlyPulses) {
  GrowTo(12);
  ExpectUniformScale(Scale(), kCap);
  scaler.ScaleObject(13, 1.0f, 0.25f);
  EXPECT_FALSE(scaler.increasing);
  EXPECT_EQ(scaler.points, 13);
  world.Tick(kFrame);
  ExpectUniformScale(Scale(), 0.8f * kCap);
}

// The new change begins at the 1.2 reached so far, not at the first target of 1.8, so the size
// doesn't jump. Its second frame shows 1.2 + 0.25 * 1.0 = 1.45.
TEST_F(ObjectScalerTest, RequestDuringAChangeRestartsFromTheCurrentScale) {
  scaler.ScaleObject(2, 1.0f, 0.25f);
  Frames(2);
  ExpectUniformScale(Scale(), 1.2f);
  scaler.ScaleObject(3, 1.0f, 0.25f);
  ExpectUniformScale(scaler.oldScale, 1.2f);
  world.Tick(kFrame);
  ExpectUniformScale(Scale(), 1.2f);
  world.Tick(kFrame);
  ExpectUniformScale(Scale(), 1.2f + 0.25f * (2.2f - 1.2f));
}

// Stopping drops the rest of the change but keeps its target. ScalingEnding can therefore still
// apply 1.8, and does so within the call, without waiting for a tick.
TEST_F(ObjectScalerTest, StopKeepsTheScaleReachedAndEndingSnapsToTheTarget) {
  scaler.ScaleObject(2, 1.0f, 0.25f);
  Frames(2);
  scaler.StopScaling();
  Frames(3);
  ExpectUniformScale(Scale(), 1.2f);

  scaler.ScalingEnding();
  EXPECT_FALSE(scaler.scaling);
  ExpectUniformScale(Scale(), 1.8f);
}

// The skin sits two levels below the scaler's object and no field is pointed at it, so the swap
// has to find it in the hierarchy. Three different materials show that the number of slots and
// their order survive.
TEST_F(ObjectScalerTest, BlankMaterialReplacesEverySkinMaterialAndGoesBack) {
  GameObject& model = world.CreateObject("Model", &object.transform());
  auto& skin = world.CreateObject("Body", &model.transform()).AddComponent<SkinnedMeshRenderer>();
  const std::vector<Material> own{{"skin", kRed, {}}, {"cloth", kBlue, {}}, {"hat", kGreen, {}}};
  skin.materials = own;
  scaler.blankMaterial = Material{"blank", kWhite, {}};

  scaler.SetBlankMaterial();
  ASSERT_EQ(skin.materials.size(), 3u);
  for (const Material& material : skin.materials) {
    EXPECT_EQ(material, scaler.blankMaterial);
  }
  scaler.RemoveBlankMaterial();
  EXPECT_EQ(skin.materials, own);
}

}  // namespace
}  // namespace bonk
