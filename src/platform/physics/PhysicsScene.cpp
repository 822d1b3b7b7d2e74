#include "platform/physics/PhysicsScene.h"

#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/CharacterSweep.h"
#include "platform/physics/Collider.h"
#include "platform/physics/IndexedPairCache.h"
#include "platform/physics/PairCleaner.h"
#include "platform/physics/PhysicsProxy.h"
#include "platform/physics/PrimitivePairs.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SceneBroadphase.h"
#include "platform/physics/SceneWorld.h"

namespace bonk {
namespace {

constexpr float kEarthGravity = -9.81f;
constexpr float kSecondsStillBeforeSleep = 0.5f;
// A ray without a length still needs an end point.
constexpr float kLongestRay = 1e6f;
// Beyond its skin, how close a character controller must be to something to touch it.
constexpr float kTouchReach = 0.02f;
// Room for this many stay hearer lists at first; a table that fills up again within this many
// steps of its last fresh start grows.
constexpr std::size_t kFewestStayLists = 256;
constexpr long kStepsToFillUpSoon = 600;

std::uint64_t Bits(Handle handle) {
  return (static_cast<std::uint64_t>(handle.index) << 32) | handle.generation;
}

PhysicsProxy* ProxyOf(const btCollisionObject* object) {
  return object ? static_cast<PhysicsProxy*>(object->getUserPointer()) : nullptr;
}

PhysicsProxy* ProxyOf(const btBroadphaseProxy* proxy) {
  return ProxyOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
}

bool IsFixed(const PhysicsProxy& proxy) {
  return proxy.GetKind() == PhysicsProxy::Kind::Static;
}

// Which pairs Bullet looks at. Kinematic pairs stay in, so that bodies moved by their
// transform still find each other; fixed scenery never meets fixed scenery, and character
// controllers find the scenery by their own sweeps.
bool MayMeet(const PhysicsProxy& a, const PhysicsProxy& b) {
  if (!a.HasShape() || !b.HasShape() || a.Owner() == b.Owner()) {
    return false;
  }
  if (IsFixed(a) && IsFixed(b)) {
    return false;
  }
  const bool aWalks = a.GetKind() == PhysicsProxy::Kind::Character;
  const bool bWalks = b.GetKind() == PhysicsProxy::Kind::Character;
  return !((aWalks && IsFixed(b)) || (bWalks && IsFixed(a)));
}

class PairFilter final : public btOverlapFilterCallback {
 public:
  bool needBroadphaseCollision(btBroadphaseProxy* first, btBroadphaseProxy* second) const override {
    const PhysicsProxy* a = ProxyOf(first);
    const PhysicsProxy* b = ProxyOf(second);
    return a && b && MayMeet(*a, *b);
  }
};

// Pairs where neither side changed since the last step keep the contacts they had: scenery
// resting on the floor is not measured again every step. Pairs of simple shapes that no solver
// answers are measured by the closed-form tests instead of Bullet's narrowphase.
class StillPairSkipper final : public btCollisionDispatcher {
 public:
  StillPairSkipper(btCollisionConfiguration* configuration, PrimitivePairs& primitives)
      : btCollisionDispatcher(configuration), primitives_(primitives) {
    setNearCallback(&Near);
  }

  bool needsCollision(const btCollisionObject* first, const btCollisionObject* second) override {
    const PhysicsProxy* a = ProxyOf(first);
    const PhysicsProxy* b = ProxyOf(second);
    if (a && b && !a->Stirred() && !b->Stirred()) {
      return false;
    }
    return btCollisionDispatcher::needsCollision(first, second);
  }

 private:
  static void Near(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                   const btDispatcherInfo& info) {
    PrimitivePairs& primitives = static_cast<StillPairSkipper&>(dispatcher).primitives_;
    if (primitives.Replay(pair)) {
      return;
    }
    PhysicsProxy* a = ProxyOf(pair.m_pProxy0);
    PhysicsProxy* b = ProxyOf(pair.m_pProxy1);
    if (a && b) {
      if (PrimitivePairs::Handles(*a, *b)) {
        primitives.Measure(pair, dispatcher, *a, *b);
        return;
      }
      // What needsCollision would say first, without finding the proxies again.
      if (!a->Stirred() && !b->Stirred()) {
        return;
      }
    }
    defaultNearCallback(pair, dispatcher, info);
  }

