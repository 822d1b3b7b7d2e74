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
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiFrame.h"

namespace bonk {
namespace {

using Placed = PlacedGraphic;

// Depth first over the canvas's active objects, in hierarchy order; an object with a canvas
// of its own starts another tree.
template <class Visit>
void Walk(GameObject& object, Visit& visit, bool isRoot) {
  if (!object.ActiveInHierarchy() || object.IsDestroying()) {
    return;
  }
  if (!isRoot && object.GetComponent<Canvas>()) {
    return;
  }
  visit(object);
  for (Transform* child : object.transform().Children()) {
    Walk(child->gameObject(), visit, false);
  }
}

template <class Visit>
void WalkCanvas(Canvas& canvas, Visit&& visit) {
  Walk(canvas.gameObject(), visit, true);
}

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

// The same walk, handing each object its frame, worked out on the way down.
template <class Visit>
void WalkFrames(GameObject& object, const UiFrame& parentFrame, Visit& visit, bool isRoot) {
  if (!object.ActiveInHierarchy() || object.IsDestroying()) {
    return;
  }
  if (!isRoot && object.GetComponent<Canvas>()) {
    return;
  }
  const UiFrame frame = isRoot ? FrameOf(object) : FrameIn(object, parentFrame);
  visit(object, frame);
  for (Transform* child : object.transform().Children()) {
    WalkFrames(child->gameObject(), frame, visit, false);
  }
}

// The enabled graphics of the canvases in draw order; with raycastOnly, only those a pointer
// can hit.
void PlacedGraphics(const std::vector<Canvas*>& canvases, bool raycastOnly,
                    std::vector<Placed>& placed) {
  placed.clear();
  auto visit = [&](GameObject& object, const UiFrame& frame) {
    object.ForEachComponent([&](Component& component) {
      auto* graphic = ComponentCast<Graphic>(&component);
      if (graphic && graphic->IsEnabled() && (!raycastOnly || graphic->raycastTarget)) {
        placed.push_back({graphic, frame});
      }
    });
  };
  for (Canvas* canvas : canvases) {
    WalkFrames(canvas->gameObject(), UiFrame{}, visit, true);
  }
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
  HandlePointer();
}

void UiSystem::SceneUnloading() {
  pressed_ = nullptr;
  pressOnUi_ = false;
  pointerOverUi_ = false;
  canvases_.clear();
}

void UiSystem::AddCanvas(Canvas& canvas) {
  if (std::find(canvases_.begin(), canvases_.end(), &canvas) == canvases_.end()) {
    canvases_.emplace_back(canvas);
  }
}

void UiSystem::RemoveCanvas(const Canvas& canvas) {
  std::erase_if(canvases_, [&](const Ref<Canvas>& ref) { return !ref || ref.Get() == &canvas; });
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
      HierarchyKey(canvas->gameObject(), world_, ordered_[count].key);
      ++count;
    }
  }
  const auto end = ordered_.begin() + static_cast<std::ptrdiff_t>(count);
  // Hierarchy keys differ between canvases, so no two compare equal and a plain sort (which,
  // unlike a stable one, needs no buffer) gives the one order.
  std::sort(ordered_.begin(), end, [](const OrderedCanvas& a, const OrderedCanvas& b) {
    if (a.canvas->sortingOrder != b.canvas->sortingOrder) {
      return a.canvas->sortingOrder < b.canvas->sortingOrder;
    }
    return a.key < b.key;
  });
  sorted_.clear();
  for (auto it = ordered_.begin(); it != end; ++it) {
    sorted_.push_back(it->canvas);
  }
  return sorted_;
}

void UiSystem::Refresh() {
  // Layout, slider parts and tints only move rectangles and colours, never components.
  const auto refresh = [](Component& component) {
    if (!component.IsEnabled()) {
      return;
    }
    if (auto* group = ComponentCast<LayoutGroup>(&component)) {
      group->ApplyLayout();
    }
    if (auto* slider = ComponentCast<Slider>(&component)) {
      slider->UpdateVisuals();
    }
    if (auto* selectable = ComponentCast<Selectable>(&component)) {
      selectable->ApplyTint();
    }
  };
  for (Canvas* canvas : Canvases()) {
    WalkCanvas(*canvas, [&](GameObject& object) { object.ForEachComponent(refresh); });
  }
}

const std::vector<UiDrawItem>& UiSystem::DrawList() {
  Refresh();
  PlacedGraphics(Canvases(), false, placed_);
  items_.clear();
  for (const Placed& placed : placed_) {
    UiDrawItem item;
    item.graphic = placed.graphic;
    item.corners = placed.frame.ScreenCorners();
    item.bounds = placed.frame.ScreenBounds();
    item.color = placed.graphic->DrawColor();
    item.tint = placed.graphic->Tint();
    item.scale = placed.frame.Scale();
    items_.push_back(item);
  }
  return items_;
}

Graphic* UiSystem::HitTest(glm::vec2 screen) const {
  PlacedGraphics(Canvases(), true, placed_);
  for (auto it = placed_.rbegin(); it != placed_.rend(); ++it) {
    if (it->frame.Contains(screen)) {
      return it->graphic;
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
  if (input.PointerDown()) {
    BeginPress(input.PointerDownPosition());
  }
  const glm::vec2 position = input.PointerPosition();
  const Graphic* hitNow = HitTest(position);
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

void UiSystem::BeginPress(glm::vec2 at) {
  const Graphic* hit = HitTest(at);
  pressOnUi_ = hit != nullptr;
  Selectable* target = SelectableOf(hit);
  if (!target || !target->IsInteractable()) {
    return;
  }
  pressed_ = target;
  target->PointerDown(at);
}

void UiSystem::EndPress() {
  if (Selectable* pressed = pressed_.Get()) {
    pressed->SetPressed(false);
    pressed->ApplyTint();
  }
  pressed_ = nullptr;
}

}  // namespace bonk
