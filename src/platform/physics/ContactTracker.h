// Reads the contact manifolds after a step and tells which trigger overlaps exist now and
// which solid contacts have just begun. Contacts count by collider pair, so a body rebuilt
// between steps does not start its contacts again.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/RigidBody.h"

class btCollisionDispatcher;

namespace bonk {

class PhysicsProxy;

// One side of a report: the collider and the body it belongs to, if any.
struct ReportSide {
  Ref<Collider> collider;
  Ref<RigidBody> body;
};

struct TriggerOverlap {
  ReportSide a;
  ReportSide b;
};

struct ContactBegin {
  ReportSide a;
  ReportSide b;
  glm::vec3 relativeVelocity{0.0f};    // a's velocity minus b's
  std::vector<ContactPoint> contacts;  // normals point from b towards a
};

class ContactTracker {
 public:
  // A character controller's move was stopped by a collider; it counts as touching this step.
  void AddSweepContact(const ReportSide& mover, const ReportSide& other, const ContactPoint& hit);

  // Overlaps and contact beginnings of the step just taken.
  void Collect(btCollisionDispatcher& dispatcher);
  const std::vector<TriggerOverlap>& Overlaps() const { return overlaps_; }
  const std::vector<ContactBegin>& Begins() const { return begins_; }

  // The scene goes away: nothing touches any more.
  void Forget();

 private:
  using PairKey = std::pair<std::uint64_t, std::uint64_t>;
  // One contact point or overlap as found; several may name the same pair.
  struct Found {
    PairKey key;
    ReportSide a;
    ReportSide b;
    ContactPoint point;
    glm::vec3 relativeVelocity{0.0f};
  };
  // Sorting these groups the finds by pair, first find first.
  struct Order {
    PairKey key;
    std::size_t index;
    friend bool operator<(const Order& x, const Order& y) {
      return x.key != y.key ? x.key < y.key : x.index < y.index;
    }
  };

  static PairKey KeyOf(const Collider& a, const Collider& b);
  void AddTouch(const ReportSide& a, const ReportSide& b, const ContactPoint& point,
                const glm::vec3& relativeVelocity);
  void SortFinds(const std::vector<Found>& finds);
  void CollectOverlaps();
  void CollectBegins();

  // The buffers keep their room from step to step: a step allocates nothing once warm.
  std::vector<Found> overlapFinds_;
  std::vector<Found> touchFinds_;
  std::vector<Order> order_;
  std::vector<Order> firsts_;
  std::vector<TriggerOverlap> overlaps_;
  std::vector<PairKey> touching_;
  std::vector<PairKey> touchingBefore_;
  std::vector<ContactBegin> begins_;
};

}  // namespace bonk