  PrimitivePairs& primitives_;
};

bool Queryable(const PhysicsProxy* proxy, QueryTriggers triggers) {
  return proxy && proxy->HasShape() &&
         (triggers == QueryTriggers::Collide || proxy->GetKind() != PhysicsProxy::Kind::Trigger);
}

class RayCallback final : public btCollisionWorld::ClosestRayResultCallback {
 public:
  RayCallback(const btVector3& from, const btVector3& to, QueryTriggers triggers)
      : ClosestRayResultCallback(from, to), triggers_(triggers) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return Queryable(ProxyOf(proxy), triggers_);
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& result,
                           bool normalInWorldSpace) override {
    childIndex = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
    return ClosestRayResultCallback::addSingleResult(result, normalInWorldSpace);
  }

  int childIndex = -1;

 private:
  QueryTriggers triggers_;
};

class OverlapCallback final : public btCollisionWorld::ContactResultCallback {
 public:
  OverlapCallback(const btCollisionObject& probe, QueryTriggers triggers)
      : probe_(probe), triggers_(triggers) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return Queryable(ProxyOf(proxy), triggers_);
  }
  btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* first, int,
                           int firstIndex, const btCollisionObjectWrapper* second, int,
                           int secondIndex) override {
    if (point.getDistance() >= 0.0f) {
      return 0.0f;
    }
    const bool probeFirst = first->getCollisionObject() == &probe_;
    const btCollisionObjectWrapper* hit = probeFirst ? second : first;
    const PhysicsProxy* proxy = ProxyOf(hit->getCollisionObject());
    // Compound children arrive with their own wrapper; its index names the child.
    const int child = probeFirst ? secondIndex : firstIndex;
    Collider* collider = proxy ? proxy->PartAt(child) : nullptr;
    if (collider && std::find(found.begin(), found.end(), collider) == found.end()) {
      found.push_back(collider);
    }
    return 0.0f;
  }

  std::vector<Collider*> found;

 private:
  const btCollisionObject& probe_;
  QueryTriggers triggers_;
};

// The components of object that have hook, in their order. Hook bits are fixed when a
// component is made, so the ones left out here could never hear it later either.
void HearersOf(const GameObject& object, Hook hook, std::vector<Ref<Component>>& out) {
  out.clear();
  object.ForEachComponent([&](Component& component) {
    if (component.HasHook(hook)) {
      out.emplace_back(component);
    }
  });
}

// Whether a live collider may report: taken in, switched on and not on its way out.
bool Reports(const Collider* collider) {
  return collider && collider->IsRegistered() && collider->IsActiveAndEnabled() &&
         !collider->gameObject().IsDestroying();
}

// The objects whose components hear about a collider: its own, and its body's when the body
// sits on an ancestor.
struct Listeners {
  explicit Listeners(const ReportSide& side) : objects{side.collider->gameObject(), nullptr} {
    if (RigidBody* body = side.body.Get(); body && &body->gameObject() != objects[0].Get()) {
      objects[1] = Ref<GameObject>(body->gameObject());
      count = 2;
    }
  }
  const Ref<GameObject>* begin() const { return objects.data(); }
  const Ref<GameObject>* end() const { return objects.data() + count; }

  std::array<Ref<GameObject>, 2> objects;
  std::size_t count = 1;
};

}  // namespace

