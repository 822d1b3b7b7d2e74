#include <gtest/gtest.h>

#include <algorithm>
#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "PhysicsFixture.h"

namespace bonk {
namespace {

// The eight corners of a box of the given half size, in the order a model exporter gives them.
std::vector<glm::vec3> Corners(const glm::vec3& half) {
  std::vector<glm::vec3> points;
  for (const float x : {-half.x, half.x}) {
    for (const float y : {-half.y, half.y}) {
      for (const float z : {-half.z, half.z}) {
        points.emplace_back(x, y, z);
      }
    }
  }
  return points;
}

// The same corners with one pulled in a hair: no longer a box, so it stays a general hull.
std::vector<glm::vec3> NearlyCorners(const glm::vec3& half) {
  std::vector<glm::vec3> points = Corners(half);
  points.front().x += 1e-4f;
  return points;
}

class BoxHullTest : public PhysicsTest {
 protected:
  GameObject& Piece(const std::string& name, const glm::vec3& at, std::vector<glm::vec3> points,
                    const glm::vec3& scale = glm::vec3(1.0f)) {
    GameObject& piece = Make(name, at);
    piece.transform().SetLocalScale(scale);
    Body(piece, false);
    piece.AddComponent<MeshCollider>().points = std::move(points);
    return piece;
  }
};

// Broken scenery's pieces are hulls of box corners: they must land, stack and be hit exactly
// where the same hull would be, whatever their size, scale or corner order.
struct PieceCase {
  const char* name;
  glm::vec3 half;
  glm::vec3 scale;
  bool reversed;
};

class BoxHullRestTest : public BoxHullTest, public ::testing::WithParamInterface<PieceCase> {};

TEST_P(BoxHullRestTest, LandsAndIsHitLikeTheSameHull) {
  const PieceCase& c = GetParam();
  Floor();
  std::vector<glm::vec3> corners = Corners(c.half);
  if (c.reversed) {
    std::reverse(corners.begin(), corners.end());
  }
  // Dropped from low enough that the general hull cannot pass through the floor in one step.
  const float drop = c.half.y * std::abs(c.scale.y) + 0.3f;
  GameObject& box = Piece("Box", {-3.0f, drop, 0.0f}, corners, c.scale);
  GameObject& hull = Piece("Hull", {3.0f, drop, 0.0f}, NearlyCorners(c.half), c.scale);
  auto& log = box.AddComponent<Recorder>();
  Step(150);
  const float boxY = box.transform().Position().y;
  const float hullY = hull.transform().Position().y;
  // Hulls stand a thin margin proud of their points.
  const float expected = c.half.y * std::abs(c.scale.y) + 0.01f;
  EXPECT_NEAR(boxY, expected, 0.004f);
  // The general hull test lets a thin piece sink in by up to most of a centimetre.
  EXPECT_NEAR(boxY, hullY, 0.01f);
  EXPECT_EQ(std::count(log.enters.begin(), log.enters.end(), "Floor"), 1);
  const glm::vec3 down(0.0f, -1.0f, 0.0f);
  const auto boxHit = Physics().Raycast({-3.0f, 5.0f, 0.0f}, down, 10.0f);
  const auto hullHit = Physics().Raycast({3.0f, 5.0f, 0.0f}, down, 10.0f);
  ASSERT_TRUE(boxHit);
  ASSERT_TRUE(hullHit);
  EXPECT_EQ(boxHit->collider->gameObject().Name(), "Box");
  // Bullet's ray test against convex shapes is good to a few millimetres.
  EXPECT_NEAR(boxHit->point.y, boxY + expected, 0.008f);
  EXPECT_NEAR(boxHit->point.y, hullHit->point.y, 0.008f);
}

INSTANTIATE_TEST_SUITE_P(
    Pieces, BoxHullRestTest,
    ::testing::Values(PieceCase{"cube", glm::vec3(0.31f), glm::vec3(1.0f), false},
                      PieceCase{"plate", {0.6f, 0.06f, 0.6f}, glm::vec3(1.0f), true},
                      PieceCase{"thinPlank", {1.3f, 0.04f, 0.07f}, glm::vec3(1.0f), false},
                      PieceCase{"scaled", {0.48f, 0.06f, 0.48f}, {0.5f, 0.7f, 1.5f}, false},
                      PieceCase{"mirrored", {0.13f, 0.1f, 0.1f}, {-1.0f, 1.0f, 1.0f}, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BoxHullTest, PlatesStackOnEachOther) {
  Floor();
  const glm::vec3 half(0.6f, 0.06f, 0.6f);
  GameObject& bottom = Piece("Bottom", {0.0f, 0.3f, 0.0f}, Corners(half));
  GameObject& top = Piece("Top", {0.1f, 0.8f, 0.0f}, Corners(half));
  Step(150);
  const float thickness = 2.0f * (half.y + 0.01f);
  EXPECT_NEAR(bottom.transform().Position().y, 0.5f * thickness, 0.004f);
  EXPECT_NEAR(top.transform().Position().y, 1.5f * thickness, 0.008f);
  EXPECT_TRUE(top.GetComponent<RigidBody>()->IsSleeping());
}

// Corners of a box that does not sit on the object's origin stand where they are drawn.
TEST_F(BoxHullTest, CornersOffTheOriginRestWhereTheyAre) {
  Floor();
  std::vector<glm::vec3> corners = Corners(glm::vec3(0.31f));
  for (glm::vec3& corner : corners) {
    corner.y += 0.31f;
  }
  GameObject& piece = Piece("Piece", {0.0f, 0.2f, 0.0f}, corners);
  Step(150);
  EXPECT_NEAR(piece.transform().Position().y, 0.01f, 0.004f);
  const auto hit = Physics().Raycast({0.0f, 5.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 10.0f);
  ASSERT_TRUE(hit);
  // Bullet's ray test against a general hull is looser than against a box.
  EXPECT_NEAR(hit->point.y, piece.transform().Position().y + 0.63f, 0.015f);
}

// A piece knocked onto its side tips over and lies flat, as a real plate would.
TEST_F(BoxHullTest, PlateOnItsEdgeFallsFlat) {
  Floor();
  const glm::vec3 half(0.06f, 0.48f, 0.6f);
  GameObject& plate = Piece("Plate", {0.0f, 0.6f, 0.0f}, Corners(half));
  plate.transform().SetEulerAngles({0.0f, 0.0f, 30.0f});
  Step(200);
  EXPECT_NEAR(plate.transform().Position().y, half.x + 0.01f, 0.004f);
}

}  // namespace
}  // namespace bonk
