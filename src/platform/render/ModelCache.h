// Model files by asset path, each read once and shared. Models never change after loading,
// so one cache serves every world of the process.
#pragma once

#include <cstddef>
#include <memory>

#include "platform/core/FieldVisitor.h"
#include "platform/render/Model.h"

namespace bonk {

class ModelCache {
 public:
  // Throws AssetError when no assets folder has the file, ModelError when it does not read.
  static std::shared_ptr<const Model> Get(const AssetPath& asset);
  static std::size_t Size();
  static void Clear();
};

}  // namespace bonk
