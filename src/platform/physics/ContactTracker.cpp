/*
 * Turns what touched during a step into a list of overlapping trigger pairs and a list of solid
 * pairs that are new since the step before. Sweep hits and measured pairs are added first; Collect
 * then appends what the manifolds hold, compares the finds with those of the last step and empties
 * the input buffers. Solid contacts are first noted as cheap runs of point indices, and only pairs
 * that begin are read in full. Both results stand until the next Collect or Forget.
 */
#include "platform/physics/ContactTracker.h"

#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>

#include <algorithm>

#include "platform/physics/BulletMath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsProxy.h"

namespace bonk {
namespace {

// Solid shapes closer than this touch; resting contacts hover around zero, so a strict zero
// would start a resting contact over and over.
constexpr float kTouchDistance = 0.01f;
constexpr std::size_t kMaxContactsPerPair = 4;

// Index 3 with generation 5 gives 0x300000005, so handles that differ in either part give
// different keys.
std::uint64_t Bits(Handle handle) {
  return (static_cast<std::uint64_t>(handle.index) << 32) | handle.generation;
}

PhysicsProxy* ProxyOf(const btCollisionObject* object) {
  return object ? static_cast<PhysicsProxy*>(object->getUserPointer()) : nullptr;
}

glm::vec3 VelocityOf(const PhysicsProxy& proxy) {
  return proxy.ContactVelocity();
}

}  // namespace

// The smaller value goes first, so a pair has one key whichever side is named first.
ContactTracker::PairKey ContactTracker::KeyOf(Handle a, Handle b) {
  const std::uint64_t x = Bits(a);
  const std::uint64_t y = Bits(b);
  return x < y ? PairKey{x, y} : PairKey{y, x};
}

void ContactTracker::AddTouch(const ReportSide& a, const ReportSide& b, const ContactPoint& point,
                              const glm::vec3& relativeVelocity) {
  const PairKey key = KeyOf(a.collider.GetHandle(), b.collider.GetHandle());
  // The run refers to its find by index, because sweeps_ may move its elements as it grows.
  const int at = static_cast<int>(sweeps_.size());
  sweeps_.push_back(Found{key, a, b, point, relativeVelocity});
  touchRuns_.push_back(Run{key, nullptr, at, at + 1});
}

void ContactTracker::AddSweepContact(const ReportSide& mover, const ReportSide& other,
                                     const ContactPoint& hit) {
  if (mover.collider && other.collider) {
    AddTouch(mover, other, hit, glm::vec3(0.0f));
  }
}

void ContactTracker::AddOverlap(const ReportSide& a, const ReportSide& b) {
  overlapFinds_.push_back(TriggerOverlap{a, b});
}

// A trigger needs a real overlap; boxes around the shapes are not enough.
bool ContactTracker::Counts(float separation, bool trigger) {
  // A solid pair counts at 0.005 and at exactly the touch distance, but not at 0.02; a trigger
  // pair at 0 does not count, at -0.001 it does.
  return !(trigger ? separation >= 0.0f : separation > kTouchDistance);
}

float ContactTracker::Reach(bool trigger) {
  return trigger ? 0.0f : kTouchDistance;
}

namespace {

// The colliders a contact point joins when it counts, else two nulls.
std::pair<const Ref<Collider>*, const Ref<Collider>*> PartsTouching(const PhysicsProxy& first,
                                                                    const PhysicsProxy& second,
                                                                    const btManifoldPoint& point,
                                                                    bool trigger) {
  if (!ContactTracker::Counts(point.getDistance(), trigger)) {
    return {nullptr, nullptr};
  }
  return {first.PartRef(point.m_index0), second.PartRef(point.m_index1)};
}

}  // namespace

void ContactTracker::AddPoint(std::vector<Run>& runs, const btPersistentManifold& manifold,
                              int point, const PairKey& key) {
  // Only the latest run can grow. Points of pairs P, P, Q, P become the runs [0, 2), [2, 3) and
  // [3, 4); SortByPair brings the two runs of P together later.
  if (!runs.empty()) {
    Run& last = runs.back();
    if (last.manifold == &manifold && last.key == key) {
      last.end = point + 1;
      return;
    }
  }
  runs.push_back(Run{key, &manifold, point, point + 1});
}

void ContactTracker::Collect(btCollisionDispatcher& dispatcher) {
  const int manifolds = dispatcher.getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    const btPersistentManifold& manifold = *dispatcher.getManifoldByIndexInternal(i);
    PhysicsProxy* first = ProxyOf(manifold.getBody0());
    PhysicsProxy* second = ProxyOf(manifold.getBody1());
    if (!first || !second) {
      continue;
    }
    const bool trigger = EitherIsTrigger(*first, *second);
    if (!trigger && first->OnePart() && second->OnePart()) {
      AddOnePartRun(manifold, *first, *second);
      continue;
    }
    // Marks where this manifold's finds start, so that the last find is compared only when it came
    // from this manifold. Repeats that are not neighbours stay in and are dropped by
    // CollectOverlaps.
    const std::size_t overlapsBefore = overlapFinds_.size();
    for (int j = 0; j < manifold.getNumContacts(); ++j) {
      const auto [a, b] = PartsTouching(*first, *second, manifold.getContactPoint(j), trigger);
      if (!a || !b) {
        continue;
      }
      const PairKey key = KeyOf(a->GetHandle(), b->GetHandle());
      if (!trigger) {
        AddPoint(touchRuns_, manifold, j, key);
        continue;
      }
      // Only the first find of a pair is reported; later ones of the same manifold add nothing.
      const bool known =
          overlapFinds_.size() > overlapsBefore && PairOf(overlapFinds_.back()) == key;
      if (!known) {
        overlapFinds_.push_back(
            TriggerOverlap{ReportSide{*a, first->BodyRef()}, ReportSide{*b, second->BodyRef()}});
      }
    }
  }
  CollectOverlaps();
  CollectBegins();
}

