/*
 * Mirrors a rigid body with its colliders, or a single collider, as one Bullet collision object.
 * Create builds the shapes and enters the world; after that SyncIfFits checks that the proxy still
 * matches its objects, and Sync pushes changed shapes, settings and poses. WriteBack carries
 * simulated poses the other way. Pose versions make unchanged objects cheap to skip. The raw
 * pointers in the parts may be used only while the objects are known to be registered, which is
 * vouched for against the count of departures. Replaced shapes wait in retired_ until the pair
 * algorithms using them are dropped.
 */
#include "platform/physics/PhysicsProxy.h"

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>
#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include <algorithm>
#include <atomic>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/BulletShapes.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PairCleaner.h"
#include "platform/physics/RigidBody.h"

namespace bonk {
namespace {

// Bullet takes a mass of zero to mean an immovable body, so a dynamic body is held above it.
constexpr float kSmallestMass = 1e-4f;
// Parts on child objects are compared by their pose relative to the body; the write-back of
// the body's own pose leaves rounding noise below this.
constexpr float kRelativePoseTolerance = 1e-5f;

bool NearlyEqual(const glm::vec3& a, const glm::vec3& b) {
  return glm::all(glm::lessThanEqual(glm::abs(a - b), glm::vec3(kRelativePoseTolerance)));
}

// A quaternion and its negative are the same turn, hence the absolute value. The dot product is
// the cosine of half the angle between them, so the tolerance admits about half a degree.
bool NearlyEqual(const glm::quat& a, const glm::quat& b) {
  return std::abs(std::abs(glm::dot(a, b)) - 1.0f) <= kRelativePoseTolerance;
}

// Share of velocity kept per second for a damping of so much per second.
float DampingFor(float drag) {
  // Bullet scales velocity by (1 - damping)^dt, which makes this exp(-drag * dt). A drag of 2
  // gives a damping of about 0.865, and a step of 0.02 s then keeps about 96% of the velocity.
  // Negative drag counts as none.
  return std::clamp(1.0f - std::exp(-std::max(drag, 0.0f)), 0.0f, 1.0f);
}

// A frozen axis gets factor 0 and a free one factor 1.
btVector3 FreeAxes(bool x, bool y, bool z) {
  return {x ? 0.0f : 1.0f, y ? 0.0f : 1.0f, z ? 0.0f : 1.0f};
}

// Shape stamps count up across all proxies, so a stamp never names two shapes.
std::uint64_t NextShapeStamp() {
  // Counting before returning makes the first stamp 1, so 0 is not handed out.
  static std::atomic<std::uint64_t> last{0};
  return ++last;
}

// A compound takes the greatest makeup among its children, so the result depends on the order of
// the enumerators. A compound without children counts as Round, while hulls and the empty shape
// are Other.
PhysicsProxy::Makeup MakeupOf(const btCollisionShape& shape) {
  switch (shape.getShapeType()) {
    case SPHERE_SHAPE_PROXYTYPE:
    case CAPSULE_SHAPE_PROXYTYPE:
      return PhysicsProxy::Makeup::Round;
    case BOX_SHAPE_PROXYTYPE:
      return PhysicsProxy::Makeup::WithBoxes;
    case COMPOUND_SHAPE_PROXYTYPE: {
      const auto& compound = static_cast<const btCompoundShape&>(shape);
      auto makeup = PhysicsProxy::Makeup::Round;
      for (int i = 0; i < compound.getNumChildShapes(); ++i) {
        makeup = std::max(makeup, MakeupOf(*compound.getChildShape(i)));
      }
      return makeup;
    }
    default:
      return PhysicsProxy::Makeup::Other;
  }
}

}  // namespace

void PhysicsProxy::Departures::Add(Handle handle) {
  // Counted before the list may be dropped, so that Forget covers this departure too. With 32
  // listed, the 33rd empties the list and sets listedFrom_ to 33: a vouch made at 32 must be
  // checked afresh, one made at 33 need not.
  ++count_;
  // A long list costs more to search than looking the objects up; those vouched for before
  // now look them up.
  constexpr std::size_t kMostListed = 32;
  if (handles_.size() == kMostListed) {
    Forget();
    return;
  }
  handles_.push_back(handle);
  slotBits_ |= SlotBit(handle);
}

void PhysicsProxy::Departures::Forget() {
  handles_.clear();
  slotBits_ = 0;
  listedFrom_ = count_;
}

// Errs towards true, which only costs a look-up. The list may also hold departures from before the
// vouch. A clear slot bit proves the handle is not listed; a set bit may belong to another handle,
// so the list is then searched.
bool PhysicsProxy::Departures::MayHaveLeft(Handle handle, std::uint64_t at) const {
  if (at < listedFrom_) {
    return true;
  }
  if (handle.IsNull() || (slotBits_ & SlotBit(handle)) == 0) {
    return false;
  }
  return std::find(handles_.begin(), handles_.end(), handle) != handles_.end();
}

PhysicsProxy::PhysicsProxy(btDiscreteDynamicsWorld& world, PairCleaner& cleaner,
                           const Departures& departures, Kind kind,
                           std::vector<Ref<Collider>> parts, Ref<RigidBody> body)
    : kind_(kind),
      departures_(departures),
      body_(body),
      world_(world),
      cleaner_(cleaner),
      partColliders_(std::move(parts)) {
  // Other kinds may also carry a body reference, but only a Body proxy reads settings and pose
  // through the raw pointer.
  if (kind_ == Kind::Body) {
    liveBody_ = body_.Get();
  }
  if (body_) {
    owner_ = body_->GetHandle();
  } else if (!partColliders_.empty() && partColliders_.front()) {
    owner_ = partColliders_.front()->gameObject().GetHandle();
  }
  // Needed before Create, which gives it to Bullet wherever there is no real shape.
  emptyShape_ = std::make_unique<btEmptyShape>();
  Create();
}

PhysicsProxy::~PhysicsProxy() {
  // The world holds a plain pointer to the object, so it must leave before the members are
  // destroyed.
  RemoveFromWorld();
}

Handle PhysicsProxy::Key() const {
  if (kind_ == Kind::Body) {
    return body_.GetHandle();
  }
  return partColliders_.empty() ? Handle{} : partColliders_.front().GetHandle();
}

// Colliders without a Bullet shape have no child, so child indices and part indices can differ. If
// the second of three parts is empty, childToPart_ holds 0 and 2, and child 1 means part 2.
const Ref<Collider>* PhysicsProxy::BodyPartRef(int childIndex) const {
  if (childIndex >= 0 && childIndex < static_cast<int>(childToPart_.size())) {
    return &parts_[static_cast<std::size_t>(childToPart_[static_cast<std::size_t>(childIndex)])]
                .collider;
  }
  // A lone box may be given to Bullet without its compound and then has no child index, so an
  // index out of range means the only shaped part. With none or several it stays unresolved.
  return childToPart_.size() == 1 ? &parts_[static_cast<std::size_t>(childToPart_[0])].collider
                                  : nullptr;
}

Collider* PhysicsProxy::BodyPartAt(int childIndex) const {
  const Ref<Collider>* part = BodyPartRef(childIndex);
  return part ? part->Get() : nullptr;
}

bool PhysicsProxy::IsAwake() const {
  // Requires a Body proxy, as the other kinds have no rigid body.
  return rigidBody_->isActive();
}

const Transform& PhysicsProxy::PoseSource() const {
  return *poseSource_;
}

// Caches the collider and transform addresses to save later handle look-ups. They are null if the
// collider is already gone.
PhysicsProxy::Part PhysicsProxy::PartFor(const Ref<Collider>& collider) {
  Collider* live = collider.Get();
  return Part{.live = live, .transform = live ? &live->transform() : nullptr, .collider = collider};
}

void PhysicsProxy::Create() {
  parts_.clear();
  for (const Ref<Collider>& collider : partColliders_) {
    parts_.push_back(PartFor(collider));
  }
  // A Body proxy needs a live body here, and any other kind a live first collider.
  poseSource_ = kind_ == Kind::Body ? &liveBody_->transform() : parts_.front().transform;
  const Transform& pose = PoseSource();
  syncedPosition_ = pose.Position();
  syncedRotation_ = pose.Rotation();

  if (kind_ == Kind::Body) {
    // Starts with no mass and the empty shape; the calls below supply the real ones.
    btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, emptyShape_.get());
    info.m_startWorldTransform = ToBullet(syncedPosition_, syncedRotation_);
    auto body = std::make_unique<btRigidBody>(info);
    rigidBody_ = body.get();
    object_ = std::move(body);
    // Leads from a Bullet object back to its proxy.
    object_->setUserPointer(this);
    // The compound comes first because the mass settings take their inertia from it. Entering the
    // world comes last, when Bullet can read the final shape and flags.
    BuildCompound();
    ApplySettings(ReadSettings());
    AddToWorld();
    return;
  }

