/*
 * Feeds each live object's path, own active flag and local pose into a running 64-bit FNV-1a hash.
 * Objects are taken in the order World::Objects returns them, so their order counts as well as
 * their values.
 */
#include "platform/core/StateHash.h"

#include <cmath>
#include <string_view>

#include "platform/core/World.h"

namespace bonk {
namespace {

class Fnv1a {
 public:
  void Add(std::string_view text) {
    for (const char c : text) {
      AddByte(static_cast<std::uint8_t>(c));
    }
    // The zero byte ends the text, so that "ab" followed by "c" is not hashed like "a" followed by
    // "bc".
    AddByte(0);
  }
  void Add(std::int64_t value) {
    // Low byte first by shifts, so the byte order of the machine does not matter.
    for (int i = 0; i < 8; ++i) {
      AddByte(static_cast<std::uint8_t>(value >> (8 * i)));
    }
  }
  // Quantised to 1/1024 so that harmless last-bit float noise does not change the hash.
  void Add(float value) { Add(static_cast<std::int64_t>(std::llround(value * 1024.0f))); }
  std::uint64_t Value() const { return hash_; }

 private:
  void AddByte(std::uint8_t byte) {
    hash_ ^= byte;
    hash_ *= 0x100000001B3ull;
  }
  std::uint64_t hash_ = 0xCBF29CE484222325ull;
};

}  // namespace

std::uint64_t HashWorldState(const World& world) {
  Fnv1a hash;
  for (const GameObject* object : world.Objects()) {
    hash.Add(object->Path());
    hash.Add(static_cast<std::int64_t>(object->ActiveSelf()));
    const Transform& transform = object->transform();
    const glm::vec3 position = transform.LocalPosition();
    const glm::quat rotation = transform.LocalRotation();
    const glm::vec3 scale = transform.LocalScale();
    for (const float value : {position.x, position.y, position.z, rotation.w, rotation.x,
                              rotation.y, rotation.z, scale.x, scale.y, scale.z}) {
      hash.Add(value);
    }
  }
  return hash.Value();
}

}  // namespace bonk
