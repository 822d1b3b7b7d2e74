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

struct Placed {
  Graphic* graphic = nullptr;
  UiFrame frame;
};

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
std::vector<int> HierarchyKey(GameObject& object, const std::vector<GameObject*>& roots) {
  std::vector<int> key;
  Transform* at = &object.transform();
  for (; at->Parent(); at = at->Parent()) {
    key.push_back(at->SiblingIndex());
  }
  const auto root = std::find(roots.begin(), roots.end(), &at->gameObject());
  key.push_back(static_cast<int>(root - roots.begin()));
  std::reverse(key.begin(), key.end());
  return key;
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
std::vector<Placed> PlacedGraphics(const std::vector<Canvas*>& canvases, bool raycastOnly) {
  std::vector<Placed> placed;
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
  return placed;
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

std::vector<Canvas*> UiSystem::Canvases() const {
  struct Ordered {
    Canvas* canvas;
    std::vector<int> key;
  };
  const std::vector<GameObject*> roots = world_.Roots();
  std::vector<Ordered> ordered;
  for (const Ref<Canvas>& ref : canvases_) {
    if (Canvas* canvas = ref.Get(); canvas && canvas->IsActiveAndEnabled()) {
      ordered.push_back({canvas, HierarchyKey(canvas->gameObject(), roots)});
    }
  }
  std::stable_sort(ordered.begin(), ordered.end(), [](const Ordered& a, const Ordered& b) {
    if (a.canvas->sortingOrder != b.canvas->sortingOrder) {
      return a.canvas->sortingOrder < b.canvas->sortingOrder;
    }
    return a.key < b.key;
  });
  std::vector<Canvas*> canvases;
  for (const Ordered& entry : ordered) {
    canvases.push_back(entry.canvas);
  }
  return canvases;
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

std::vector<UiDrawItem> UiSystem::DrawList() {
  Refresh();
  std::vector<UiDrawItem> items;
  for (const Placed& placed : PlacedGraphics(Canvases(), false)) {
    UiDrawItem item;
    item.graphic = placed.graphic;
    item.corners = placed.frame.ScreenCorners();
    item.bounds = placed.frame.ScreenBounds();
    item.color = placed.graphic->DrawColor();
    item.tint = placed.graphic->Tint();
    item.scale = placed.frame.Scale();
    items.push_back(item);
  }
  return items;
}

Graphic* UiSystem::HitTest(glm::vec2 screen) const {
  const std::vector<Placed> placed = PlacedGraphics(Canvases(), true);
  for (auto it = placed.rbegin(); it != placed.rend(); ++it) {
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
    const std::vector<Canvas*> canvases = Canvases();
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
