// References that notice destruction, and events with (object, method) listeners.
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Event.h"
#include "platform/core/World.h"

namespace bonk {
namespace {

// Listener writes what it hears into one list, OnOther with the sign flipped, so a list such as 3,
// -3 shows both which method ran and in what order. The reference tests destroy an object and
// check that a Ref to it, its component or its transform turns false. The event tests add pairs of
// object and method, invoke with a number and look at what was called.
class Listener : public Component {
 public:
  std::vector<int> heard;
  void OnCount(int value) { heard.push_back(value); }
  void OnOther(int value) { heard.push_back(-value); }
};

TEST(RefTest, TestsFalseOnceTheTargetIsDestroyed) {
  World world;
  GameObject& object = world.CreateObject("A");
  Listener& listener = object.AddComponent<Listener>();
  const Ref<GameObject> objectRef(object);
  const Ref<Listener> componentRef(listener);
  const Ref<Transform> transformRef(object.transform());
  ASSERT_TRUE(objectRef && componentRef && transformRef);
  EXPECT_EQ(componentRef.Get(), &listener);

  world.DestroyImmediate(object);
  EXPECT_FALSE(objectRef);
  EXPECT_FALSE(componentRef);
  EXPECT_FALSE(transformRef);
  EXPECT_EQ(componentRef.Get(), nullptr);
}

TEST(RefTest, ReusedSlotDoesNotRevive_aStaleRef) {
  World world;
  Ref<GameObject> stale(world.CreateObject("Old"));
  world.DestroyImmediate(*stale);
  // New objects may take the freed slot; the generation tells them apart.
  for (int i = 0; i < 10; ++i) {
    world.CreateObject("New");
  }
  EXPECT_FALSE(stale);
  EXPECT_EQ(Ref<GameObject>(), nullptr);
}

TEST(EventTest, ListenersRunInSubscriptionOrderAndLeaveByTheSamePair) {
  World world;
  Listener& a = world.CreateObject("A").AddComponent<Listener>();
  Listener& b = world.CreateObject("B").AddComponent<Listener>();
  Event<int> event;
  std::vector<int> order;
  event.Add(&a, &Listener::OnCount);
  event.Add(&b, &Listener::OnCount);
  event.Add(&a, &Listener::OnOther);
  event.Invoke(3);
  // Both of a's methods ran from one Invoke, OnCount first since it was added first.
  EXPECT_EQ(a.heard, (std::vector<int>{3, -3}));
  EXPECT_EQ(b.heard, (std::vector<int>{3}));

  event.Remove(&a, &Listener::OnCount);  // only this pair goes
  event.Remove(&b, &Listener::OnOther);  // never added: nothing happens
  event.Invoke(5);
  EXPECT_EQ(a.heard, (std::vector<int>{3, -3, -5}));
  EXPECT_EQ(b.heard, (std::vector<int>{3, 5}));
  // Three pairs were added and one removed; the Remove without a match must not lower the count.
  EXPECT_EQ(event.ListenerCount(), 2u);
}

TEST(EventTest, ListenerRemovingItselfDuringInvokeIsSafe) {
  struct SelfRemover {
    Event<int>* event = nullptr;
    int calls = 0;
    void Handle(int) {
      ++calls;
      // Removes the pair while Invoke is still going through its listeners, so Invoke must cope
      // with its list changing under it.
      event->Remove(this, &SelfRemover::Handle);
    }
  };
  Event<int> event;
  SelfRemover remover{&event};
  event.Add(&remover, &SelfRemover::Handle);
  event.Invoke(1);
  event.Invoke(2);
  EXPECT_EQ(remover.calls, 1);
}

TEST(EventTest, DestroyedListenerIsSkipped) {
  World world;
  GameObject& object = world.CreateObject("A");
  Listener& listener = object.AddComponent<Listener>();
  Event<int> event;
  event.Add(&listener, &Listener::OnCount);
  // The pair is not removed by hand first, so the event has to notice the destruction by itself.
  world.DestroyImmediate(object);
  event.Invoke(1);  // must not touch the freed listener
  SUCCEED();
}

}  // namespace
}  // namespace bonk
