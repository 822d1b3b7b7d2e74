/*
 * Owns the objects, routines and delayed calls and drives them one frame at a time through Tick.
 * Objects sit in slots in the order of their creation, and each hook list holds the sorted slots
 * of the active objects that have that hook. Destroying something only empties or marks its place;
 * Compact closes the gaps and renumbers once no walk, routine step or batch is under way. Game
 * code called from here may create, destroy, stop or schedule more, so loops go by index, swap
 * their queue out first or hold a Ref.
 */
#include "platform/core/World.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace bonk {
namespace {

World* currentWorld = nullptr;

std::uint8_t HookBitsOf(const GameObject& object) {
  std::uint8_t bits = 0;
  object.ForEachComponent([&](const Component& component) { bits |= component.HookBits(); });
  return bits;
}

// Parents come before their children: DestroyNow takes the first entry as the root and walks the
// list backwards to free children first.
void CollectSubtree(GameObject& root, std::vector<Ref<GameObject>>& out) {
  out.emplace_back(root);
  for (Transform* child : root.transform().Children()) {
    CollectSubtree(child->gameObject(), out);
  }
}

}  // namespace

World::World() : previousCurrent_(currentWorld) {
  currentWorld = this;
}

// Objects go first, while the routines and systems that their hooks may use still exist. A routine
// already freed has an empty handle, and the systems go one by one from the back of the list.
World::~World() {
  DestroyAllObjects();
  firstFrameQueue_.clear();
  for (RoutineEntry& entry : routines_) {
    if (entry.handle) {
      entry.handle.destroy();
    }
  }
  routines_.clear();
  delayedCalls_.clear();
  while (!systems_.empty()) {
    systems_.pop_back();
  }
  if (currentWorld == this) {
    currentWorld = previousCurrent_;
  }
}

World& World::Current() {
  if (!currentWorld) {
    throw std::logic_error("no world exists");
  }
  return *currentWorld;
}

bool World::HasCurrent() {
  return currentWorld != nullptr;
}

void World::Tick(float dt) {
  // A negative or overlong frame is cut here, so everything below, the clock included, sees the
  // same limited time.
  dt = std::clamp(dt, 0.0f, kMaxFrameTime);
  time_ += dt;
  ++frameCount_;
  Time::deltaTime = dt;
  Time::time = static_cast<float>(time_);
  Time::frameCount = frameCount_;

  for (std::size_t i = 0; i < systems_.size(); ++i) {
    systems_[i].second->BeginFrame(dt);
  }
  // The order is part of the behaviour: a new component gets its first-frame hook ahead of its
  // first OnFrame, a call with no delay made in OnFrame still runs this frame, and routines
  // waiting for the end of the frame resume after drawing.
  RunPhysicsSteps(dt);
  RunFirstFrames();
  RunFrames();
  RunDelayedCalls();
  ResumeRoutines(RoutineWait::Seconds);
  for (std::size_t i = 0; i < systems_.size(); ++i) {
    systems_[i].second->Animate(dt);
  }
  for (std::size_t i = 0; i < systems_.size(); ++i) {
    systems_[i].second->Draw();
  }
  ResumeRoutines(RoutineWait::EndOfFrame);
  // Only now do queued objects go, so a hook may still use an object queued for destruction
  // earlier in the frame. A scene change comes last for the same reason.
  FinishDestroys();
  if (pendingScene_ >= 0) {
    LoadSceneNow(pendingScene_);
  }
  Compact();
}