  BuildPart(parts_.front());
  hasShape_ = parts_.front().bullet != nullptr;
  if (kind_ == Kind::Trigger) {
    object_ = std::make_unique<btGhostObject>();
    object_->setCollisionFlags(object_->getCollisionFlags() |
                               btCollisionObject::CF_NO_CONTACT_RESPONSE);
    // Bullet skips a pair when both objects are inactive, so a trigger kept awake still meets
    // sleeping bodies.
    object_->forceActivationState(DISABLE_DEACTIVATION);
  } else if (kind_ == Kind::Character) {
    object_ = std::make_unique<btCollisionObject>();
    // Replaces the static flag that a new collision object starts with.
    object_->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
    object_->forceActivationState(DISABLE_DEACTIVATION);
  } else {
    object_ = std::make_unique<btCollisionObject>();
    // Static colliders are only refreshed when they move (see PushPose).
    object_->forceActivationState(ISLAND_SLEEPING);
  }
  object_->setUserPointer(this);
  SetShape(hasShape_ ? *parts_.front().bullet : *emptyShape_);
  // Forced, because the synced pose was already filled in above and an ordinary push would find no
  // difference and leave the object unplaced.
  PushPose(true);
  AddToWorld();
}

// Needs the part's collider and transform to be alive. It may leave part.bullet null, which
// callers treat as a part without a shape.
void PhysicsProxy::BuildPart(Part& part) {
  const Collider& collider = *part.live;
  const Transform& transform = *part.transform;
  part.parent = transform.Parent();
  part.shape = collider.Shape();
  part.scale = transform.LossyScale();
  const ColliderShape scaled = ScaleShape(part.shape, part.scale);
  part.offset = scaled.center;
  part.turn = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
  // On a body the part is placed relative to the body's pose. With an unturned body at (10, 0, 0),
  // an unturned collider at (11, 0, 0) and a scaled centre of (0, 2, 0), the offset is (1, 2, 0).
  if (kind_ == Kind::Body) {
    const Transform& bodyPose = *poseSource_;
    const glm::quat toBody = glm::inverse(bodyPose.Rotation());
    const glm::vec3 worldCenter = transform.Position() + transform.Rotation() * scaled.center;
    part.offset = toBody * (worldCenter - bodyPose.Position());
    part.turn = glm::normalize(toBody * transform.Rotation());
  }
  // The offset now carries the centre; leaving it in the shape as well would apply it twice.
  ColliderShape centred = scaled;
  centred.center = glm::vec3(0.0f);
  part.bullet = MakeBulletShape(centred);
  shapeStamp_ = NextShapeStamp();
  part.poseVersion = transform.PoseVersion();
  part.bodyPoseVersion = BodyPoseVersion();
}

