// The engine side of PhysicsWorld: the Bullet world, the proxies that mirror the scene's
// colliders and bodies, the per-step sync and the reports. Game code never sees it.
#pragma once

#include <cstdint>
#include <glm/vec3.hpp>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/CharacterSweep.h"
#include "platform/physics/ContactTracker.h"
#include "platform/physics/ForceMode.h"
#include "platform/physics/JoinOrder.h"
#include "platform/physics/PhysicsProxy.h"
#include "platform/physics/PhysicsWorld.h"

class btBroadphaseInterface;
struct btCollisionAlgorithmCreateFunc;
class btCollisionDispatcher;
class btDefaultCollisionConfiguration;
class btDiscreteDynamicsWorld;
class btOverlapFilterCallback;
class btRigidBody;
class btSequentialImpulseConstraintSolver;

namespace bonk {

class Collider;
class Component;
class GameObject;
class IndexedPairCache;
class PairCleaner;
class PhysicsProxy;
class PrimitivePairs;
class RigidBody;
class World;

class PhysicsScene {
 public:
  explicit PhysicsScene(World& world);
  ~PhysicsScene();
  PhysicsScene(const PhysicsScene&) = delete;
  PhysicsScene& operator=(const PhysicsScene&) = delete;

  void Register(Collider& collider);
  void Unregister(Collider& collider);
  void Register(RigidBody& body);
  void Unregister(RigidBody& body);

  // Mirrors the scene into Bullet: new and removed colliders, moved and reshaped ones, changed
  // fields of every collider and body. Each step starts with it.
  void Prepare();
  void Step(float step);
  void SceneUnloading();
  long StepCount() const { return steps_; }

  glm::vec3 Gravity() const;
  void SetGravity(const glm::vec3& gravity);

  std::optional<RaycastHit> Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                    float maxDistance, QueryTriggers triggers);
  std::vector<Collider*> OverlapSphere(const glm::vec3& center, float radius,
                                       QueryTriggers triggers);

  // Rigid body access; null while the body is not in the simulation.
  btRigidBody* BulletBody(const RigidBody& body);
  void AddForce(RigidBody& body, const glm::vec3& amount, ForceMode mode, bool torque);

  CollisionFlags MoveCharacter(CharacterController& controller, const glm::vec3& motion);

 private:
  // A proxy the scene asks for; a body's parts are desiredParts_[partBegin, +partCount).
  struct Desired {
    Handle key;
    PhysicsProxy::Kind kind;
    Ref<Collider> collider;
    Ref<RigidBody> body;
    std::size_t partBegin = 0;
    std::size_t partCount = 0;
    // A proxy already stands for it and stays.
    bool kept = false;
  };