// Visits, in slot order, each component that has the hook, is started and enabled and is not on
// its way out. The walk depth keeps Compact from renumbering slots meanwhile, and components that
// a hook adds to the object being visited wait for the next walk.
template <class F>
void World::ForEachStartedComponent(HookList& list, F&& visit) {
  ++walkDepth_;
  const auto hook = static_cast<std::uint8_t>(list.hook);
  // Objects created during the walk start next frame: only the ones present now are visited.
  const std::size_t objectCount = objects_.size();
  std::uint64_t version = list.version;
  std::size_t next = 0;
  while (next < list.slots.size()) {
    const std::size_t entry = list.slots[next];
    // A marked entry reads as past the end, so a listed one costs no more than a compare.
    const bool left = entry >= objectCount;
    const std::size_t i = left ? SlotOf(entry) : entry;
    if (i >= objectCount) {
      break;
    }
    if (!left && objects_[i]) {
      const std::size_t componentCount = objects_[i]->components_.size();
      for (std::size_t j = 0; j < componentCount; ++j) {
        // Re-read each time: a hook may have destroyed the object or the component.
        GameObject* object = objects_[i].get();
        if (!object || object->destroying_ || !object->activeInHierarchy_) {
          break;
        }
        const ComponentSlot& slot = object->components_[j];
        if ((slot.hooks & hook) == 0) {
          continue;
        }
        Component* component = slot.get();
        if (component && component->started_ && component->enableNotified_ &&
            !component->destroying_) {
          visit(*component);
        }
      }
    }
    // A hook may have listed or unlisted objects (a component added, an object shown or
    // hidden): the walk goes on from the first listed object after this one.
    if (list.version == version) {
      ++next;
      continue;
    }
    // With slots 2, 5 and 9 and the walk at 5, a hook that lists object 3 shifts 5 to the third
    // place. Looking for the first slot above 5 finds 9, where simply stepping on would visit 5
    // twice; object 3 waits for the next walk.
    version = list.version;
    const auto after = std::upper_bound(
        list.slots.begin(), list.slots.end(), i,
        [](std::size_t slot, std::size_t listed) { return slot < SlotOf(listed); });
    next = static_cast<std::size_t>(after - list.slots.begin());
  }
  --walkDepth_;
}

// Only the bits the object did not have yet lead to a listing: with 01 held and 11 given, gained
// is 10. A hidden object just keeps the bits, and ObjectActivityChanged lists it when it is shown.
void World::AddObjectHooks(std::size_t slot, std::uint8_t bits) {
  const std::uint8_t gained = bits & static_cast<std::uint8_t>(~objectHooks_[slot]);
  objectHooks_[slot] |= bits;
  if (objects_[slot]->activeInHierarchy_) {
    ListObject(slot, gained, true);
  }
}

void World::ObjectActivityChanged(std::size_t slot, bool active) {
  ListObject(slot, objectHooks_[slot], active);
}

void World::ListObject(std::size_t slot, std::uint8_t bits, bool listed) {
  for (HookList* list : {&frameList_, &physicsList_}) {
    if ((bits & static_cast<std::uint8_t>(list->hook)) == 0) {
      continue;
    }
    if (listed) {
      Enlist(*list, slot);
    } else {
      Delist(*list, slot);
    }
  }
}

// SlotOf strips the mark before comparing, so marked entries keep their sorted place and the
// binary search works among them.
std::vector<std::size_t>::iterator World::PlaceOf(HookList& list, std::size_t slot) {
  return std::lower_bound(
      list.slots.begin(), list.slots.end(), slot,
      [](std::size_t listed, std::size_t wanted) { return SlotOf(listed) < wanted; });
}

void World::Enlist(HookList& list, std::size_t slot) {
  // New objects come last, so this is nearly always at the end.
  const auto at = PlaceOf(list, slot);
  if (at != list.slots.end() && SlotOf(*at) == slot) {
    // Shown again before the marked entries went: the old place is still there.
    if (*at != slot) {
      *at = slot;
      // The version stays as it is, since no entry has moved and a running walk can go on.
      --list.left;
    }
    return;
  }
  list.slots.insert(at, slot);
  // Entries behind the new one have shifted, which a running walk notices by this number.
  ++list.version;
}

// Marks the entry instead of erasing it, so that hiding many objects does not shift the list each
// time. Once more than half are marked they are dropped: of ten entries, the sixth mark does it.
void World::Delist(HookList& list, std::size_t slot) {
  const auto at = PlaceOf(list, slot);
  if (at == list.slots.end() || *at != slot) {
    return;
  }
  *at |= kLeftMark;
  if (++list.left * 2 > list.slots.size()) {
    DropLeftEntries(list);
  }
}