std::uint64_t PhysicsProxy::BodyPoseVersion() const {
  // A constant for the other kinds, so their comparison of body versions cannot report a change.
  return kind_ == Kind::Body ? poseSource_->PoseVersion() : 0;
}

// Goes from cheap tests to dear ones. The versions are stored only when nothing relevant changed;
// after a true result BuildPart has to record them.
bool PhysicsProxy::PartChanged(Part& part) const {
  const Collider& collider = *part.live;
  if (!collider.HasShape(part.shape)) {
    return true;
  }
  const Transform& transform = *part.transform;
  const std::uint64_t poseVersion = transform.PoseVersion();
  const std::uint64_t bodyPoseVersion = BodyPoseVersion();
  if (poseVersion == part.poseVersion && bodyPoseVersion == part.bodyPoseVersion) {
    return false;
  }
  // Scale is built into the Bullet shape, so a new scale needs a new shape.
  if (transform.LossyScale() != part.scale) {
    return true;
  }
  if (kind_ == Kind::Body && part.transform != poseSource_) {
    // A part on a child object: it may have been moved relative to the body.
    const Transform& bodyPose = *poseSource_;
    const glm::quat toBody = glm::inverse(bodyPose.Rotation());
    const glm::vec3 worldCenter =
        transform.Position() + transform.Rotation() * (part.shape.center * part.scale);
    if (!NearlyEqual(toBody * (worldCenter - bodyPose.Position()), part.offset) ||
        !NearlyEqual(toBody * transform.Rotation(), part.turn)) {
      return true;
    }
  }
  // The part moved along with its body, or only within the tolerance. Remembering both versions
  // lets the next check stop early.
  part.poseVersion = poseVersion;
  part.bodyPoseVersion = bodyPoseVersion;
  return false;
}

