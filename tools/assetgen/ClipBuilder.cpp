/*
 * Gathers keyframe tracks in clip_ through chained Turn and Move calls, then Build returns a
 * finished copy. The builder keeps a reference to the rig, so the rig must outlive it.
 */
#include "ClipBuilder.h"

#include <algorithm>
#include <stdexcept>

namespace bonk::assetgen {

glm::quat EulerDegrees(const glm::vec3& degrees) {
  const glm::vec3 r = glm::radians(degrees);
  // Quaternion products act from right to left: Z first, then X, then Y.
  return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
         glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

ClipBuilder::ClipBuilder(const Rig& rig, std::string name, float length, bool loop) : rig_(rig) {
  clip_.name = std::move(name);
  clip_.length = length;
  clip_.loop = loop;
}

ClipBuilder& ClipBuilder::Turn(std::string_view bone, std::initializer_list<Key> degrees) {
  RotationTrack track;
  track.bone = rig_.Find(bone);
  for (const auto& [time, angles] : degrees) {
    // Both ends are allowed, so a loop can put its closing key exactly at length.
    if (time < 0.0f || time > clip_.length) {
      throw std::out_of_range(clip_.name + ": key outside the clip");
    }
    track.times.push_back(time);
    track.rotations.push_back(EulerDegrees(angles));
  }
  clip_.rotations.push_back(std::move(track));
  return *this;
}

ClipBuilder& ClipBuilder::Move(std::string_view bone, std::initializer_list<Key> offsets) {
  TranslationTrack track;
  track.bone = rig_.Find(bone);
  for (const auto& [time, offset] : offsets) {
    track.times.push_back(time);
    track.positions.push_back(offset);
  }
  clip_.translations.push_back(std::move(track));
  return *this;
}

Clip ClipBuilder::Build() const {
  Clip clip = clip_;
  const auto& bones = rig_.Bones();
  // Starts at 1, leaving out the root. A bone that has only a Move track still gets a rest
  // rotation.
  for (std::size_t b = 1; b < bones.size(); ++b) {
    const int bone = static_cast<int>(b);
    const bool keyed = std::any_of(clip.rotations.begin(), clip.rotations.end(),
                                   [bone](const RotationTrack& t) { return t.bone == bone; });
    if (!keyed) {
      // One identity key at time 0 holds the rest pose for the whole clip.
      clip.rotations.push_back(RotationTrack{bone, {0.0f}, {glm::quat(1.0f, 0.0f, 0.0f, 0.0f)}});
    }
  }
  return clip;
}

}  // namespace bonk::assetgen
