// Measures the broadphase pairs that no solver ever answers: neither side is a dynamic body or
// a character controller, and both are made of spheres, capsules and boxes (not box against
// box). Their contacts only feed the trigger and collision reports, so the exact closed-form
// tests stand in for Bullet's narrowphase and its manifolds. Everything else stays on Bullet.
#pragma once

#include <BulletCollision/BroadphaseCollision/btBroadphaseProxy.h>
#include <BulletCollision/CollisionDispatch/btCollisionObject.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/physics/Collision.h"
#include "platform/physics/ContactTracker.h"
#include "platform/physics/PhysicsProxy.h"
#include "platform/physics/PrimitiveShape.h"

class btCollisionShape;
class btDispatcher;
class btTransform;

namespace bonk {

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
  // A pair measured here in the step before, whose sides both stayed as they were, finds what it
  // found then: this tells the tracker the same again without looking at either object's shapes.
  // False when the pair must be looked at as usual. Inline: every pair of every step asks.
  bool Replay(btBroadphasePair& pair) {
    const std::uint64_t mark = MarkOf(pair);
    return (mark >> 32) == step_ - 1 && !pair.m_algorithm && ReplayMemory(pair, mark & 0xFFFFFFFFu);
  }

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

  // What a pair of two unstirred sides found: finds_[begin, +count), and for solids their
  // points_ from pointsBegin. Kept for the next step only, which may reuse it if both sides
  // are unstirred again; the step after that would need this one's copy.
  struct Memory {
    PhysicsProxy* a = nullptr;
    PhysicsProxy* b = nullptr;
    std::uint32_t begin = 0;
    std::uint32_t pointsBegin = 0;
    std::uint32_t count = 0;
  };
  // The pair's own mark names the step that remembered it and where. A pair Bullet makes
  // starts at zero, a step that never comes.
  static std::uint64_t MarkOf(const btBroadphasePair& pair) {
    return reinterpret_cast<std::uintptr_t>(pair.m_internalInfo1);
  }
  static void SetMark(btBroadphasePair& pair, std::uint64_t mark) {
    pair.m_internalInfo1 = reinterpret_cast<void*>(static_cast<std::uintptr_t>(mark));
  }
  Memory& Remember(btBroadphasePair& pair, PhysicsProxy& a, PhysicsProxy& b);
  bool ReplayMemory(btBroadphasePair& pair, std::size_t at);
  // Keeps what Report finds in the memory being recorded, if any.
  void Record(const ReportSide& a, const ReportSide& b, const ContactPoint* point);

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
  // Steps count from 2, so that no step's previous one is 0, the mark of a new pair.
  std::uint64_t step_ = 1;
  // This step's memories and the last step's, with what they found.
  std::vector<Memory> memories_;
  std::vector<Memory> memoriesBefore_;
  std::vector<TriggerOverlap> finds_;
  std::vector<TriggerOverlap> findsBefore_;
  std::vector<ContactPoint> points_;
  std::vector<ContactPoint> pointsBefore_;
  // Where Report writes what it finds, if anywhere.
  Memory* recording_ = nullptr;
  std::vector<Placed> placed_;
  std::vector<PrimitiveShape> shapes_;
  std::vector<Bound> bounds_;
};

}  // namespace bonk