void World::DropLeftEntries(HookList& list) {
  if (list.left == 0) {
    return;
  }
  std::erase_if(list.slots, [](std::size_t listed) { return (listed & kLeftMark) != 0; });
  list.left = 0;
  ++list.version;
}

void World::RelistAllObjects() {
  for (HookList* list : {&frameList_, &physicsList_}) {
    list->slots.clear();
    list->left = 0;
    for (std::size_t i = 0; i < objectHooks_.size(); ++i) {
      if ((objectHooks_[i] & static_cast<std::uint8_t>(list->hook)) != 0 &&
          objects_[i]->activeInHierarchy_) {
        list->slots.push_back(i);
      }
    }
    ++list->version;
  }
}

void World::RunPhysicsSteps(float dt) {
  const double step = Time::fixedDeltaTime;
  physicsAccumulator_ += dt;
  int steps = 0;
  // The remainder carries over: at a step of 0.02, a frame of 0.05 gives two steps and leaves
  // 0.01, and the next such frame gives three, if the cap allows. The small tolerance lets a step
  // through that rounding left just short.
  while (physicsAccumulator_ + 1e-7 >= step && steps < kMaxPhysicsSteps) {
    physicsAccumulator_ -= step;
    ++steps;
    Time::deltaTime = static_cast<float>(step);
    ForEachStartedComponent(physicsList_, [this](Component& component) {
      CallHook(component, "OnPhysicsStep", [&] { component.OnPhysicsStep(); });
    });
    for (std::size_t i = 0; i < systems_.size(); ++i) {
      systems_[i].second->PhysicsStep(static_cast<float>(step));
    }
  }
  // After a stall the game slows down instead of trying to catch up.
  physicsAccumulator_ = std::min(physicsAccumulator_, step);
  Time::deltaTime = dt;
}

void World::RunFirstFrames() {
  std::vector<Ref<Component>> queue;
  // Components queued by the hooks below land in the emptied queue and wait for the next frame.
  queue.swap(firstFrameQueue_);
  for (const Ref<Component>& ref : queue) {
    Component* component = ref.Get();
    if (!component) {
      continue;
    }
    // Cleared before the checks, so a component skipped because it is disabled can be queued again
    // later.
    component->startQueued_ = false;
    if (component->started_ || !component->enableNotified_ || component->destroying_) {
      continue;
    }
    // Set before the call, so that a first frame that fails is not tried again.
    component->started_ = true;
    CallHook(*component, "OnFirstFrame", [&] { component->OnFirstFrame(); });
  }
}

void World::RunFrames() {
  ForEachStartedComponent(frameList_, [this](Component& component) {
    CallHook(component, "OnFrame", [&] { component.OnFrame(); });
  });
}

void World::QueueFirstFrame(Component& component) {
  if (component.startQueued_) {
    return;
  }
  component.startQueued_ = true;
  firstFrameQueue_.emplace_back(component);
}

GameObject& World::CreateObject(std::string name, Transform* parent) {
  auto object = std::make_unique<GameObject>(*this, std::move(name));
  GameObject& created = *object;
  created.slot_ = objects_.size();
  objects_.push_back(std::move(object));
  objectHooks_.push_back(0);
  ForgetRoots();
  if (parent) {
    created.transform().SetParent(parent, false);
  }
  return created;
}

void World::Destroy(GameObject& object) {
  if (object.destroying_) {
    return;
  }
  object.destroying_ = true;
  destroyQueue_.emplace_back(object);
}

void World::Destroy(Component& component) {
  if (component.destroying_) {
    return;
  }
  // The component is not marked here, so its hooks go on until FinishDestroys; a second request
  // adds a second ref, which tests false once the first has done its work.
  componentDestroyQueue_.emplace_back(component);
}

void World::DestroyImmediate(GameObject& object) {
  DestroyNow(object);
}

void World::DestroyImmediate(Component& component) {
  DestroyNow(component);
}

