// Meshes uploaded to the GPU, one per mesh object, made on first use. Model meshes live for
// the whole run; a mesh made by code may go away and another take its address, so an entry
// also remembers what the mesh looked like and is uploaded again when that changed. Entries
// not drawn for a while are dropped.
#pragma once

#include <cstddef>
#include <memory>
#include <unordered_map>

#include "platform/render/Mesh.h"
#include "platform/render/gl/GlMesh.h"

namespace bonk {

class GlMeshCache {
 public:
  static constexpr long kUnusedFramesBeforeDrop = 600;

  // The uploaded mesh, made now when needed; frame marks it as used.
  const GlMesh& Get(const Mesh& mesh, long frame);
  // Drops entries last used more than kUnusedFramesBeforeDrop frames before frame.
  void DropUnused(long frame);
  std::size_t Size() const { return entries_.size(); }
  std::size_t UploadCount() const { return uploads_; }

 private:
  struct Entry {
    std::unique_ptr<GlMesh> gpu;
    const void* positions = nullptr;
    std::size_t vertexCount = 0;
    std::size_t indexCount = 0;
    long lastUsed = 0;
  };

  std::unordered_map<const Mesh*, Entry> entries_;
  std::size_t uploads_ = 0;
};

}  // namespace bonk
