// Measures the broadphase pairs that no solver ever answers: neither side is a dynamic body or
// a character controller, and both are made of spheres, capsules and boxes (not box against
// box). Their contacts only feed the trigger and collision reports, so the exact closed-form
// tests stand in for Bullet's narrowphase and its manifolds. Everything else stays on Bullet.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/physics/PhysicsProxy.h"
#include "platform/physics/PrimitiveShape.h"

class btBroadphasePair;
class btCollisionObject;
class btCollisionShape;
class btDispatcher;
class btTransform;

namespace bonk {

class ContactTracker;

class PrimitivePairs {
 public:
  explicit PrimitivePairs(ContactTracker& tracker);

  // Objects may have moved since the last pass: their shapes are placed again.
  void BeginStep();
  // Whether the pair of proxies is measured here rather than by Bullet. Inline: every pair of
  // every step asks.
  static bool Handles(const PhysicsProxy& a, const PhysicsProxy& b) {
    using Makeup = PhysicsProxy::Makeup;
    const Makeup madeA = a.GetMakeup();
    const Makeup madeB = b.GetMakeup();
    if (madeA == Makeup::Other || madeB == Makeup::Other ||
        (madeA == Makeup::WithBoxes && madeB == Makeup::WithBoxes)) {
      return false;
    }
    return Unsimulated(a) && Unsimulated(b);
  }
  // Measures a pair it handles and tells the tracker what overlaps or touches, leaving the
  // pair without a Bullet algorithm.
  void Measure(btBroadphasePair& pair, btDispatcher& dispatcher, PhysicsProxy& a, PhysicsProxy& b);

 private:
  // An object's shapes as placed this step, once a pair needs them: shapes_[begin, +count).
  struct Placed {
    const btCollisionObject* object = nullptr;
    std::uint32_t begin = 0;
    std::uint32_t count = 0;
    bool placed = false;
  };

  // Each object is placed at most once a step, however many pairs it is in; the
  // object's second user index remembers where.
  std::size_t EntryOf(btCollisionObject& object);
  void Place(Placed& entry);
  void Add(const btCollisionShape& shape, const btTransform& pose);
  void Report(PhysicsProxy& a, const Placed& shapesA, PhysicsProxy& b, const Placed& shapesB);

  // Only code moves it, so no solver answer is ever needed for its contacts.
  static bool Unsimulated(const PhysicsProxy& proxy) {
    return proxy.GetKind() != PhysicsProxy::Kind::Character && !proxy.IsDynamic();
  }

  ContactTracker& tracker_;
  std::vector<Placed> placed_;
  std::vector<PrimitiveShape> shapes_;
};

}  // namespace bonk
