#include "platform/ui/UiTree.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <glm/geometric.hpp>
#include <limits>

#include "platform/core/ComponentCast.h"
#include "platform/core/GameObject.h"
#include "platform/render/Screen.h"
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

// The larger, or NaN when either is.
float Farther(float a, float b) {
  if (std::isnan(a) || std::isnan(b)) {
    return std::numeric_limits<float>::quiet_NaN();
  }
  return std::max(a, b);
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
  MarkTargets(root_);
  return Topmost(root_, nullptr, screen);
}

// The walk visits active objects that are not being destroyed, depth first in hierarchy
// order; an object below the root with a canvas of its own starts another tree.
void UiTree::Build(Node& node, GameObject& object, bool isRoot) {
  node = Node{};
  node.object = &object;
  node.transform = &object.transform();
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
  const std::vector<Transform*>& kids = object.transform().Children();
  node.children.resize(kids.size());
  bool anyWorked = !node.worked.empty();
  for (std::size_t i = 0; i < node.children.size(); ++i) {
    Node& child = node.children[i];
    Build(child, kids[i]->gameObject(), false);
    anyWorked = anyWorked || child.anyWorked;
  }
  node.anyWorked = anyWorked;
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
  if (!SameChildren(node, kids)) {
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
  }
  bool anyWorked = !node.worked.empty();
  for (std::size_t i = 0; i < kids.size(); ++i) {
    Node& child = node.children[i];
    Sync(child, kids[i]->gameObject(), false);
    anyWorked = anyWorked || child.anyWorked;
  }
  node.anyWorked = anyWorked;
}

bool UiTree::SameChildren(const Node& node, const std::vector<Transform*>& kids) {
  if (kids.size() != node.children.size()) {
    return false;
  }
  for (std::size_t i = 0; i < kids.size(); ++i) {
    if (node.children[i].transform != kids[i]) {
      return false;
    }
  }
  return true;
}

