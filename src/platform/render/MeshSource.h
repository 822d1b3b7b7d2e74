// Where a renderer's mesh comes from: mesh `meshIndex` of the model file `model`, loaded on
// first use, or a mesh handed over by code. Only the file form survives copies made from
// fields (Instantiate, scene files).
#pragma once

#include <memory>

#include "platform/core/Component.h"
#include "platform/core/FieldVisitor.h"
#include "platform/render/Model.h"

namespace bonk {

class MeshSource {
 public:
  AssetPath model;
  int meshIndex = -1;

  void Set(std::shared_ptr<const Mesh> mesh);
  // Null when there is none or it cannot load; the owner is named in the one error logged
  // for each failing source.
  const Mesh* Get(const Component& owner) const;
  // The loaded model file, or null for a mesh from code or a failed load.
  const Model* File(const Component& owner) const;
  // The same, shared: the very file the mesh was taken from.
  const std::shared_ptr<const Model>& SharedFile(const Component& owner) const;
  // Get and SharedFile from one look-up, for callers that need both every frame.
  struct Found {
    const Mesh* mesh = nullptr;
    const std::shared_ptr<const Model>& file;
  };
  Found Find(const Component& owner) const;

  void Fields(FieldVisitor& visitor);

 private:
  void Resolve(const Component& owner) const;

  std::shared_ptr<const Mesh> fromCode_;
  mutable std::shared_ptr<const Model> file_;
  mutable std::shared_ptr<const Mesh> mesh_;
  // The model and index that mesh_ (or the logged failure) belongs to.
  mutable AssetPath resolvedModel_;
  mutable int resolvedIndex_ = -1;
  mutable bool resolved_ = false;
};

}  // namespace bonk
