// Writes objects back in the scene file format, leaving out what equals the defaults: fields
// that match a fresh component of the type, an identity transform, the "Untagged" tag.
// References inside the written object become "./" paths, references into templates
// "template:" paths, others paths from their root object.
#pragma once

#include "platform/core/World.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/JsonValues.h"

namespace bonk {

// One object entry with its components and children. Throws std::runtime_error for a
// component whose type is not registered.
Json WriteObject(GameObject& object, const ComponentRegistry& registry);

// A whole scene file: the world's root objects and its templates.
Json WriteScene(const World& world, const ComponentRegistry& registry);

}  // namespace bonk
