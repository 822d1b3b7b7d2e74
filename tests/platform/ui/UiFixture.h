// A world with a scripted pointer, a 1080 x 1920 screen and helpers to build UI trees.
#pragma once

#include <gtest/gtest.h>

#include <glm/vec2.hpp>
#include <string>

#include "platform/core/World.h"
#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedInput.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

namespace bonk::test {

class UiFixture : public ::testing::Test {
 protected:
  UiFixture() : script(world.GetSystem<InputSystem>().UseSource<ScriptedInput>()) {
    Screen::SetSize(1080, 1920);
    world.SetRethrowHookErrors(true);
  }
  ~UiFixture() override { Screen::Reset(); }

  Canvas& MakeCanvas(const std::string& name = "Canvas") {
    return world.CreateObject(name).AddComponent<Canvas>();
  }

  // A rectangle pinned by its lower-left corner at `at` in the parent, `size` large.
  static RectTransform& AddBox(GameObject& object, glm::vec2 at, glm::vec2 size) {
    RectTransform& rect = object.AddComponent<RectTransform>();
    rect.anchorMin = rect.anchorMax = rect.pivot = glm::vec2(0.0f);
    rect.anchoredPosition = at;
    rect.sizeDelta = size;
    return rect;
  }

  GameObject& MakeBox(const std::string& name, Component& parent, glm::vec2 at, glm::vec2 size) {
    GameObject& object = world.CreateObject(name, &parent.transform());
    AddBox(object, at, size);
    return object;
  }

  // A box with an image that takes the pointer.
  Image& MakePanel(const std::string& name, Component& parent, glm::vec2 at, glm::vec2 size) {
    return MakeBox(name, parent, at, size).AddComponent<Image>();
  }

  void RunTo(long frame) {
    while (world.FrameCount() < frame) {
      world.Tick(1.0f / 60.0f);
    }
  }

  UiSystem& Ui() { return world.GetSystem<UiSystem>(); }

  World world;
  ScriptedInput& script;
};

}  // namespace bonk::test
