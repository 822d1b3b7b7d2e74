// What the UI system keeps of one canvas's tree between frames: the objects it walks, which
// of their components it works with, and each rectangle's frame. Each use first checks the
// kept tree against the objects (who is active, which components and children each has) and
// makes again only the parts that differ; a frame is worked out again only when something it
// depends on changed (the parent's frame, the rectangle's fields, the object's turn or scale,
// the screen). The answers are those of a fresh walk; the walk just does not repeat the type
// lookups and the geometry of an unchanged tree.
#pragma once

#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <vector>

#include "platform/core/Handle.h"
#include "platform/ui/UiFrame.h"

namespace bonk {

class Canvas;
class Component;
class GameObject;
class Graphic;
class LayoutGroup;
class RectTransform;
class Selectable;
class Slider;
class Transform;

// A graphic with the frame it was placed in this frame.
struct PlacedGraphic {
  Graphic* graphic = nullptr;
  UiFrame frame;
  // frame.ScreenBounds(), kept with the frame.
  Rect bounds;
};

class UiTree {
 public:
  explicit UiTree(Canvas& canvas);

  const Canvas* Owner() const { return canvas_; }
  Handle OwnerHandle() const { return canvasHandle_; }

  // Brings the kept tree up to date with the canvas's objects.
  void Sync();
  // Lays out groups, places slider parts and puts on the tints, in hierarchy order. Needs a
  // Sync since the objects last changed.
  void Refresh();
  // Appends the enabled graphics in draw order with their frames. Needs a Sync since the
  // objects last changed.
  void Place(std::vector<PlacedGraphic>& placed);
  // The last enabled raycast target in draw order whose frame holds the screen point, or
  // null. Only the frames on the way to it are worked out: the rest keep what they were made
  // from and are worked out again when next placed. Needs a Sync as Place does.
  Graphic* Topmost(glm::vec2 screen);

 private:
  enum class State { Hidden, OwnCanvas, Open };

  // One component the refresh works, in component order.
  struct Worked {
    Component* component = nullptr;
    LayoutGroup* group = nullptr;
    Slider* slider = nullptr;
    Selectable* selectable = nullptr;
  };

  // Everything a rectangle's frame is made from but its parent's frame, compared bit for bit.
  struct FrameInputs {
    glm::vec2 anchorMin{0.0f};
    glm::vec2 anchorMax{0.0f};
    glm::vec2 pivot{0.0f};
    glm::vec2 anchoredPosition{0.0f};
    glm::vec2 sizeDelta{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
  };

  // Everything a canvas's frame is made from, compared bit for bit.
  struct CanvasInputs {
    int scaleMode = -1;
    float referenceWidth = 0.0f;
    float referenceHeight = 0.0f;
    float matchWidthOrHeight = 0.0f;
    float scaleFactor = 0.0f;
    int screenWidth = 0;
    int screenHeight = 0;
  };

  // The fields the per-frame sync and refresh read come first, together.
  struct Node {
    GameObject* object = nullptr;
    // The object's transform, as a child of the parent's: compared, never followed, when the
    // parent's children are checked.
    const Transform* transform = nullptr;
    Handle handle;
    State state = State::Hidden;
    // Whether a component here or below is worked by the refresh.
    bool anyWorked = false;
    // The object's components version when built, for Hidden nodes unused.
    std::uint64_t componentsVersion = 0;
    std::vector<Node> children;
    std::vector<Worked> worked;
    Canvas* canvas = nullptr;
    RectTransform* rect = nullptr;
    std::vector<Graphic*> graphics;
    // Whether an enabled raycast target is at or below this node, and on it, as of the last
    // hit test.
    bool hasTarget = false;
    bool ownTarget = false;
    bool placed = false;
    // Grows whenever the frame is made again: a child whose parent kept its number sits in
    // the same parent frame as before.
    std::uint64_t frameNumber = 0;
    std::uint64_t parentFrameNumber = 0;
    FrameInputs inputs;
    CanvasInputs canvasInputs;
    UiFrame frame;
    Rect bounds;
  };

  static void Build(Node& node, GameObject& object, bool isRoot);
  static void Sync(Node& node, GameObject& object, bool isRoot);
  static void Refresh(Node& node);
  // Whether the node's children are, in order, the objects of these transforms.
  static bool SameChildren(const Node& node, const std::vector<Transform*>& kids);
  void Place(Node& node, const Node* parent, std::vector<PlacedGraphic>& placed);
  Graphic* Topmost(Node& node, const Node* parent, glm::vec2 screen);
  static bool TakesPointer(const Graphic& graphic);
  // Marks each node of the subtree with whether an enabled graphic at or below it takes the
  // pointer; returns the subtree's mark.
  static bool MarkTargets(Node& node);
  // Works out the node's frame and bounds, again only when what they are made from changed.
  void PlaceFrame(Node& node, const Node* parent);
  static bool IsRectInParent(const Node& node, const Node* parent);
  static FrameInputs InputsOf(const RectTransform& rect);
  // For a rectangle in its parent: whether its frame still holds, and making it again.
  static bool FrameKept(const Node& node, const Node& parent);
  void RemakeFrame(Node& node, const Node& parent);
  // Whether no part of the subtree that takes the pointer can be under the screen point, told
  // without working out the node's frame. Needs the parent placed and the targets marked.
  static bool OutOfReach(const Node& node, const Node& parent, glm::vec2 screen);
  static float Reach(const Node& node, const Rect& parentRect, glm::vec2& pivotAt);
  // The same for the root, whose frame is its canvas's (or the screen's at one unit a pixel).
  void PlaceCanvasFrame(Node& node);
  // Takes the next frame number for a node whose frame was just made again.
  void Renumber(Node& node);

  Canvas* canvas_;
  Handle canvasHandle_;
  Node root_;
  std::uint64_t lastFrameNumber_ = 0;
};

}  // namespace bonk
