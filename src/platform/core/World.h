// The world owns the scene's objects, the frame loop, routines, delayed calls and the engine
// services. One Tick is one rendered frame, always in this order:
//   1. systems' BeginFrame (input)
//   2. physics steps of Time::fixedDeltaTime by an accumulator (at most 5 a frame); each step:
//      OnPhysicsStep hooks, then systems' PhysicsStep (simulation, trigger and contact reports)
//   3. OnFirstFrame for components enabled since the last frame
//   4. OnFrame
//   5. due delayed calls, then routines waiting on seconds
//   6. systems' Animate, then Draw
//   7. routines waiting on the end of the frame
//   8. objects and components destroyed during the frame leave (disable, destroy hooks)
//   9. a pending scene load
// Objects created during a frame get their creation and enable hooks at once and their first
// frame hook in the next frame. Hooks of components on inactive objects never run.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Gizmos.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/WorldSystem.h"

namespace bonk {

class World {
 public:
  static constexpr float kMaxFrameTime = 0.1f;
  static constexpr int kMaxPhysicsSteps = 5;

  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // The world that static helpers (Instantiate of game code, tools) act on.
  static World& Current();
  static bool HasCurrent();

  void Tick(float dt);
  double ElapsedTime() const { return time_; }
  long FrameCount() const { return frameCount_; }

  GameObject& CreateObject(std::string name, Transform* parent = nullptr);
  // Destroy waits for the end of the frame; DestroyImmediate acts now.
  void Destroy(GameObject& object);
  void Destroy(Component& component);
  void DestroyImmediate(GameObject& object);
  void DestroyImmediate(Component& component);
  void DestroyAllObjects();

  // Live objects (roots and children) in creation order.
  std::vector<GameObject*> Objects() const;
  std::vector<GameObject*> Roots() const;
  // The roots without a copy, for walks that only read: visit must not create, destroy or
  // reparent objects.
  template <class Visit>
  void ForEachRoot(Visit&& visit) const {
    RefreshRoots();
    for (GameObject* root : roots_) {
      visit(*root);
    }
  }
  // "/Root/Child": a path from a root object, inactive objects included.
  GameObject* Find(std::string_view path) const;
  // First active object with this name anywhere.
  GameObject* FindByName(std::string_view name) const;
  GameObject* FindWithTag(std::string_view tag) const;
  std::vector<GameObject*> FindObjectsWithTag(std::string_view tag) const;
  // The first active object with this tag for which match says yes; no list is made.
  template <class Match>
  GameObject* FindWithTag(std::string_view tag, Match&& match) const {
    for (const auto& object : objects_) {
      if (object && object->ActiveInHierarchy() && object->CompareTag(tag) && match(*object)) {
        return object.get();
      }
    }
    return nullptr;
  }
  template <class T>
  T* FindObjectOfType() const {
    for (GameObject* object : Objects()) {
      if (object->ActiveInHierarchy()) {
        if (T* found = object->GetComponent<T>()) {
          return found;
        }
      }
    }
    return nullptr;
  }

  // Objects created inside a batch get no hooks until Commit; a batch dropped without
  // Commit destroys what it created, hook-free. Loaders and Instantiate use it so that no
  // hook sees a half-built object.
  class Batch {
   public:
    explicit Batch(World& world);
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;
    void Commit();

   private:
    World& world_;
    std::size_t firstSlot_;
    bool done_ = false;
  };
  bool InBatch() const { return batchDepth_ > 0; }

  template <class S>
  S& GetSystem() {
    const std::type_index type(typeid(S));
    for (auto& [key, system] : systems_) {
      if (key == type) {
        return static_cast<S&>(*system);
      }
    }
    systems_.emplace_back(type, std::make_unique<S>(*this));
    return static_cast<S&>(*systems_.back().second);
  }
  template <class S>
  S* FindSystem() const {
    for (auto& [key, system] : systems_) {
      if (key == std::type_index(typeid(S))) {
        return static_cast<S*>(system.get());
      }
    }
    return nullptr;
  }

  // Scene loads happen at the end of the frame that asks for them.
  using SceneLoader = std::function<void(World&, int buildIndex)>;
  void SetSceneLoader(SceneLoader loader) { sceneLoader_ = std::move(loader); }
  void LoadScene(int buildIndex) { pendingScene_ = buildIndex; }
  void LoadSceneNow(int buildIndex);
  int ActiveSceneIndex() const { return activeScene_; }
  void SetActiveSceneIndex(int buildIndex) { activeScene_ = buildIndex; }

  // Runs a hook, logging what escapes it, as the engine does for every hook.
  template <class F>
  void CallHook(Component& component, const char* hook, F&& call) {
    try {
      call();
    } catch (const std::exception& error) {
      ReportHookError(component, hook, error.what());
    } catch (...) {
      ReportHookError(component, hook, "unknown exception");
    }
  }
  int HookErrorCount() const { return hookErrors_; }

  // Editor and debug view only: the gizmo hooks of every component on an active object.
  void DrawGizmos(Gizmos& gizmos);
  // Editor only: the validation hooks of every component, inactive objects and templates too.
  void Validate();
  // Tests can make the first escaped exception fail loudly instead of only being logged.
  void SetRethrowHookErrors(bool rethrow) { rethrowHookErrors_ = rethrow; }