void ContactTracker::AddOnePartRun(const btPersistentManifold& manifold, const PhysicsProxy& first,
                                   const PhysicsProxy& second) {
  // All counting points join the same two colliders: one run from the first to the last.
  const int points = manifold.getNumContacts();
  // Trims points that do not count from both ends. Distances 0.05, 0.005, 0.03 and 0 give the run
  // [1, 4); the 0.03 inside it is left for ReadRun to skip.
  int begin = 0;
  while (begin < points && !Counts(manifold.getContactPoint(begin).getDistance(), false)) {
    ++begin;
  }
  if (begin == points) {
    return;
  }
  int end = points;
  // Needs no lower bound: the point at begin counts, so the loop stops there at the latest.
  while (!Counts(manifold.getContactPoint(end - 1).getDistance(), false)) {
    --end;
  }
  const Ref<Collider>* a = first.PartRef(-1);
  const Ref<Collider>* b = second.PartRef(-1);
  if (!a || !b) {
    return;
  }
  touchRuns_.push_back(Run{KeyOf(a->GetHandle(), b->GetHandle()), &manifold, begin, end});
}

template <class Take>
void ContactTracker::ReadRun(const Run& run, Take&& take) const {
  // A run without a manifold holds a single find, so there is nothing to stop early and the answer
  // of take is not needed.
  if (!run.manifold) {
    take(sweeps_[static_cast<std::size_t>(run.begin)]);
    return;
  }
  // The manifold is read again here, so a run may be read only while the manifolds are still as
  // Collect found them.
  PhysicsProxy* first = ProxyOf(run.manifold->getBody0());
  PhysicsProxy* second = ProxyOf(run.manifold->getBody1());
  const bool trigger = EitherIsTrigger(*first, *second);
  for (int j = run.begin; j < run.end; ++j) {
    const btManifoldPoint& point = run.manifold->getContactPoint(j);
    const auto [a, b] = PartsTouching(*first, *second, point, trigger);
    if (!a || !b) {
      continue;
    }
    const Found found{run.key, ReportSide{*a, first->BodyRef()}, ReportSide{*b, second->BodyRef()},
                      ContactPoint{ToGlm(point.getPositionWorldOnA()),
                                   ToGlm(point.m_normalWorldOnB), point.getDistance()},
                      trigger ? glm::vec3(0.0f) : VelocityOf(*first) - VelocityOf(*second)};
    if (!take(found)) {
      return;
    }
  }
}

// Fills order_ with the finds grouped by pair and firsts_ with the first find of each pair.
template <class Find>
void ContactTracker::SortByPair(const std::vector<Find>& finds) {
  order_.clear();
  for (std::size_t i = 0; i < finds.size(); ++i) {
    order_.push_back(Order{finds[i].key, i});
  }
  std::sort(order_.begin(), order_.end());
  firsts_.clear();
  for (std::size_t i = 0; i < order_.size(); ++i) {
    if (i == 0 || order_[i].key != order_[i - 1].key) {
      // The index here is a position in order_, not in finds. With P below Q, finds Q, P, Q give
      // order_ indices 1, 0, 2 and firsts_ indices 0 for P and 1 for Q.
      firsts_.push_back(Order{order_[i].key, i});
    }
  }
}

namespace {

// The body is compared too, so a collider that now belongs to another body makes the overlaps be
// built again.
bool SameSide(const ReportSide& x, const ReportSide& y) {
  return x.collider == y.collider && x.body == y.body;
}

}  // namespace