PhysicsScene::PhysicsScene(World& world)
    : world_(world),
      configuration_(std::make_unique<btDefaultCollisionConfiguration>()),
      primitives_(std::make_unique<PrimitivePairs>(contacts_)),
      dispatcher_(std::make_unique<StillPairSkipper>(configuration_.get(), *primitives_)),
      pairs_(std::make_unique<IndexedPairCache>()),
      broadphase_(std::make_unique<SceneBroadphase>(pairs_.get())),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      bullet_(std::make_unique<SceneWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                           configuration_.get())),
      pairFilter_(std::make_unique<PairFilter>()),
      sphereBox_(std::make_unique<btSphereBoxCollisionAlgorithm::CreateFunc>()),
      boxSphere_(std::make_unique<btSphereBoxCollisionAlgorithm::CreateFunc>()),
      cleaner_(std::make_unique<PairCleaner>(*pairs_, *dispatcher_)) {
  // Spheres against boxes (the enemies' reach triggers on the floor, every step) get Bullet's
  // direct sphere-box test instead of the general convex one with its penetration solver.
  boxSphere_->m_swapped = true;
  dispatcher_->registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE,
                                           sphereBox_.get());
  dispatcher_->registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE,
                                           boxSphere_.get());
  bullet_->setGravity(btVector3(0.0f, kEarthGravity, 0.0f));
  // Bodies still for this long fall asleep. Bullet's own 2 s left broken scenery's pieces
  // colliding for most of their 3 s on the floor; a settled piece looks the same asleep.
  // The setting is Bullet's, one for the process, and every scene wants the same.
  gDeactivationTime = kSecondsStillBeforeSleep;
  // Triggers are ghost objects, but their own lists of what overlaps them are never read: the
  // reports come from the dispatcher. So no ghost pair callback keeps those lists, whose every
  // new pair searched the whole list of a trigger in a crowd.
  broadphase_->getOverlappingPairCache()->setOverlapFilterCallback(pairFilter_.get());
  // Scenery is refreshed when it moves, not every step.
  bullet_->setForceUpdateAllAabbs(false);
  // A moved object's new pairs are looked for when its broadphase box has to grow, and only
  // for it: a crowd walking inside its boxes costs nothing, where finding all pairs at the step
  // walked both whole trees every step.
  auto& tree = static_cast<btDbvtBroadphase&>(*broadphase_);
  tree.m_deferedcollide = false;
  // A moving object's broadphase box reaches over a third of its size ahead and little to the
  // sides, so that walking enemies leave their box every few steps only, and few boxes that
  // do not touch are paired. The slack is Bullet's own global; this is its only broadphase.
  tree.m_prediction = 0.75f;
  gDbvtMargin = 0.02f;
  MakeRoomForStayLists();
}

PhysicsScene::~PhysicsScene() {
  byKey_.clear();
  touchMemory_.clear();
  proxies_.clear();
  broadphase_->getOverlappingPairCache()->setOverlapFilterCallback(nullptr);
}

void PhysicsScene::Register(Collider& collider) {
  if (collider.registered_) {
    return;
  }
  collider.registered_ = true;
  collider.registration_ = ++registrations_;
  colliders_.Join(collider, collider.registration_);
  topologyDirty_ = true;
  grown_ = true;
}

void PhysicsScene::Unregister(Collider& collider) {
  if (!collider.registered_) {
    return;
  }
  collider.registered_ = false;
  departures_.Add(collider.GetHandle());
  colliders_.Left();
  topologyDirty_ = true;
}

void PhysicsScene::Register(RigidBody& body) {
  if (body.registered_) {
    return;
  }
  body.registered_ = true;
  body.registration_ = ++registrations_;
  bodies_.Join(body, body.registration_);
  topologyDirty_ = true;
  grown_ = true;
}

void PhysicsScene::Unregister(RigidBody& body) {
  if (!body.registered_) {
    return;
  }
  body.registered_ = false;
  departures_.Add(body.GetHandle());
  bodies_.Left();
  topologyDirty_ = true;
}

glm::vec3 PhysicsScene::Gravity() const {
  return ToGlm(bullet_->getGravity());
}

void PhysicsScene::SetGravity(const glm::vec3& gravity) {
  bullet_->setGravity(ToBullet(gravity));
}

PhysicsProxy* PhysicsScene::Find(Handle key) const {
  const auto found = byKey_.find(Bits(key));
  return found == byKey_.end() ? nullptr : found->second;
}

