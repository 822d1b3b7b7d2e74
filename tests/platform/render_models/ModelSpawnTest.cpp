// Spawning a model's node tree: named objects, renderers with their materials and bones, and
// world bounds that follow the object and its skeleton's root.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <vector>

#include "ModelFixture.h"
#include "platform/math/Rotation.h"
#include "platform/render/AssetError.h"
#include "platform/render/BoneAttachment.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ModelInstance.h"
#include "platform/render/ModelRoot.h"
#include "platform/render/ModelSpawner.h"
#include "platform/render/SkinnedMeshRenderer.h"

namespace bonk::test {
namespace {

// Spawns model trees under a holder object and checks what arrives: names, parents, renderers,
// bones, bounds and attachments. SpawnModel builds the tree directly, while the first attachment
// test gets it through a ModelInstance committed in a batch. The bounds tests then move the
// holder, the root bone or the mesh source's fields and read WorldBounds again, so they depend on
// the bounds following the current state without a tick in between.
class ModelSpawnTest : public ModelFixture {
 protected:
  // Initialised while the fixture is constructed, before SetUp runs; the world is inherited, so it
  // already exists by then.
  GameObject& holder = world.CreateObject("Holder");
};

TEST_F(ModelSpawnTest, CharacterBecomesNamedObjectsWithASkinnedBody) {
  GameObject& model = SpawnModel(world, Model("char_reg_1"), &holder.transform());
  EXPECT_EQ(model.Name(), "char_reg_1");
  EXPECT_EQ(model.transform().Parent(), &holder.transform());
  ASSERT_NE(model.GetComponent<ModelRoot>(), nullptr);
  EXPECT_EQ(model.GetComponent<ModelRoot>()->model, Model("char_reg_1"));

  // The path lists each step from the model's root down, so this checks the nesting of the arm as
  // well as the name of the hand.
  Transform* hand = model.transform().Find("Root/Hips/Spine/UpperArm_R/LowerArm_R/Hand_R");
  ASSERT_NE(hand, nullptr);
  Transform* body = model.transform().Find("Body");
  ASSERT_NE(body, nullptr);
  auto* skinned = body->gameObject().GetComponent<SkinnedMeshRenderer>();
  ASSERT_NE(skinned, nullptr);
  ASSERT_EQ(skinned->bones.size(), 16u);
  // Slot 9 is Hand_R in the rig's order. The slot must hold the very object found by path above,
  // not another one of the same name.
  EXPECT_EQ(skinned->bones[9].Get(), hand);
  ASSERT_TRUE(skinned->rootBone);
  EXPECT_EQ(skinned->rootBone->gameObject().Name(), "Root");
  ASSERT_EQ(skinned->materials.size(), 1u);
  EXPECT_EQ(skinned->materials[0].name, "Flat");
  ASSERT_NE(skinned->SharedMesh(), nullptr);
  EXPECT_FALSE(skinned->SharedMesh()->positions.empty());
  // One matrix for each of the 16 bones, as the two lists are paired by index.
  EXPECT_EQ(skinned->InverseBindMatrices().size(), 16u);
  EXPECT_TRUE(skinned->castShadows);
}

TEST_F(ModelSpawnTest, HammerGetsAMeshRenderer) {
  GameObject& model = SpawnModel(world, Model("hammer_ep_3"), &holder.transform());
  Transform* node = model.transform().Find("Hammer");
  ASSERT_NE(node, nullptr);
  auto* renderer = node->gameObject().GetComponent<MeshRenderer>();
  ASSERT_NE(renderer, nullptr);
  EXPECT_EQ(renderer->SharedMesh()->TriangleCount(), renderer->SharedMesh()->indices.size() / 3);
  EXPECT_GT(renderer->SharedMesh()->TriangleCount(), 0u);
}

TEST_F(ModelSpawnTest, BoundsHaveTheModelsSizeAndFollowTheObject) {
  struct Case {
    const char* model;
    const char* node;
    float minHeight;
    float maxHeight;
  };
  const Case cases[] = {{"char_reg_4", "Body", 1.9f, 2.6f},
                        {"char_ep_8", "Body", 1.9f, 2.6f},
                        {"hammer_reg_3", "Hammer", 0.9f, 1.6f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.model);
    GameObject& model = SpawnModel(world, Model(c.model), &holder.transform());
    // Asked for by the base type, so one lookup serves both the skinned characters and the rigid
    // hammers.
    const Renderer* renderer =
        model.transform().Find(c.node)->gameObject().GetComponent<Renderer>();
    ASSERT_NE(renderer, nullptr);
    // The holder is shared by the cases, and the previous one left it at (5, 1, -3) with a scale
    // of 2; home has to be measured from a plain placement.
    holder.transform().SetPosition({0, 0, 0});
    holder.transform().SetLocalScale({1, 1, 1});
    const Bounds home = renderer->WorldBounds();
    EXPECT_GE(home.Size().y, c.minHeight);
    EXPECT_LE(home.Size().y, c.maxHeight);

    holder.transform().SetPosition({5, 1, -3});
    const Bounds moved = renderer->WorldBounds();
    EXPECT_NEAR(moved.center.x - home.center.x, 5.0f, 1e-4f);
    EXPECT_NEAR(moved.center.y - home.center.y, 1.0f, 1e-4f);
    EXPECT_NEAR(moved.center.z - home.center.z, -3.0f, 1e-4f);

    holder.transform().SetLocalScale({2, 2, 2});
    EXPECT_NEAR(renderer->WorldBounds().Size().y, home.Size().y * 2.0f, 1e-3f);
    // Removed at once, so the next case does not have this model still hanging under the shared
    // holder.
    world.DestroyImmediate(model);
  }
}

TEST_F(ModelSpawnTest, CharacterStandsOnItsFeet) {
  GameObject& model = SpawnModel(world, Model("char_reg_1"), &holder.transform());
  const auto* body =
      model.transform().Find("Body")->gameObject().GetComponent<SkinnedMeshRenderer>();
  ASSERT_NE(body, nullptr);
  const Mesh& mesh = *body->SharedMesh();
  const std::vector<glm::mat4> skin = body->SkinMatrices();
  // Starts at the largest float so that the first vertex replaces it. A mesh without vertices
  // would leave it there and fail the check below.
  float lowest = std::numeric_limits<float>::max();
  for (std::size_t v = 0; v < mesh.positions.size(); ++v) {
    glm::vec4 placed(0.0f);
    for (int k = 0; k < 4; ++k) {
      // Each vertex is placed by up to four bones and the results are blended by weight. If one
      // bone with weight 0.75 puts it at height 0 and another with 0.25 puts it at 0.4, it ends at
      // 0.1.
      placed += mesh.weights[v][k] * (skin[mesh.joints[v][k]] * glm::vec4(mesh.positions[v], 1.0f));
    }
    lowest = std::min(lowest, placed.y);
  }
  EXPECT_NEAR(lowest, 0.0f, 0.02f);
}

TEST_F(ModelSpawnTest, SkinnedBoundsRideOnTheRootBone) {
  GameObject& model = SpawnModel(world, Model("char_reg_2"), &holder.transform());
  const Renderer* body = model.transform().Find("Body")->gameObject().GetComponent<Renderer>();
  const Bounds rest = body->WorldBounds();
  // The whole skeleton thrown up and over, as by a blow.
  Transform* root = FindNode(model.transform(), "Root");
  ASSERT_NE(root, nullptr);
  // Added to the rest position rather than replacing it, so the lift is 3 from wherever the root
  // stood.
  root->SetLocalPosition(root->LocalPosition() + glm::vec3(0.0f, 3.0f, 0.0f));
  // A quarter turn about x swaps the body's height and depth, which is why the z size is compared
  // with the old y size below.
  root->SetLocalRotation(Euler(90.0f, 0.0f, 0.0f));
  const Bounds thrown = body->WorldBounds();
  // Less than the full lift of 3 is asked for, because the turn also changes how far the body
  // reaches below its root.
  EXPECT_GT(thrown.Min().y, rest.Min().y + 1.0f);
  // Lying along z, the body is as long there as it was tall.
  EXPECT_NEAR(thrown.Size().z, rest.Size().y, 1e-3f);
}

// The renderer keeps what its mesh source found; changing the source's fields in place (as
// the editor or a copy does) must still reach the bounds.
TEST_F(ModelSpawnTest, SkinnedBoundsFollowAMeshSourceChangedInPlace) {
  GameObject& small = SpawnModel(world, Model("char_reg_1"), &holder.transform());
  GameObject& other = SpawnModel(world, Model("char_ep_9"), &holder.transform());
  auto* body = small.transform().Find("Body")->gameObject().GetComponent<SkinnedMeshRenderer>();
  const auto* otherBody =
      other.transform().Find("Body")->gameObject().GetComponent<SkinnedMeshRenderer>();
  ASSERT_NE(body, nullptr);
  ASSERT_NE(otherBody, nullptr);
  const Bounds own = body->WorldBounds();
  const Bounds theirs = otherBody->WorldBounds();
  // With two models of equal size the swap below could pass even if the bounds never changed, so a
  // real difference is required first.
  ASSERT_GT(glm::length(own.Size() - theirs.Size()), 0.01f) << "the two must differ";

  // A copy of the path, taken before the field is overwritten, so that it can be put back at the
  // end.
  const AssetPath ownModel = body->mesh.model;
  body->mesh.model = otherBody->mesh.model;
  body->mesh.meshIndex = otherBody->mesh.meshIndex;
  body->skinIndex = otherBody->skinIndex;
  const Bounds swapped = body->WorldBounds();
  // Both bodies hang under the same holder in their rest pose, so once the source matches, the
  // centres must agree as well as the sizes.
  EXPECT_NEAR(glm::length(swapped.center - theirs.center), 0.0f, 1e-4f);
  EXPECT_NEAR(glm::length(swapped.extents - theirs.extents), 0.0f, 1e-4f);
  EXPECT_EQ(body->SharedMesh(), otherBody->SharedMesh());

  // Only the path goes back; the mesh and skin indices keep the values taken from the other body,
  // so the check relies on them fitting both files.
  body->mesh.model = ownModel;
  const Bounds back = body->WorldBounds();
  EXPECT_NEAR(glm::length(back.extents - own.extents), 0.0f, 1e-4f);
}

TEST_F(ModelSpawnTest, AMissingModelLeavesNothingBehind) {
  // Counts the holder too, so the comparison after the throw is with the world as it stood and not
  // with zero.
  const std::size_t before = world.Objects().size();
  EXPECT_THROW(SpawnModel(world, Model("no_such_model"), &holder.transform()), AssetError);
  EXPECT_EQ(world.Objects().size(), before);
}

TEST_F(ModelSpawnTest, AttachmentRidesInTheNamedBone) {
  GameObject& character = world.CreateObject("Character");
  {
    // The weapon and its bone name are in place before Commit, so the hooks run with the model and
    // the attachment both set up.
    World::Batch batch(world);
    character.AddComponent<ModelInstance>().model = Model("char_reg_1");
    GameObject& weapon = world.CreateObject("Weapon", &character.transform());
    weapon.transform().SetLocalPosition({0, -0.08f, 0});
    weapon.AddComponent<BoneAttachment>().bone = "Hand_R";
    batch.Commit();
  }
  Transform* hand = FindNode(character.transform(), "Hand_R");
  ASSERT_NE(hand, nullptr);
  // The hand is the end of its arm and has no bones below it, so the weapon is its one child.
  ASSERT_EQ(hand->ChildCount(), 1);
  GameObject& weapon = hand->Child(0).gameObject();
  EXPECT_EQ(weapon.Name(), "Weapon");
  EXPECT_TRUE(weapon.GetComponent<BoneAttachment>()->IsAttached());
  // The offset is kept as a local one: -0.08 measured from the character becomes -0.08 measured
  // from the hand.
  EXPECT_NEAR(weapon.transform().LocalPosition().y, -0.08f, 1e-6f);

  // It moves with the hand.
  const glm::vec3 before = weapon.transform().Position();
  // Turning the upper arm swings the lower arm, the hand and so the weapon, without touching the
  // hand itself.
  FindNode(character.transform(), "UpperArm_R")->SetLocalRotation(Euler(-90.0f, 0.0f, 0.0f));
  EXPECT_GT(glm::distance(weapon.transform().Position(), before), 0.3f);
}

TEST_F(ModelSpawnTest, AttachmentWithoutItsBoneWarnsAndStaysPut) {
  // Has to exist before the tick, as it gathers the warnings logged while it is there.
  LogLines warnings(LogLevel::Warning);
  GameObject& weapon = world.CreateObject("Weapon", &holder.transform());
  weapon.AddComponent<BoneAttachment>().bone = "Hand_X";
  world.Tick(0.02f);
  EXPECT_EQ(weapon.transform().Parent(), &holder.transform());
  // Exactly one line is expected, and the check stops the test before the index below could read
  // an empty list.
  ASSERT_EQ(warnings.lines.size(), 1u);
  EXPECT_NE(warnings.lines[0].find("Hand_X"), std::string::npos);
}

}  // namespace
}  // namespace bonk::test
