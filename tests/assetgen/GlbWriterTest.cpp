// Model files read back as they were written: the mesh, the skin and every key of every clip,
// with the key times and other arrays that repeat stored once.
#include <gtest/gtest.h>
#include <tiny_gltf.h>

#include <set>
#include <string>

#include "CharacterClips.h"
#include "CharacterDesign.h"
#include "CharacterMesh.h"
#include "CharacterRig.h"
#include "GlbWriter.h"
#include "common/TempDir.h"
#include "platform/render/GltfModelReader.h"

namespace bonk::assetgen {
namespace {

// Three bones, a triangle on each, and two clips whose tracks share some key times and values.
struct SmallCharacter {
  // Bones are numbered in the order they are added, and the second argument is the parent's
  // number, -1 for the root. The tracks below refer to bones by these numbers.
  SmallCharacter() {
    rig.Add("Root", -1, glm::vec3(0.0f));
    rig.Add("Arm", 0, glm::vec3(0.5f, 1.0f, 0.0f));
    rig.Add("Hand", 1, glm::vec3(0.25f, 0.0f, 0.0f));
    for (int bone = 0; bone < 3; ++bone) {
      const glm::vec3 at = rig.RestPosition(bone);
      for (const glm::vec3 corner :
           {glm::vec3(0, 0, 0), glm::vec3(0.1f, 0, 0), glm::vec3(0, 0.1f, 0)}) {
        mesh.positions.push_back(at + corner);
        mesh.normals.emplace_back(0, 0, 1);
        mesh.colors.emplace_back(1, 0.5f, 0, 1);
        mesh.joints.push_back(bone);
      }
      for (std::uint32_t i = 0; i < 3; ++i) {
        // Each bone adds three vertices, so its triangle starts at three times its number: bone 2
        // uses vertices 6, 7 and 8.
        mesh.indices.push_back(static_cast<std::uint32_t>(bone) * 3 + i);
      }
    }
    // An axis must have unit length for angleAxis to give a unit quaternion, and (1, 2, 0) does
    // not have it until normalised.
    const glm::quat bent = glm::angleAxis(0.7f, glm::normalize(glm::vec3(1, 2, 0)));
    const glm::quat twisted = glm::angleAxis(-1.2f, glm::vec3(0, 0, 1));
    Clip wave{"wave", 1.0f, true, {}, {}};
    // Arm (1) and Root (0) get identical keys, while Hand (2) has the same times with other
    // values. That separates sharing a whole sampler from sharing the times alone. The tracks are
    // also out of bone order, so a reader must go by the bone and not by position.
    wave.rotations = {
        {1, {0.0f, 0.5f, 1.0f}, {glm::quat(1, 0, 0, 0), bent, glm::quat(1, 0, 0, 0)}},
        {2, {0.0f, 0.5f, 1.0f}, {twisted, bent, twisted}},
        {0, {0.0f, 0.5f, 1.0f}, {glm::quat(1, 0, 0, 0), bent, glm::quat(1, 0, 0, 0)}}};
    wave.translations = {{0, {0.0f, 1.0f}, {glm::vec3(0.0f), glm::vec3(-0.3f, 0.2f, 0.1f)}}};
    Clip hit{"hit", 0.25f, false, {}, {}};
    // The first track repeats the key times used in wave, so sharing is exercised across clips as
    // well as within one.
    hit.rotations = {{2, {0.0f, 0.5f, 1.0f}, {bent, twisted, bent}},
                     {1, {0.0f, 0.25f}, {twisted, glm::quat(1, 0, 0, 0)}}};
    clips = {wave, hit};
  }

