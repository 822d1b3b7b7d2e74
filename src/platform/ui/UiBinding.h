// A click or value-change handler written in a scene file: a target (an object, or one of its
// components) and the name of an operation the game registered with UiActions, plus the fixed
// argument the operation takes, if any:
//   "onClick": [{"target": "/GameManager#GameManager", "method": "StartGamePlay"},
//               {"target": "/Canvas/Settings", "method": "SetActive", "bool": false},
//               {"target": "/Canvas/Settings#Settings", "method": "IncrementSlider",
//                "object": "/Canvas/Settings/Sound#Slider"}]
// An event that carries a value (a slider's new value) hands it to an operation taking that
// type instead of the fixed argument.
#pragma once

#include <string>
#include <variant>

#include "platform/core/FieldVisitor.h"
#include "platform/core/Object.h"
#include "platform/core/Ref.h"

namespace bonk {

using UiEventValue = std::variant<std::monostate, int, float, bool, std::string>;

struct UiBinding {
  Ref<Object> target;
  std::string method;
  int intArgument = 0;
  float floatArgument = 0.0f;
  bool boolArgument = false;
  std::string stringArgument;
  Ref<Object> objectArgument;

  void Fields(FieldVisitor& visitor);
};

}  // namespace bonk