void ContactTracker::CollectOverlaps() {
  const bool same =
      std::equal(overlapFinds_.begin(), overlapFinds_.end(), overlapFindsBefore_.begin(),
                 overlapFindsBefore_.end(), [](const TriggerOverlap& x, const TriggerOverlap& y) {
                   return SameSide(x.a, y.a) && SameSide(x.b, y.b);
                 });
  // Swapped before the early return, so that this step's finds are what the next step is compared
  // with.
  overlapFindsBefore_.swap(overlapFinds_);
  overlapFinds_.clear();
  // overlaps_ still holds the result of the same finds. This relies on any OverlapLoan having
  // ended before Collect, since a loan takes the list out.
  if (same) {
    return;
  }
  // Reported in the order the pairs were first found, with the sides of their first find.
  const std::vector<TriggerOverlap>& finds = overlapFindsBefore_;
  overlapPairs_.Reset(finds.size());
  overlaps_.clear();
  for (const TriggerOverlap& found : finds) {
    if (overlapPairs_.Insert(PairOf(found))) {
      overlaps_.push_back(found);
    }
  }
}

void ContactTracker::CollectBegins() {
  const bool same =
      std::equal(touchRuns_.begin(), touchRuns_.end(), runKeysBefore_.begin(), runKeysBefore_.end(),
                 [](const Run& run, const PairKey& key) { return run.key == key; });
  // Cleared before the early return, or the beginnings of the last step would be reported a second
  // time.
  begins_.clear();
  if (same) {
    // The same pairs touch as last step: none begins.
    touchRuns_.clear();
    sweeps_.clear();
    return;
  }
  runKeysBefore_.clear();
  for (const Run& run : touchRuns_) {
    runKeysBefore_.push_back(run.key);
  }
  SortByPair(touchRuns_);
  touching_.clear();
  beginsAt_.clear();  // (first run, group start)
  // firsts_ is in key order, so touching_ comes out sorted, which the binary search of the next
  // step depends on.
  for (const Order& pair : firsts_) {
    touching_.push_back(pair.key);
    if (!std::binary_search(touchingBefore_.begin(), touchingBefore_.end(), pair.key)) {
      // Equal keys are ordered by index, so the group's first entry is the earliest run of the
      // pair. Sorting by it below reports beginnings in the order they were found rather than by
      // key.
      beginsAt_.emplace_back(order_[pair.index].index, pair.index);
    }
  }
  std::sort(beginsAt_.begin(), beginsAt_.end());
  for (const auto& [firstRun, groupStart] : beginsAt_) {
    ContactBegin begin;
    const Collider* headA = nullptr;
    const PairKey key = touchRuns_[firstRun].key;
    const auto take = [&](const Found& found) {
      if (!headA) {
        begin.a = found.a;
        begin.b = found.b;
        begin.relativeVelocity = found.relativeVelocity;
        headA = found.a.collider.Get();
      }
      // Finds of one pair may name its sides the other way round. If the first has A before B and
      // a later one B before A with normal (0, -1, 0), that normal is stored as (0, 1, 0), so all
      // contacts point towards begin.a.
      const bool same = found.a.collider == headA;
      begin.contacts.push_back(
          same ? found.point
               : ContactPoint{found.point.point, -found.point.normal, found.point.separation});
      // Ends the current run once enough points are gathered; the loop below checks the same limit
      // before it opens another run.
      return begin.contacts.size() < kMaxContactsPerPair;
    };
    for (std::size_t i = groupStart;
         i < order_.size() && order_[i].key == key && begin.contacts.size() < kMaxContactsPerPair;
         ++i) {
      ReadRun(touchRuns_[order_[i].index], take);
    }
    begins_.push_back(std::move(begin));
  }
  // The early return above skips this swap, which is right because equal run keys mean an equal
  // set of touching pairs.
  touchingBefore_.swap(touching_);
  // Emptied only after the runs have been read, as these lead into sweeps_ and the manifolds. No
  // manifold pointer is kept for the next step.
  touchRuns_.clear();
  sweeps_.clear();
}

void ContactTracker::Forget() {
  // Tells a loan still out not to put its old overlaps back when it ends.
  forgotSinceLoan_ = true;
  sweeps_.clear();
  overlapFinds_.clear();
  touchRuns_.clear();
  overlaps_.clear();
  touching_.clear();
  touchingBefore_.clear();
  begins_.clear();
  overlapFindsBefore_.clear();
  // Has to go along with touchingBefore_: if the old run keys stayed, the same pairs found again
  // would pass for unchanged and none would begin.
  runKeysBefore_.clear();
}

}  // namespace bonk
