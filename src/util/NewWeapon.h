// Marks a weapon model in the scene; it has no behaviour.
#pragma once

#include "platform/core/Component.h"

namespace bonk {

class NewWeapon : public Component {};

}  // namespace bonk
