// Looking objects and components up: by component type through a class hierarchy, and the
// world's root objects as the hierarchy changes.
#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/World.h"

namespace bonk {
namespace {

// The component classes form two families, one under Shape and one under Label, so a lookup by
// base type has both right and wrong objects to meet. The tests fill a fresh World, ask
// GetComponent and its child and parent forms for a type, and compare the returned pointers with
// the references AddComponent gave back. The root tests follow World::Roots through a list of
// names, where both the members and their order count.
class Shape : public Component {};
class Ball : public Shape {};
class Cube : public Shape {};
class Label : public Component {};

TEST(GetComponentTest, FindsExactAndDerivedTypesAndNothingElse) {
  World world;
  // The same questions asked about objects holding different types, in an order where a
  // remembered answer for one type would be wrong for the next.
  GameObject& labelled = world.CreateObject("Labelled");
  labelled.AddComponent<Label>();
  GameObject& ball = world.CreateObject("Ball");
  Ball& ballShape = ball.AddComponent<Ball>();
  GameObject& cube = world.CreateObject("Cube");
  cube.AddComponent<Label>();
  Cube& cubeShape = cube.AddComponent<Cube>();

  // The second round repeats the questions once answers may already be remembered, so a remembered
  // answer must equal the one from the first search.
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(labelled.GetComponent<Shape>(), nullptr);
    EXPECT_EQ(ball.GetComponent<Shape>(), &ballShape);
    EXPECT_EQ(cube.GetComponent<Shape>(), &cubeShape);
    EXPECT_EQ(ball.GetComponent<Ball>(), &ballShape);
    EXPECT_EQ(cube.GetComponent<Ball>(), nullptr);
    EXPECT_EQ(ball.GetComponent<Cube>(), nullptr);
    EXPECT_EQ(ball.GetComponent<Label>(), nullptr);
    EXPECT_NE(cube.GetComponent<Label>(), nullptr);
    EXPECT_EQ(ball.GetComponent<Component>(), &ballShape);
  }
}

// Many kinds, half of them shapes: the remembered answers must survive the memory of them
// growing, for types seen before and after it grew.
template <int N>
class Numbered : public std::conditional_t<N % 2 == 0, Shape, Label> {};

template <int... N>
void AddNumbered(GameObject& object, std::integer_sequence<int, N...>) {
  (object.AddComponent<Numbered<N>>(), ...);
}

// Objects are found again by name, so the world must already hold one for each N; a missing one
// would make the dereference below invalid. The fold runs left to right, so entry N answers for
// kind N: entries 0, 1 and 2 should be true, false and true.
template <int... N>
std::vector<bool> ShapesAmongNumbered(const World& world, std::integer_sequence<int, N...>) {
  std::vector<bool> shapes;
  const auto ask = [&](const GameObject& object) {
    shapes.push_back(object.GetComponent<Shape>() != nullptr);
  };
  (ask(*world.Find("Numbered" + std::to_string(N))), ...);
  return shapes;
}

TEST(GetComponentTest, ManyComponentTypesKeepTheirOwnAnswers) {
  World world;
  using Kinds = std::make_integer_sequence<int, 40>;
  // Takes N through the type of its argument, which lets the compiler deduce it. Giving each kind
  // an object of its own ties a wrong answer to a single type.
  const auto one = [&]<int N>(std::integral_constant<int, N>) {
    world.CreateObject("Numbered" + std::to_string(N)).template AddComponent<Numbered<N>>();
  };
  [&]<int... N>(std::integer_sequence<int, N...>) {
    (one(std::integral_constant<int, N>{}), ...);
  }
  (Kinds{});
  std::vector<bool> expected;
  for (int n = 0; n < 40; ++n) {
    expected.push_back(n % 2 == 0);
  }
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(ShapesAmongNumbered(world, Kinds{}), expected) << "round " << round;
  }
  GameObject& all = world.CreateObject("All");
  AddNumbered(all, Kinds{});
  // With all kinds on one object, the first match in the order of adding wins: Numbered<0> is the
  // first Shape and Numbered<1> the first Label.
  EXPECT_EQ(all.GetComponent<Label>(), all.GetComponent<Numbered<1>>());
  EXPECT_EQ(all.GetComponent<Shape>(), all.GetComponent<Numbered<0>>());
  EXPECT_EQ(all.GetComponent<Numbered<39>>(), all.Components().back());
}

TEST(GetComponentTest, InChildrenCollectsEveryMatchInHierarchyOrder) {
  World world;
  GameObject& root = world.CreateObject("Root");
  Cube& first = root.AddComponent<Cube>();
  root.AddComponent<Label>();
  GameObject& child = world.CreateObject("Child", &root.transform());
  Ball& second = child.AddComponent<Ball>();
  // The root's own component comes before the child's, and the Label added between them is left
  // out.
  EXPECT_EQ(root.GetComponentsInChildren<Shape>(), (std::vector<Shape*>{&first, &second}));
  EXPECT_EQ(root.GetComponentsInChildren<Ball>(), std::vector<Ball*>{&second});
  EXPECT_EQ(child.GetComponentInParent<Cube>(), &first);
}

std::vector<std::string> RootNames(const World& world) {
  std::vector<std::string> names;
  for (const GameObject* root : world.Roots()) {
    names.push_back(root->Name());
  }
  return names;
}

TEST(RootsTest, FollowCreationReparentingAndDestruction) {
  World world;
  GameObject& a = world.CreateObject("A");
  GameObject& b = world.CreateObject("B");
  GameObject& c = world.CreateObject("C");
  EXPECT_EQ(RootNames(world), (std::vector<std::string>{"A", "B", "C"}));

  b.transform().SetParent(&a.transform());
  EXPECT_EQ(RootNames(world), (std::vector<std::string>{"A", "C"}));
  world.CreateObject("D", &c.transform());
  world.CreateObject("E");
  EXPECT_EQ(RootNames(world), (std::vector<std::string>{"A", "C", "E"}));

  // Back at the top, an object keeps its place by creation, not by when it came back.
  b.transform().SetParent(nullptr);
  EXPECT_EQ(RootNames(world), (std::vector<std::string>{"A", "B", "C", "E"}));

  // B was detached from A before this, so A's removal does not take it along. A goes at once,
  // while C is still listed after Destroy and leaves during the next Tick.
  world.DestroyImmediate(a);
  world.Destroy(c);
  EXPECT_EQ(RootNames(world), (std::vector<std::string>{"B", "C", "E"}));
  world.Tick(0.02f);
  EXPECT_EQ(RootNames(world), (std::vector<std::string>{"B", "E"}));
}

TEST(RootsTest, AFailedBatchLeavesNoRootBehind) {
  World world;
  world.CreateObject("Kept");
  {
    // Nothing is called on the batch before its scope ends, which is what makes it count as
    // failed; Dropped is a root while the batch is open and gone right after.
    World::Batch batch(world);
    world.CreateObject("Dropped");
    EXPECT_EQ(RootNames(world), (std::vector<std::string>{"Kept", "Dropped"}));
  }
  EXPECT_EQ(RootNames(world), std::vector<std::string>{"Kept"});
}

}  // namespace
}  // namespace bonk
