#include "platform/ui/UiSystem.h"

#include <algorithm>

#include "platform/core/ComponentCast.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/input/Joystick.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiFrame.h"

namespace bonk {
namespace {

// Where an object stands in the hierarchy: its root's place, then sibling indices down.
// Sibling indices from the root down, the root's own place among the world's roots first.
void HierarchyKey(GameObject& object, const World& world, std::vector<int>& key) {
  key.clear();
  Transform* at = &object.transform();
  for (; at->Parent(); at = at->Parent()) {
    key.push_back(at->SiblingIndex());
  }
  int rootIndex = 0;
  int index = 0;
  world.ForEachRoot([&](GameObject& root) {
    if (&root == &at->gameObject()) {
      rootIndex = index;
    }
    ++index;
  });
  key.push_back(rootIndex);
  std::reverse(key.begin(), key.end());
}

}  // namespace

// Systems begin their frames in the order they were made: making sure the input system exists
// first means the UI always reads this frame's input.
UiSystem::UiSystem(World& world) : world_(world), input_(world.GetSystem<InputSystem>()) {
  input_.SetScreenControls(this);
}

// The input system was made first, so it is still there when this one goes.
UiSystem::~UiSystem() {
  input_.SetScreenControls(nullptr);
}

bool UiSystem::PointerOverUi() {
  if (!World::HasCurrent()) {
    return false;
  }
  const UiSystem* system = World::Current().FindSystem<UiSystem>();
  return system && system->IsPointerOverUi();
}

void UiSystem::BeginFrame(float /*dt*/) {
  Refresh();
  // Straight after the refresh: the pointer's first hit tests rely on the trees it synced.
  HandlePointer();
}

void UiSystem::SceneUnloading() {
  pressed_ = nullptr;
  pressOnUi_ = false;
  pointerOverUi_ = false;
  canvases_.clear();
  trees_.clear();
}

void UiSystem::AddCanvas(Canvas& canvas) {
  if (std::find(canvases_.begin(), canvases_.end(), &canvas) == canvases_.end()) {
    canvases_.emplace_back(canvas);
  }
}

void UiSystem::RemoveCanvas(const Canvas& canvas) {
  std::erase_if(canvases_, [&](const Ref<Canvas>& ref) { return !ref || ref.Get() == &canvas; });
  std::erase_if(trees_, [&](const UiTree& tree) {
    return tree.Owner() == &canvas || !HandleTable::Resolve(tree.OwnerHandle());
  });
}

UiTree& UiSystem::TreeOf(Canvas& canvas) const {
  for (UiTree& tree : trees_) {
    if (tree.Owner() == &canvas && tree.OwnerHandle() == canvas.GetHandle()) {
      return tree;
    }
  }
  UiTree& made = trees_.emplace_back(canvas);
  made.Sync();
  return made;
}

void UiSystem::PlaceGraphics() const {
  placed_.clear();
  for (Canvas* canvas : Canvases()) {
    TreeOf(*canvas).Place(placed_);
  }
}

const std::vector<Canvas*>& UiSystem::Canvases() const {
  // Asked several times a frame: the lists and their keys keep their storage between calls.
  std::size_t count = 0;
  for (const Ref<Canvas>& ref : canvases_) {
    if (Canvas* canvas = ref.Get(); canvas && canvas->IsActiveAndEnabled()) {
      if (ordered_.size() <= count) {
        ordered_.emplace_back();
      }
      ordered_[count].canvas = canvas;
      ++count;
    }
  }
  const auto end = ordered_.begin() + static_cast<std::ptrdiff_t>(count);
  std::sort(ordered_.begin(), end, [](const OrderedCanvas& a, const OrderedCanvas& b) {
    return a.canvas->sortingOrder < b.canvas->sortingOrder;
  });
  // Only canvases of the same sorting order need their places in the hierarchy, which take a
  // walk over the world's roots each.
  const bool tied =
      std::adjacent_find(ordered_.begin(), end, [](const OrderedCanvas& a, const OrderedCanvas& b) {
        return a.canvas->sortingOrder == b.canvas->sortingOrder;
      }) != end;
  if (tied) {
    for (auto it = ordered_.begin(); it != end; ++it) {
      HierarchyKey(it->canvas->gameObject(), world_, it->key);
    }
    // Hierarchy keys differ between canvases, so no two compare equal and a plain sort
    // (which, unlike a stable one, needs no buffer) gives the one order.
    std::sort(ordered_.begin(), end, [](const OrderedCanvas& a, const OrderedCanvas& b) {
      if (a.canvas->sortingOrder != b.canvas->sortingOrder) {
        return a.canvas->sortingOrder < b.canvas->sortingOrder;
      }
      return a.key < b.key;
    });
  }
  sorted_.clear();
  for (auto it = ordered_.begin(); it != end; ++it) {
    sorted_.push_back(it->canvas);
  }
  return sorted_;
}

void UiSystem::Refresh() {
  for (Canvas* canvas : Canvases()) {
    UiTree& tree = TreeOf(*canvas);
    tree.Sync();
    tree.Refresh();
  }
}

const std::vector<UiDrawItem>& UiSystem::DrawList() {
  Refresh();
  // The refresh has just brought the trees up to date, and only moved rectangles since.
  PlaceGraphics();
  items_.clear();
  for (const PlacedGraphic& placed : placed_) {
    UiDrawItem item;
    item.graphic = placed.graphic;
    item.corners = placed.frame.ScreenCorners();
    item.bounds = placed.bounds;
    item.color = placed.graphic->DrawColor();
    item.tint = placed.graphic->Tint();
    item.scale = placed.frame.Scale();
    items_.push_back(item);
  }
  return items_;
}

Graphic* UiSystem::HitTest(glm::vec2 screen) const {
  return Topmost(screen, true);
}

Graphic* UiSystem::Topmost(glm::vec2 screen, bool sync) const {
  // Without a sync the refresh's list of canvases still holds too.
  const std::vector<Canvas*>& canvases = sync ? Canvases() : sorted_;
  for (auto canvas = canvases.rbegin(); canvas != canvases.rend(); ++canvas) {
    UiTree& tree = TreeOf(**canvas);
    if (sync) {
      tree.Sync();
    }
    if (Graphic* hit = tree.Topmost(screen)) {
      return hit;
    }
  }
  return nullptr;
}

Selectable* UiSystem::SelectableOf(const Graphic* hit) {
  if (!hit) {
    return nullptr;
  }
  for (Transform* at = &hit->transform(); at; at = at->Parent()) {
    for (Component* component : at->gameObject().Components()) {
      auto* selectable = ComponentCast<Selectable>(component);
      if (selectable && selectable->IsEnabled()) {
        return selectable;
      }
    }
    if (at->gameObject().GetComponent<Canvas>()) {
      break;
    }
  }
  return nullptr;
}

Selectable* UiSystem::Pressed() const {
  return pressed_.Get();
}

bool UiSystem::ControlAt(glm::vec2 screen) const {
  return SelectableOf(HitTest(screen)) != nullptr;
}

float UiSystem::PixelsPerUnit(const Joystick& joystick) const {
  const Canvas* canvas = joystick.gameObject().GetComponentInParent<Canvas>();
  if (!canvas || !canvas->IsActiveAndEnabled()) {
    const std::vector<Canvas*>& canvases = Canvases();
    canvas = canvases.empty() ? nullptr : canvases.front();
  }
  return canvas ? canvas->ScaleFactor() : 1.0f;
}

void UiSystem::HandlePointer() {
  const InputState& input = Input::State();
  if (!input.PointerHeld() && !input.PointerUp()) {
    pressOnUi_ = false;
    EndPress();
  }
  // Since the refresh at the start of the frame only tints changed, unless a press ran a
  // control's code.
  const bool pressRan = input.PointerDown() && BeginPress(input.PointerDownPosition());
  const glm::vec2 position = input.PointerPosition();
  const Graphic* hitNow = Topmost(position, pressRan);
  pointerOverUi_ = hitNow != nullptr || pressOnUi_;
  Selectable* pressed = pressed_.Get();
  if (!pressed) {
    return;
  }
  const bool over = SelectableOf(hitNow) == pressed;
  if (input.PointerHeld() && !input.PointerDown()) {
    pressed->PointerDrag(position);
  }
  if (input.PointerUp()) {
    // Forgotten first: the click may start another press or tear down the screen.
    EndPress();
    pressed->PointerUp(position, over);
    return;
  }
  pressed->SetPressed(over);
  pressed->ApplyTint();
}

bool UiSystem::BeginPress(glm::vec2 at) {
  const Graphic* hit = Topmost(at, false);
  pressOnUi_ = hit != nullptr;
  Selectable* target = SelectableOf(hit);
  if (!target || !target->IsInteractable()) {
    return false;
  }
  pressed_ = target;
  target->PointerDown(at);
  return true;
}

void UiSystem::EndPress() {
  if (Selectable* pressed = pressed_.Get()) {
    pressed->SetPressed(false);
    pressed->ApplyTint();
  }
  pressed_ = nullptr;
}

}  // namespace bonk