  Desired* DesiredFor(Handle key);
  void AddDesired(const Desired& want);
  void AddDesiredFor(const Ref<Collider>& collider);
  void CollectDesired();
  std::vector<Ref<Collider>> PartsOf(const Desired& want) const;
  void Rebuild();
  // Rebuild's result, found without asking the scene, when colliders and bodies have only left
  // since the last rebuild. False, having changed nothing, when anything else changed.
  bool RebuildAfterLeaving();
  void SyncAll();
  // Before a query between steps: new and removed colliders and whatever moved. Changed fields
  // of colliders and bodies that stood still count from the next step, unless the query names
  // their proxy, which is brought fully up to date.
  void PrepareQuery(PhysicsProxy* named = nullptr);
  void SyncMoved();
  PhysicsProxy* Find(Handle key) const;
  void Remove(PhysicsProxy& proxy);
  // After a step, in one pass: every proxy was measured where it is, and dynamic bodies'
  // poses go back to their transforms.
  void SettleAndWriteBack();
  void FindCharacterTouches();
  void Deliver();
  // Both sides must be able to report when it is called; toCollider is to's collider and
  // other the other side's. True when a hook was called: only then may the sides have changed.
  bool DeliverTrigger(const ReportSide& to, Collider& toCollider, Collider& other);
  // The components of an object that hear trigger stays, in their order, as of its components
  // version: stayHearers_[begin, +count). Versions are never reused, and one stands for the
  // same live components as long as the object keeps it. The place lives until the next call.
  struct alignas(32) StayList {
    std::uint64_t version = 0;  // 0: a free slot (never issued)
    std::uint32_t begin = 0;
    std::uint32_t count = 0;
    // The object's first rigid body, if any: a report whose body is this one has no carrier.
    Handle body;
    // The first hearer, kept here too: most objects have one, and then the delivery reads only
    // this slot, which never straddles two cache lines.
    Component* first = nullptr;
  };
  // Inline: every report asks once or twice.
  const StayList& StayHearers(const GameObject& object) {
    const std::uint64_t version = object.ComponentsVersion();
    const std::size_t mask = stayLists_.size() - 1;
    // The table always has a free slot, so that the walk ends.
    for (std::size_t at = (version * 0x9E3779B97F4A7C15ULL) >> stayListShift_;;
         at = (at + 1) & mask) {
      const StayList& found = stayLists_[at];
      if (found.version == version) {
        return found;
      }
      if (found.version == 0) {
        return ListStayHearers(object, at);
      }
    }
  }
  // Calls the hearers of list with other, unless a hook called before (so far: called) or
  // among them ends the report. True when a hook was called.
  bool TellStayHearers(const StayList& list, const ReportSide& to, Collider& other,
                       const Ref<Collider>& otherRef, bool called);
  // The list of an object that has none yet, made in the free slot at.
  const StayList& ListStayHearers(const GameObject& object, std::size_t at);
  void MakeRoomForStayLists();
  void DeliverCollision(const ReportSide& to, const Collision& collision);
  bool CanReport(const ReportSide& side) const;

  World& world_;
  std::unique_ptr<btDefaultCollisionConfiguration> configuration_;
  // Before the dispatcher, which hands pairs to the measuring of simple shapes.
  ContactTracker contacts_;
  std::unique_ptr<PrimitivePairs> primitives_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<IndexedPairCache> pairs_;
  std::unique_ptr<btBroadphaseInterface> broadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<btDiscreteDynamicsWorld> bullet_;
  std::unique_ptr<btOverlapFilterCallback> pairFilter_;
  std::unique_ptr<btCollisionAlgorithmCreateFunc> sphereBox_;
  std::unique_ptr<btCollisionAlgorithmCreateFunc> boxSphere_;
  std::unique_ptr<PairCleaner> cleaner_;

  JoinOrder<Collider> colliders_;
  JoinOrder<RigidBody> bodies_;
  std::uint64_t registrations_ = 0;
  PhysicsProxy::Departures departures_;
  std::vector<std::unique_ptr<PhysicsProxy>> proxies_;
  std::unordered_map<std::uint64_t, PhysicsProxy*> byKey_;
  // Rebuild buffers, kept from one rebuild to the next.
  std::vector<Desired> desired_;
  std::vector<std::size_t> desiredAt_;  // by handle slot; checked against the entry's key
  std::vector<std::pair<std::size_t, Ref<Collider>>> partOf_;
  std::vector<Ref<Collider>> desiredParts_;
  std::vector<std::size_t> partCursor_;
  // By character proxy: what its last touch test found.
  std::unordered_map<const PhysicsProxy*, TouchMemory> touchMemory_;
  // Delivery buffers, kept from step to step.
  std::vector<ContactBegin> begins_;
  std::vector<Ref<Component>> hearers_;
  // Stay hearer lists found by components version, in a table at most half full, and the
  // hearers they name. Found by the version alone, a delivery reads nothing else of the object
  // to know who hears. A hearer's pointer is good until a hook runs; after one its Ref decides.
  struct StayHearer {
    Component* component = nullptr;
    Ref<Component> ref;
  };
  std::vector<StayList> stayLists_;
  std::size_t stayListsUsed_ = 0;
  int stayListShift_ = 64;
  long stayListsClearedAt_ = 0;
  std::vector<StayHearer> stayHearers_;
  std::vector<PhysicsProxy*> leaving_;
  std::vector<PhysicsProxy*> trimmed_;
  bool topologyDirty_ = false;
  // Something was registered since the last full rebuild: only a full one finds its proxy.
  bool grown_ = false;
  bool stepping_ = false;
  long steps_ = 0;
};

}  // namespace bonk
