// Each sound operation plays its own source, from the start, through the current manager.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/HeadlessAudioBackend.h"
#include "platform/core/World.h"
#include "util/LogCapture.h"
#include "util/SoundManager.h"

namespace bonk {
namespace {

// Ties an operation to the source it should play through member pointers, so one loop can check
// them all. The operation's name also names the source's object and its clip.
struct SoundCase {
  const char* operation;
  void (SoundManager::*play)();
  Ref<AudioSource> SoundManager::*source;
};

const SoundCase kSounds[] = {
    {"PlayHitSound", &SoundManager::PlayHitSound, &SoundManager::hitSound},
    {"PlayWinDanceSound", &SoundManager::PlayWinDanceSound, &SoundManager::winDanceSound},
    {"PlayCoinCollectSound", &SoundManager::PlayCoinCollectSound, &SoundManager::coinCollect},
    {"PlayButtonClick", &SoundManager::PlayButtonClick, &SoundManager::btnClick},
    {"PlayWinSound", &SoundManager::PlayWinSound, &SoundManager::winSound},
    {"PlayPriseCoinCollection", &SoundManager::PlayPriseCoinCollection,
     &SoundManager::priseCoinsCollect},
    {"PlayLoseSound", &SoundManager::PlayLoseSound, &SoundManager::loseSound},
};

class SoundManagerTest : public ::testing::Test {
 protected:
  // The raw pointer is taken before ownership moves to AudioBackend, as the tests read the
  // backend's counts through it. Static state is cleared before the manager is made, so that
  // instance refers to this test's manager.
  SoundManagerTest() {
    auto owned = std::make_unique<HeadlessAudioBackend>();
    backend = owned.get();
    AudioBackend::SetCurrent(std::move(owned));
    AudioListener::Reset();
    SoundManager::ResetStaticState();
    world.SetRethrowHookErrors(true);
    manager = &MakeManager();
  }
  // Clears the process-wide state that the next test would otherwise inherit. This body runs
  // before the world member is destroyed.
  ~SoundManagerTest() override {
    SoundManager::ResetStaticState();
    AudioListener::Reset();
    AudioBackend::SetCurrent(nullptr);
  }

  // Builds a complete manager and can be called again for a second one. Each source gets a clip
  // path of its own, such as sounds/PlayHitSound.wav, so the backend's count by clip tells the
  // sources apart.
  SoundManager& MakeManager() {
    GameObject& root = world.CreateObject("SoundManager");
    SoundManager& made = root.AddComponent<SoundManager>();
    for (const SoundCase& sound : kSounds) {
      auto& source =
          world.CreateObject(sound.operation, &root.transform()).AddComponent<AudioSource>();
      source.clip = AssetPath{std::string("sounds/") + sound.operation + ".wav"};
      made.*sound.source = source;
    }
    return made;
  }

  World world;
  HeadlessAudioBackend* backend = nullptr;
  SoundManager* manager = nullptr;
};

TEST_F(SoundManagerTest, EachOperationPlaysOnlyItsOwnSource) {
  for (const SoundCase& sound : kSounds) {
    // Through a local: GCC 12's vptr check misreads the fixture after a member-pointer call.
    SoundManager* const target = manager;
    (target->*sound.play)();
    // Both loops walk the same array, so comparing addresses compares positions. After the third
    // operation, PlayCoinCollectSound, the first three sources must stand at 1 and the other four
    // at 0. A wrong or extra source breaks one of these counts.
    for (const SoundCase& other : kSounds) {
      // The operations run in table order, so every source up to this one has played once.
      const int expected = &other <= &sound ? 1 : 0;
      const AudioSource& source = *(manager->*other.source);
      EXPECT_EQ(source.PlayCount(), expected) << sound.operation << " vs " << other.operation;
      EXPECT_EQ(backend->PlayCount(source.clip), expected)
          << sound.operation << " vs " << other.operation;
    }
  }
}

TEST_F(SoundManagerTest, QuickRepeatsRestartInsteadOfLayering) {
  manager->PlayButtonClick();
  // Lets some playing time pass, so that a playback time of 0 after the second click proves a
  // restart.
  world.Tick(0.05f);
  manager->PlayButtonClick();
  const AudioSource& click = *manager->btnClick;
  EXPECT_EQ(click.PlayCount(), 2);
  EXPECT_EQ(click.PlaybackTime(), 0.0f);
  // A single voice shows that the second click replaced the first rather than sounding over it.
  EXPECT_EQ(backend->PlayingVoiceCount(), 1);
}

TEST_F(SoundManagerTest, SilentListenerStillRunsEveryOperation) {
  // Zero volume silences the output but must not skip the operation: the source still counts as
  // playing.
  AudioListener::SetVolume(0.0f);
  for (const SoundCase& sound : kSounds) {
    // Through a local: GCC 12's vptr check misreads the fixture after a member-pointer call.
    SoundManager* const target = manager;
    (target->*sound.play)();
    EXPECT_TRUE((manager->*sound.source)->IsPlaying()) << sound.operation;
  }
}

TEST_F(SoundManagerTest, TheLastCreatedManagerIsTheInstance) {
  EXPECT_EQ(SoundManager::instance.Get(), manager);
  SoundManager& second = MakeManager();
  EXPECT_EQ(SoundManager::instance.Get(), &second);
  world.DestroyImmediate(second.gameObject());
  // Destroying the newer manager does not bring the first one back as the instance, although it
  // still exists.
  EXPECT_FALSE(SoundManager::instance);
  SoundManager::ResetStaticState();
  // Stricter than the check before the reset: a reference to a destroyed object already tests
  // false, while here the handle itself must be null.
  EXPECT_TRUE(SoundManager::instance.GetHandle().IsNull());
}

TEST_F(SoundManagerTest, AMissingSourceIsReportedNotFatal) {
  test::LogCapture log;
  manager->winSound = nullptr;
  EXPECT_NO_THROW(manager->PlayWinSound());
  const auto warnings = log.Lines(LogLevel::Warning);
  // Exactly one warning is expected, and it must name the unset field so the broken reference can
  // be found.
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("winSound"), std::string::npos);
}

}  // namespace
}  // namespace bonk
