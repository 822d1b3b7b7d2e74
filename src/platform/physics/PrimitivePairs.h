// Measures the broadphase pairs that no solver ever answers: neither side is a dynamic body or
// a character controller, and both are made of spheres, capsules and boxes (not box against
// box). Their contacts only feed the trigger and collision reports, so the exact closed-form
// tests stand in for Bullet's narrowphase and its manifolds. Everything else stays on Bullet.
#pragma once

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/physics/PhysicsProxy.h"
#include "platform/physics/PrimitiveShape.h"

class btBroadphasePair;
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
  // Sixteen bytes, so that finding an entry costs no division.
  struct Placed {
    static constexpr std::uint32_t kNotPlaced = UINT32_MAX;
    const btCollisionObject* object = nullptr;
    std::uint32_t begin = 0;
    std::uint32_t count = kNotPlaced;
  };

  // Each object is placed at most once a step, however many pairs it is in; the
  // object's second user index remembers where. Inline: every pair asks twice.
  Placed& EntryOf(btCollisionObject& object) {
    const int at = object.getUserIndex2();
    if (at >= 0 && static_cast<std::size_t>(at) < placed_.size() &&
        placed_[static_cast<std::size_t>(at)].object == &object) {
      return placed_[static_cast<std::size_t>(at)];
    }
    return AddEntry(object);
  }
  Placed& AddEntry(btCollisionObject& object);
  void Place(Placed& entry);
  void Add(const btCollisionShape& shape, const btTransform& pose);
  void Report(PhysicsProxy& a, const Placed& shapesA, PhysicsProxy& b, const Placed& shapesB);

  // Only code moves it, so no solver answer is ever needed for its contacts.
  static bool Unsimulated(const PhysicsProxy& proxy) {
    return proxy.GetKind() != PhysicsProxy::Kind::Character && !proxy.IsDynamic();
  }

  // A placed shape's bounding sphere, beside shapes_: most pairs of round shapes are told
  // apart by these sixteen bytes each, without reading the shapes.
  struct Bound {
    glm::vec3 middle{0.0f};
    // Negative for a box, whose test needs the whole shape.
    float radius = -1.0f;
  };

  ContactTracker& tracker_;
  std::vector<Placed> placed_;
  std::vector<PrimitiveShape> shapes_;
  std::vector<Bound> bounds_;
};

}  // namespace bonk