  // ModelFile is given the address of this rig, so the SmallCharacter has to outlive every
  // ModelFile made from it.
  Rig rig;
  MeshData mesh;
  std::vector<Clip> clips;
};

// The result points into the clip's own channel list and is valid only while that clip lives
// unchanged; it is null when no channel matches both node and target.
const AnimationChannel* FindChannel(const AnimationClip& clip, const std::string& node,
                                    ChannelTarget target) {
  for (const AnimationChannel& channel : clip.channels) {
    if (channel.node == node && channel.target == target) {
      return &channel;
    }
  }
  return nullptr;
}

// Compares with exact equality, so a float that changes on the way through the file fails. The
// ASSERT lines guard the indexing and dereferencing after them; one that fails leaves this
// function only, and the caller goes on to its next model.
void ExpectReadsBackAsWritten(const ModelFile& written, const Model& read) {
  ASSERT_EQ(read.meshes.size(), 1u);
  const Mesh& mesh = *read.meshes[0].mesh;
  EXPECT_EQ(mesh.positions, written.mesh.positions);
  EXPECT_EQ(mesh.normals, written.mesh.normals);
  EXPECT_EQ(mesh.indices, written.mesh.indices);
  ASSERT_EQ(read.skins.size(), 1u);
  const auto& bones = written.rig->Bones();
  ASSERT_EQ(read.skins[0].inverseBindMatrices.size(), bones.size());
  for (std::size_t b = 0; b < bones.size(); ++b) {
    SCOPED_TRACE(bones[b].name);
    // A skin's joints are node numbers, which need not equal bone numbers. Going through the node
    // to its name shows that slot b of the skin still means bone b, as the vertex joints and bind
    // matrices assume.
    EXPECT_EQ(read.nodes[static_cast<std::size_t>(read.skins[0].joints[b])].name, bones[b].name);
    EXPECT_EQ(read.skins[0].inverseBindMatrices[b], written.rig->InverseBind(static_cast<int>(b)));
  }
  ASSERT_EQ(mesh.joints.size(), written.mesh.joints.size());
  for (std::size_t v = 0; v < written.mesh.joints.size(); ++v) {
    // One bone is written per vertex, and it has to come back in the first of the joint slots.
    EXPECT_EQ(mesh.joints[v].x, written.mesh.joints[v]);
  }
  ASSERT_EQ(read.clips.size(), written.clips.size());
  for (const Clip& clip : written.clips) {
    SCOPED_TRACE(clip.name);
    const AnimationClip* loaded = read.FindClip(clip.name);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->loop, clip.loop);
    // The loops below look up only the tracks that were written, so this count is what exposes an
    // extra channel.
    EXPECT_EQ(loaded->channels.size(), clip.rotations.size() + clip.translations.size());
    for (const RotationTrack& track : clip.rotations) {
      const std::string& bone = bones[static_cast<std::size_t>(track.bone)].name;
      SCOPED_TRACE(bone);
      const AnimationChannel* channel = FindChannel(*loaded, bone, ChannelTarget::Rotation);
      ASSERT_NE(channel, nullptr);
      EXPECT_EQ(channel->times, track.times);
      std::vector<glm::vec4> expected;
      for (const glm::quat& rotation : track.rotations) {
        // The file is expected to hold unit quaternions in x, y, z, w order, so the written key is
        // normalised and laid out that way before comparing.
        const glm::quat q = glm::normalize(rotation);
        expected.emplace_back(q.x, q.y, q.z, q.w);
      }
      EXPECT_EQ(channel->values, expected);
    }
    for (const TranslationTrack& track : clip.translations) {
      const std::string& bone = bones[static_cast<std::size_t>(track.bone)].name;
      SCOPED_TRACE(bone);
      const AnimationChannel* channel = FindChannel(*loaded, bone, ChannelTarget::Translation);
      ASSERT_NE(channel, nullptr);
      EXPECT_EQ(channel->times, track.times);
      std::vector<glm::vec4> expected;
      for (const glm::vec3& position : track.positions) {
        // Channel values are four wide for rotations and translations alike; a position leaves the
        // last one zero.
        expected.emplace_back(position, 0.0f);
      }
      EXPECT_EQ(channel->values, expected);
    }
  }
}

// Loads the file with tinygltf alone, since accessors, samplers and buffer views are what the
// storage test counts. A fatal ASSERT cannot be used in a function that returns a value, so a
// failed load is reported and the model returned as it is.
tinygltf::Model ReadRaw(const std::filesystem::path& file) {
  tinygltf::TinyGLTF loader;
  tinygltf::Model gltf;
  std::string error;
  std::string warning;
  EXPECT_TRUE(loader.LoadBinaryFromFile(&gltf, &error, &warning, file.string())) << error;
  return gltf;
}

TEST(GlbWriterTest, ACharacterReadsBackAsWritten) {
  const SmallCharacter small;
  // Declared before the models because the second one keeps its address.
  const Rig rig = CharacterRig();
  const ModelFile models[] = {
      {"Body", small.mesh, &small.rig, small.clips},
      {"Body", CharacterMesh(CharacterDesigns().front(), rig), &rig, CharacterClips(rig)}};
  const test::TempDir folder;
  for (const ModelFile& model : models) {
    // Both models are called "Body", so the bone count tells them apart in a failure message.
    SCOPED_TRACE(model.rig->Bones().size());
    // Both models use the same path, so the second is written over the first and must replace it
    // completely.
    const std::filesystem::path file = folder.Path() / "model.glb";
    WriteGlb(model, file);
    ExpectReadsBackAsWritten(model, ReadGltfModel(file, AssetPath{}));
  }
}

TEST(GlbWriterTest, RepeatedKeyTimesAndValuesAreStoredOnce) {
  const SmallCharacter small;
  const test::TempDir folder;
  const std::filesystem::path file = folder.Path() / "small.glb";
  WriteGlb({"Body", small.mesh, &small.rig, small.clips}, file);
  const tinygltf::Model gltf = ReadRaw(file);

  // Samplers refer to accessors by number, so the size of each set is the number of distinct
  // arrays stored, however many samplers use them.
  std::set<int> inputs;
  std::set<int> outputs;
  std::set<int> views;
  for (const tinygltf::Animation& animation : gltf.animations) {
    for (const tinygltf::AnimationSampler& sampler : animation.samplers) {
      inputs.insert(sampler.input);
      outputs.insert(sampler.output);
      views.insert(gltf.accessors[static_cast<std::size_t>(sampler.input)].bufferView);
      views.insert(gltf.accessors[static_cast<std::size_t>(sampler.output)].bufferView);
    }
  }
  // Times {0, .5, 1} in both clips, {0, 1} and {0, .25}.
  EXPECT_EQ(inputs.size(), 3u);
  // Root and Arm wave alike, and so share a sampler; the other four tracks differ.
  EXPECT_EQ(outputs.size(), 5u);
  ASSERT_EQ(gltf.animations.size(), 2u);
  // The wave clip has three rotation tracks and one translation track, hence four channels. Root
  // and Arm point at one sampler, which leaves three. Index 0 relies on clips being stored in the
  // order they were given.
  EXPECT_EQ(gltf.animations[0].channels.size(), 4u);
  EXPECT_EQ(gltf.animations[0].samplers.size(), 3u);
  // The bind matrices' view joins the set of key views; if they had a view of their own, the size
  // would become 2.
  views.insert(
      gltf.accessors[static_cast<std::size_t>(gltf.skins[0].inverseBindMatrices)].bufferView);
  EXPECT_EQ(views.size(), 1u) << "keys and bind matrices share one view";
  const tinygltf::BufferView& shared = gltf.bufferViews[static_cast<std::size_t>(*views.begin())];
  // In glTF a view's target marks vertex or index data. This view holds neither, so the target
  // must stay unset, which tinygltf reports as 0.
  EXPECT_EQ(shared.target, 0);
  for (const tinygltf::Accessor& accessor : gltf.accessors) {
    EXPECT_EQ(accessor.byteOffset % 4, 0u) << "floats sit on their own alignment";
  }
  // Each vertex attribute and the indices keep a view of their own.
  EXPECT_EQ(gltf.bufferViews.size(), 6u + 1u);
  for (const tinygltf::Animation& animation : gltf.animations) {
    for (const tinygltf::AnimationSampler& sampler : animation.samplers) {
      const tinygltf::Accessor& times = gltf.accessors[static_cast<std::size_t>(sampler.input)];
      // glTF requires bounds on the key times of an animation, and a time is a single number, so
      // there is one minimum and one maximum.
      EXPECT_EQ(times.minValues.size(), 1u);
      EXPECT_EQ(times.maxValues.size(), 1u);
    }
  }
}

}  // namespace
}  // namespace bonk::assetgen
