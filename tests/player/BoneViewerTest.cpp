// The skeleton drawing of the editor view.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "platform/core/Gizmos.h"
#include "platform/core/World.h"
#include "player/BoneViewer.h"

namespace bonk {
namespace {

using Kind = RecordingGizmos::Kind;

TEST(BoneViewerTest, DrawsEveryActiveBoneAndALineToEachActiveChild) {
  World world;
  Transform& hips = world.CreateObject("Hips").transform();
  Transform& spine = world.CreateObject("Spine", &hips).transform();
  Transform& leg = world.CreateObject("Leg", &hips).transform();
  Transform& head = world.CreateObject("Head", &spine).transform();
  Transform& hidden = world.CreateObject("Hidden", &spine).transform();
  // This object's own active flag stays on, so it is left out only because the walk does not go
  // below its hidden parent.
  world.CreateObject("UnderHidden", &hidden);
  hidden.gameObject().SetActive(false);
  // Local offsets add up along the chain: Head sits at y = 1 + 0.5 = 1.5 in the world, which is
  // where its sphere and the end of its line are expected.
  spine.SetLocalPosition({0.0f, 1.0f, 0.0f});
  leg.SetLocalPosition({0.3f, -1.0f, 0.0f});
  head.SetLocalPosition({0.0f, 0.5f, 0.0f});

  BoneViewer& viewer = world.CreateObject("Viewer").AddComponent<BoneViewer>();
  viewer.armatureColor = {1.0f, 0.0f, 0.0f, 1.0f};
  viewer.boneColor = {0.0f, 0.0f, 1.0f, 1.0f};
  viewer.rootBones = {Ref<Transform>(hips)};

  RecordingGizmos gizmos;
  world.DrawGizmos(gizmos);

  // Depth first, a bone before its children: hips, spine, head, leg; the hidden bone and
  // everything under it are skipped.
  const std::vector<std::pair<Kind, glm::vec3>> expected = {
      {Kind::WireSphere, {0.0f, 0.0f, 0.0f}},  {Kind::Line, {0.0f, 1.0f, 0.0f}},
      {Kind::WireSphere, {0.0f, 1.0f, 0.0f}},  {Kind::Line, {0.0f, 1.5f, 0.0f}},
      {Kind::WireSphere, {0.0f, 1.5f, 0.0f}},  {Kind::Line, {0.3f, -1.0f, 0.0f}},
      {Kind::WireSphere, {0.3f, -1.0f, 0.0f}},
  };
  // Four spheres, one for each active bone, and three lines, one for each active child, make seven
  // shapes. The assertion stops the test here on a mismatch, so the loop cannot index past the
  // recorded shapes.
  ASSERT_EQ(gizmos.shapes.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const RecordingGizmos::Shape& shape = gizmos.shapes[i];
    EXPECT_EQ(shape.kind, expected[i].first) << i;
    // A line is checked at its far end, the child's position, and a sphere at its centre. Each
    // line therefore has the same point as the sphere that follows it.
    const glm::vec3 where = shape.kind == Kind::Line ? shape.b : shape.a;
    EXPECT_NEAR(glm::distance(where, expected[i].second), 0.0f, 1e-5f) << i;
    EXPECT_EQ(shape.color, shape.kind == Kind::Line ? viewer.boneColor : viewer.armatureColor);
    if (shape.kind == Kind::WireSphere) {
      EXPECT_FLOAT_EQ(shape.radius, 0.05f);
    }
  }
}

TEST(BoneViewerTest, EmptyRootIsAnErrorAtThatRoot) {
  World world;
  BoneViewer& viewer = world.CreateObject("Viewer").AddComponent<BoneViewer>();
  viewer.rootBones = {Ref<Transform>()};
  RecordingGizmos gizmos;
  // Rethrowing is not switched on in this world, so the error raised while drawing shows up in the
  // hook error count. The empty root is the first one, so no shape comes before it.
  world.DrawGizmos(gizmos);
  EXPECT_EQ(world.HookErrorCount(), 1);
  EXPECT_TRUE(gizmos.shapes.empty());
}

}  // namespace
}  // namespace bonk
