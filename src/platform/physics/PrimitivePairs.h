// Measures the broadphase pairs that no solver ever answers: neither side is a dynamic body or
// a character controller, and both are made of spheres, capsules and boxes (not box against
// box). Their contacts only feed the trigger and collision reports, so the exact closed-form
// tests stand in for Bullet's narrowphase and its manifolds. Everything else stays on Bullet.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/physics/PrimitiveShape.h"

class btBroadphasePair;
class btCollisionObject;
class btCollisionShape;
class btDispatcher;
class btTransform;

namespace bonk {

class ContactTracker;
class PhysicsProxy;

class PrimitivePairs {
 public:
  explicit PrimitivePairs(ContactTracker& tracker);

  // Objects may have moved since the last pass: their shapes are placed again.
  void BeginStep();
  // Measures the pair and tells the tracker what overlaps or touches, leaving the pair without
  // a Bullet algorithm. False, having done nothing, for a pair Bullet must handle.
  bool Measure(btBroadphasePair& pair, btDispatcher& dispatcher);

 private:
  // What an object is made of, and once a pair needs them, its shapes as placed this step:
  // shapes_[begin, begin + count).
  struct Placed {
    const btCollisionObject* object = nullptr;
    std::uint32_t begin = 0;
    std::uint32_t count = 0;
    bool simple = false;  // only spheres, capsules and boxes
    bool hasBox = false;
    bool placed = false;
  };

  // Each object is looked at and placed at most once a step, however many pairs it is in; the
  // object's second user index remembers where.
  std::size_t EntryOf(btCollisionObject& object);
  static void Classify(Placed& entry);
  void Place(Placed& entry);
  void Add(const btCollisionShape& shape, const btTransform& pose);
  void Report(PhysicsProxy& a, const Placed& shapesA, PhysicsProxy& b, const Placed& shapesB);

  ContactTracker& tracker_;
  std::vector<Placed> placed_;
  std::vector<PrimitiveShape> shapes_;
};

}  // namespace bonk
