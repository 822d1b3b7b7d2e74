// Runs an action on a screen's widget when the scene gave it one. Screens built without their
// artwork (tool scenes, tests of other parts) still carry the game's flow.
#pragma once

#include "platform/core/Ref.h"

namespace bonk {

template <class T, class Action>
void IfSet(const Ref<T>& widget, Action action) {
  if (T* target = widget.Get()) {
    action(*target);
  }
}

}  // namespace bonk
