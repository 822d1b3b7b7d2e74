// One Bullet collision object standing for part of the scene: a static collider, a trigger,
// a character controller, or a rigid body with its solid colliders as a compound shape.
#pragma once

#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <vector>

#include "platform/core/Handle.h"
#include "platform/core/Ref.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ColliderShape.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/RigidbodyConstraints.h"

class btCollisionObject;
class btCollisionShape;
class btCompoundShape;
class btDiscreteDynamicsWorld;
class btRigidBody;

namespace bonk {

class PairCleaner;
class Transform;

class PhysicsProxy {
 public:
  enum class Kind : std::uint8_t { Static, Trigger, Character, Body };

  // The colliders and bodies unregistered from the scene: how many so far, and the handles of
  // the latest ones. Every object leaves this way before it is destroyed, so a proxy that found
  // its objects alive and registered can tell from here alone whether they still are.
  class Departures {
   public:
    std::uint64_t Count() const { return count_; }
    void Add(Handle handle);
    // Every proxy was found whole at the count now: later departures are listed afresh.
    void Forget();
    // Whether the object may have left since the count at, false when it surely did not.
    bool MayHaveLeft(Handle handle, std::uint64_t at) const;

   private:
    static std::uint64_t SlotBit(Handle handle) { return std::uint64_t{1} << (handle.index % 64); }

    std::uint64_t count_ = 0;
    // handles_ holds every departure after this count; a bit of slotBits_ per listed slot.
    std::uint64_t listedFrom_ = 0;
    std::uint64_t slotBits_ = 0;
    std::vector<Handle> handles_;
  };

  // A single collider (static, trigger, character; body is the one it is attached to, if any)
  // or a rigid body with its solid colliders.
  PhysicsProxy(btDiscreteDynamicsWorld& world, PairCleaner& cleaner, const Departures& departures,
               Kind kind, std::vector<Ref<Collider>> parts, Ref<RigidBody> body);
  ~PhysicsProxy();
  PhysicsProxy(const PhysicsProxy&) = delete;
  PhysicsProxy& operator=(const PhysicsProxy&) = delete;

  Kind GetKind() const { return kind_; }
  // What the proxy is filed under: its rigid body for a body, else its collider.
  Handle Key() const;
  // Colliders with the same owner never meet: a body's own parts, triggers and controller.
  Handle Owner() const { return owner_; }
  RigidBody* Body() const { return body_.Get(); }
  const std::vector<Ref<Collider>>& Parts() const { return partColliders_; }
  // The collider behind a contact; childIndex is the compound child for bodies. Inline for
  // single colliders: every contact point of a step asks.
  Collider* PartAt(int childIndex) const {
    if (kind_ != Kind::Body) {
      return partColliders_.empty() ? nullptr : partColliders_.front().Get();
    }
    return BodyPartAt(childIndex);
  }
  // The same as PartAt and Body without looking the objects up (null where PartAt finds no
  // part): the parts of a proxy in the simulation are alive while a step runs.
  const Ref<Collider>* PartRef(int childIndex) const {
    if (kind_ != Kind::Body) {
      return partColliders_.empty() ? nullptr : &partColliders_.front();
    }
    return BodyPartRef(childIndex);
  }
  // Every child index names the same collider: contact points need no look-up each.
  bool OnePart() const { return kind_ != Kind::Body || childToPart_.size() == 1; }
  const Ref<RigidBody>& BodyRef() const { return body_; }
  // What its shapes are made of, as far as the closed-form contact tests care: spheres and
  // capsules only, those with boxes among them, or anything else.
  enum class Makeup : std::uint8_t { Round, WithBoxes, Other };
  Makeup GetMakeup() const { return makeup_; }
  // False for a body without solid colliders: it only falls.
  bool HasShape() const { return hasShape_; }
  bool IsDynamic() const { return kind_ == Kind::Body && !applied_.isKinematic; }

  btCollisionObject& Object() { return *object_; }
  const btCollisionObject& Object() const { return *object_; }
  // Changes whenever the object gets new shapes, and no two proxies ever share one: with the
  // same stamp and the same pose, a contact test against the object finds what it found before.
  std::uint64_t ShapeStamp() const { return shapeStamp_; }
  btRigidBody* BulletBody() { return rigidBody_; }

  // Swaps in a new set of solid colliders for a body, keeping its motion.
  void SetParts(std::vector<Ref<Collider>> parts);
  // True while the parts still belong here (alive, registered, same kind, same parent).
  bool StillFits() const;
  // When colliders and bodies have only been unregistered since the proxy got its parts: did
  // nothing of it leave, all of it, or some of a body's parts? Unknown when anything else
  // changed, or when what is left would want proxies of its own. Nothing also vouches for the
  // proxy's objects until the next departure, as a check by SyncIfFits would.
  enum class Leaving { Nothing, Everything, SomeParts, Unknown };
  Leaving WhatLeft();
  // The parts still registered, in their order.
  std::vector<Ref<Collider>> StayingParts() const;
  // Brings shapes, body settings and poses up to date with the scene.
  void Sync();
  // StillFits, then Sync; false, having changed nothing, when the parts no longer fit. Most
  // proxies stood still since the last step: for them each part is looked at once.
  bool SyncIfFits();
  // A transform it mirrors may have moved, turned or scaled since the last Sync: the cheap
  // test that lets queries between steps skip the proxies that stood still.
  bool Moved() const;
  // Dynamic bodies only: the simulated pose goes back to the transform.
  void WriteBack();
  // Moved, reshaped or (re)entered the world since the last step, or simulated by Bullet. Two
  // proxies that are both unstirred keep the contacts they had. Inline: every pair of every
  // step asks, and most proxies are still scenery. A character is placed by its own sweeps,
  // outside the pose sync.
  bool Stirred() const {
    return stirred_ || kind_ == Kind::Character || (IsDynamic() && IsAwake());
  }
  // The step has measured the proxy where it is now.
  void Settle() { stirred_ = false; }
  // Contacts report the velocity a dynamic body had before the solver stopped it.
  void RememberVelocity();
  glm::vec3 ContactVelocity() const;