void PhysicsScene::Remove(PhysicsProxy& proxy) {
  byKey_.erase(Bits(proxy.Key()));
  touchMemory_.erase(&proxy);
  std::erase_if(proxies_,
                [&](const std::unique_ptr<PhysicsProxy>& p) { return p.get() == &proxy; });
}

PhysicsScene::Desired* PhysicsScene::DesiredFor(Handle key) {
  if (key.index >= desiredAt_.size()) {
    return nullptr;
  }
  const std::size_t at = desiredAt_[key.index];
  return at < desired_.size() && desired_[at].key == key ? &desired_[at] : nullptr;
}

void PhysicsScene::AddDesired(const Desired& want) {
  if (want.key.index >= desiredAt_.size()) {
    desiredAt_.resize(std::max<std::size_t>(want.key.index + 1, desiredAt_.size() * 2));
  }
  desiredAt_[want.key.index] = desired_.size();
  desired_.push_back(want);
}

// A lone collider asks for a proxy of its own; a solid one on a body joins that body's.
void PhysicsScene::AddDesiredFor(const Ref<Collider>& ref) {
  Collider& collider = *ref;
  RigidBody* attached = collider.AttachedRigidbody();
  if (ComponentCast<CharacterController>(&collider)) {
    AddDesired(Desired{ref.GetHandle(), PhysicsProxy::Kind::Character, ref, attached});
    return;
  }
  if (collider.isTrigger) {
    AddDesired(Desired{ref.GetHandle(), PhysicsProxy::Kind::Trigger, ref, attached});
    return;
  }
  const Desired* owner = attached ? DesiredFor(attached->GetHandle()) : nullptr;
  if (owner && owner->kind == PhysicsProxy::Kind::Body) {
    partOf_.emplace_back(static_cast<std::size_t>(owner - desired_.data()), ref);
    return;
  }
  AddDesired(Desired{ref.GetHandle(), PhysicsProxy::Kind::Static, ref, nullptr});
}

// What proxies the scene asks for: one per body with its solid colliders, one per other
// collider. Kept buffers, and lookups by handle slot, so that a rebuild allocates little.
void PhysicsScene::CollectDesired() {
  desired_.clear();
  partOf_.clear();
  bodies_.ForEach([this](const Ref<RigidBody>& body) {
    AddDesired(Desired{body.GetHandle(), PhysicsProxy::Kind::Body, nullptr, body});
  });
  colliders_.ForEach([this](const Ref<Collider>& ref) { AddDesiredFor(ref); });
  // Each body's parts side by side, in the order the colliders came.
  for (const auto& [at, collider] : partOf_) {
    ++desired_[at].partCount;
  }
  std::size_t next = 0;
  for (Desired& want : desired_) {
    want.partBegin = next;
    next += want.partCount;
  }
  desiredParts_.assign(next, Ref<Collider>());
  std::vector<std::size_t>& filled = partCursor_;
  filled.assign(desired_.size(), 0);
  for (const auto& [at, collider] : partOf_) {
    desiredParts_[desired_[at].partBegin + filled[at]++] = collider;
  }
}

std::vector<Ref<Collider>> PhysicsScene::PartsOf(const Desired& want) const {
  if (want.kind != PhysicsProxy::Kind::Body) {
    return {want.collider};
  }
  const auto begin = desiredParts_.begin() + static_cast<std::ptrdiff_t>(want.partBegin);
  return {begin, begin + static_cast<std::ptrdiff_t>(want.partCount)};
}

