/*
 * Chooses between a mesh set by code, which wins, and one looked up through ModelCache. Look-ups
 * are lazy: the getters call Resolve, which remembers the model and index it last tried, so
 * changing either public field leads to a fresh look-up at the next query.
 */
#include "platform/render/MeshSource.h"

#include <exception>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/render/ModelCache.h"

namespace bonk {

void MeshSource::Set(std::shared_ptr<const Mesh> mesh) {
  fromCode_ = std::move(mesh);
  model = {};
  meshIndex = -1;
  resolved_ = false;
}

const Mesh* MeshSource::Get(const Component& owner) const {
  if (fromCode_) {
    return fromCode_.get();
  }
  Resolve(owner);
  return mesh_.get();
}

const Model* MeshSource::File(const Component& owner) const {
  return SharedFile(owner).get();
}

const std::shared_ptr<const Model>& MeshSource::SharedFile(const Component& owner) const {
  // Static because the function returns a reference, which must not outlive its null pointer.
  static const std::shared_ptr<const Model> none;
  if (fromCode_) {
    return none;
  }
  Resolve(owner);
  return file_;
}

MeshSource::Found MeshSource::Find(const Component& owner) const {
  if (fromCode_) {
    return {fromCode_.get(), SharedFile(owner)};
  }
  Resolve(owner);
  return {mesh_.get(), file_};
}

void MeshSource::Resolve(const Component& owner) const {
  if (resolved_ && resolvedModel_ == model && resolvedIndex_ == meshIndex) {
    return;
  }
  // Recorded before loading, so a failed source is neither retried nor logged again until model or
  // meshIndex changes.
  resolved_ = true;
  resolvedModel_ = model;
  resolvedIndex_ = meshIndex;
  file_.reset();
  mesh_.reset();
  if (model.IsEmpty()) {
    return;
  }
  try {
    file_ = ModelCache::Get(model);
  } catch (const std::exception& error) {
    Log::Error("{}: {}", owner.gameObject().Path(), error.what());
    return;
  }
  // With 3 meshes, 0 to 2 pass; a bad index leaves file_ set but mesh_ null.
  if (meshIndex < 0 || static_cast<std::size_t>(meshIndex) >= file_->meshes.size()) {
    Log::Error("{}: {} has no mesh {}", owner.gameObject().Path(), model.path, meshIndex);
    return;
  }
  mesh_ = file_->meshes[static_cast<std::size_t>(meshIndex)].mesh;
}

void MeshSource::Fields(FieldVisitor& visitor) {
  visitor.Field("model", model);
  visitor.Field("meshIndex", meshIndex);
}

}  // namespace bonk
