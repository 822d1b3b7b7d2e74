// The settings panel: sound and music levels and the vibration switch. Its sliders and
// buttons join with the UI toolkit.
#pragma once

#include "platform/core/Component.h"

namespace bonk {

class Settings : public Component {};

}  // namespace bonk