void World::FinishDestroys() {
  // Destroy hooks may ask for more, so this goes on until both queues stay empty. Each round works
  // on a swapped-out queue and tests its refs, as an earlier entry may have taken a later one with
  // it.
  while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
    std::vector<Ref<Component>> components;
    components.swap(componentDestroyQueue_);
    for (const Ref<Component>& component : components) {
      if (component) {
        DestroyNow(*component);
      }
    }
    std::vector<Ref<GameObject>> objects;
    objects.swap(destroyQueue_);
    for (const Ref<GameObject>& object : objects) {
      if (object) {
        DestroyNow(*object);
      }
    }
  }
}

void World::DestroyNow(Component& component) {
  if (component.destroying_ && !component.gameObject_) {
    return;
  }
  component.destroying_ = true;
  component.gameObject_->ComponentsChanged();
  const Ref<Component> alive(component);
  component.gameObject_->SyncComponent(component, false);
  if (alive && component.created_) {
    CallHook(component, "OnDestroy", [&] { component.OnDestroy(); });
  }
  if (!alive) {
    return;
  }
  StopRoutinesOf(component);
  GameObject& owner = *component.gameObject_;
  for (auto& slot : owner.components_) {
    if (slot.get() == &component) {
      // Emptied, not erased: a walk may be counting through these slots. Compact removes the gap.
      slot.reset();
      thinnedObjects_.emplace_back(owner);
      needsCompaction_ = true;
      return;
    }
  }
}

// Works in rounds over the whole subtree: mark, hide, run OnDestroy, then free. This call frees
// nothing before its hooks have run, so a hook can still reach the other objects of the tree.
void World::DestroyNow(GameObject& object) {
  // Not destroying_, which Destroy has set already for a queued object that arrives here for the
  // first time.
  if (object.tearingDown_) {
    return;
  }
  std::vector<Ref<GameObject>> subtree;
  CollectSubtree(object, subtree);
  for (const Ref<GameObject>& ref : subtree) {
    ref->tearingDown_ = true;
    ref->destroying_ = true;
  }
  // Disable hooks first for the whole subtree, then destroy hooks, as a hidden-then-gone tree.
  for (const Ref<GameObject>& ref : subtree) {
    if (ref) {
      ref->SyncHooks();
    }
  }
  for (const Ref<GameObject>& ref : subtree) {
    if (!ref) {
      continue;
    }
    for (std::size_t i = 0; i < ref->components_.size(); ++i) {
      Component* component = ref->components_[i].get();
      if (component && component->created_) {
        component->destroying_ = true;
        ref->ComponentsChanged();
        StopRoutinesOf(*component);
        CallHook(*component, "OnDestroy", [&] { component->OnDestroy(); });
      }
    }
  }
  // A hook may have destroyed a parent of this object, which frees the whole subtree with it.
  if (!subtree.front()) {
    return;
  }
  // Hooks may have moved objects in or out; free what hangs below the root now.
  std::vector<Ref<GameObject>> doomed;
  CollectSubtree(*subtree.front(), doomed);
  subtree.front()->transform().DetachFromParent();
  // Backwards means children before parents. Each leaves its parent's list before it is freed, so
  // no list keeps a pointer to a dead transform.
  for (auto it = doomed.rbegin(); it != doomed.rend(); ++it) {
    GameObject* victim = it->Get();
    if (!victim) {
      continue;
    }
    victim->transform().DetachFromParent();
    objects_[victim->slot_].reset();
    ForgetRoots();
    objectsRemoved_ = true;
    needsCompaction_ = true;
  }
  Compact();
}

void World::DestroyAllObjects() {
  // Teardown hooks may create objects; a few rounds catch those too.
  for (int round = 0; round < 4 && !Objects().empty(); ++round) {
    for (GameObject* root : Roots()) {
      const Ref<GameObject> alive(root);
      if (alive) {
        DestroyNow(*root);
      }
    }
  }
  destroyQueue_.clear();
  componentDestroyQueue_.clear();
  Compact();
}

void World::LoadSceneNow(int buildIndex) {
  // Cleared first, so that a request made by the hooks or the loader below stays for a later
  // frame.
  pendingScene_ = -1;
  for (std::size_t i = 0; i < systems_.size(); ++i) {
    systems_[i].second->SceneUnloading();
  }
  DestroyAllObjects();
  activeScene_ = buildIndex;
  if (!sceneLoader_) {
    Log::Error("Scene {} was asked for, but no scene loader is set", buildIndex);
    return;
  }
  sceneLoader_(*this, buildIndex);
}