  RoutineHandle StartRoutine(Component& owner, Routine routine);
  void StopRoutine(RoutineHandle handle);
  void StopRoutinesOf(const Component& owner);
  bool IsRoutineRunning(RoutineHandle handle) const;
  std::size_t RunningRoutineCount() const;

  void Schedule(Component& owner, std::function<void()> call, const Component::MethodKey& key,
                float delaySeconds);
  void Unschedule(const Component& owner, const Component::MethodKey* key);
  bool IsScheduled(const Component& owner) const;

 private:
  friend class GameObject;
  friend class Component;
  friend class Transform;

  // A walked hook and the slots, in order, of the active objects whose bits have it: the walks
  // visit only these. An object that leaves only has its entry marked, so that a crowd whose
  // members die every frame does not shift the list for each of them; the marked entries go
  // at the end of the frame, or sooner once they are half the list. Each move of entries bumps
  // the version, so that a walk under way finds its place again.
  struct HookList {
    Hook hook;
    // Slots, each with kLeftMark set once its object has left.
    std::vector<std::size_t> slots;
    std::size_t left = 0;
    std::uint64_t version = 0;
  };
  static constexpr std::size_t kLeftMark = std::size_t{1} << (sizeof(std::size_t) * 8 - 1);
  static std::size_t SlotOf(std::size_t entry) { return entry & ~kLeftMark; }
  struct RoutineEntry {
    std::uint64_t id = 0;
    Ref<Component> owner;
    Routine::Handle handle;
    double wakeTime = 0.0;
    long suspendedFrame = 0;
    bool stopped = false;
  };
  struct DelayedCall {
    Ref<Component> owner;
    double due = 0.0;
    std::uint64_t order = 0;
    Component::MethodKey key{};
    std::function<void()> call;
    bool cancelled = false;
  };

  // Ids only grow and compaction keeps the order, so routines_ stays sorted by id.
  RoutineEntry* FindRoutine(std::uint64_t id);
  const RoutineEntry* FindRoutine(std::uint64_t id) const;
  void Stop(RoutineEntry& entry);
  void MarkStopped(RoutineEntry& entry);
  void RunPhysicsSteps(float dt);
  void RunFirstFrames();
  void RunFrames();
  void RunDelayedCalls();
  void ResumeRoutines(RoutineWait wait);
  void Resume(std::size_t index);
  void FinishDestroys();
  void DestroyNow(GameObject& object);
  void DestroyNow(Component& component);
  void Compact();
  void QueueFirstFrame(Component& component);
  // An object became or stopped being a root, or left.
  void ForgetRoots() { rootsKnown_ = false; }
  void RefreshRoots() const;
  void ReportHookError(Component& component, const char* hook, const char* what);
  template <class F>
  void ForEachStartedComponent(HookList& list, F&& visit);
  // Gives the object in this slot more hook bits, listing it for the walks it now joins.
  void AddObjectHooks(std::size_t slot, std::uint8_t bits);
  // Hidden objects are taken off the walks' lists, shown ones put back.
  void ObjectActivityChanged(std::size_t slot, bool active);
  void ListObject(std::size_t slot, std::uint8_t bits, bool listed);
  // Where the entry of this slot is or would go.
  static std::vector<std::size_t>::iterator PlaceOf(HookList& list, std::size_t slot);
  static void Enlist(HookList& list, std::size_t slot);
  static void Delist(HookList& list, std::size_t slot);
  static void DropLeftEntries(HookList& list);
  // After compaction: the lists again match the bits.
  void RelistAllObjects();

  std::vector<std::unique_ptr<GameObject>> objects_;
  // By slot: the hooks some component of the object may have, so walks pass over the rest
  // without reading the objects.
  std::vector<std::uint8_t> objectHooks_;
  HookList frameList_{Hook::Frame, {}, 0, 0};
  HookList physicsList_{Hook::PhysicsStep, {}, 0, 0};
  // Roots in creation order, kept between hierarchy changes: the UI asks every frame.
  mutable std::vector<GameObject*> roots_;
  mutable bool rootsKnown_ = false;
  std::vector<std::pair<std::type_index, std::unique_ptr<WorldSystem>>> systems_;
  std::vector<Ref<Component>> firstFrameQueue_;
  std::vector<Ref<GameObject>> destroyQueue_;
  // Components added inside a batch; woken with the batch's objects, or dropped with them.
  std::vector<Ref<Component>> batchComponents_;
  std::vector<Ref<Component>> componentDestroyQueue_;
  std::vector<RoutineEntry> routines_;
  std::vector<DelayedCall> delayedCalls_;

  double time_ = 0.0;
  double physicsAccumulator_ = 0.0;
  long frameCount_ = 0;
  std::uint64_t nextRoutineId_ = 1;
  std::uint64_t nextCallOrder_ = 1;
  int walkDepth_ = 0;
  int batchDepth_ = 0;
  int hookErrors_ = 0;
  bool rethrowHookErrors_ = false;
  bool needsCompaction_ = false;
  bool objectsRemoved_ = false;
  // Objects with emptied component slots, to close up at the next compaction.
  std::vector<Ref<GameObject>> thinnedObjects_;

  SceneLoader sceneLoader_;
  int pendingScene_ = -1;
  int activeScene_ = -1;
  World* previousCurrent_ = nullptr;
};

}  // namespace bonk
