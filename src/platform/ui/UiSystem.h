// Runs the UI each frame, right after the input system has read the frame's input: lays out
// the canvases, takes the pointer (hit-testing the topmost raycast target of the active
// canvases), works the pressed control, and tells game input whether the pointer is on the
// UI, so that a tap on a button does not also steer or swing.
//
// A tap clicks a button when the pointer goes down on it and comes up on it, as on a touch
// screen; dragging off before lifting cancels. A press belongs to the control under it at the
// moment it goes down, even if that control is covered later. Such a press does not start the
// joystick either, and the joystick's radius is measured in its canvas's units.
#pragma once

#include <glm/vec2.hpp>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/WorldSystem.h"
#include "platform/input/ScreenControls.h"
#include "platform/ui/UiDrawItem.h"
#include "platform/ui/UiFrame.h"
#include "platform/ui/UiTree.h"

namespace bonk {

class Canvas;
class Graphic;
class InputSystem;
class Selectable;
class World;

class UiSystem final : public WorldSystem, public ScreenControls {
 public:
  explicit UiSystem(World& world);
  ~UiSystem() override;
  UiSystem(const UiSystem&) = delete;
  UiSystem& operator=(const UiSystem&) = delete;

  // Of the current world; false when it has no UI.
  static bool PointerOverUi();
  // True when the pointer is on a raycast target now, or the press it is part of (held, or
  // lifted this frame) began on one.
  bool IsPointerOverUi() const { return pointerOverUi_; }

  void BeginFrame(float dt) override;
  void SceneUnloading() override;

  // Canvases sign on while enabled.
  void AddCanvas(Canvas& canvas);
  void RemoveCanvas(const Canvas& canvas);
  // Active canvases in draw order: by sortingOrder, then hierarchy order.
  const std::vector<Canvas*>& Canvases() const;

  // Lays out groups, places slider parts and puts on the tints.
  void Refresh();
  // Every visible graphic, back to front, after a Refresh.
  const std::vector<UiDrawItem>& DrawList();
  // The topmost raycast target at a screen point, or null.
  Graphic* HitTest(glm::vec2 screen) const;
  // The control a hit belongs to: the nearest selectable on the hit's object or above it.
  static Selectable* SelectableOf(const Graphic* hit);
  // The control the current press began on, while it is held.
  Selectable* Pressed() const;

  // A control (enabled, interactable or not) under the point.
  bool ControlAt(glm::vec2 screen) const override;
  // The scale of the canvas the stick is under, else of the first canvas, else 1.
  float PixelsPerUnit(const Joystick& joystick) const override;

 private:
  // The kept tree of an active canvas, made on first use.
  UiTree& TreeOf(Canvas& canvas) const;
  // The enabled graphics of the active canvases in draw order, after a Refresh.
  void PlaceGraphics() const;
  // sync: objects may have changed since the trees and the list of canvases were last brought
  // up to date by a refresh.
  Graphic* Topmost(glm::vec2 screen, bool sync) const;
  void HandlePointer();
  // True when a control was pressed, whose code may have changed the objects.
  bool BeginPress(glm::vec2 at);
  void EndPress();

  World& world_;
  InputSystem& input_;
  std::vector<Ref<Canvas>> canvases_;
  Ref<Selectable> pressed_;
  bool pressOnUi_ = false;
  bool pointerOverUi_ = false;

  // Storage kept between frames, so the frame's lists are made without allocating.
  struct OrderedCanvas {
    Canvas* canvas = nullptr;
    std::vector<int> key;
  };
  mutable std::vector<OrderedCanvas> ordered_;
  mutable std::vector<Canvas*> sorted_;
  mutable std::vector<PlacedGraphic> placed_;
  mutable std::vector<UiTree> trees_;
  std::vector<UiDrawItem> items_;
};

}  // namespace bonk