 private:
  // What every step looks at comes first.
  struct Part {
    // The collider behind the Ref and its transform, read without a look-up while the proxy's
    // objects are vouched for (see Vouched).
    Collider* live = nullptr;
    const Transform* transform = nullptr;
    const Transform* parent = nullptr;
    // Pose versions of the collider's and the body's transforms when last found unchanged.
    std::uint64_t poseVersion = UINT64_MAX;
    std::uint64_t bodyPoseVersion = UINT64_MAX;
    Ref<Collider> collider;
    ColliderShape shape{};  // unscaled, as the collider gave it
    glm::vec3 scale{1.0f};
    glm::vec3 offset{0.0f};  // body parts: pose relative to the body
    glm::quat turn{1.0f, 0.0f, 0.0f, 0.0f};
    std::unique_ptr<btCollisionShape> bullet{};
  };
  struct BodySettings {
    float mass = 1.0f;
    bool isKinematic = false;
    bool useGravity = true;
    float drag = 0.0f;
    float angularDrag = 0.0f;
    RigidbodyConstraints constraints;
    friend bool operator==(const BodySettings&, const BodySettings&) = default;
  };

  static Part PartFor(const Ref<Collider>& collider);
  // Every object of the proxy is alive and registered: nothing has left the scene since that
  // was last found so.
  bool Vouched() const { return vouchedAt_ == departures_.Count(); }
  // The same, when only other objects have left since; vouches anew if so.
  bool StillVouched() { return Vouched() || VouchAgain(); }
  bool VouchAgain();
  // The same, found by looking the objects up.
  bool AllRegistered() const;
  // For a proxy vouched for: its parts kept their parents and their kind.
  bool PartsInPlace() const;
  Collider* BodyPartAt(int childIndex) const;
  const Ref<Collider>* BodyPartRef(int childIndex) const;
  bool IsAwake() const;
  void Create();
  void BuildPart(Part& part);
  bool PartChanged(Part& part) const;
  std::uint64_t BodyPoseVersion() const;
  void BuildCompound();
  void ApplySettings(const BodySettings& settings);
  void SetShape(btCollisionShape& shape);
  void ApplyMass();
  BodySettings ReadSettings() const;
  const Transform& PoseSource() const;
  void PushPose(bool teleport);
  void RefreshBroadphase(bool refilter);
  void AddToWorld();
  void RemoveFromWorld();
  // Bodies asleep against this object must fall or slide when it moves away or goes.
  void WakeTouching();

  // What the per-step sync and every pair test read comes first, to share a cache line.
  Kind kind_;
  Makeup makeup_ = Makeup::Other;
  bool stirred_ = true;
  bool inWorld_ = false;
  bool hasShape_ = false;
  BodySettings applied_;
  std::uint64_t syncedPoseVersion_ = UINT64_MAX;
  const Departures& departures_;
  // The departures count when the proxy's objects were last found alive and registered.
  std::uint64_t vouchedAt_ = UINT64_MAX;
  // The objects behind body_ (for a body) and the pose source, alive as the parts are.
  RigidBody* liveBody_ = nullptr;
  const Transform* poseSource_ = nullptr;
  Ref<RigidBody> body_;
  std::vector<Part> parts_;
  btRigidBody* rigidBody_ = nullptr;  // object_ seen as a body, for Kind::Body

  btDiscreteDynamicsWorld& world_;
  PairCleaner& cleaner_;
  std::vector<Ref<Collider>> partColliders_;
  Handle owner_;
  std::unique_ptr<btCollisionObject> object_;
  std::unique_ptr<btCompoundShape> compound_;
  std::unique_ptr<btCollisionShape> emptyShape_;
  std::vector<int> childToPart_;
  // Shapes just replaced, kept until the pairs that knew them have let go.
  std::vector<std::unique_ptr<btCollisionShape>> retired_;
  glm::vec3 velocityBeforeStep_{0.0f};
  glm::vec3 syncedPosition_{0.0f};
  glm::quat syncedRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  std::uint64_t shapeStamp_ = 0;
};

// Either side a trigger: the pair overlaps instead of touching.
inline bool EitherIsTrigger(const PhysicsProxy& first, const PhysicsProxy& second) {
  return first.GetKind() == PhysicsProxy::Kind::Trigger ||
         second.GetKind() == PhysicsProxy::Kind::Trigger;
}

}  // namespace bonk