void UiTree::Refresh(Node& node) {
  // A subtree with nothing to work is passed over: the HUD's many arrows have no layout.
  if (node.state != State::Open || !node.anyWorked) {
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
  if (!node.hasTarget) {
    return nullptr;
  }
  if (!IsRectInParent(node, parent)) {
    PlaceFrame(node, parent);
  } else if (!FrameKept(node, *parent)) {
    // A rectangle that moved is worked out again only when some part of it could be under
    // the point; otherwise it waits, unplaced, for the next walk that needs it.
    if (OutOfReach(node, *parent, screen)) {
      return nullptr;
    }
    RemakeFrame(node, *parent);
  }
  for (auto child = node.children.rbegin(); child != node.children.rend(); ++child) {
    if (Graphic* hit = Topmost(*child, &node, screen)) {
      return hit;
    }
  }
  // Most nodes on the way are plain containers: no geometry to test for them.
  if (!node.ownTarget || WellOutside(node.bounds, screen) || !node.frame.Contains(screen)) {
    return nullptr;
  }
  for (auto graphic = node.graphics.rbegin(); graphic != node.graphics.rend(); ++graphic) {
    if (TakesPointer(**graphic)) {
      return *graphic;
    }
  }
  return nullptr;
}

bool UiTree::TakesPointer(const Graphic& graphic) {
  return graphic.IsEnabled() && graphic.raycastTarget;
}

// Every node of the subtree is marked, so one pass answers the walk's question at each level.
bool UiTree::MarkTargets(Node& node) {
  node.hasTarget = false;
  node.ownTarget = false;
  if (node.state != State::Open) {
    return false;
  }
  node.ownTarget = std::any_of(node.graphics.begin(), node.graphics.end(),
                               [](const Graphic* graphic) { return TakesPointer(*graphic); });
  bool any = node.ownTarget;
  for (Node& child : node.children) {
    any = MarkTargets(child) || any;
  }
  node.hasTarget = any;
  return any;
}

void UiTree::PlaceFrame(Node& node, const Node* parent) {
  if (node.canvas || !parent) {
    PlaceCanvasFrame(node);
    return;
  }
  const bool parentKept = node.placed && node.parentFrameNumber == parent->frameNumber;
  if (!node.rect) {
    if (!parentKept) {
      node.frame = parent->frame;
      node.bounds = parent->bounds;
      node.parentFrameNumber = parent->frameNumber;
      node.placed = true;
      Renumber(node);
    }
    return;
  }
  if (!FrameKept(node, *parent)) {
    RemakeFrame(node, *parent);
  }
}

bool UiTree::IsRectInParent(const Node& node, const Node* parent) {
  return parent && !node.canvas && node.rect;
}

UiTree::FrameInputs UiTree::InputsOf(const RectTransform& rect) {
  const Transform& transform = rect.transform();
  return {rect.anchorMin,        rect.anchorMax, rect.pivot,
          rect.anchoredPosition, rect.sizeDelta, transform.LocalRotation(),
          transform.LocalScale()};
}

bool UiTree::FrameKept(const Node& node, const Node& parent) {
  if (!node.placed || node.parentFrameNumber != parent.frameNumber) {
    return false;
  }
  const FrameInputs inputs = InputsOf(*node.rect);
  static_assert(sizeof(FrameInputs) == 17 * sizeof(float), "compared as plain floats");
  return std::memcmp(&inputs, &node.inputs, sizeof(FrameInputs)) == 0;
}

void UiTree::RemakeFrame(Node& node, const Node& parent) {
  node.inputs = InputsOf(*node.rect);
  node.frame = RectFrame(parent.frame, *node.rect);
  node.bounds = node.frame.ScreenBounds();
  node.parentFrameNumber = parent.frameNumber;
  node.placed = true;
  Renumber(node);
}

// Whether the point lies well beyond every part of the subtree that takes the pointer. The
// reach is measured from the pivot, where a turn moves nothing, so no angle is worked out;
// the parent's map can stretch it by no more than its matrix's size.
bool UiTree::OutOfReach(const Node& node, const Node& parent, glm::vec2 screen) {
  glm::vec2 pivotAt{0.0f};
  const float reach = Reach(node, parent.frame.rect, pivotAt);
  const glm::mat3& toScreen = parent.frame.toScreen;
  const glm::vec2 centre = glm::vec2(toScreen * glm::vec3(pivotAt, 1.0f));
  const float stretch =
      std::sqrt(toScreen[0][0] * toScreen[0][0] + toScreen[0][1] * toScreen[0][1] +
                toScreen[1][0] * toScreen[1][0] + toScreen[1][1] * toScreen[1][1]);
  // As in WellOutside, with room for the rounding of the points worked out here as well.
  const float margin = 1.0f + 1e-4f * (std::abs(screen.x) + std::abs(screen.y) +
                                       std::abs(centre.x) + std::abs(centre.y));
  const float limit = stretch * reach * 1.001f + margin;
  // Comparisons with NaN fail: not out of reach.
  return glm::distance(screen, centre) > limit;
}

// How far from the node's pivot, in its parent's units, a part of the subtree that takes the
// pointer can lie; NaN when a field is. A node without a rectangle fills its parent: its pivot
// is the parent's.
float UiTree::Reach(const Node& node, const Rect& parentRect, glm::vec2& pivotAt) {
  Rect rect = parentRect;
  pivotAt = glm::vec2(0.0f);
  float scale = 1.0f;
  if (node.rect) {
    const RectTransform& fields = *node.rect;
    const glm::vec2 anchorLow = parentRect.min + fields.anchorMin * parentRect.size;
    const glm::vec2 anchorHigh = parentRect.min + fields.anchorMax * parentRect.size;
    const glm::vec2 size = anchorHigh - anchorLow + fields.sizeDelta;
    pivotAt = anchorLow + (anchorHigh - anchorLow) * fields.pivot + fields.anchoredPosition;
    rect = Rect{-size * fields.pivot, size};
    const glm::vec3 own = fields.transform().LocalScale();
    scale = Farther(std::abs(own.x), std::abs(own.y));
  }
  float inner = 0.0f;
  if (node.ownTarget) {
    const glm::vec2 high = rect.Max();
    inner = glm::length(glm::vec2(Farther(std::abs(rect.min.x), std::abs(high.x)),
                                  Farther(std::abs(rect.min.y), std::abs(high.y))));
  }
  for (const Node& child : node.children) {
    if (child.hasTarget) {
      glm::vec2 childPivot{0.0f};
      const float childReach = Reach(child, rect, childPivot);
      inner = Farther(inner, glm::length(childPivot) + childReach);
    }
  }
  return scale * inner;
}

void UiTree::Renumber(Node& node) {
  node.frameNumber = ++lastFrameNumber_;
}

// The canvas's frame follows the screen and the canvas's own fields, and its scale takes
// logarithms: made again only when one of them changed.
void UiTree::PlaceCanvasFrame(Node& node) {
  const Canvas* canvas = node.canvas;
  const CanvasInputs inputs = canvas ? CanvasInputs{static_cast<int>(canvas->scaleMode),
                                                    canvas->referenceResolution.x,
                                                    canvas->referenceResolution.y,
                                                    canvas->matchWidthOrHeight,
                                                    canvas->scaleFactor,
                                                    Screen::Width(),
                                                    Screen::Height()}
                                     : CanvasInputs{};
  static_assert(sizeof(CanvasInputs) == 7 * sizeof(float), "compared as plain words");
  if (node.placed && std::memcmp(&inputs, &node.canvasInputs, sizeof(CanvasInputs)) == 0) {
    return;
  }
  node.canvasInputs = inputs;
  node.frame = canvas ? CanvasFrame(*canvas) : UiFrame{};
  node.bounds = node.frame.ScreenBounds();
  node.placed = true;
  Renumber(node);
}

}  // namespace bonk
