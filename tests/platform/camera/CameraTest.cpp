// The camera's projection: screen points, depth, the frustum, and which camera is the main one.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <glm/trigonometric.hpp>
#include <limits>
#include <vector>

#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/math/Rotation.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"

namespace bonk {
namespace {

// Checks the camera's projection by comparing independent routes to the same answer: screen points
// against hand-computed view edges, frustum planes against screen points, rays against the points
// they came from. The fixture holds one tagged camera in a world, and each test poses it and then
// asks. The screen size is global, so it is reset before and after every test; the pixel numbers
// used here assume the 1080 by 1920 it resets to. Two tests change the view between questions to
// make sure that no answer from the earlier view is given again.
struct Pose {
  glm::vec3 position;
  glm::vec3 euler;
};

class CameraTest : public ::testing::Test {
 protected:
  // The reset comes first so that no size set elsewhere leaks in. The tag is what lets
  // Camera::Main find this camera.
  CameraTest() {
    Screen::Reset();
    GameObject& object = world.CreateObject("Camera");
    object.SetTag("MainCamera");
    camera = &object.AddComponent<Camera>();
  }
  ~CameraTest() override { Screen::Reset(); }
  void Place(const Pose& pose) {
    camera->transform().SetPositionAndRotation(pose.position, Euler(pose.euler));
  }
  World world;
  Camera* camera = nullptr;
};

// Tests pick entries by index, so the order matters: 0 must stay at the origin and unturned
// because boxes are placed around it in world space, and 3 is turned about all three axes.
const std::vector<Pose> kPoses = {
    {{0, 0, 0}, {0, 0, 0}},
    {{3, 5, -10}, {20, 45, 0}},
    {{-120, 40, -35}, {45, 0, 0}},
    {{7, -2, 9}, {-30, 200, 15}},
};

TEST_F(CameraTest, APointStraightAheadIsAtTheScreenCentreAtItsDistance) {
  for (const Pose& pose : kPoses) {
    Place(pose);
    const Transform& t = camera->transform();
    for (float distance : {0.5f, 20.0f, 700.0f}) {
      const glm::vec3 screen = camera->WorldToScreenPoint(t.Position() + t.Forward() * distance);
      EXPECT_NEAR(screen.x, 540.0f, 0.05f) << "distance " << distance;
      EXPECT_NEAR(screen.y, 960.0f, 0.05f) << "distance " << distance;
      // The allowed error grows with distance, since float rounding does: 0.007 at 700, but
      // 0.000005 at 0.5.
      EXPECT_NEAR(screen.z, distance, distance * 1e-5f);
    }
  }
}

TEST_F(CameraTest, RightIsLargerXUpIsLargerYAndBehindIsNegativeDepth) {
  for (const Pose& pose : kPoses) {
    Place(pose);
    const Transform& t = camera->transform();
    const glm::vec3 ahead = t.Position() + t.Forward() * 10.0f;
    const glm::vec3 centre = camera->WorldToScreenPoint(ahead);
    // At depth 10 with a 60 degree view, 960 pixels cover 5.77 units, so one unit is about 166
    // pixels. The margin of 10 therefore tests the direction, not the exact size.
    EXPECT_GT(camera->WorldToScreenPoint(ahead + t.Right()).x, centre.x + 10.0f);
    EXPECT_LT(camera->WorldToScreenPoint(ahead - t.Right()).x, centre.x - 10.0f);
    EXPECT_GT(camera->WorldToScreenPoint(ahead + t.Up()).y, centre.y + 10.0f);
    const glm::vec3 behind =
        camera->WorldToScreenPoint(t.Position() - t.Forward() * 10.0f + t.Right() * 3.0f);
    EXPECT_NEAR(behind.z, -10.0f, 1e-3f);
    // Behind the camera only the sign and size of the depth are promised; x and y merely have to
    // be finite.
    EXPECT_TRUE(std::isfinite(behind.x) && std::isfinite(behind.y));
  }
}

TEST_F(CameraTest, TheEdgesOfTheFieldOfViewAreTheEdgesOfTheScreen) {
  struct Case {
    int width;
    int height;
    float fov;
  };
  for (const Case& c : {Case{1080, 1920, 60.0f}, Case{1920, 1080, 68.0f}, Case{500, 500, 30.0f}}) {
    Screen::SetSize(c.width, c.height);
    camera->fieldOfView = c.fov;
    // The field of view spans the height, and the width follows from the aspect. For 1080 by 1920
    // at 60 degrees the halves are 0.577 and 0.325 per unit of depth, so at depth 10 the top right
    // corner is (3.25, 5.77, 10). The camera is never moved in this test, so such a point can be
    // passed as a world position.
    const float halfHeight = std::tan(glm::radians(c.fov / 2.0f));
    const float halfWidth = halfHeight * static_cast<float>(c.width) / static_cast<float>(c.height);
    const float depth = 10.0f;
    const glm::vec3 topRight =
        camera->WorldToScreenPoint({halfWidth * depth, halfHeight * depth, depth});
    const glm::vec3 bottomLeft =
        camera->WorldToScreenPoint({-halfWidth * depth, -halfHeight * depth, depth});
    EXPECT_NEAR(topRight.x, static_cast<float>(c.width), 0.05f);
    EXPECT_NEAR(topRight.y, static_cast<float>(c.height), 0.05f);
    EXPECT_NEAR(bottomLeft.x, 0.0f, 0.05f);
    EXPECT_NEAR(bottomLeft.y, 0.0f, 0.05f);
  }
}

// Plane normals point into the view, so one negative distance puts the point outside. A point
// exactly on a plane counts as inside.
bool InsideAllPlanes(const FrustumPlanes& planes, const glm::vec3& point) {
  for (const Plane& plane : planes) {
    if (plane.DistanceToPoint(point) < 0.0f) {
      return false;
    }
  }
  return true;
}

TEST_F(CameraTest, FrustumPlanesAgreeWithScreenPoints) {
  // The fixed seed gives the same points on every run, so a failure can be repeated.
  RandomGenerator random(7);
  int checked = 0;
  int inside = 0;
  for (const Pose& pose : kPoses) {
    Place(pose);
    // Brought in to 60 so that depths drawn up to 80 also land beyond the far plane. The near
    // distance is left at its default, which the 0.3 below has to match.
    camera->farClipPlane = 60.0f;
    const FrustumPlanes planes = camera->FrustumPlanes();
    for (int i = 0; i < 2000; ++i) {
      // Around the view volume: behind, beside, beyond the far plane and inside it.
      const Transform& t = camera->transform();
      const float depth = random.Range(-20.0f, 80.0f);
      // The sideways offsets scale with depth, so points spread evenly over the view at any
      // distance: up to 0.5 against a half width of 0.325, and up to 1.0 against a half height of
      // 0.577.
      const glm::vec3 point = pose.position + t.Forward() * depth +
                              t.Right() * random.Range(-0.5f, 0.5f) * depth +
                              t.Up() * random.Range(-1.0f, 1.0f) * depth;
      const glm::vec3 screen = camera->WorldToScreenPoint(point);
      // Points on a boundary could go either way by rounding; they prove nothing.
      const float margin = 0.5f;
      const bool nearBoundary = std::abs(screen.x) < margin || std::abs(screen.x - 1080) < margin ||
                                std::abs(screen.y) < margin || std::abs(screen.y - 1920) < margin ||
                                std::abs(screen.z - 0.3f) < 1e-3f ||
                                std::abs(screen.z - 60) < 1e-3f;
      if (nearBoundary) {
        continue;
      }
      // Depth has to be compared too, because a point past the far plane can have the same x and y
      // as a visible one.
      const bool onScreen = screen.z >= 0.3f && screen.z <= 60.0f && screen.x >= 0 &&
                            screen.x <= 1080 && screen.y >= 0 && screen.y <= 1920;
      EXPECT_EQ(InsideAllPlanes(planes, point), onScreen)
          << "point (" << point.x << ", " << point.y << ", " << point.z << ") screen (" << screen.x
          << ", " << screen.y << ", " << screen.z << ")";
      ++checked;
      inside += onScreen ? 1 : 0;
    }
  }
  // The table must hold both kinds of points to mean anything.
  EXPECT_GT(inside, 100);
  EXPECT_GT(checked - inside, 100);
}

TEST_F(CameraTest, BoxTestSeesBoxesAheadAndNotBehindOrBeyondTheFarPlane) {
  Place(kPoses[1]);
  const Transform& t = camera->transform();
  const FrustumPlanes planes = camera->FrustumPlanes();
  const glm::vec3 extents(1.0f);
  EXPECT_TRUE(TestPlanesAABB(planes, {t.Position() + t.Forward() * 20.0f, extents}));
  EXPECT_FALSE(TestPlanesAABB(planes, {t.Position() - t.Forward() * 20.0f, extents}));
  // No far plane is set here, so this relies on the default one lying well short of 1200.
  EXPECT_FALSE(TestPlanesAABB(planes, {t.Position() + t.Forward() * 1200.0f, extents}));
  // Straddling the left edge at depth 20: partly inside counts as visible.
  const float halfWidth = std::tan(glm::radians(30.0f)) * Screen::Aspect() * 20.0f;
  // The half width is 0.577 * 0.5625 * 20, about 6.5 units, with the default 60 degree view. The
  // box is centred on the edge, so half of it is outside.
  EXPECT_TRUE(TestPlanesAABB(
      planes, {t.Position() + t.Forward() * 20.0f - t.Right() * halfWidth, extents}));
}

// The planes are asked for again and again in a frame; whatever changes the view between two
// asks must show in the second answer.
TEST_F(CameraTest, FrustumFollowsEveryChangeToTheView) {
  GameObject& rig = world.CreateObject("Rig");
  // The rig is still at the origin and unturned, so the camera's local and world poses agree.
  camera->transform().SetParent(&rig.transform());
  Place(kPoses[0]);
  // A box just right of the view at depth 20, and one a little past 60 straight ahead.
  const float halfWidth = std::tan(glm::radians(30.0f)) * Screen::Aspect() * 20.0f;
  // The first box covers x from about 7.5 to 9.5, past the edge at 6.5; the second starts at z 64,
  // past the far plane at 60. Each change reaches them: moving the rig by 3 puts the edge at 9.5,
  // for example, and a 90 degree view puts it at 11.25.
  const Bounds beside{{halfWidth + 2.0f, 0.0f, 20.0f}, glm::vec3(1.0f)};
  const Bounds far{{0.0f, 0.0f, 65.0f}, glm::vec3(1.0f)};
  camera->farClipPlane = 60.0f;
  // The box is held by reference, so beside and far must outlive the list.
  struct Change {
    const char* what;
    std::function<void()> apply;
    const Bounds& box;
  };
  const std::vector<Change> changes = {
      {"the rig it hangs from moves",
       [&] {
         rig.transform().SetPosition({3.0f, 0, 0});
       },
       beside},
      {"it turns", [&] { camera->transform().SetLocalRotation(Euler(0, 10, 0)); }, beside},
      {"a wider field of view", [&] { camera->fieldOfView = 90.0f; }, beside},
      {"a wider screen", [] { Screen::SetSize(1920, 1920); }, beside},
      {"a farther far plane", [&] { camera->farClipPlane = 100.0f; }, far},
  };
  // Everything is put back first, so each change is tested alone. The ASSERT_FALSE then asks for
  // the planes of the old view, which gives any remembered result the chance to be wrongly reused
  // after the change.
  for (const Change& change : changes) {
    SCOPED_TRACE(change.what);
    rig.transform().SetPosition({0, 0, 0});
    camera->transform().SetLocalRotation(Euler(0, 0, 0));
    camera->fieldOfView = 60.0f;
    camera->farClipPlane = 60.0f;
    Screen::Reset();
    ASSERT_FALSE(TestPlanesAABB(camera->FrustumPlanes(), change.box));
    change.apply();
    EXPECT_TRUE(TestPlanesAABB(camera->FrustumPlanes(), change.box));
  }
}

// Screen points are asked for again and again in a frame as well; each answer is the one the
// view of that moment gives.
TEST_F(CameraTest, ScreenPointsFollowEveryChangeToTheView) {
  GameObject& rig = world.CreateObject("Rig");
  camera->transform().SetParent(&rig.transform());
  const glm::vec3 point{4.0f, 3.0f, 20.0f};
  // Works the pixel out from the matrices: dividing by w gives -1 to 1, which is scaled to 0 to 1
  // and then to the screen size. A value of 0 lands at 540 of 1080. It captures by reference, so
  // it sees the view as it is when called.
  const auto fresh = [&] {
    const glm::vec4 clip = camera->ProjectionMatrix() * camera->ViewMatrix() * glm::vec4(point, 1);
    return glm::vec2((clip.x / clip.w * 0.5f + 0.5f) * static_cast<float>(Screen::Width()),
                     (clip.y / clip.w * 0.5f + 0.5f) * static_cast<float>(Screen::Height()));
  };
  // The far plane is not in this list because it moves no point in x or y.
  struct Change {
    const char* what;
    std::function<void()> apply;
  };
  const std::vector<Change> changes = {
      {"the rig it hangs from moves",
       [&] {
         rig.transform().SetPosition({3.0f, 0, 0});
       }},
      {"it turns", [&] { camera->transform().SetLocalRotation(Euler(0, 10, 0)); }},
      {"a wider field of view", [&] { camera->fieldOfView = 90.0f; }},
      {"a wider screen", [] { Screen::SetSize(1920, 1920); }},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.what);
    rig.transform().SetPosition({0, 0, 0});
    camera->transform().SetLocalRotation(Euler(0, 0, 0));
    camera->fieldOfView = 60.0f;
    Screen::Reset();
    const glm::vec3 before = camera->WorldToScreenPoint(point);
    change.apply();
    const glm::vec3 after = camera->WorldToScreenPoint(point);
    // The change must move the point visibly, or an outdated answer would pass as well. Moving the
    // rig by 3, for instance, takes x from about 873 to 623.
    EXPECT_GT(glm::length(glm::vec2(after) - glm::vec2(before)), 1.0f);
    const glm::vec2 expected = fresh();
    EXPECT_NEAR(after.x, expected.x, 1e-2f);
    EXPECT_NEAR(after.y, expected.y, 1e-2f);
  }
}

TEST_F(CameraTest, ScreenRaysGoBackThroughTheirScreenPoints) {
  Place(kPoses[3]);
  const Camera::Ray centre = camera->ScreenPointToRay({540, 960});
  EXPECT_NEAR(glm::dot(centre.direction, camera->transform().Forward()), 1.0f, 1e-5f);
  // Two opposite corners and one point off the centre lines, so a flipped or swapped axis cannot
  // go unnoticed.
  for (const glm::vec2 pixel : {glm::vec2(0, 0), glm::vec2(1080, 1920), glm::vec2(200, 1500)}) {
    const Camera::Ray ray = camera->ScreenPointToRay(pixel);
    const glm::vec3 screen = camera->WorldToScreenPoint(ray.origin + ray.direction * 25.0f);
    EXPECT_NEAR(screen.x, pixel.x, 0.05f);
    EXPECT_NEAR(screen.y, pixel.y, 0.05f);
    EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
  }
}

TEST_F(CameraTest, SettingsOutOfRangeStillGiveFinitePoints) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // In the order field of view, near, far: no angle, a flat 180 degrees, both planes at zero, near
  // beyond far, and NaN throughout.
  for (const glm::vec3 settings : {glm::vec3(0, 0.3f, 1000), glm::vec3(180, 0.3f, 1000),
                                   glm::vec3(60, 0, 0), glm::vec3(60, 5, 1), glm::vec3(nan)}) {
    camera->fieldOfView = settings.x;
    camera->nearClipPlane = settings.y;
    camera->farClipPlane = settings.z;
    const glm::vec3 screen = camera->WorldToScreenPoint({1, 2, 10});
    EXPECT_TRUE(std::isfinite(screen.x) && std::isfinite(screen.y) && std::isfinite(screen.z))
        << settings.x << " " << settings.y << " " << settings.z;
  }
  // A point in the camera's own plane has no true screen position, but stays a number.
  const glm::vec3 side = camera->WorldToScreenPoint({5, 0, 0});
  // The NaN settings of the last round still apply here, and the point's depth is 0.
  EXPECT_TRUE(std::isfinite(side.x));
}

TEST_F(CameraTest, ScreenSizeMustBePositive) {
  EXPECT_THROW(Screen::SetSize(0, 1920), std::invalid_argument);
  EXPECT_THROW(Screen::SetSize(1080, -1), std::invalid_argument);
  // A refused size must leave the earlier one in place.
  EXPECT_EQ(Screen::Width(), 1080);
  EXPECT_EQ(Screen::Height(), 1920);
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraOnAnActiveMainCameraObject) {
  EXPECT_EQ(Camera::Main(), camera);
  auto& untagged = world.CreateObject("Other").AddComponent<Camera>();
  GameObject& second = world.CreateObject("Second");
  second.SetTag("MainCamera");
  auto& backup = second.AddComponent<Camera>();

  camera->SetEnabled(false);
  EXPECT_EQ(Camera::Main(), &backup);
  second.SetActive(false);
  // The untagged camera is still enabled and shown, so null here proves that the tag is required.
  EXPECT_EQ(Camera::Main(), nullptr);
  camera->SetEnabled(true);
  EXPECT_EQ(Camera::Main(), camera);
  EXPECT_NE(Camera::Main(), &untagged);
}

}  // namespace
}  // namespace bonk
