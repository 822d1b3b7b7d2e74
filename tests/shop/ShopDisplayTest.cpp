// The item stand: exactly one model shown, the error for a missing item, a dancing character,
// a random item in an enemy's hand, the shine and the turn.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "common/TempDir.h"
#include "platform/anim/Animation.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/math/Rotation.h"
#include "platform/render/AssetPaths.h"
#include "platform/render/ModelCache.h"
#include "player/AnimationManager.h"
#include "player/ClipModel.h"
#include "shop/ShopDisplay.h"

namespace bonk {
namespace {

// Checks a stand whose entries pair an item id with a model, by calling its display methods and
// reading which models are active. The fixture fills the stand with four entries, two of them
// sharing an id, and Shown lists the active ones in entry order. A listener on the global log
// collects error messages for as long as its object lives, so where a test creates it decides
// which errors are counted. Turning is checked by ticking the world, and a derived fixture adds an
// animated character as a fifth entry.
class ErrorLog {
 public:
  ErrorLog()
      : id_(Log::AddListener([this](LogLevel level, std::string_view message) {
          if (level == LogLevel::Error) {
            // The message is a view, so its text is copied to last beyond the call.
            errors.emplace_back(message);
          }
        })) {}
  // The listener holds a pointer to this object and must be gone before the object is.
  ~ErrorLog() { Log::RemoveListener(id_); }
  // A copy would remove the same listener a second time, while the listener kept writing to the
  // original.
  ErrorLog(const ErrorLog&) = delete;
  ErrorLog& operator=(const ErrorLog&) = delete;

  // Declared before `id_`, so the list exists by the time the listener is registered.
  std::vector<std::string> errors;

 private:
  int id_;
};

class ShopDisplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world.SetRethrowHookErrors(true);
    AddEntry(UnlockId::REG_1, "Mallet");
    AddEntry(UnlockId::REG_2, "Sledge");
    AddEntry(UnlockId::EP_3, "GoldHammer");
    AddEntry(UnlockId::REG_2, "SledgeCopy");  // listed twice: the first wins
  }
  GameObject& AddEntry(UnlockId id, const std::string& name) {
    GameObject& model = world.CreateObject(name, &standObject.transform());
    GMCharacter entry;
    entry.id = id;
    entry.obj = model;
    stand.data.push_back(entry);
    return model;
  }
  std::vector<std::string> Shown() const {
    std::vector<std::string> names;
    for (const GMCharacter& entry : stand.data) {
      if (entry.obj && entry.obj->ActiveSelf()) {
        names.push_back(entry.obj->Name());
      }
    }
    return names;
  }

  World world;
  GameObject& standObject = world.CreateObject("WeaponStand");
  ShopDisplay& stand = standObject.AddComponent<ShopDisplay>();
};

TEST_F(ShopDisplayTest, DisplayItemShowsOnlyTheFirstEntryWithTheId) {
  EXPECT_TRUE(stand.DisplayItem(UnlockId::REG_2));
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Sledge"}));
  // The second call must also hide the model the first one showed.
  EXPECT_TRUE(stand.DisplayItem(UnlockId::EP_3));
  EXPECT_EQ(Shown(), (std::vector<std::string>{"GoldHammer"}));
}

TEST_F(ShopDisplayTest, MissingIdLogsTheErrorAndKeepsTheShownModel) {
  ASSERT_TRUE(stand.DisplayItem(UnlockId::REG_1));
  // Created after the successful call, so the list holds errors from the misses alone.
  ErrorLog log;
  EXPECT_FALSE(stand.DisplayItem(UnlockId::EP_9));
  EXPECT_EQ(log.errors, (std::vector<std::string>{"The object is not found in the list"}));
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Mallet"}));

  // The shop's entry point fails the same way: a second error, and Mallet stays up.
  stand.DisplayForShop(UnlockId::EP_8);
  EXPECT_EQ(log.errors.size(), 2u);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Mallet"}));
}

TEST_F(ShopDisplayTest, DisplayForShopOfAWeaponJustShowsIt) {
  stand.DisplayForShop(UnlockId::EP_3);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"GoldHammer"}));
}

TEST_F(ShopDisplayTest, RandomItemShowsExactlyOneAndReachesEveryEntry) {
  std::set<std::string> seen;
  for (std::uint64_t seed = 0; seed < 40; ++seed) {
    // Fixed seeds make the 40 draws the same on every run, which is plenty to reach four entries.
    Random::InitState(seed);
    EXPECT_TRUE(stand.DisplayRandomItem());
    const std::vector<std::string> shown = Shown();
    // Stops the test here if the list is empty, since front() needs an element.
    ASSERT_EQ(shown.size(), 1u);
    seen.insert(shown.front());
  }
  // SledgeCopy is reachable because the draw picks an entry and not an id. Asking for REG_2 by id
  // would stop at Sledge.
  EXPECT_EQ(seen, (std::set<std::string>{"Mallet", "Sledge", "GoldHammer", "SledgeCopy"}));
}

TEST_F(ShopDisplayTest, RandomItemOnAnEmptyStandReportsFailure) {
  ShopDisplay& empty = world.CreateObject("EmptyStand").AddComponent<ShopDisplay>();
  ErrorLog log;
  EXPECT_FALSE(empty.DisplayRandomItem());
  EXPECT_EQ(log.errors.size(), 1u);
}

