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
#include "platform/physics/PairKeySet.h"
#include "platform/physics/RigidBody.h"

class btCollisionDispatcher;
class btPersistentManifold;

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
  // Pairs measured during the step without a Bullet manifold: a and b overlap where one is a
  // trigger, or touch as solids at point (normal from b towards a). Both count for this step.
  void AddOverlap(const ReportSide& a, const ReportSide& b);
  void AddTouch(const ReportSide& a, const ReportSide& b, const ContactPoint& point,
                const glm::vec3& relativeVelocity);
  // Whether shapes this far apart overlap (for a trigger) or touch.
  static bool Counts(float separation, bool trigger);
  // The largest separation that counts (a trigger's must also be below it).
  static float Reach(bool trigger);

  // Overlaps and contact beginnings of the step just taken.
  void Collect(btCollisionDispatcher& dispatcher);
  const std::vector<TriggerOverlap>& Overlaps() const { return overlaps_; }
  // Hands the step's overlaps to a delivery without copying them, for as long as it lives: its
  // hooks may unload the scene meanwhile, which clears the tracker but not the loan. They come
  // back when the loan ends, unless the tracker forgot everything in between.
  class OverlapLoan {
   public:
    explicit OverlapLoan(ContactTracker& tracker) : tracker_(tracker) {
      overlaps_.swap(tracker_.overlaps_);
      tracker_.forgotSinceLoan_ = false;
    }
    ~OverlapLoan() {
      if (!tracker_.forgotSinceLoan_) {
        overlaps_.swap(tracker_.overlaps_);
      }
    }
    OverlapLoan(const OverlapLoan&) = delete;
    OverlapLoan& operator=(const OverlapLoan&) = delete;
    const std::vector<TriggerOverlap>& Overlaps() const { return overlaps_; }

   private:
    ContactTracker& tracker_;
    std::vector<TriggerOverlap> overlaps_;
  };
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
  // Finds of one pair next to each other: the points [begin, end) of a manifold that name the
  // pair (points in between that do not count are skipped again when read), or, without a
  // manifold, the sweep or measured contact sweeps_[begin]. Only pairs that begin are read
  // point by point.
  struct Run {
    PairKey key;
    const btPersistentManifold* manifold = nullptr;
    int begin = 0;
    int end = 0;
  };
  // Sorting these groups the finds or runs by pair, first one first.
  struct Order {
    PairKey key;
    std::size_t index;
    friend bool operator<(const Order& x, const Order& y) {
      return x.key != y.key ? x.key < y.key : x.index < y.index;
    }
  };

  static PairKey KeyOf(Handle a, Handle b);
  static PairKey PairOf(const TriggerOverlap& overlap) {
    return KeyOf(overlap.a.collider.GetHandle(), overlap.b.collider.GetHandle());
  }
  void AddOnePartRun(const btPersistentManifold& manifold, const PhysicsProxy& first,
                     const PhysicsProxy& second);
  static void AddPoint(std::vector<Run>& runs, const btPersistentManifold& manifold, int point,
                       const PairKey& key);
  // Calls take(found) for each find of the run, in order, until it returns false.
  template <class Take>
  void ReadRun(const Run& run, Take&& take) const;
  template <class Find>
  void SortByPair(const std::vector<Find>& finds);
  void CollectOverlaps();
  void CollectBegins();

  // The buffers keep their room from step to step: a step allocates nothing once warm.
  std::vector<Found> sweeps_;
  // The first find of each pair in each manifold, after the measured overlaps: only the sides,
  // which name the pair, so that a crowd's thousands of overlaps a step are written and
  // compared in few bytes.
  std::vector<TriggerOverlap> overlapFinds_;
  // Last step's finds, as far as the results depend on them: resting scenery finds the same
  // pairs in the same order step after step, and then nothing needs sorting again.
  std::vector<TriggerOverlap> overlapFindsBefore_;
  std::vector<PairKey> runKeysBefore_;
  std::vector<Run> touchRuns_;
  std::vector<Order> order_;
  std::vector<Order> firsts_;
  std::vector<std::pair<std::size_t, std::size_t>> beginsAt_;
  PairKeySet overlapPairs_;
  std::vector<TriggerOverlap> overlaps_;
  bool forgotSinceLoan_ = false;
  std::vector<PairKey> touching_;
  std::vector<PairKey> touchingBefore_;
  std::vector<ContactBegin> begins_;
};

}  // namespace bonk
