/*
 * Get finds or uploads the GPU copy for a mesh's address and stamps it with the frame; DropUnused
 * removes entries by the age of that stamp.
 */
#include "platform/render/gl/GlMeshCache.h"

namespace bonk {

const GlMesh& GlMeshCache::Get(const Mesh& mesh, long frame) {
  Entry& entry = entries_[&mesh];
  const bool same = entry.gpu && entry.positions == mesh.positions.data() &&
                    entry.vertexCount == mesh.positions.size() &&
                    entry.indexCount == mesh.indices.size();
  if (!same) {
    entry.gpu = std::make_unique<GlMesh>(mesh);
    entry.positions = mesh.positions.data();
    entry.vertexCount = mesh.positions.size();
    entry.indexCount = mesh.indices.size();
    ++uploads_;
  }
  entry.lastUsed = frame;
  return *entry.gpu;
}

void GlMeshCache::DropUnused(long frame) {
  std::erase_if(entries_, [frame](const auto& item) {
    // An entry last used in frame 100 survives a call for frame 700 and goes at 701.
    return frame - item.second.lastUsed > kUnusedFramesBeforeDrop;
  });
}

}  // namespace bonk
