// The screen shown after the player was killed, offering one revival per level attempt. Its
// countdown, label and buttons join with the UI toolkit.
#pragma once

#include "platform/core/Component.h"

namespace bonk {

class LevelLose : public Component {
 public:
  void ShowResult();
  // The revive button's handler.
  void Revive();
};

}  // namespace bonk