void World::Compact() {
  // Walks and due calls hold positions, and a batch holds its first slot: renumbering now would
  // point them at other entries. The outstanding work stays flagged for a later call.
  if (walkDepth_ > 0 || batchDepth_ > 0) {
    return;
  }
  // Once a frame, whatever the number of objects that left in it.
  DropLeftEntries(frameList_);
  DropLeftEntries(physicsList_);
  if (!needsCompaction_) {
    return;
  }
  needsCompaction_ = false;
  // Only what lost something is walked: most frames only a routine or a call has ended.
  bool relist = false;
  if (objectsRemoved_) {
    objectsRemoved_ = false;
    relist = true;
    // If slot 1 of four goes, slots 2 and 3 become 1 and 2. Every slot number, hook bit and list
    // entry is therefore set again, and the objects keep their order.
    std::erase_if(objects_, [](const auto& object) { return !object; });
    objectHooks_.assign(objects_.size(), 0);
    for (std::size_t i = 0; i < objects_.size(); ++i) {
      objects_[i]->slot_ = i;
      objectHooks_[i] = HookBitsOf(*objects_[i]);
    }
  }
  for (const Ref<GameObject>& object : thinnedObjects_) {
    if (object) {
      std::erase_if(object->components_, [](const auto& component) { return !component; });
      // Uses slot_, so it has to come after the renumbering above.
      objectHooks_[object->slot_] = HookBitsOf(*object);
      relist = true;
    }
  }
  thinnedObjects_.clear();
  if (relist) {
    RelistAllObjects();
  }
  // Erasing keeps the rest in order of id, which FindRoutine needs.
  std::erase_if(routines_, [](const RoutineEntry& entry) { return entry.stopped; });
  std::erase_if(delayedCalls_, [](const DelayedCall& call) { return call.cancelled; });
}

std::vector<GameObject*> World::Objects() const {
  std::vector<GameObject*> live;
  live.reserve(objects_.size());
  for (const auto& object : objects_) {
    if (object) {
      live.push_back(object.get());
    }
  }
  return live;
}

std::vector<GameObject*> World::Roots() const {
  RefreshRoots();
  return roots_;
}

// Roots come in slot order. ForgetRoots has to be called after a change of parent or of the object
// list, or the old list is handed out.
void World::RefreshRoots() const {
  if (rootsKnown_) {
    return;
  }
  roots_.clear();
  for (const auto& object : objects_) {
    if (object && !object->transform().Parent()) {
      roots_.push_back(object.get());
    }
  }
  rootsKnown_ = true;
}

// The leading slash is optional, and inactive objects are found too, unlike in FindByName. For
// "/Arena/Door" the part before the inner slash picks the root and the rest goes to
// Transform::Find; if that fails, the next root of the same name is tried.
GameObject* World::Find(std::string_view path) const {
  if (path.starts_with('/')) {
    path.remove_prefix(1);
  }
  const std::size_t slash = path.find('/');
  const std::string_view rootName = path.substr(0, slash);
  for (GameObject* root : Roots()) {
    if (root->Name() != rootName) {
      continue;
    }
    if (slash == std::string_view::npos) {
      return root;
    }
    if (Transform* found = root->transform().Find(path.substr(slash + 1))) {
      return &found->gameObject();
    }
  }
  return nullptr;
}

GameObject* World::FindByName(std::string_view name) const {
  for (const auto& object : objects_) {
    if (object && object->ActiveInHierarchy() && object->Name() == name) {
      return object.get();
    }
  }
  return nullptr;
}

GameObject* World::FindWithTag(std::string_view tag) const {
  for (const auto& object : objects_) {
    if (object && object->ActiveInHierarchy() && object->CompareTag(tag)) {
      return object.get();
    }
  }
  return nullptr;
}

