// Model instances spawn their model when their object is created: once per object, never for
// an inactive template, once for each copy made from one, and from scene files.
#include <gtest/gtest.h>

#include "ModelFixture.h"
#include "platform/render/ModelInstance.h"
#include "platform/render/ModelRoot.h"
#include "platform/render/RenderComponents.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/scene/Instantiate.h"
#include "platform/scene/SceneLoader.h"

namespace bonk::test {
namespace {

// Checks when a ModelInstance turns its model path into a tree of child objects, and how often it
// does so. Tests build an object, usually through Character, then change it with SetActive,
// SetModel or Instantiate and count the direct children that carry a ModelRoot. A count of 1 means
// one spawned tree, 0 means the hooks have not spawned anything, and 2 would mean a repeated
// spawn. The object has to be committed from its batch before the count means anything.
int SpawnedModels(GameObject& object) {
  int count = 0;
  for (Transform* child : object.transform().Children()) {
    count += child->gameObject().GetComponent<ModelRoot>() ? 1 : 0;
  }
  return count;
}

class ModelInstanceTest : public ModelFixture {
 protected:
  void SetUp() override {
    ModelFixture::SetUp();
    RegisterRenderComponents(ComponentRegistry::Default());
  }

  // Built in a batch, as scene files and copies are, so the hooks see the model path set.
  GameObject& Character(const std::string& model, bool active = true) {
    World::Batch batch(world);
    GameObject& object = world.CreateObject("Character");
    // Set before Commit, so an object asked to be inactive is already inactive when the batch lets
    // its hooks run.
    object.SetActive(active);
    object.AddComponent<ModelInstance>().model = Model(model);
    batch.Commit();
    return object;
  }
};

TEST_F(ModelInstanceTest, SpawnsItsModelOnceOnCreation) {
  GameObject& character = Character("char_reg_3");
  EXPECT_EQ(SpawnedModels(character), 1);
  ModelInstance* instance = character.GetComponent<ModelInstance>();
  ASSERT_NE(instance->Spawned(), nullptr);
  EXPECT_EQ(instance->Spawned()->Name(), "char_reg_3");
  // A tick and an off-and-on switch are both later chances to spawn again; the count must stay at
  // 1 through them.
  world.Tick(0.02f);
  character.SetActive(false);
  character.SetActive(true);
  EXPECT_EQ(SpawnedModels(character), 1);
}

TEST_F(ModelInstanceTest, InactiveObjectSpawnsWhenFirstShown) {
  GameObject& character = Character("char_reg_3", false);
  EXPECT_EQ(SpawnedModels(character), 0);
  character.SetActive(true);
  EXPECT_EQ(SpawnedModels(character), 1);
}

TEST_F(ModelInstanceTest, SetModelReplacesTheSpawnedTree) {
  GameObject& character = Character("char_reg_3");
  character.GetComponent<ModelInstance>()->SetModel(Model("char_ep_2"));
  // No tick runs in between, so the old tree must be gone from the children by the time SetModel
  // returns; otherwise the count would be 2.
  ASSERT_EQ(SpawnedModels(character), 1);
  EXPECT_EQ(character.GetComponent<ModelInstance>()->Spawned()->Name(), "char_ep_2");
}

TEST_F(ModelInstanceTest, AddedFromCodeSpawnsOnceTheModelIsSet) {
  GameObject& object = world.CreateObject("Character");
  auto& instance = object.AddComponent<ModelInstance>();
  // Without a batch the component goes live with no model set, which must be accepted quietly and
  // leave no child behind.
  EXPECT_EQ(SpawnedModels(object), 0);
  instance.SetModel(Model("hammer_reg_1"));
  EXPECT_EQ(SpawnedModels(object), 1);
}

TEST_F(ModelInstanceTest, EachCopyOfATemplateSpawnsItsOwnModelOnce) {
  GameObject& hidden = world.CreateObject("Templates");
  // The enemy's own active flag stays on. It is this parent that keeps it inactive, so a copy made
  // outside the parent comes up active and spawns.
  hidden.SetActive(false);
  // The lambda limits the batch to its own body, so the template is committed and the batch is
  // gone before copies are made.
  GameObject& enemy = [&]() -> GameObject& {
    World::Batch batch(world);
    GameObject& object = world.CreateObject("Enemy", &hidden.transform());
    object.AddComponent<ModelInstance>().model = Model("char_ep_5");
    batch.Commit();
    return object;
  }();
  EXPECT_EQ(SpawnedModels(enemy), 0);

  std::vector<GameObject*> copies;
  for (int i = 0; i < 3; ++i) {
    copies.push_back(
        &Instantiate(enemy, glm::vec3(static_cast<float>(i), 0, 0), glm::quat(1, 0, 0, 0)));
  }
  for (GameObject* copy : copies) {
    EXPECT_EQ(SpawnedModels(*copy), 1);
    // The copy's bones are its own.
    auto* body =
        FindNode(copy->transform(), "Body")->gameObject().GetComponent<SkinnedMeshRenderer>();
    EXPECT_TRUE(body->bones[0]->IsChildOf(copy->transform()));
  }
  // Copying must not make the template itself spawn.
  EXPECT_EQ(SpawnedModels(enemy), 0);
}

TEST_F(ModelInstanceTest, CopyOfAShownModelKeepsTheOneItBrings) {
  GameObject& character = Character("char_reg_8");
  GameObject& copy = Instantiate(character);
  // The copied subtree already brings a ModelRoot child, so a creation hook that spawned
  // regardless would make this 2.
  EXPECT_EQ(SpawnedModels(copy), 1);
  auto* body = FindNode(copy.transform(), "Body")->gameObject().GetComponent<SkinnedMeshRenderer>();
  ASSERT_TRUE(body->rootBone);
  EXPECT_TRUE(body->rootBone->IsChildOf(copy.transform()));
  // The instance's link to its tree has to be remapped as well; left alone, it would still name
  // the original's tree.
  EXPECT_EQ(copy.GetComponent<ModelInstance>()->Spawned()->transform().Parent(), &copy.transform());
}

TEST_F(ModelInstanceTest, SceneFileNamesTheModel) {
  constexpr const char* kScene = R"({
    "objects": [
      {"name": "Player", "components": [
        {"type": "ModelInstance", "model": "asset:models/char_reg_1.glb"}]}
    ],
    "templates": {
      "enemy": {"name": "Enemy", "components": [
        {"type": "ModelInstance", "model": "asset:models/char_reg_2.glb"}]}
    }
  })";
  LoadSceneText(world, kScene, "scenes/test.json", ComponentRegistry::Default());
  GameObject* player = world.Find("/Player");
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(SpawnedModels(*player), 1);
  EXPECT_NE(FindNode(player->transform(), "Hand_R"), nullptr);
  GameObject* enemy = world.Find("/__templates/enemy/Enemy");
  ASSERT_NE(enemy, nullptr);
  // The loaded template sits under the templates holder and stays unspawned, while a copy of it
  // spawns at once.
  EXPECT_EQ(SpawnedModels(*enemy), 0);
  EXPECT_EQ(SpawnedModels(Instantiate(*enemy)), 1);
}

}  // namespace
}  // namespace bonk::test