void PhysicsScene::Rebuild() {
  topologyDirty_ = false;
  grown_ = false;
  CollectDesired();
  std::vector<PhysicsProxy*> stale;
  for (const auto& proxy : proxies_) {
    Desired* want = DesiredFor(proxy->Key());
    if (!want || want->kind != proxy->GetKind()) {
      stale.push_back(proxy.get());
      continue;
    }
    if (proxy->GetKind() == PhysicsProxy::Kind::Body) {
      const std::vector<Ref<Collider>>& parts = proxy->Parts();
      const auto begin = desiredParts_.begin() + static_cast<std::ptrdiff_t>(want->partBegin);
      const bool same =
          parts.size() == want->partCount && std::equal(parts.begin(), parts.end(), begin);
      if (!same || !proxy->StillFits()) {
        proxy->SetParts(PartsOf(*want));
      }
      want->kept = true;
      continue;
    }
    if (!(want->body == proxy->Body()) || !proxy->StillFits()) {
      stale.push_back(proxy.get());
      continue;
    }
    want->kept = true;
  }
  for (PhysicsProxy* proxy : stale) {
    Remove(*proxy);
  }
  for (const Desired& want : desired_) {
    if (want.kept) {
      continue;
    }
    proxies_.push_back(std::make_unique<PhysicsProxy>(*bullet_, *cleaner_, departures_, want.kind,
                                                      PartsOf(want), want.body));
    byKey_[Bits(want.key)] = proxies_.back().get();
  }
}

// Without registrations, the scene's wishes are the last ones minus what left: the proxies of
// what left entirely go, bodies keep their remaining parts, and nothing new is made. The changes
// come in the full rebuild's order: new parts in proxy order, then the removals.
bool PhysicsScene::RebuildAfterLeaving() {
  if (grown_) {
    return false;
  }
  leaving_.clear();
  trimmed_.clear();
  for (const auto& proxy : proxies_) {
    switch (proxy->WhatLeft()) {
      case PhysicsProxy::Leaving::Nothing:
        break;
      case PhysicsProxy::Leaving::Everything:
        leaving_.push_back(proxy.get());
        break;
      case PhysicsProxy::Leaving::SomeParts:
        trimmed_.push_back(proxy.get());
        break;
      case PhysicsProxy::Leaving::Unknown:
        return false;
    }
  }
  topologyDirty_ = false;
  for (PhysicsProxy* proxy : trimmed_) {
    proxy->SetParts(proxy->StayingParts());
  }
  for (PhysicsProxy* proxy : leaving_) {
    Remove(*proxy);
  }
  return true;
}

void PhysicsScene::SyncAll() {
  for (const auto& proxy : proxies_) {
    if (!proxy->SyncIfFits()) {
      topologyDirty_ = true;
    }
  }
}

void PhysicsScene::Prepare() {
  if (topologyDirty_ && !RebuildAfterLeaving()) {
    Rebuild();
  }
  SyncAll();
  if (topologyDirty_) {
    // A collider changed kind or moved to another parent while we looked.
    Rebuild();
    SyncAll();
  }
  if (!topologyDirty_) {
    // Every proxy was just found whole.
    departures_.Forget();
  }
  cleaner_->Flush();
}

void PhysicsScene::SyncMoved() {
  for (const auto& proxy : proxies_) {
    if (proxy->Moved() && !proxy->SyncIfFits()) {
      topologyDirty_ = true;
    }
  }
}

void PhysicsScene::PrepareQuery(PhysicsProxy* named) {
  if (topologyDirty_) {
    Prepare();
    return;
  }
  SyncMoved();
  if (named && !topologyDirty_) {
    if (!named->SyncIfFits()) {
      topologyDirty_ = true;
    }
  }
  if (topologyDirty_) {
    Prepare();
  }
  cleaner_->Flush();
}

namespace {

// Set for the length of a step, also when a hook's exception leaves it early.
class SteppingFlag {
 public:
  explicit SteppingFlag(bool& flag) : flag_(flag) { flag_ = true; }
  ~SteppingFlag() { flag_ = false; }
  SteppingFlag(const SteppingFlag&) = delete;
  SteppingFlag& operator=(const SteppingFlag&) = delete;

 private:
  bool& flag_;
};

}  // namespace

void PhysicsScene::Step(float step) {
  if (stepping_) {
    return;
  }
  const SteppingFlag stepping(stepping_);
  Prepare();
  // Only dynamic bodies report a remembered velocity, and nothing makes one during the step.
  for (const auto& proxy : proxies_) {
    if (proxy->IsDynamic()) {
      proxy->RememberVelocity();
    }
  }
  primitives_->BeginStep();
  bullet_->stepSimulation(step, 0, step);
  ++steps_;
  SettleAndWriteBack();
  FindCharacterTouches();
  contacts_.Collect(*dispatcher_);
  Deliver();
}