void PhysicsProxy::BuildCompound() {
  // The old shapes stay alive until Bullet has let go of them.
  if (compound_) {
    retired_.push_back(std::move(compound_));
  }
  for (Part& old : parts_) {
    if (old.bullet) {
      retired_.push_back(std::move(old.bullet));
    }
  }
  // The list is made again from partColliders_, so parts added or dropped by SetParts take effect
  // here.
  parts_.clear();
  for (const Ref<Collider>& collider : partColliders_) {
    parts_.push_back(PartFor(collider));
  }
  compound_ = std::make_unique<btCompoundShape>(true, static_cast<int>(parts_.size()));
  shapeStamp_ = NextShapeStamp();
  childToPart_.clear();
  for (std::size_t i = 0; i < parts_.size(); ++i) {
    Part& part = parts_[i];
    BuildPart(part);
    // A collider with no usable geometry keeps its part, so its changes are still noticed, but
    // gets no child.
    if (!part.bullet) {
      continue;
    }
    compound_->addChildShape(ToBullet(part.offset, part.turn), part.bullet.get());
    childToPart_.push_back(static_cast<int>(i));
  }
  // Read before it is overwritten: gaining or losing all shape means the broadphase filter must be
  // asked again.
  const bool hadShape = hasShape_;
  hasShape_ = compound_->getNumChildShapes() > 0;
  btCollisionShape* shape = emptyShape_.get();
  if (hasShape_) {
    shape = compound_.get();
  }
  // A lone box on the body's own origin goes to Bullet bare: box against box then skips the
  // compound's walk. Other shapes keep the compound, whose child box test is a cheaper first
  // filter than their own tests. The compound still gives the body its inertia.
  if (childToPart_.size() == 1) {
    const Part& lone = parts_[static_cast<std::size_t>(childToPart_.front())];
    if (lone.bullet->getShapeType() == BOX_SHAPE_PROXYTYPE && lone.transform == poseSource_ &&
        lone.offset == glm::vec3(0.0f)) {
      shape = lone.bullet.get();
    }
  }
  SetShape(*shape);
  // Inertia depends on the shape, so it is worked out again even when the mass is the same.
  if (IsDynamic()) {
    ApplyMass();
  }
  RefreshBroadphase(hadShape != hasShape_);
}

void PhysicsProxy::SetShape(btCollisionShape& shape) {
  // Shape changes go through here so that makeup_ describes what Bullet really tests, which may be
  // the bare box instead of the compound.
  object_->setCollisionShape(&shape);
  makeup_ = MakeupOf(shape);
}

void PhysicsProxy::SetParts(std::vector<Ref<Collider>> parts) {
  // Colliders no longer listed still have their old shapes retired, because BuildCompound goes
  // through the former parts first.
  partColliders_ = std::move(parts);
  BuildCompound();
}

bool PhysicsProxy::StillFits() const {
  // A vouched proxy may use its raw pointers; otherwise each object is looked up through its
  // reference.
  if (Vouched()) {
    return PartsInPlace();
  }
  if (kind_ == Kind::Body) {
    if (!body_ || !body_->IsRegistered()) {
      return false;
    }
  } else if (body_ && !body_->IsRegistered()) {
    return false;
  }
  for (const Part& part : parts_) {
    const Collider* collider = part.collider.Get();
    // A collider under a new parent may belong to another body, so a changed parent ends the fit.
    if (!collider || !collider->IsRegistered() || collider->transform().Parent() != part.parent) {
      return false;
    }
    const bool wantsTrigger = kind_ == Kind::Trigger;
    if (kind_ != Kind::Character && collider->isTrigger != wantsTrigger) {
      return false;
    }
  }
  return true;
}

