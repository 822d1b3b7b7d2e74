// Reads the contact manifolds after a step and tells which trigger overlaps exist now and
// which solid contacts have just begun. Contacts count by collider pair, so a body rebuilt
// between steps does not start its contacts again.
#pragma once

#include <cstdint>
#include <unordered_map>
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
  struct PairHash {
    std::size_t operator()(const PairKey& key) const {
      return std::hash<std::uint64_t>()(key.first * 0x9E3779B97F4A7C15ull ^ key.second);
    }
  };
  struct Touch {
    PairKey key;
    ContactBegin contact;
  };

  static PairKey KeyOf(const Collider& a, const Collider& b);
  void AddTouch(const ReportSide& a, const ReportSide& b, const ContactPoint& point,
                const glm::vec3& relativeVelocity);

  std::vector<TriggerOverlap> overlaps_;
  std::vector<PairKey> overlapKeys_;
  std::vector<Touch> touches_;
  std::unordered_map<PairKey, std::size_t, PairHash> touchIndex_;
  std::vector<PairKey> touchingBefore_;
  std::vector<ContactBegin> begins_;
};

}  // namespace bonk
