// Base of every behaviour on a game object, with the hooks the world calls.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>

#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace bonk {

class Collider;
class EditorCommandList;
class FieldVisitor;
class GameObject;
class Gizmos;
class Transform;
class World;
struct Collision;

// The hooks the world calls often, as bits: see ComponentHooks.h.
enum class Hook : std::uint8_t {
  Frame = 1 << 0,
  PhysicsStep = 1 << 1,
  TriggerStay = 1 << 2,
  CollisionEnter = 1 << 3,
};
constexpr std::uint8_t kAllHookBits = 0xFF;

class Component : public Object {
 public:
  Component() = default;

  GameObject& gameObject() const { return *gameObject_; }
  Transform& transform() const;
  World& world() const;

  bool IsEnabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool IsActiveAndEnabled() const;
  // False only when the type is known to keep the empty base hook.
  bool HasHook(Hook hook) const { return (hookBits_ & static_cast<std::uint8_t>(hook)) != 0; }
  std::uint8_t HookBits() const { return hookBits_; }

  // The type's name as scene files spell it: the class name without namespaces.
  virtual std::string TypeName() const;
  // Lists the fields that scene files, copies and the inspector read and write.
  virtual void Fields(FieldVisitor&) {}

  // Hooks. The world calls them; see World.h for when.
  virtual void OnCreate() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void OnFirstFrame() {}
  virtual void OnFrame() {}
  virtual void OnPhysicsStep() {}
  virtual void OnCollisionEnter(const Collision&) {}
  virtual void OnTriggerStay(Collider&) {}
  virtual void OnDestroy() {}
  // Editor and debug view only.
  virtual void OnValidate() {}
  virtual void OnDrawGizmos(Gizmos&) {}
  // Editor and debug view only: the operations offered as buttons beside the fields.
  virtual void EditorCommands(EditorCommandList&) {}

  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle handle);
  void StopAllRoutines();
  bool IsRoutineRunning(RoutineHandle handle) const;

  // Calls the method after a delay in seconds, unless this component is destroyed first.
  template <class T>
  void Invoke(void (T::*method)(), float delaySeconds) {
    T* self = static_cast<T*>(this);
    Schedule([self, method] { (self->*method)(); }, KeyOf(method), delaySeconds);
  }
  template <class T>
  void CancelInvoke(void (T::*method)()) {
    Unschedule(KeyOf(method));
  }
  void CancelInvoke();
  bool IsInvoking() const;

  using MethodKey = std::array<std::byte, 2 * sizeof(void*)>;

 private:
  friend class GameObject;
  friend class HookStamp;
  friend class World;

  template <class M>
  static MethodKey KeyOf(M method) {
    static_assert(sizeof(M) <= sizeof(MethodKey));
    MethodKey key{};
    std::memcpy(key.data(), &method, sizeof(M));
    return key;
  }
  void Schedule(std::function<void()> call, const MethodKey& key, float delaySeconds);
  void Unschedule(const MethodKey& key);

  GameObject* gameObject_ = nullptr;
  bool enabled_ = true;
  bool created_ = false;
  bool enableNotified_ = false;
  bool started_ = false;
  bool startQueued_ = false;
  bool destroying_ = false;
  std::uint8_t hookBits_ = kAllHookBits;
  // Routines started and not yet stopped or finished, kept by the world.
  std::uint32_t liveRoutines_ = 0;
};

}  // namespace bonk
