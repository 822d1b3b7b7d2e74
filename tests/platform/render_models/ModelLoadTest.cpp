// The generated models as the game reads them: every file loads, characters share one rig
// and its four clips, everything fits the triangle budget and faces the right way.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <set>
#include <tuple>

#include "ModelFixture.h"
#include "platform/render/ModelCache.h"

namespace bonk::test {
namespace {

// Reads models through ModelCache and checks the data itself, with no objects spawned: meshes,
// skins, clips, colours and axes. Most tests walk the names given by ModelNames for one kind, load
// each file and look at its single mesh through OnlyMesh. The bone list here is the rig that each
// character's skin must match in order as well as in names, because a vertex refers to a joint by
// its position in the list. Hand_R, for instance, is index 9.
const std::vector<std::string> kBones = {"Root",       "Hips",       "Spine",      "Head",
                                         "UpperArm_L", "LowerArm_L", "Hand_L",     "UpperArm_R",
                                         "LowerArm_R", "Hand_R",     "UpperLeg_L", "LowerLeg_L",
                                         "Foot_L",     "UpperLeg_R", "LowerLeg_R", "Foot_R"};

class ModelLoadTest : public ModelFixture {};

const Mesh& OnlyMesh(const bonk::Model& model) {
  // A wrong count is reported without stopping, since a function that returns a value cannot use
  // ASSERT; with no meshes at all, the at(0) below throws instead of reading past the end.
  EXPECT_EQ(model.meshes.size(), 1u) << model.source;
  return *model.meshes.at(0).mesh;
}

TEST_F(ModelLoadTest, CharactersAreSkinnedToTheSharedRigWithinTheTriangleBudget) {
  for (const std::string& name : ModelNames("char")) {
    SCOPED_TRACE(name);
    const auto model = ModelCache::Get(Model(name));
    const Mesh& mesh = OnlyMesh(*model);
    EXPECT_TRUE(mesh.IsSkinned());
    EXPECT_GE(mesh.TriangleCount(), 400u);
    EXPECT_LE(mesh.TriangleCount(), 900u);
    ASSERT_EQ(model->skins.size(), 1u);
    std::vector<std::string> joints;
    // A skin stores its joints as indices into the model's nodes, so they are turned into names
    // before being compared with the rig.
    for (const int joint : model->skins[0].joints) {
      joints.push_back(model->nodes.at(static_cast<std::size_t>(joint)).name);
    }
    EXPECT_EQ(joints, kBones);
  }
}

TEST_F(ModelLoadTest, HammersAreRigidAndSmall) {
  for (const std::string& name : ModelNames("hammer")) {
    SCOPED_TRACE(name);
    const auto model = ModelCache::Get(Model(name));
    const Mesh& mesh = OnlyMesh(*model);
    EXPECT_FALSE(mesh.IsSkinned());
    EXPECT_TRUE(model->clips.empty());
    EXPECT_LE(mesh.TriangleCount(), 400u);
    // Upright, gripped at the origin.
    EXPECT_GT(mesh.bounds.Max().y, 0.7f);
    EXPECT_LT(mesh.bounds.Min().y, 0.0f);
  }
}

TEST_F(ModelLoadTest, EveryCharacterHasTheFourClips) {
  struct Expected {
    const char* clip;
    float length;
    bool loop;
  };
  const Expected expected[] = {{"walk", 0.8f, true},
                               {"smash", 0.5f, false},
                               {"liftHammer", 0.4f, false},
                               {"dance", 1.2f, true}};
  for (const std::string& name : ModelNames("char")) {
    SCOPED_TRACE(name);
    const auto model = ModelCache::Get(Model(name));
    // Together with the four lookups below, the exact count also rules out an additional clip.
    EXPECT_EQ(model->clips.size(), 4u);
    for (const Expected& e : expected) {
      const AnimationClip* clip = model->FindClip(e.clip);
      ASSERT_NE(clip, nullptr) << e.clip;
      EXPECT_NEAR(clip->length, e.length, 1e-4f) << e.clip;
      EXPECT_EQ(clip->loop, e.loop) << e.clip;
    }
  }
}

TEST_F(ModelLoadTest, VariantsLookDifferent) {
  for (const char* kind : {"char", "hammer"}) {
    // A look is the triangle count plus the summed red, green and blue of the vertices. The set
    // merges equal looks, so two identical variants would leave 17 entries instead of 18.
    std::set<std::tuple<std::size_t, float, float, float>> looks;
    for (const std::string& name : ModelNames(kind)) {
      const Mesh& mesh = OnlyMesh(*ModelCache::Get(Model(name)));
      glm::vec4 colours(0.0f);
      for (const glm::vec4& c : mesh.colors) {
        colours += c;
      }
      looks.emplace(mesh.TriangleCount(), colours.r, colours.g, colours.b);
    }
    EXPECT_EQ(looks.size(), 18u) << kind;
  }
}

// Converting from glTF's right-handed axes must keep the right hand on the right (+X) and
// every face's front outwards.
TEST_F(ModelLoadTest, ModelsArriveInEngineAxesFacingOut) {
  const auto character = ModelCache::Get(Model("char_reg_1"));
  const int rightArm = character->FindNode("UpperArm_R");
  const int leftArm = character->FindNode("UpperArm_L");
  // A negative index means the node was not found. It has to be caught before the cast below,
  // which would turn it into a huge index.
  ASSERT_GE(rightArm, 0);
  ASSERT_GE(leftArm, 0);
  EXPECT_GT(character->nodes[static_cast<std::size_t>(rightArm)].translation.x, 0.0f);
  EXPECT_LT(character->nodes[static_cast<std::size_t>(leftArm)].translation.x, 0.0f);
  for (const char* name : {"char_reg_1", "char_ep_6", "hammer_reg_2", "hammer_ep_8"}) {
    const Mesh& mesh = OnlyMesh(*ModelCache::Get(Model(name)));
    int inward = 0;
    // Written as i + 2 < size because size - 2 would wrap round to a huge number for an empty
    // index list.
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
      const glm::vec3& a = mesh.positions[mesh.indices[i]];
      const glm::vec3& b = mesh.positions[mesh.indices[i + 1]];
      const glm::vec3& c = mesh.positions[mesh.indices[i + 2]];
      // The cross product gives the side the winding faces. With a (0,0,0), b (1,0,0) and c
      // (0,1,0) it is (0,0,1), so a normal of (0,0,1) gives 1 and passes; swapping b and c gives
      // -1 and counts as inward. A triangle without area gives 0 and counts too.
      if (glm::dot(glm::cross(b - a, c - a), mesh.normals[mesh.indices[i]]) <= 0.0f) {
        ++inward;
      }
    }
    EXPECT_EQ(inward, 0) << name;
  }
}

TEST_F(ModelLoadTest, OneFileIsReadOnceWhateverItsSpelling) {
  const auto first = ModelCache::Get(Model("hammer_reg_1"));
  const auto again = ModelCache::Get(AssetPath{"models/./hammer_reg_1.glb"});
  // Both pointers are still held, so equal addresses mean one shared model and not memory that was
  // used again.
  EXPECT_EQ(first.get(), again.get());
}

}  // namespace
}  // namespace bonk::test