std::vector<GameObject*> World::FindObjectsWithTag(std::string_view tag) const {
  std::vector<GameObject*> found;
  for (const auto& object : objects_) {
    if (object && object->ActiveInHierarchy() && object->CompareTag(tag)) {
      found.push_back(object.get());
    }
  }
  return found;
}

// New objects are appended and Compact waits while a batch is open, so every slot from firstSlot_
// on was made inside the batch. With ten objects before, the new ones have slots 10 and up.
World::Batch::Batch(World& world) : world_(world), firstSlot_(world.objects_.size()) {
  ++world_.batchDepth_;
}

World::Batch::~Batch() {
  if (done_) {
    return;
  }
  --world_.batchDepth_;
  // Nothing of a failed build is left: these objects and components never ran a hook.
  std::vector<Ref<Component>> components;
  components.swap(world_.batchComponents_);
  std::vector<GameObject*> doomed;
  for (std::size_t i = firstSlot_; i < world_.objects_.size(); ++i) {
    if (GameObject* object = world_.objects_[i].get()) {
      doomed.push_back(object);
    }
  }
  const auto madeHere = [this](const GameObject& object) { return object.slot_ >= firstSlot_; };
  for (const Ref<Component>& component : components) {
    if (component && !madeHere(component->gameObject())) {
      GameObject& owner = component->gameObject();
      for (auto& slot : owner.components_) {
        if (slot.get() == component.Get()) {
          slot.reset();
          owner.ComponentsChanged();
          world_.thinnedObjects_.emplace_back(owner);
        }
      }
    }
  }
  // Older objects moved under new ones go back to the top; then nothing points into the
  // objects about to be freed.
  std::vector<Ref<GameObject>> rescued;
  for (GameObject* object : doomed) {
    const std::vector<Transform*> children = object->transform().Children();
    for (Transform* child : children) {
      if (!madeHere(child->gameObject())) {
        child->DetachFromParent();
        rescued.emplace_back(child->gameObject());
      }
    }
  }
  for (GameObject* object : doomed) {
    object->transform().DetachFromParent();
  }
  for (GameObject* object : doomed) {
    world_.objects_[object->slot_].reset();
  }
  world_.ForgetRoots();
  world_.objectsRemoved_ = true;
  world_.needsCompaction_ = true;
  world_.Compact();
  for (const Ref<GameObject>& object : rescued) {
    if (object) {
      object->OnHierarchyChanged();
    }
  }
}

// An inner batch only lowers the depth; the outermost one then runs the hooks for everything made
// in between. Older objects that gained components come first, then the new ones in slot order.
void World::Batch::Commit() {
  if (done_) {
    return;
  }
  done_ = true;
  --world_.batchDepth_;
  if (world_.batchDepth_ > 0) {
    return;
  }
  std::vector<Ref<GameObject>> created;
  for (const Ref<Component>& component : world_.batchComponents_) {
    if (component && component->gameObject().slot_ < firstSlot_) {
      created.emplace_back(component->gameObject());
    }
  }
  world_.batchComponents_.clear();
  for (std::size_t i = firstSlot_; i < world_.objects_.size(); ++i) {
    if (world_.objects_[i]) {
      created.emplace_back(*world_.objects_[i]);
    }
  }
  for (const Ref<GameObject>& object : created) {
    if (object) {
      object->SyncHooks();
    }
  }
}

void World::DrawGizmos(Gizmos& gizmos) {
  for (GameObject* object : Objects()) {
    if (!object->ActiveInHierarchy()) {
      continue;
    }
    for (Component* component : object->Components()) {
      CallHook(*component, "OnDrawGizmos", [&] { component->OnDrawGizmos(gizmos); });
    }
  }
}

void World::Validate() {
  for (GameObject* object : Objects()) {
    for (Component* component : object->Components()) {
      CallHook(*component, "OnValidate", [&] { component->OnValidate(); });
    }
  }
}

void World::ReportHookError(Component& component, const char* hook, const char* what) {
  ++hookErrors_;
  const std::string where = component.gameObject_ ? component.gameObject_->Path() : "?";
  const std::string message =
      fmt::format("{} of {} on {} failed: {}", hook, component.TypeName(), where, what);
  Log::Error("{}", message);
  if (rethrowHookErrors_) {
    throw std::runtime_error(message);
  }
}

