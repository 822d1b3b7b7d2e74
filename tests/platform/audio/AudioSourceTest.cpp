// Sound sources and the listener volume, heard through the headless backend.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/audio/AudioComponents.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/HeadlessAudioBackend.h"
#include "platform/core/World.h"
#include "platform/scene/ComponentRegistry.h"

namespace bonk {
namespace {

// Drives AudioSource components in a ticking World and checks them from two sides: the source's
// own state and the voices and counts kept by the headless backend. The current backend and the
// listener volume are shared by the whole process, so the fixture sets them up before each test
// and puts them back after it. Time advances in ticks of 0.1 s, which is why the expected playback
// times are multiples of that.
const AssetPath kHit{"sounds/hit.wav"};
const AssetPath kClick{"sounds/click.wav"};

class AudioSourceTest : public ::testing::Test {
 protected:
  AudioSourceTest() {
    auto owned = std::make_unique<HeadlessAudioBackend>();
    // Ownership moves to AudioBackend on the next line, so the plain pointer for the tests has to
    // be taken first.
    backend = owned.get();
    AudioBackend::SetCurrent(std::move(owned));
    AudioListener::Reset();
    // Only kHit gets a length, 0.5 s; kClick is left without one for the test of unknown lengths.
    backend->SetClipLength(kHit, 0.5f);
    world.SetRethrowHookErrors(true);
  }
  // This body runs before the members are destroyed, so the world and its sources go away with no
  // backend current.
  ~AudioSourceTest() override {
    AudioListener::Reset();
    AudioBackend::SetCurrent(nullptr);
  }
  AudioSource& MakeSource(const AssetPath& clip) {
    auto& source = world.CreateObject("Sound").AddComponent<AudioSource>();
    source.clip = clip;
    return source;
  }
  void Run(float seconds) {
    // The slack of 1e-4 keeps rounding in the sum of tenths from adding a tick: Run(0.3f) ticks at
    // 0, 0.1 and 0.2 and stops near 0.3.
    for (float t = 0.0f; t < seconds - 1e-4f; t += 0.1f) {
      world.Tick(0.1f);
    }
  }
  World world;
  HeadlessAudioBackend* backend = nullptr;
};

TEST_F(AudioSourceTest, PlayRestartsFromTheStartInsteadOfLayering) {
  AudioSource& hit = MakeSource(kHit);
  hit.Play();
  Run(0.3f);
  EXPECT_NEAR(hit.PlaybackTime(), 0.3f, 1e-4f);

  hit.Play();
  EXPECT_EQ(hit.PlaybackTime(), 0.0f);
  EXPECT_EQ(hit.PlayCount(), 2);
  // Two starts but one playing voice: the second Play replaced the first instead of sounding over
  // it.
  EXPECT_EQ(backend->PlayCount(kHit), 2);
  EXPECT_EQ(backend->PlayingVoiceCount(), 1);

  Run(0.4f);
  // 0.4 s after the restart: still playing, though the first start was 0.7 s ago.
  EXPECT_TRUE(hit.IsPlaying());
  Run(0.1f);
  EXPECT_FALSE(hit.IsPlaying());
  EXPECT_EQ(backend->PlayingVoiceCount(), 0);
}

TEST_F(AudioSourceTest, LoopingSourceWrapsAndUnknownLengthPlaysUntilStopped) {
  AudioSource& music = MakeSource(kHit);
  music.loop = true;
  AudioSource& click = MakeSource(kClick);
  music.Play();
  click.Play();
  // 1.2 s in a 0.5 s loop is two full rounds and 0.2 s.
  Run(1.2f);
  EXPECT_TRUE(music.IsPlaying());
  EXPECT_NEAR(music.PlaybackTime(), 0.2f, 1e-3f);
  EXPECT_TRUE(click.IsPlaying());
  EXPECT_EQ(backend->FindVoice(music.Voice())->loop, true);

  click.Stop();
  EXPECT_FALSE(click.IsPlaying());
  EXPECT_FALSE(backend->FindVoice(click.Voice())->playing);
  EXPECT_TRUE(backend->FindVoice(music.Voice())->playing);
}

class PlaysOnSecondFrame : public Component {
 public:
  Ref<AudioSource> source;
  void OnFrame() override {
    // Run(0.2f) makes two ticks, so Play is called inside the last one, and that tick's 0.1 s must
    // not count.
    if (world().FrameCount() == 2) {
      source->Play();
    }
  }
};

TEST_F(AudioSourceTest, TheFrameThatStartsASoundDoesNotCountTowardsItsTime) {
  AudioSource& hit = MakeSource(kHit);
  world.CreateObject("Caller").AddComponent<PlaysOnSecondFrame>().source = &hit;
  Run(0.2f);
  EXPECT_TRUE(hit.IsPlaying());
  EXPECT_EQ(hit.PlaybackTime(), 0.0f);
  Run(0.1f);
  EXPECT_NEAR(hit.PlaybackTime(), 0.1f, 1e-5f);
}

TEST_F(AudioSourceTest, HidingStopsAndADisabledSourceRefusesToPlay) {
  AudioSource& hit = MakeSource(kHit);
  hit.Play();
  hit.gameObject().SetActive(false);
  EXPECT_FALSE(hit.IsPlaying());
  EXPECT_EQ(backend->PlayingVoiceCount(), 0);

  // A refused Play leaves no trace: both counts stay at 1.
  hit.Play();
  EXPECT_FALSE(hit.IsPlaying());
  EXPECT_EQ(hit.PlayCount(), 1);
  EXPECT_EQ(backend->PlayCount(kHit), 1);
}

TEST_F(AudioSourceTest, PlayOnAwakePlaysEachTimeTheSourceIsShown) {
  GameObject& object = world.CreateObject("Ambience");
  // Hidden before the source is added, so that clip and playOnAwake are set by the time it is
  // first shown.
  object.SetActive(false);
  auto& source = object.AddComponent<AudioSource>();
  source.clip = kHit;
  source.playOnAwake = true;
  EXPECT_EQ(source.PlayCount(), 0);
  object.SetActive(true);
  EXPECT_TRUE(source.IsPlaying());
  object.SetActive(false);
  object.SetActive(true);
  EXPECT_EQ(source.PlayCount(), 2);
}

TEST_F(AudioSourceTest, SourceVolumeReachesTheBackendClampedAndWhilePlaying) {
  AudioSource& hit = MakeSource(kHit);
  hit.volume = 1.5f;
  hit.Play();
  EXPECT_EQ(backend->FindVoice(hit.Voice())->volume, 1.0f);
  hit.volume = 0.25f;
  // The volume is a plain field with no setter to pass it on, so a playing voice picks it up as
  // the world ticks.
  world.Tick(0.1f);
  world.Tick(0.1f);
  EXPECT_EQ(backend->FindVoice(hit.Voice())->volume, 0.25f);
}

TEST_F(AudioSourceTest, ListenerVolumeIsClampedAndSilenceStillPlays) {
  struct Case {
    float set;
    float expected;
  };
  // NaN must turn into full volume, not silence. The zero case has to stay last: the Play after
  // the loop relies on the volume it leaves behind.
  const Case cases[] = {{0.25f, 0.25f},
                        {-1.0f, 0.0f},
                        {2.0f, 1.0f},
                        {std::numeric_limits<float>::quiet_NaN(), 1.0f},
                        {0.0f, 0.0f}};
  for (const Case& c : cases) {
    AudioListener::SetVolume(c.set);
    EXPECT_EQ(AudioListener::Volume(), c.expected) << "set " << c.set;
    EXPECT_EQ(backend->ListenerVolume(), c.expected) << "set " << c.set;
  }
  AudioSource& hit = MakeSource(kHit);
  hit.Play();
  EXPECT_EQ(hit.PlayCount(), 1);
  EXPECT_TRUE(hit.IsPlaying());
}

TEST_F(AudioSourceTest, ANewBackendIsToldTheListenerVolume) {
  AudioListener::SetVolume(0.4f);
  auto owned = std::make_unique<HeadlessAudioBackend>();
  const HeadlessAudioBackend* fresh = owned.get();
  AudioBackend::SetCurrent(std::move(owned));
  // The fixture's pointer still names the backend just replaced, so it is cleared.
  backend = nullptr;
  EXPECT_EQ(fresh->ListenerVolume(), 0.4f);
}

TEST(AudioComponentsTest, SceneFilesCanCreateTheAudioSource) {
  ComponentRegistry registry;
  RegisterAudioComponents(registry);
  EXPECT_NE(dynamic_cast<AudioSource*>(registry.Create("AudioSource").get()), nullptr);
}

}  // namespace
}  // namespace bonk