void PhysicsScene::SettleAndWriteBack() {
  for (const auto& proxy : proxies_) {
    proxy->Settle();
    if (proxy->IsDynamic() && proxy->StillFits()) {
      proxy->WriteBack();
    }
  }
}

void PhysicsScene::FindCharacterTouches() {
  for (const auto& proxy : proxies_) {
    if (proxy->GetKind() != PhysicsProxy::Kind::Character || !proxy->StillFits()) {
      continue;
    }
    const auto* controller = ComponentCast<CharacterController>(proxy->PartAt(0));
    const float reach = std::max(controller ? controller->skinWidth : 0.0f, 0.0f) + kTouchReach;
    const ReportSide mover{proxy->PartAt(0), proxy->Body()};
    for (const SweepHit& hit :
         TouchingCharacter(*bullet_, *proxy, reach, touchMemory_[proxy.get()])) {
      if (Collider* other = hit.proxy->PartAt(hit.childIndex)) {
        contacts_.AddSweepContact(mover, ReportSide{other, hit.proxy->Body()},
                                  ContactPoint{hit.point, hit.normal, 0.0f});
      }
    }
  }
}

void PhysicsScene::SceneUnloading() {
  contacts_.Forget();
}

bool PhysicsScene::CanReport(const ReportSide& side) const {
  return Reports(side.collider.Get());
}

// Lists of versions that are gone are never asked for again: a full table starts afresh, and
// grows when it filled up soon after the last fresh start.
void PhysicsScene::MakeRoomForStayLists() {
  std::size_t size = stayLists_.size();
  if (size == 0 || steps_ - stayListsClearedAt_ < kStepsToFillUpSoon) {
    size = std::max(size * 2, kFewestStayLists);
  }
  stayLists_.assign(size, StayList{});
  stayListShift_ = 64 - std::countr_zero(size);
  stayListsUsed_ = 0;
  stayListsClearedAt_ = steps_;
  stayHearers_.clear();
}

const PhysicsScene::StayList& PhysicsScene::ListStayHearers(const GameObject& object,
                                                            std::size_t at) {
  const std::uint64_t version = object.ComponentsVersion();
  if ((stayListsUsed_ + 2) * 2 > stayLists_.size()) {
    MakeRoomForStayLists();
    at = (version * 0x9E3779B97F4A7C15ULL) >> stayListShift_;
  }
  StayList& list = stayLists_[at];
  list = StayList{version, static_cast<std::uint32_t>(stayHearers_.size()), 0, Handle{}, nullptr};
  object.ForEachComponent([&](Component& component) {
    if (component.HasHook(Hook::TriggerStay)) {
      stayHearers_.push_back(StayHearer{&component, Ref<Component>(component)});
      if (list.count == 0) {
        list.first = &component;
      }
      ++list.count;
    }
    if (list.body.IsNull() && ComponentCast<RigidBody>(&component)) {
      list.body = component.GetHandle();
    }
  });
  ++stayListsUsed_;
  return list;
}

bool PhysicsScene::DeliverTrigger(const ReportSide& to, Collider& toCollider, Collider& other) {
  // Until a hook runs, everything found here stands as it was when the delivery began; after
  // one, the carrier, both sides and the hearers are looked up again.
  GameObject& own = toCollider.gameObject();
  const StayList ownList = StayHearers(own);
  // A body that is one of the object's own components carries nothing else: the body itself
  // need not be read.
  GameObject* carrier = nullptr;
  if (!(to.body.GetHandle() == ownList.body)) {
    const RigidBody* body = to.body.Get();
    carrier = body && &body->gameObject() != &own ? &body->gameObject() : nullptr;
  }
  const Ref<GameObject> carrierRef(carrier);
  const Ref<Collider> otherRef(other);
  const bool called = TellStayHearers(ownList, to, other, otherRef, false);
  if (!carrier) {
    return called;
  }
  const GameObject* object = called ? carrierRef.Get() : carrier;
  if (!object) {
    return called;
  }
  const StayList carrierList = StayHearers(*object);
  return TellStayHearers(carrierList, to, other, otherRef, called);
}