RoutineHandle World::StartRoutine(Component& owner, Routine routine) {
  Routine::Handle handle = routine.Release();
  if (!handle) {
    return {};
  }
  if (!owner.gameObject_ || !owner.gameObject_->ActiveInHierarchy()) {
    Log::Error("A routine of {} cannot start: its object {} is inactive", owner.TypeName(),
               owner.gameObject_ ? owner.gameObject_->Path() : "?");
    handle.destroy();
    return {};
  }
  RoutineEntry entry;
  // Ids rise and entries are appended, so routines_ is sorted by id for FindRoutine. Id 0 stands
  // for no routine.
  entry.id = nextRoutineId_++;
  entry.owner = Ref<Component>(owner);
  entry.handle = handle;
  routines_.push_back(entry);
  ++owner.liveRoutines_;
  const RoutineHandle started{entry.id};
  // The first step runs at once, as a caller of StartRoutine expects.
  Resume(routines_.size() - 1);
  return started;
}

void World::Resume(std::size_t index) {
  const Routine::Handle handle = routines_[index].handle;
  // None means that the step is running. Stop reads it to tell a suspended routine, which it may
  // free, from one that is stopping itself.
  handle.promise().wait = RoutineWait::None;
  ++walkDepth_;
  handle.resume();
  --walkDepth_;
  RoutineEntry& entry = routines_[index];  // the vector may have grown meanwhile
  Routine::promise_type& promise = handle.promise();
  if (promise.exception) {
    // Taken out and thrown again inside CallHook, so that it is handled like a failing hook of the
    // owner.
    const std::exception_ptr error = std::exchange(promise.exception, {});
    if (Component* owner = entry.owner.Get()) {
      CallHook(*owner, "routine", [&] { std::rethrow_exception(error); });
    }
  }
  // Done after the last step or an exception; stopped when the step ended its own routine. Either
  // way the frame can be freed now that it is no longer running.
  if (handle.done() || entry.stopped) {
    handle.destroy();
    entry.handle = {};
    MarkStopped(entry);
    return;
  }
  entry.suspendedFrame = frameCount_;
  if (promise.wait == RoutineWait::Seconds) {
    entry.wakeTime = time_ + promise.seconds;
  }
}

void World::ResumeRoutines(RoutineWait wait) {
  // Routines started by the steps below wait for the next call, since the count is taken first.
  const std::size_t count = routines_.size();
  for (std::size_t i = 0; i < count; ++i) {
    RoutineEntry& entry = routines_[i];
    if (entry.stopped || !entry.handle || entry.handle.promise().wait != wait) {
      continue;
    }
    if (!entry.owner) {
      Stop(entry);
      continue;
    }
    // A wait on seconds never ends in the frame it began, whatever its length.
    if (wait == RoutineWait::Seconds &&
        (entry.wakeTime > time_ + 1e-9 || entry.suspendedFrame == frameCount_)) {
      continue;
    }
    Resume(i);
  }
}

World::RoutineEntry* World::FindRoutine(std::uint64_t id) {
  const auto at = std::lower_bound(
      routines_.begin(), routines_.end(), id,
      [](const RoutineEntry& entry, std::uint64_t wanted) { return entry.id < wanted; });
  return at != routines_.end() && at->id == id ? &*at : nullptr;
}

const World::RoutineEntry* World::FindRoutine(std::uint64_t id) const {
  return const_cast<World&>(*this).FindRoutine(id);
}

void World::StopRoutine(RoutineHandle handle) {
  if (RoutineEntry* entry = FindRoutine(handle.id)) {
    Stop(*entry);
  }
}

void World::Stop(RoutineEntry& entry) {
  if (entry.stopped) {
    return;
  }
  MarkStopped(entry);
  // A routine that stops itself is freed once its current step returns (see Resume).
  if (entry.handle && entry.handle.promise().wait != RoutineWait::None) {
    // Freeing the frame runs the destructors of its locals, which may start a routine and move the
    // vector; the entry is emptied first and not touched afterwards.
    const Routine::Handle handle = std::exchange(entry.handle, {});
    handle.destroy();
  }
}

