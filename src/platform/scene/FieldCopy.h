// Copies every reflected field of one component onto another of the same type: the source's
// Fields are recorded onto a tape and replayed into the target's Fields.
#pragma once

#include <functional>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace bonk {

// remap gives the object a copied reference should point at (the same one to keep it).
// Copying a component onto itself changes nothing.
// Throws std::logic_error when the two components' Fields do not walk the same fields.
void CopyFields(Component& from, Component& to, const std::function<Object*(Object*)>& remap);

}  // namespace bonk
