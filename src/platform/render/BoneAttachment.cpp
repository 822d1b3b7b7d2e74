/*
 * Reparents this object's transform under the node named by bone. OnCreate tries first and
 * OnFirstFrame tries again, warning if that fails too. The search climbs from the parent, so the
 * nearest ancestor whose subtree holds the name wins.
 */
#include "platform/render/BoneAttachment.h"

#include "platform/core/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace bonk {
namespace {

// Depth first, testing a node before its children. The skipped subtree is the attaching object's
// own: a match there would make it its own ancestor.
Transform* FindNamed(Transform& from, const std::string& name, const Transform& skip) {
  if (&from == &skip) {
    return nullptr;
  }
  if (from.gameObject().Name() == name) {
    return &from;
  }
  for (Transform* child : from.Children()) {
    if (Transform* found = FindNamed(*child, name, skip)) {
      return found;
    }
  }
  return nullptr;
}

}  // namespace

bool BoneAttachment::IsAttached() const {
  const Transform* parent = transform().Parent();
  return parent && parent->gameObject().Name() == bone;
}

void BoneAttachment::OnCreate() {
  TryAttach();
}

// The model may be spawned by an object created after this one; look once more.
void BoneAttachment::OnFirstFrame() {
  if (!TryAttach()) {
    Log::Warning("{}: no bone \"{}\" found to attach to", gameObject().Path(), bone);
  }
}

Transform* BoneAttachment::FindBone() const {
  for (Transform* ancestor = transform().Parent(); ancestor; ancestor = ancestor->Parent()) {
    if (Transform* found = FindNamed(*ancestor, bone, transform())) {
      return found;
    }
  }
  return nullptr;
}

bool BoneAttachment::TryAttach() {
  if (bone.empty()) {
    // With no name there is nothing to attach; reporting success keeps OnFirstFrame from warning.
    return true;
  }
  if (IsAttached()) {
    return true;
  }
  Transform* target = FindBone();
  if (!target) {
    return false;
  }
  transform().SetParent(target, false);
  return true;
}

void BoneAttachment::Fields(FieldVisitor& visitor) {
  visitor.Field("bone", bone);
}

}  // namespace bonk