namespace {

bool Registered(const Ref<Collider>& ref) {
  const Collider* collider = ref.Get();
  return collider && collider->IsRegistered();
}

}  // namespace

// Tells how much of the proxy is gone. Unknown covers changes other than leaving, such as a new
// parent or a switched trigger flag. Only the answer Nothing renews the vouch.
PhysicsProxy::Leaving PhysicsProxy::WhatLeft() {
  if (StillVouched()) {
    return PartsInPlace() ? Leaving::Nothing : Leaving::Unknown;
  }
  if (kind_ != Kind::Body) {
    if (partColliders_.empty() || !Registered(partColliders_.front())) {
      return Leaving::Everything;
    }
    if (!StillFits()) {
      return Leaving::Unknown;
    }
    vouchedAt_ = departures_.Count();
    return Leaving::Nothing;
  }
  std::size_t staying = 0;
  for (const Part& part : parts_) {
    if (!Registered(part.collider)) {
      continue;
    }
    const Collider& collider = *part.collider;
    if (collider.transform().Parent() != part.parent || collider.isTrigger) {
      return Leaving::Unknown;
    }
    ++staying;
  }
  if (!body_ || !body_->IsRegistered()) {
    // Parts left behind by their body would become colliders of their own.
    return staying == 0 ? Leaving::Everything : Leaving::Unknown;
  }
  // No vouch is given here, since the parts that left still have stale raw pointers.
  if (staying != parts_.size()) {
    return Leaving::SomeParts;
  }
  vouchedAt_ = departures_.Count();
  return Leaving::Nothing;
}

std::vector<Ref<Collider>> PhysicsProxy::StayingParts() const {
  std::vector<Ref<Collider>> staying;
  // Keeps the original order of the colliders.
  for (const Ref<Collider>& collider : partColliders_) {
    if (Registered(collider)) {
      staying.push_back(collider);
    }
  }
  return staying;
}

PhysicsProxy::BodySettings PhysicsProxy::ReadSettings() const {
  const RigidBody& body = *liveBody_;
  return BodySettings{body.mass, body.isKinematic, body.useGravity,
                      body.drag, body.angularDrag, body.constraints};
}

void PhysicsProxy::ApplyMass() {
  const float mass = std::max(applied_.mass, kSmallestMass);
  // Stands in when there is no shape to derive inertia from, so the body can still be turned by
  // torque.
  btVector3 inertia(mass, mass, mass);
  if (hasShape_) {
    // The compound is used even when Bullet was handed the bare box.
    compound_->calculateLocalInertia(mass, inertia);
  }
  rigidBody_->setMassProps(mass, inertia);
  // Brings the world-space inertia in line with the new mass at once.
  rigidBody_->updateInertiaTensor();
}

void PhysicsProxy::ApplySettings(const BodySettings& settings) {
  const bool wasKinematic = applied_.isKinematic;
  // Bullet chooses a body's collision group as it is added, so a switch to or from kinematic takes
  // the body out and puts it back.
  const bool readd = inWorld_ && settings.isKinematic != wasKinematic;
  if (readd) {
    RemoveFromWorld();
  }
  // Stored after leaving the world but before ApplyMass and AddToWorld, which both read it.
  applied_ = settings;
  btRigidBody& body = *rigidBody_;
  const int flags = body.getCollisionFlags() &
                    ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
  if (settings.isKinematic) {
    body.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
    body.setMassProps(0.0f, btVector3(0.0f, 0.0f, 0.0f));
    body.forceActivationState(DISABLE_DEACTIVATION);
    body.setLinearVelocity(btVector3(0.0f, 0.0f, 0.0f));
    body.setAngularVelocity(btVector3(0.0f, 0.0f, 0.0f));
  } else {
    body.setCollisionFlags(flags);
    ApplyMass();
    // Forced, because an ordinary state change cannot leave DISABLE_DEACTIVATION, which a
    // kinematic body was given. The activate call then also restarts the sleep timer.
    body.forceActivationState(ACTIVE_TAG);
    body.activate(true);
    if (wasKinematic) {
      // Whatever the transform did while kinematic is not a velocity to keep.
      body.setLinearVelocity(btVector3(0.0f, 0.0f, 0.0f));
      body.setAngularVelocity(btVector3(0.0f, 0.0f, 0.0f));
    }
  }
  const RigidbodyConstraints& frozen = settings.constraints;
  body.setLinearFactor(
      FreeAxes(frozen.freezePositionX, frozen.freezePositionY, frozen.freezePositionZ));
  body.setAngularFactor(
      FreeAxes(frozen.freezeRotationX, frozen.freezeRotationY, frozen.freezeRotationZ));
  // Bullet integrates the velocity itself, so frozen axes must not keep any.
  body.setLinearVelocity(body.getLinearVelocity() * body.getLinearFactor());
  body.setAngularVelocity(body.getAngularVelocity() * body.getAngularFactor());
  body.setDamping(DampingFor(settings.drag), DampingFor(settings.angularDrag));
  if (settings.useGravity) {
    // World gravity is set directly too, because this may run while the body stays in the world
    // and no re-adding would supply it.
    body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(world_.getGravity());
  } else {
    body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(btVector3(0.0f, 0.0f, 0.0f));
  }
  if (readd) {
    AddToWorld();
  }
}