bool PhysicsScene::TellStayHearers(const StayList& list, const ReportSide& to, Collider& other,
                                   const Ref<Collider>& otherRef, bool called) {
  for (std::uint32_t k = list.begin; k < list.begin + list.count; ++k) {
    // Only a hook can end the report, so the sides are looked at again before any hearer
    // that follows one; after the last hook nothing is left to guard, and the caller looks.
    if (called && !(otherRef && Reports(to.collider.Get()))) {
      return called;
    }
    Component* hearer = nullptr;
    if (called) {
      hearer = stayHearers_[k].ref.Get();
    } else {
      hearer = k == list.begin ? list.first : stayHearers_[k].component;
    }
    if (!hearer || !hearer->IsActiveAndEnabled()) {
      continue;
    }
    world_.CallHook(*hearer, "OnTriggerStay", [&] { hearer->OnTriggerStay(other); });
    called = true;
  }
  return called;
}

void PhysicsScene::DeliverCollision(const ReportSide& to, const Collision& collision) {
  const Ref<Collider> otherRef(collision.other);
  for (const Ref<GameObject>& object : Listeners(to)) {
    if (!object || !object->MayHaveHook(Hook::CollisionEnter)) {
      continue;
    }
    HearersOf(*object, Hook::CollisionEnter, hearers_);
    bool open = otherRef && CanReport(to);
    for (const Ref<Component>& component : hearers_) {
      if (!open) {
        return;
      }
      Component* hearer = component.Get();
      if (hearer && hearer->IsActiveAndEnabled()) {
        world_.CallHook(*hearer, "OnCollisionEnter", [&] { hearer->OnCollisionEnter(collision); });
        open = otherRef && CanReport(to);
      }
    }
  }
}

void PhysicsScene::Deliver() {
  // Borrowed, not read in place: a hook may unload the scene, which clears the tracker.
  const ContactTracker::OverlapLoan loan(contacts_);
  for (const TriggerOverlap& overlap : loan.Overlaps()) {
    Collider* a = overlap.a.collider.Get();
    Collider* b = overlap.b.collider.Get();
    if (!Reports(a) || !Reports(b)) {
      continue;
    }
    // Without a hook run in between, both sides can still report and a and b still stand;
    // after one, they are found again.
    if (!DeliverTrigger(overlap.a, *a, *b)) {
      DeliverTrigger(overlap.b, *b, *a);
      continue;
    }
    Collider* nowA = overlap.a.collider.Get();
    Collider* nowB = overlap.b.collider.Get();
    if (Reports(nowA) && Reports(nowB)) {
      DeliverTrigger(overlap.b, *nowB, *nowA);
    }
  }
  begins_ = contacts_.Begins();
  for (const ContactBegin& begin : begins_) {
    if (CanReport(begin.a) && CanReport(begin.b)) {
      const Collision seenByA{begin.b.collider.Get(), begin.b.body.Get(), begin.relativeVelocity,
                              begin.contacts};
      DeliverCollision(begin.a, seenByA);
    }
    if (CanReport(begin.a) && CanReport(begin.b)) {
      Collision seenByB{begin.a.collider.Get(), begin.a.body.Get(), -begin.relativeVelocity,
                        begin.contacts};
      for (ContactPoint& contact : seenByB.contacts) {
        contact.normal = -contact.normal;
      }
      DeliverCollision(begin.b, seenByB);
    }
  }
}

std::optional<RaycastHit> PhysicsScene::Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                                float maxDistance, QueryTriggers triggers) {
  const float length = glm::length(direction);
  if (length <= 0.0f || maxDistance <= 0.0f) {
    return std::nullopt;
  }
  PrepareQuery();
  const float reach = std::min(maxDistance, kLongestRay);
  const btVector3 from = ToBullet(origin);
  const btVector3 to = ToBullet(origin + direction / length * reach);
  RayCallback callback(from, to, triggers);
  bullet_->rayTest(from, to, callback);
  if (!callback.hasHit()) {
    return std::nullopt;
  }
  const PhysicsProxy* proxy = ProxyOf(callback.m_collisionObject);
  Collider* collider = proxy ? proxy->PartAt(callback.childIndex) : nullptr;
  if (!collider) {
    return std::nullopt;
  }
  return RaycastHit{collider, ToGlm(callback.m_hitPointWorld),
                    glm::normalize(ToGlm(callback.m_hitNormalWorld)),
                    callback.m_closestHitFraction * reach};
}