TEST_F(ShopDisplayTest, ShineFollowsTheStand) {
  GameObject& shine = world.CreateObject("Shine");
  stand.shinning = shine;
  // The shine is a separate object and not a child of the stand, so it has to be switched along
  // with it. No tick is needed for that.
  standObject.SetActive(false);
  EXPECT_FALSE(shine.ActiveSelf());
  standObject.SetActive(true);
  EXPECT_TRUE(shine.ActiveSelf());
}

TEST_F(ShopDisplayTest, StandTurnsAboutWorldUpAtItsSpeed) {
  stand.speed = 90.0f;
  // The tilt separates the world's up axis from the stand's own, which would otherwise give the
  // same result.
  standObject.transform().SetRotation(Euler(20.0f, 0.0f, 0.0f));
  world.Tick(0.05f);  // the first frame already turns
  for (int i = 0; i < 9; ++i) {
    world.Tick(0.05f);
  }
  // Ten ticks of 0.05 s at 90 degrees a second make 45 degrees. The turn stands on the left
  // because it is applied about the world's axis after the tilt.
  const glm::quat expected = AngleAxis(45.0f, {0.0f, 1.0f, 0.0f}) * Euler(20.0f, 0.0f, 0.0f);
  EXPECT_NEAR(Angle(standObject.transform().Rotation(), expected), 0.0f, 0.05f);
}

TEST_F(ShopDisplayTest, StillStandLeavesItsItemsUnmoved) {
  // A held weapon stands still; touching its transform would count every item below as moved.
  ASSERT_TRUE(stand.DisplayItem(UnlockId::REG_1));
  GameObject& mallet = *stand.data.front().obj;
  // One frame passes before the versions are recorded, so work done in a first frame is not taken
  // for movement.
  world.Tick(0.05f);
  const std::uint64_t standPose = standObject.transform().PoseVersion();
  const std::uint64_t itemPose = mallet.transform().PoseVersion();
  const glm::quat rotation = standObject.transform().LocalRotation();
  for (int i = 0; i < 5; ++i) {
    world.Tick(0.05f);
  }
  // Comparing versions is stricter than comparing rotations: writing back the same rotation could
  // leave the pose equal and still count as a move.
  EXPECT_EQ(standObject.transform().PoseVersion(), standPose);
  EXPECT_EQ(mallet.transform().PoseVersion(), itemPose);
  EXPECT_EQ(standObject.transform().LocalRotation(), rotation);

  // A paused frame does not turn a turning stand either.
  stand.speed = 90.0f;
  world.Tick(0.0f);
  EXPECT_EQ(standObject.transform().PoseVersion(), standPose);
  // Shows that a real turn does change the version, so the equal versions above mean something.
  world.Tick(0.05f);
  EXPECT_NE(standObject.transform().PoseVersion(), standPose);
}

TEST_F(ShopDisplayTest, ValidationLabelsEntriesWithIdAndModelName) {
  // An entry without a model gets its id alone as the label, with no trailing underscore. It lands
  // at index 4, after the fixture's four.
  GMCharacter unnamed;
  unnamed.id = UnlockId::EP_1;
  stand.data.push_back(unnamed);
  stand.OnValidate();
  EXPECT_EQ(stand.data[0].displayText, "REG_1_Mallet");
  EXPECT_EQ(stand.data[2].displayText, "EP_3_GoldHammer");
  EXPECT_EQ(stand.data[4].displayText, "EP_1");
}

class CharacterStandTest : public ShopDisplayTest {
 protected:
  void SetUp() override {
    // Runs first to fill the stand, so the dancer comes after the four weapons.
    ShopDisplayTest::SetUp();
    // The model cache and the asset roots are shared by the whole process, so they are emptied
    // before this test's folder becomes a root and again at the end.
    ModelCache::Clear();
    AssetPaths::ClearRoots();
    AssetPaths::AddRoot(folder.Path());
    test::WriteClipModel(folder.Path() / "dancer.gltf",
                         {{"Walk", 1.0f, true}, {"Dance", 2.0f, true}});
    // Keeps the character's setup together: the model path and the clip names are set before the
    // commit.
    World::Batch batch(world);
    GameObject& character = AddEntry(UnlockId::REG_5, "Dancer");
    world.CreateObject("Arm", &character.transform());
    animation = &character.AddComponent<Animation>();
    animation->model = AssetPath{"dancer.gltf"};
    auto& manager = character.AddComponent<AnimationManager>();
    manager.anim = animation;
    manager.walk = "Walk";
    manager.dance = "Dance";
    batch.Commit();
  }
  void TearDown() override {
    AssetPaths::ClearRoots();
    ModelCache::Clear();
  }

  test::TempDir folder;
  Animation* animation = nullptr;
};

TEST_F(CharacterStandTest, ShownCharacterDances) {
  stand.DisplayForShop(UnlockId::REG_5);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Dancer"}));
  // DisplayForShop both shows the model and starts its dance, with no tick in between.
  EXPECT_TRUE(animation->IsPlaying("Dance"));
}

TEST_F(CharacterStandTest, DisplayItemDoesNotStartTheDance) {
  stand.DisplayItem(UnlockId::REG_5);
  // Without a name this asks about any clip, so the walk must not be running either. Showing a
  // model and starting its dance are separate steps.
  EXPECT_FALSE(animation->IsPlaying());
}

}  // namespace
}  // namespace bonk