void PhysicsProxy::Sync() {
  if (kind_ == Kind::Body) {
    // Stops at the first changed part, which is enough because BuildCompound rebuilds them all.
    const bool reshaped =
        std::any_of(parts_.begin(), parts_.end(), [this](Part& p) { return PartChanged(p); });
    if (reshaped) {
      BuildCompound();
    }
    const BodySettings settings = ReadSettings();
    if (!(settings == applied_)) {
      ApplySettings(settings);
    }
    PushPose(false);
    return;
  }
  Part& part = parts_.front();
  // Taken before PartChanged, which may move the stored version forward.
  const std::uint64_t checkedVersion = part.poseVersion;
  if (PartChanged(part)) {
    if (part.bullet) {
      // The old shape is set aside before BuildPart overwrites its pointer, as pair algorithms may
      // still refer to it.
      retired_.push_back(std::move(part.bullet));
    }
    BuildPart(part);
    const bool hadShape = hasShape_;
    hasShape_ = part.bullet != nullptr;
    SetShape(hasShape_ ? *part.bullet : *emptyShape_);
    // Forced, because a new centre moves the Bullet object even when the transform stood still.
    PushPose(true);
    RefreshBroadphase(hadShape != hasShape_);
    return;
  }
  // The part's transform is the pose source here: unchanged since it was last pushed, the push
  // would find nothing to do.
  if (part.poseVersion == checkedVersion && checkedVersion == syncedPoseVersion_) {
    return;
  }
  PushPose(false);
}

bool PhysicsProxy::AllRegistered() const {
  const RigidBody* body = body_.Get();
  // A Body proxy must have its body; for the other kinds a missing body is fine, but one that is
  // present must be registered.
  if (kind_ == Kind::Body ? !body || !body->IsRegistered() : body && !body->IsRegistered()) {
    return false;
  }
  return std::all_of(parts_.begin(), parts_.end(),
                     [](const Part& part) { return Registered(part.collider); });
}

bool PhysicsProxy::VouchAgain() {
  // The largest value marks a proxy not vouched for. A null body handle passes, since MayHaveLeft
  // answers false for it once the vouch is recent enough.
  if (vouchedAt_ == UINT64_MAX || departures_.MayHaveLeft(body_.GetHandle(), vouchedAt_)) {
    return false;
  }
  for (const Part& part : parts_) {
    if (departures_.MayHaveLeft(part.collider.GetHandle(), vouchedAt_)) {
      return false;
    }
  }
  // Moves the vouch forward, so later checks need not reach back past departures already ruled
  // out.
  vouchedAt_ = departures_.Count();
  return true;
}

// Reads raw pointers without checking them, so the parts must be vouched for first.
bool PhysicsProxy::PartsInPlace() const {
  for (const Part& part : parts_) {
    if (part.transform->Parent() != part.parent) {
      return false;
    }
    if (kind_ != Kind::Character && part.live->isTrigger != (kind_ == Kind::Trigger)) {
      return false;
    }
  }
  return true;
}