std::vector<Collider*> PhysicsScene::OverlapSphere(const glm::vec3& center, float radius,
                                                   QueryTriggers triggers) {
  if (radius <= 0.0f) {
    return {};
  }
  PrepareQuery();
  btSphereShape sphere(radius);
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBullet(center)));
  OverlapCallback callback(probe, triggers);
  bullet_->contactTest(&probe, callback);
  return callback.found;
}

btRigidBody* PhysicsScene::BulletBody(const RigidBody& body) {
  if (!body.IsRegistered()) {
    return nullptr;
  }
  PrepareQuery(Find(body.GetHandle()));
  PhysicsProxy* proxy = Find(body.GetHandle());
  return proxy ? proxy->BulletBody() : nullptr;
}

void PhysicsScene::AddForce(RigidBody& body, const glm::vec3& amount, ForceMode mode, bool torque) {
  btRigidBody* bullet = BulletBody(body);
  if (!bullet || body.isKinematic) {
    return;
  }
  const btVector3 value = ToBullet(amount);
  const float mass = bullet->getInvMass() > 0.0f ? 1.0f / bullet->getInvMass() : 0.0f;
  bullet->activate(true);
  if (torque) {
    switch (mode) {
      case ForceMode::Force:
        bullet->applyTorque(value);
        break;
      case ForceMode::Impulse:
        bullet->applyTorqueImpulse(value);
        break;
      case ForceMode::Acceleration:
      case ForceMode::VelocityChange: {
        const float scale = mode == ForceMode::Acceleration ? Time::fixedDeltaTime : 1.0f;
        bullet->setAngularVelocity(bullet->getAngularVelocity() +
                                   value * scale * bullet->getAngularFactor());
        break;
      }
    }
    return;
  }
  switch (mode) {
    case ForceMode::Force:
      bullet->applyCentralForce(value);
      break;
    case ForceMode::Acceleration:
      bullet->applyCentralForce(value * mass);
      break;
    case ForceMode::Impulse:
      bullet->applyCentralImpulse(value);
      break;
    case ForceMode::VelocityChange:
      bullet->setLinearVelocity(bullet->getLinearVelocity() + value * bullet->getLinearFactor());
      break;
  }
}

CollisionFlags PhysicsScene::MoveCharacter(CharacterController& controller,
                                           const glm::vec3& motion) {
  if (!controller.IsRegistered() || !controller.IsActiveAndEnabled()) {
    return CollisionFlags::None;
  }
  PrepareQuery(Find(controller.GetHandle()));
  PhysicsProxy* proxy = Find(controller.GetHandle());
  if (!proxy) {
    return CollisionFlags::None;
  }
  Transform& transform = controller.transform();
  const glm::vec3 offset =
      ToGlm(proxy->Object().getWorldTransform().getOrigin()) - transform.Position();
  const CharacterSettings settings{controller.slopeLimit, controller.stepOffset,
                                   controller.skinWidth, controller.IsGrounded()};
  const SweepResult result =
      SweepAndSlide(*bullet_, *proxy, transform.Position() + offset, motion, settings);
  transform.SetPosition(result.position - offset);
  proxy->Sync();
  cleaner_->Flush();
  const ReportSide mover{controller, proxy->Body()};
  for (const SweepHit& hit : result.hits) {
    Collider* other = hit.proxy ? hit.proxy->PartAt(hit.childIndex) : nullptr;
    if (other) {
      contacts_.AddSweepContact(mover, ReportSide{other, hit.proxy->Body()},
                                ContactPoint{hit.point, hit.normal, 0.0f});
    }
  }
  return result.flags;
}

}  // namespace bonk
