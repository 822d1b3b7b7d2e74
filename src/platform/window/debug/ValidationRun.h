// Runs the validation hooks of every component of some objects, as the scene editor would,
// and says what they did: failures and logged warnings, and the fields they changed.
#pragma once

#include <span>
#include <vector>

#include "platform/window/debug/ValidationNote.h"

namespace bonk {

class GameObject;

std::vector<ValidationNote> RunValidation(std::span<GameObject* const> objects);

}  // namespace bonk
