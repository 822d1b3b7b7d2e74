// The home screen, shown while the player waits to start a level. Its coin label joins with
// the UI toolkit.
#pragma once

#include "platform/core/Component.h"

namespace bonk {

class HomeScreen : public Component {};

}  // namespace bonk
