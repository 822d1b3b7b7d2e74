#include "platform/ui/UiTree.h"

#include <cmath>
#include <cstring>

#include "platform/core/ComponentCast.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Slider.h"

namespace bonk {
namespace {

// Far enough outside the bounds of a frame's corners that the exact test cannot find it
// inside: rounding moves a mapped point by far less than a pixel (or than a ten-thousandth of
// its distance from the origin, far away). Comparisons with NaN bounds fail: not outside.
bool WellOutside(const Rect& bounds, glm::vec2 point) {
  const float margin = 1.0f + 1e-4f * (std::abs(point.x) + std::abs(point.y));
  const glm::vec2 high = bounds.Max();
  return point.x < bounds.min.x - margin || point.y < bounds.min.y - margin ||
         point.x > high.x + margin || point.y > high.y + margin;
}

}  // namespace

UiTree::UiTree(Canvas& canvas) : canvas_(&canvas), canvasHandle_(canvas.GetHandle()) {}

void UiTree::Sync() {
  Sync(root_, canvas_->gameObject(), true);
}

void UiTree::Refresh() {
  Refresh(root_);
}

void UiTree::Place(std::vector<PlacedGraphic>& placed) {
  Place(root_, nullptr, placed);
}

Graphic* UiTree::Topmost(glm::vec2 screen) {
  return Topmost(root_, nullptr, screen);
}

// The walk visits active objects that are not being destroyed, depth first in hierarchy
// order; an object below the root with a canvas of its own starts another tree.
void UiTree::Build(Node& node, GameObject& object, bool isRoot) {
  node = Node{};
  node.object = &object;
  node.handle = object.GetHandle();
  if (!object.ActiveInHierarchy() || object.IsDestroying()) {
    return;
  }
  node.componentsVersion = object.ComponentsVersion();
  if (!isRoot && object.GetComponent<Canvas>()) {
    node.state = State::OwnCanvas;
    return;
  }
  node.state = State::Open;
  node.canvas = isRoot ? object.GetComponent<Canvas>() : nullptr;
  node.rect = object.GetComponent<RectTransform>();
  object.ForEachComponent([&](Component& component) {
    if (auto* graphic = ComponentCast<Graphic>(&component)) {
      node.graphics.push_back(graphic);
    }
    const Worked worked{&component, ComponentCast<LayoutGroup>(&component),
                        ComponentCast<Slider>(&component), ComponentCast<Selectable>(&component)};
    if (worked.group || worked.slider || worked.selectable) {
      node.worked.push_back(worked);
    }
  });
  node.childTransforms = object.transform().Children();
  node.children.resize(node.childTransforms.size());
  for (std::size_t i = 0; i < node.children.size(); ++i) {
    Build(node.children[i], node.childTransforms[i]->gameObject(), false);
  }
}

void UiTree::Sync(Node& node, GameObject& object, bool isRoot) {
  // The handle tells a new object apart from a destroyed one that lived at the same address.
  if (node.object != &object || node.handle != object.GetHandle()) {
    Build(node, object, isRoot);
    return;
  }
  const bool shown = object.ActiveInHierarchy() && !object.IsDestroying();
  if (!shown) {
    if (node.state != State::Hidden) {
      Build(node, object, isRoot);
    }
    return;
  }
  if (node.state == State::Hidden || node.componentsVersion != object.ComponentsVersion()) {
    Build(node, object, isRoot);
    return;
  }
  if (node.state == State::OwnCanvas) {
    return;
  }
  const std::vector<Transform*>& kids = object.transform().Children();
  if (kids != node.childTransforms) {
    // Children that stayed keep what is known of them, wherever they moved to.
    std::vector<Node> old = std::move(node.children);
    node.children.assign(kids.size(), Node{});
    std::size_t hint = 0;
    for (std::size_t i = 0; i < kids.size(); ++i) {
      const GameObject* child = &kids[i]->gameObject();
      for (std::size_t n = 0; n < old.size(); ++n) {
        Node& candidate = old[(hint + n) % old.size()];
        if (candidate.object == child) {
          node.children[i] = std::move(candidate);
          candidate.object = nullptr;
          hint = (hint + n + 1) % old.size();
          break;
        }
      }
    }
    node.childTransforms = kids;
  }
  for (std::size_t i = 0; i < kids.size(); ++i) {
    Sync(node.children[i], kids[i]->gameObject(), false);
  }
}

void UiTree::Refresh(Node& node) {
  if (node.state != State::Open) {
    return;
  }
  // Layout, slider parts and tints only move rectangles and colours, never components.
  for (const Worked& worked : node.worked) {
    if (!worked.component->IsEnabled()) {
      continue;
    }
    if (worked.group) {
      worked.group->ApplyLayout();
    }
    if (worked.slider) {
      worked.slider->UpdateVisuals();
    }
    if (worked.selectable) {
      worked.selectable->ApplyTint();
    }
  }
  for (Node& child : node.children) {
    Refresh(child);
  }
}

void UiTree::Place(Node& node, const Node* parent, std::vector<PlacedGraphic>& placed) {
  if (node.state != State::Open) {
    return;
  }
  PlaceFrame(node, parent);
  for (Graphic* graphic : node.graphics) {
    if (graphic->IsEnabled()) {
      placed.push_back({graphic, node.frame, node.bounds});
    }
  }
  for (Node& child : node.children) {
    Place(child, &node, placed);
  }
}

// Draw order backwards: the children from the last, then the node's own graphics from the
// last. A held finger is nearly always on a control drawn over the rest.
Graphic* UiTree::Topmost(Node& node, const Node* parent, glm::vec2 screen) {
  if (!HasRaycastTarget(node)) {
    return nullptr;
  }
  PlaceFrame(node, parent);
  for (auto child = node.children.rbegin(); child != node.children.rend(); ++child) {
    if (Graphic* hit = Topmost(*child, &node, screen)) {
      return hit;
    }
  }
  if (WellOutside(node.bounds, screen) || !node.frame.Contains(screen)) {
    return nullptr;
  }
  for (auto graphic = node.graphics.rbegin(); graphic != node.graphics.rend(); ++graphic) {
    if ((*graphic)->IsEnabled() && (*graphic)->raycastTarget) {
      return *graphic;
    }
  }
  return nullptr;
}

bool UiTree::HasRaycastTarget(const Node& node) {
  if (node.state != State::Open) {
    return false;
  }
  for (const Graphic* graphic : node.graphics) {
    if (graphic->IsEnabled() && graphic->raycastTarget) {
      return true;
    }
  }
  for (const Node& child : node.children) {
    if (HasRaycastTarget(child)) {
      return true;
    }
  }
  return false;
}

void UiTree::PlaceFrame(Node& node, const Node* parent) {
  if (node.canvas || !parent) {
    // Cheap, and it follows the screen and the canvas's own fields.
    node.frame = node.canvas ? CanvasFrame(*node.canvas) : UiFrame{};
    node.bounds = node.frame.ScreenBounds();
    return;
  }
  if (!node.rect) {
    node.frame = parent->frame;
    node.bounds = parent->bounds;
    return;
  }
  const RectTransform& rect = *node.rect;
  const Transform& transform = rect.transform();
  const FrameInputs inputs{parent->frame,
                           rect.anchorMin,
                           rect.anchorMax,
                           rect.pivot,
                           rect.anchoredPosition,
                           rect.sizeDelta,
                           transform.LocalRotation(),
                           transform.LocalScale()};
  static_assert(sizeof(FrameInputs) == 30 * sizeof(float), "compared as plain floats");
  if (!node.placed || std::memcmp(&inputs, &node.inputs, sizeof(FrameInputs)) != 0) {
    node.inputs = inputs;
    node.frame = RectFrame(parent->frame, rect);
    node.bounds = node.frame.ScreenBounds();
    node.placed = true;
  }
}

}  // namespace bonk
