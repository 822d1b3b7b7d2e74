// Transform hierarchy maths against hand-worked numbers.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "platform/core/World.h"
#include "platform/math/Rotation.h"

namespace bonk {
namespace {

// Most tests start from a parent with one child, change local or world values and compare the
// other side with worked numbers, within a small tolerance or exactly where two routes must agree.
// Values derived from the chain above, such as the world matrix, may be cached, so several tests
// read a value, change an ancestor and read again. Two version numbers are checked in the same
// way: PoseVersion reacts to pose changes up the chain, HierarchyVersion to changes of names and
// links below.
void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class TransformTest : public ::testing::Test {
 protected:
  // The world comes first because the two references below are initialised from it, in the order
  // of declaration; child also needs parent to exist.
  World world;
  Transform& parent = world.CreateObject("Parent").transform();
  Transform& child = world.CreateObject("Child", &parent).transform();
};

TEST_F(TransformTest, ChildFollowsParentTranslationRotationAndScale) {
  parent.SetLocalPosition({10.0f, 0.0f, 0.0f});
  parent.SetLocalEulerAngles({0.0f, 90.0f, 0.0f});  // +Z turns to +X
  parent.SetLocalScale(glm::vec3(2.0f));
  child.SetLocalPosition({0.0f, 0.0f, 1.0f});
  // Scale, then turn, then move: (0, 0, 1) becomes (0, 0, 2), then (2, 0, 0), then (12, 0, 0).
  ExpectNear(child.Position(), {12.0f, 0.0f, 0.0f});
  ExpectNear(child.Forward(), {1.0f, 0.0f, 0.0f});
  ExpectNear(child.LossyScale(), glm::vec3(2.0f));

  // Changing the parent later moves the child: the cached matrix is refreshed.
  parent.SetLocalPosition({0.0f, 5.0f, 0.0f});
  ExpectNear(child.Position(), {2.0f, 5.0f, 0.0f});
}

// The world turn of a grandchild, asked after changes up the chain that were followed only
// through matrices or not at all, is each time the product of the turns as they are then.
TEST_F(TransformTest, WorldTurnFollowsEveryChangeUpTheChainHoweverItWasAsked) {
  Transform& grandchild = world.CreateObject("Grandchild", &child).transform();
  child.SetLocalRotation(AngleAxis(30.0f, {1.0f, 0.0f, 0.0f}));
  grandchild.SetLocalRotation(AngleAxis(-50.0f, {0.0f, 0.0f, 1.0f}));
  // Works the turn out from the local rotations alone, normalising after each product. The
  // comparisons with it are exact, so another grouping or a left-out normalise could differ in the
  // last bits.
  const auto expected = [&] {
    const glm::quat childTurn = glm::normalize(parent.LocalRotation() * child.LocalRotation());
    return glm::normalize(childTurn * grandchild.LocalRotation());
  };
  // This first read can fill a cache, which the changes in the loop then make stale.
  EXPECT_EQ(grandchild.Rotation(), expected());
  for (int i = 1; i <= 4; ++i) {
    SCOPED_TRACE(i);
    parent.SetLocalRotation(AngleAxis(25.0f * static_cast<float>(i), {0.0f, 1.0f, 0.0f}));
    // Asked only for matrices, or the middle's turn, before the grandchild's turn.
    if (i % 2 == 0) {
      (void)grandchild.LocalToWorld();
    } else {
      (void)child.Rotation();
    }
    EXPECT_EQ(grandchild.Rotation(), expected());
    ExpectNear(grandchild.Forward(), expected() * glm::vec3(0.0f, 0.0f, 1.0f));
  }
}

// Children placed in world space under a parent that moves, turns and grows between the
// placings land where they were put each time.
TEST_F(TransformTest, WorldPlacingFollowsEveryChangeOfTheParent) {
  const glm::vec3 target{2.0f, -1.0f, 7.0f};
  // The changes add up: the last placing happens under a parent that is moved, turned and unevenly
  // scaled.
  const std::function<void()> changes[] = {
      [] {},
      [&] {
        parent.SetLocalPosition({10.0f, 0.0f, -3.0f});
      },
      [&] {
        parent.SetLocalRotation(AngleAxis(70.0f, {0.0f, 1.0f, 0.0f}));
      },
      [&] {
        parent.SetLocalScale({2.0f, 0.5f, 1.0f});
      },
  };
  for (const auto& change : changes) {
    SCOPED_TRACE(&change - changes);
    change();
    child.SetPosition(target);
    ExpectNear(child.Position(), target);
    ExpectNear(parent.InverseTransformPoint(parent.TransformPoint(target)), target);
  }
}

TEST_F(TransformTest, SettingWorldPositionOfAChildAccountsForTheParent) {
  parent.SetLocalPosition({1.0f, 2.0f, 3.0f});
  parent.SetLocalEulerAngles({0.0f, 180.0f, 0.0f});
  child.SetPosition({0.0f, 0.0f, 0.0f});
  ExpectNear(child.Position(), {0.0f, 0.0f, 0.0f});
  // The offset from the parent is (-1, -2, -3); undoing the half turn about Y flips X and Z,
  // giving (1, -2, 3).
  ExpectNear(child.LocalPosition(), {1.0f, -2.0f, 3.0f});
}

TEST_F(TransformTest, ReparentingKeepsTheWorldPoseUnlessAskedNotTo) {
  parent.SetLocalPosition({5.0f, 0.0f, 0.0f});
  child.SetLocalPosition({1.0f, 0.0f, 0.0f});
  Transform& other = world.CreateObject("Other").transform();
  other.SetLocalPosition({0.0f, 0.0f, 10.0f});

  // With true the world position (5 + 1, 0, 0) stays and the local one is worked out anew: (6, 0,
  // 0) minus (0, 0, 10).
  child.SetParent(&other, true);
  ExpectNear(child.Position(), {6.0f, 0.0f, 0.0f});
  ExpectNear(child.LocalPosition(), {6.0f, 0.0f, -10.0f});

  // With false the local position stays and the world one follows: (5 + 6, 0, -10).
  child.SetParent(&parent, false);
  ExpectNear(child.LocalPosition(), {6.0f, 0.0f, -10.0f});
  ExpectNear(child.Position(), {11.0f, 0.0f, -10.0f});
  EXPECT_EQ(other.ChildCount(), 0);
}

TEST_F(TransformTest, PoseVersionMovesWithEveryChangeUpTheHierarchyOnly) {
  Transform& grandchild = world.CreateObject("Grandchild", &child).transform();
  Transform& other = world.CreateObject("Other").transform();
  struct Change {
    const char* what;
    // A plain function pointer, so the lambdas capture nothing and get the transforms as
    // arguments.
    void (*apply)(Transform& parent, Transform& child, Transform& other);
    bool grandchildMoves;
  };
  const Change changes[] = {
      {"parent moved",
       [](Transform& p, Transform&, Transform&) {
         p.Translate({1, 0, 0});
       },
       true},
      {"child turned",
       [](Transform&, Transform& c, Transform&) {
         // The second round sets the same angles again; the version has to move even then.
         c.SetLocalEulerAngles({0, 30, 0});
       },
       true},
      {"parent scaled",
       [](Transform& p, Transform&, Transform&) { p.SetLocalScale(glm::vec3(2.0f)); }, true},
      {"an unrelated object moved",
       [](Transform&, Transform&, Transform& o) {
         o.Translate({5, 0, 0});
       },
       false},
      {"child moved under another parent",
       [](Transform& p, Transform& c, Transform& o) {
         // Switches between the two parents, so both rounds are real moves and the child ends up
         // back under parent.
         c.SetParent(c.Parent() == &o ? &p : &o, false);
       },
       true},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.what);
    // Two changes in a row: each must show.
    for (int round = 0; round < 2; ++round) {
      const std::uint64_t before = grandchild.PoseVersion();
      change.apply(parent, child, other);
      EXPECT_EQ(grandchild.PoseVersion() != before, change.grandchildMoves);
    }
  }
  // Reading the pose alone changes nothing.
  const std::uint64_t settled = grandchild.PoseVersion();
  grandchild.Position();
  child.Rotation();
  EXPECT_EQ(grandchild.PoseVersion(), settled);
}

// A search by name below an object may reuse what it found while the number stays; every
// change to the tree of names below must show, and changes elsewhere must not.
TEST_F(TransformTest, HierarchyVersionMovesWithEveryChangeOfTheTreeBelowOnly) {
  Transform& grandchild = world.CreateObject("Grandchild", &child).transform();
  Transform& sibling = world.CreateObject("Sibling", &parent).transform();
  Transform& other = world.CreateObject("Other").transform();
  // Bundles the references so that a change can be a lambda without captures, callable through a
  // plain function pointer.
  struct Tree {
    Transform& parent;
    Transform& child;
    Transform& grandchild;
    Transform& sibling;
    Transform& other;
    World& world;
  };
  Tree tree{parent, child, grandchild, sibling, other, world};
  // Bit i stands for entry i in versions() and names: kSibling is 8, or 1 << 3, and sibling is at
  // index 3. The three orders must stay in step.
  enum Which { kParent = 1, kChild = 2, kGrandchild = 4, kSibling = 8, kOther = 16 };
  struct Change {
    const char* what;
    void (*apply)(Tree& tree);
    // The two masks need not cover everything: a transform in neither, such as the grandchild when
    // it is moved out, is not checked.
    int changed;
    int kept;
  };
  // The rows run on one tree and build on each other. The object added in the first row is the
  // Child(0) destroyed later, and the grandchild must be back under child by then for its
  // ancestors to notice.
  const Change changes[] = {
      {"object added at the bottom", [](Tree& t) { t.world.CreateObject("New", &t.grandchild); },
       kParent | kChild | kGrandchild, kSibling | kOther},
      {"grandchild renamed", [](Tree& t) { t.grandchild.gameObject().SetName("Renamed"); },
       kParent | kChild | kGrandchild, kSibling | kOther},
      {"sibling renamed", [](Tree& t) { t.sibling.gameObject().SetName("Sibling2"); },
       kParent | kSibling, kChild | kGrandchild | kOther},
      {"sibling moved first", [](Tree& t) { t.sibling.SetAsFirstSibling(); }, kParent,
       kChild | kGrandchild | kOther},
      {"grandchild moved out", [](Tree& t) { t.grandchild.SetParent(&t.other); },
       kParent | kChild | kOther, kSibling},
      {"grandchild moved back in", [](Tree& t) { t.grandchild.SetParent(&t.child); },
       kParent | kChild | kOther, kSibling},
      {"grandchild made a root", [](Tree& t) { t.grandchild.SetParent(nullptr); }, kParent | kChild,
       kSibling | kOther},
      {"grandchild put back", [](Tree& t) { t.grandchild.SetParent(&t.child, false); },
       kParent | kChild, kSibling | kOther},
      {"object destroyed now",
       [](Tree& t) { t.world.DestroyImmediate(t.grandchild.Child(0).gameObject()); },
       kParent | kChild | kGrandchild, kSibling | kOther},
      {"object destroyed at the end of the frame",
       [](Tree& t) {
         GameObject& doomed = t.world.CreateObject("Doomed", &t.sibling);
         // Read after the creation, so the number already includes it and what follows is due to
         // the destruction alone.
         const std::uint64_t added = t.sibling.HierarchyVersion();
         t.world.Destroy(doomed);
         EXPECT_EQ(t.sibling.HierarchyVersion(), added) << "still there until the frame ends";
         t.world.Tick(1.0f / 60.0f);
       },
       kParent | kSibling, kChild | kGrandchild | kOther},
      // A search by name finds inactive objects and does not care where they stand.
      {"child deactivated", [](Tree& t) { t.child.gameObject().SetActive(false); }, 0,
       kParent | kChild | kGrandchild | kSibling | kOther},
      {"child moved",
       [](Tree& t) {
         t.child.Translate({1, 0, 0});
       },
       0, kParent | kChild | kGrandchild | kSibling | kOther},
  };
  const auto versions = [&] {
    return std::vector<std::uint64_t>{parent.HierarchyVersion(), child.HierarchyVersion(),
                                      grandchild.HierarchyVersion(), sibling.HierarchyVersion(),
                                      other.HierarchyVersion()};
  };
  const char* names[] = {"parent", "child", "grandchild", "sibling", "other"};
  for (const Change& change : changes) {
    SCOPED_TRACE(change.what);
    const std::vector<std::uint64_t> before = versions();
    change.apply(tree);
    const std::vector<std::uint64_t> after = versions();
    for (std::size_t i = 0; i < before.size(); ++i) {
      if (change.changed & (1 << i)) {
        EXPECT_GT(after[i], before[i]) << names[i];
      }
      if (change.kept & (1 << i)) {
        EXPECT_EQ(after[i], before[i]) << names[i];
      }
    }
  }
}

// A rotation normalised already is stored as it is, and moves what hangs below just as the
// normalising setter does.
TEST_F(TransformTest, UnitRotationWriteMatchesTheNormalisingOne) {
  // A second pair with the same shape as parent and child: one goes through the normalising
  // setter, the other through the unit one.
  Transform& twin = world.CreateObject("Twin").transform();
  Transform& twinChild = world.CreateObject("TwinChild", &twin).transform();
  for (Transform* t : {&child, &twinChild}) {
    t->SetLocalPosition({0.0f, 1.0f, 2.0f});
  }
  // The first and last have squared lengths of about 0.95 and 5.26 and need normalising; the
  // middle one has length 1 already.
  const glm::quat raw[] = {
      {0.9f, 0.1f, -0.3f, 0.2f}, {1.0f, 0.0f, 0.0f, 0.0f}, {0.1f, 2.0f, 0.5f, -1.0f}};
  for (const glm::quat& rotation : raw) {
    const std::uint64_t before = twinChild.PoseVersion();
    parent.SetLocalRotation(rotation);
    twin.SetLocalUnitRotation(glm::normalize(rotation));
    EXPECT_EQ(twin.LocalRotation(), parent.LocalRotation());
    EXPECT_EQ(twinChild.LocalToWorld(), child.LocalToWorld());
    EXPECT_EQ(twinChild.Rotation(), child.Rotation());
    EXPECT_GT(twinChild.PoseVersion(), before);
  }
}

TEST_F(TransformTest, EulerAnglesRoundTripInTheEngineOrder) {
  const glm::vec3 cases[] = {
      {0, 0, 0}, {30, 0, 0}, {0, 45, 0}, {0, 0, 60}, {10, 20, 30}, {350, 200, 5}, {80, 270, 15},
  };
  for (const glm::vec3& angles : cases) {
    child.SetLocalEulerAngles(angles);
    const glm::quat back = Euler(child.LocalEulerAngles());
    // Angles may come back in another form, so the rotations are compared. A quaternion and its
    // negative are the same rotation, hence the absolute value of the dot product.
    EXPECT_NEAR(std::abs(glm::dot(back, child.LocalRotation())), 1.0f, 1e-4f)
        << angles.x << "," << angles.y << "," << angles.z;
  }
  // Z is applied first, then X, then Y: (90, 90, 0) sends forward to -Y... then about Y.
  child.SetLocalEulerAngles({90.0f, 90.0f, 0.0f});
  ExpectNear(child.Forward(), {0.0f, -1.0f, 0.0f});
  // The X turn first takes up from +Y to +Z, then the Y turn takes +Z to +X.
  ExpectNear(child.Up(), {1.0f, 0.0f, 0.0f});
}

TEST_F(TransformTest, SiblingIndexAndFind) {
  Transform& second = world.CreateObject("Second", &parent).transform();
  Transform& grandchild = world.CreateObject("Grand", &second).transform();
  EXPECT_EQ(child.SiblingIndex(), 0);
  EXPECT_EQ(second.SiblingIndex(), 1);
  second.SetAsFirstSibling();
  EXPECT_EQ(&parent.Child(0), &second);
  EXPECT_EQ(child.SiblingIndex(), 1);
  // A path given to a transform starts at a child's name, while the world's path here starts with
  // a slash and a root's name; Path returns that second form.
  EXPECT_EQ(parent.Find("Second/Grand"), &grandchild);
  EXPECT_EQ(parent.Find("Missing"), nullptr);
  EXPECT_EQ(world.Find("/Parent/Second/Grand"), &grandchild.gameObject());
  EXPECT_EQ(grandchild.gameObject().Path(), "/Parent/Second/Grand");
}

TEST_F(TransformTest, LookAtAndRotateAround) {
  // As a root, the child has equal local and world positions, which leaves the numbers below free
  // of the parent.
  child.SetParent(nullptr);
  child.SetPosition({0.0f, 0.0f, 0.0f});
  child.LookAt({0.0f, 0.0f, -5.0f});
  ExpectNear(child.Forward(), {0.0f, 0.0f, -1.0f});
  child.SetPosition({1.0f, 0.0f, 0.0f});
  child.RotateAround({0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, 90.0f);
  // A quarter turn about +Y takes +X to -Z.
  ExpectNear(child.Position(), {0.0f, 0.0f, -1.0f});
}

TEST_F(TransformTest, ParentCannotBecomeItsOwnDescendant) {
  // The child hangs below parent, so this would close a loop; the call must leave both links as
  // they were.
  parent.SetParent(&child);
  EXPECT_EQ(parent.Parent(), nullptr);
  EXPECT_EQ(child.Parent(), &parent);
}

}  // namespace
}  // namespace bonk
