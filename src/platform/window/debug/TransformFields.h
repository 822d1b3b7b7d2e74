// The transform's local pose as a list of fields, named as scene files name them, so the
// inspector reads and edits it like any component.
#pragma once

namespace bonk {

class FieldVisitor;
class Transform;

void TransformFields(Transform& transform, FieldVisitor& visitor);

}  // namespace bonk