// False means the proxy no longer fits its objects, and nothing has been pushed. True means it is
// up to date, with or without work done.
bool PhysicsProxy::SyncIfFits() {
  // Most of the time the objects need no look-up: nothing of them left the scene.
  if (!StillVouched()) {
    if (!AllRegistered()) {
      return false;
    }
    vouchedAt_ = departures_.Count();
  }
  const bool isBody = kind_ == Kind::Body;
  const std::uint64_t bodyPoseVersion = isBody ? poseSource_->PoseVersion() : 0;
  bool still = true;
  for (const Part& part : parts_) {
    const Collider* collider = part.live;
    if (kind_ != Kind::Character && collider->isTrigger != (kind_ == Kind::Trigger)) {
      return false;
    }
    // A new parent always gives a new pose version, so an unchanged one needs no look at it.
    const Transform& transform = *part.transform;
    const bool posed = transform.PoseVersion() == part.poseVersion;
    if (!posed && transform.Parent() != part.parent) {
      return false;
    }
    // Once one part differs the costly shape comparison is skipped for the rest, but the loop goes
    // on, since a later part may still fail the trigger or parent test.
    still =
        still && posed && bodyPoseVersion == part.bodyPoseVersion && collider->HasShape(part.shape);
  }
  // Still parts at the last pushed pose, and for a body the same settings: Sync would find
  // nothing to do.
  if (still) {
    if (!isBody && parts_.front().poseVersion == syncedPoseVersion_) {
      return true;
    }
    // Settings have no version of their own, so they are compared by value.
    if (isBody && bodyPoseVersion == syncedPoseVersion_ && ReadSettings() == applied_) {
      return true;
    }
  }
  Sync();
  return true;
}

// Changes nothing, and answers true when in doubt: a lost object or an empty part list counts as
// moved.
bool PhysicsProxy::Moved() const {
  if (Vouched()) {
    for (const Part& part : parts_) {
      if (part.transform->PoseVersion() != part.poseVersion) {
        return true;
      }
    }
    return parts_.empty() || poseSource_->PoseVersion() != syncedPoseVersion_;
  }
  if (kind_ == Kind::Body && !body_) {
    return true;
  }
  for (const Part& part : parts_) {
    const Collider* collider = part.collider.Get();
    if (!collider || collider->transform().PoseVersion() != part.poseVersion) {
      return true;
    }
  }
  if (parts_.empty()) {
    return true;
  }
  // A single collider is its own pose source, just read above.
  const std::uint64_t sourceVersion =
      kind_ == Kind::Body ? PoseSource().PoseVersion() : parts_.front().poseVersion;
  return sourceVersion != syncedPoseVersion_;
}

void PhysicsProxy::PushPose(bool force) {
  const Transform& pose = PoseSource();
  const std::uint64_t poseVersion = pose.PoseVersion();
  if (!force && poseVersion == syncedPoseVersion_) {
    return;
  }
  syncedPoseVersion_ = poseVersion;
  const glm::vec3 position = pose.Position();
  const glm::quat rotation = pose.Rotation();
  // After WriteBack the version is new but the pose equals the synced one. Stopping here keeps
  // Bullet's own motion from coming back as a teleport that would wake the body.
  if (!force && position == syncedPosition_ && rotation == syncedRotation_) {
    return;
  }
  syncedPosition_ = position;
  syncedRotation_ = rotation;
  stirred_ = true;
  if (kind_ == Kind::Body) {
    const btTransform placed = ToBullet(position, rotation);
    object_->setWorldTransform(placed);
    if (IsDynamic()) {
      // Moved by code: a teleport, not a motion the solver should see.
      object_->setInterpolationWorldTransform(placed);
      object_->activate(true);
    }
  } else {
    if (kind_ == Kind::Static) {
      // Done before the move, while the contacts still tell what rested on the old place.
      WakeTouching();
    }
    // A character's shape does not turn with its transform, though its centre offset does.
    const bool upright = kind_ == Kind::Character;
    const glm::vec3 centre = position + rotation * parts_.front().offset;
    const btTransform placed =
        ToBullet(centre, upright ? glm::quat(1.0f, 0.0f, 0.0f, 0.0f) : rotation);
    object_->setWorldTransform(placed);
    object_->setInterpolationWorldTransform(placed);
  }
  if (inWorld_) {
    // Updates the bounds now, so the broadphase does not keep the old place until the next step.
    world_.updateSingleAabb(object_.get());
  }
}