void World::MarkStopped(RoutineEntry& entry) {
  if (entry.stopped) {
    return;
  }
  // The one place that lowers the owner's count, guarded against doing it twice; StopRoutinesOf
  // relies on that count to stop early.
  entry.stopped = true;
  needsCompaction_ = true;
  if (Component* owner = entry.owner.Get()) {
    --owner->liveRoutines_;
  }
}

void World::StopRoutinesOf(const Component& owner) {
  // Hiding or destroying a crowd asks this of every component: most have no routine at all.
  if (owner.liveRoutines_ == 0) {
    return;
  }
  const Handle ownerHandle = owner.GetHandle();
  // By index: freeing a routine may start another one.
  for (std::size_t i = 0; i < routines_.size() && owner.liveRoutines_ > 0; ++i) {
    if (!routines_[i].stopped && routines_[i].owner.GetHandle() == ownerHandle) {
      Stop(routines_[i]);
    }
  }
}

bool World::IsRoutineRunning(RoutineHandle handle) const {
  const RoutineEntry* entry = FindRoutine(handle.id);
  return entry && !entry->stopped;
}

std::size_t World::RunningRoutineCount() const {
  return static_cast<std::size_t>(
      std::count_if(routines_.begin(), routines_.end(),
                    [](const RoutineEntry& entry) { return !entry.stopped; }));
}

void World::Schedule(Component& owner, std::function<void()> call, const Component::MethodKey& key,
                     float delaySeconds) {
  DelayedCall delayed;
  delayed.owner = Ref<Component>(owner);
  delayed.due = time_ + std::max(0.0f, delaySeconds);
  delayed.order = nextCallOrder_++;
  delayed.key = key;
  delayed.call = std::move(call);
  delayedCalls_.push_back(std::move(delayed));
}

void World::Unschedule(const Component& owner, const Component::MethodKey* key) {
  for (DelayedCall& call : delayedCalls_) {
    // A null key cancels all calls of the owner. They are only marked, as RunDelayedCalls may hold
    // positions in this list.
    if (call.owner.GetHandle() == owner.GetHandle() && (!key || call.key == *key)) {
      call.cancelled = true;
      needsCompaction_ = true;
    }
  }
}

bool World::IsScheduled(const Component& owner) const {
  return std::any_of(delayedCalls_.begin(), delayedCalls_.end(), [&](const DelayedCall& call) {
    return !call.cancelled && call.owner.GetHandle() == owner.GetHandle();
  });
}

void World::RunDelayedCalls() {
  // Positions are gathered first, so a call scheduled by one of these waits for the next frame
  // even without a delay.
  std::vector<std::size_t> due;
  for (std::size_t i = 0; i < delayedCalls_.size(); ++i) {
    if (!delayedCalls_[i].cancelled && delayedCalls_[i].due <= time_ + 1e-9) {
      due.push_back(i);
    }
  }
  // Earliest due first, then in order of scheduling: of calls due at 2.0, 1.5 and 2.0, the second
  // runs first, then the first and the third.
  std::sort(due.begin(), due.end(), [this](std::size_t a, std::size_t b) {
    const DelayedCall& x = delayedCalls_[a];
    const DelayedCall& y = delayedCalls_[b];
    return x.due != y.due ? x.due < y.due : x.order < y.order;
  });
  // A call that destroys at once must not compact the list under the positions in due.
  ++walkDepth_;
  for (const std::size_t index : due) {
    // Take the call out first: it may schedule more and grow the vector.
    DelayedCall& entry = delayedCalls_[index];
    if (entry.cancelled) {
      continue;
    }
    entry.cancelled = true;
    needsCompaction_ = true;
    const Ref<Component> owner = entry.owner;
    const std::function<void()> call = std::move(entry.call);
    if (Component* component = owner.Get()) {
      CallHook(*component, "delayed call", call);
    }
  }
  --walkDepth_;
}

}  // namespace bonk