void PhysicsProxy::WriteBack() {
  // Sleeping bodies have not moved, and fully frozen ones must keep the pose their transform
  // gives.
  if (!IsDynamic() || !rigidBody_->isActive() || applied_.constraints.IsFreezeAll()) {
    return;
  }
  const btTransform& placed = rigidBody_->getWorldTransform();
  Transform& pose = liveBody_->transform();
  pose.SetPositionAndRotation(ToGlm(placed.getOrigin()), ToGlm(placed.getRotation()));
  // Read back from the transform and not from Bullet, because PushPose compares exactly and
  // storing the pose may round it. The pose version is left for PushPose to take up.
  syncedPosition_ = pose.Position();
  syncedRotation_ = pose.Rotation();
}

void PhysicsProxy::RememberVelocity() {
  // Must run before the step, as the solver changes the velocity when it resolves contacts.
  velocityBeforeStep_ = rigidBody_ ? ToGlm(rigidBody_->getLinearVelocity()) : glm::vec3(0.0f);
}

glm::vec3 PhysicsProxy::ContactVelocity() const {
  if (!rigidBody_) {
    return glm::vec3(0.0f);
  }
  // A kinematic body's velocity is what the step made of its transform's motion.
  return IsDynamic() ? velocityBeforeStep_ : ToGlm(rigidBody_->getLinearVelocity());
}

void PhysicsProxy::RefreshBroadphase(bool refilter) {
  // An object outside the broadphase has no pairs, so no algorithm can hold the old shapes and
  // they can go at once.
  if (!inWorld_ || !object_->getBroadphaseHandle()) {
    retired_.clear();
    return;
  }
  stirred_ = true;
  if (refilter) {
    // Whether the object may meet others changed; only a fresh entry asks the filter again.
    RemoveFromWorld();
    AddToWorld();
    // Leaving the world removed the pairs along with their algorithms, so the old shapes are no
    // longer used.
    retired_.clear();
    return;
  }
  // Pair algorithms remember the old shapes; they are dropped before the pairs are used again.
  cleaner_.Add(*object_->getBroadphaseHandle(), std::move(retired_));
  // Puts the moved-from list back into a definite empty state.
  retired_.clear();
  world_.updateSingleAabb(object_.get());
}

void PhysicsProxy::AddToWorld() {
  if (inWorld_) {
    return;
  }
  inWorld_ = true;
  stirred_ = true;
  if (rigidBody_) {
    world_.addRigidBody(rigidBody_);
    // Comes after the body is added, because adding can give it the world's gravity.
    if (!applied_.useGravity || applied_.isKinematic) {
      rigidBody_->setGravity(btVector3(0.0f, 0.0f, 0.0f));
    }
    return;
  }
  world_.addCollisionObject(object_.get());
}

void PhysicsProxy::RemoveFromWorld() {
  if (!inWorld_) {
    return;
  }
  // Leaving drops pairs too, which must happen after the drops already asked for.
  cleaner_.Flush();
  // Must come before both inWorld_ is cleared, which would make it return at once, and the
  // removal, which releases the contacts it reads.
  WakeTouching();
  inWorld_ = false;
  if (rigidBody_) {
    world_.removeRigidBody(rigidBody_);
    return;
  }
  world_.removeCollisionObject(object_.get());
}

void PhysicsProxy::WakeTouching() {
  if (!inWorld_) {
    return;
  }
  // Bullet wakes what a moving kinematic body touches, not what a moved or removed object
  // leaves hanging in the air.
  btDispatcher& dispatcher = *world_.getDispatcher();
  const btCollisionObject* self = object_.get();
  // Walks every manifold in the world, so the cost grows with all contacts and not just this
  // object's.
  for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
    const btPersistentManifold& manifold = *dispatcher.getManifoldByIndexInternal(i);
    // Bullet keeps manifolds for pairs that are merely close; without a contact point nothing
    // rests on the object.
    if (manifold.getNumContacts() == 0) {
      continue;
    }
    const btCollisionObject* a = manifold.getBody0();
    const btCollisionObject* b = manifold.getBody1();
    if (a != self && b != self) {
      continue;
    }
    // Manifolds keep their objects const; waking changes only the activation state.
    btCollisionObject* other = const_cast<btCollisionObject*>(a == self ? b : a);
    // Objects kept permanently awake need no waking. Static colliders also stand at
    // ISLAND_SLEEPING, but an unforced activate leaves static and kinematic objects as they are.
    if (other->getActivationState() == ISLAND_SLEEPING) {
      other->activate();
    }
  }
}

}  // namespace bonk
