// The desktop sound: the mixer's voices and the SDL backend's clips, with SDL's dummy sound
// driver standing in for a sound card.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "common/TempDir.h"
#include "platform/core/Log.h"
#include "platform/render/AssetPaths.h"
#include "platform/window/AudioMixer.h"
#include "platform/window/SdlAudioBackend.h"

namespace bonk::test {
namespace {

// Builds a clip of two samples per frame that all hold one value, so a mixed sample shows directly
// which voices were summed and at what volume. Constant(0.25f, 100) holds 200 samples of 0.25.
std::shared_ptr<const AudioClipSamples> Constant(float value, std::size_t frames) {
  auto clip = std::make_shared<AudioClipSamples>();
  clip->samples.assign(frames * 2, value);
  return clip;
}

std::vector<float> Mix(AudioMixer& mixer, std::size_t frames) {
  // The buffer starts at 7, outside the range the mixer is expected to give, so a sample that Mix
  // left unwritten or merely added to fails the checks instead of passing as silence.
  std::vector<float> out(frames * 2, 7.0f);
  mixer.Mix(out);
  return out;
}

TEST(AudioMixerTest, PlayingAgainOnAVoiceRestartsInsteadOfLayering) {
  AudioMixer mixer;
  const auto clip = Constant(0.25f, 100);
  mixer.Play(VoiceId{1}, clip, 1.0f, false);
  // Uses up 60 of the 100 frames. Without a restart only 40 would be left for the next mix, and
  // its last sample, index 199, would be silent.
  Mix(mixer, 60);
  mixer.Play(VoiceId{1}, clip, 1.0f, false);
  const std::vector<float> out = Mix(mixer, 100);
  EXPECT_FLOAT_EQ(out[0], 0.25f) << "one copy, not two";
  EXPECT_FLOAT_EQ(out[199], 0.25f) << "restarted from the beginning, so it plays 100 frames more";
  // The clip does not loop, so mixing exactly its 100 frames has to be enough for the voice to
  // stop counting as playing.
  EXPECT_EQ(mixer.PlayingCount(), 0);
}

TEST(AudioMixerTest, VoicesAddUpScaledByTheirOwnAndTheListenersVolume) {
  AudioMixer mixer;
  mixer.Play(VoiceId{1}, Constant(0.5f, 10), 0.5f, false);
  mixer.Play(VoiceId{2}, Constant(0.2f, 10), 1.0f, false);
  mixer.SetListenerVolume(0.5f);
  const std::vector<float> out = Mix(mixer, 4);
  // Each voice is scaled first and the listener's volume applies to the sum: 0.5 * 0.5 + 0.2 =
  // 0.45, halved to 0.225.
  EXPECT_NEAR(out[0], (0.5f * 0.5f + 0.2f) * 0.5f, 1e-6f);

  // Both volumes change while the voices play. Only 4 of their 10 frames are used up, so the
  // silence that follows comes from the volumes and not from the clips ending.
  mixer.SetVoiceVolume(VoiceId{2}, 0.0f);
  mixer.SetListenerVolume(0.0f);
  EXPECT_FLOAT_EQ(Mix(mixer, 4)[0], 0.0f);
}

TEST(AudioMixerTest, EndsStopsLoopsAndKeepsTheSumInRange) {
  AudioMixer mixer;
  mixer.Play(VoiceId{1}, Constant(0.9f, 3), 1.0f, true);
  mixer.Play(VoiceId{2}, Constant(0.9f, 3), 1.0f, false);
  // Eight frames run past both three-frame clips: the looping voice wraps at frames 3 and 6, the
  // other one is silent from frame 3 on.
  const std::vector<float> out = Mix(mixer, 8);
  EXPECT_FLOAT_EQ(out[0], 1.0f) << "0.9 + 0.9 is clipped";
  EXPECT_FLOAT_EQ(out[2 * 5], 0.9f) << "the loop goes round; the other clip has ended";
  EXPECT_EQ(mixer.PlayingCount(), 1);
  mixer.Stop(VoiceId{1});
  EXPECT_FLOAT_EQ(Mix(mixer, 2)[0], 0.0f);
  EXPECT_EQ(mixer.PlayingCount(), 0);
}

TEST(AudioMixerTest, WhenEverySlotPlaysTheOldestGivesWay) {
  AudioMixer mixer;
  // Fills every slot. Nothing is mixed in this test, so no voice can end by itself, and voice 1,
  // started first, is the oldest.
  for (std::uint64_t v = 1; v <= AudioMixer::kMaxVoices; ++v) {
    mixer.Play(VoiceId{v}, Constant(0.001f, 1000), 1.0f, false);
  }
  mixer.Play(VoiceId{999}, Constant(0.5f, 1000), 1.0f, false);
  EXPECT_EQ(mixer.PlayingCount(), static_cast<int>(AudioMixer::kMaxVoices));
  // Stopping an id that holds no slot has to change nothing, so the steady count shows that voice
  // 1 was the one replaced. Stopping 999 then lowers it by one, which shows that the newcomer did
  // get a slot.
  mixer.Stop(VoiceId{1});
  EXPECT_EQ(mixer.PlayingCount(), static_cast<int>(AudioMixer::kMaxVoices)) << "voice 1 was gone";
  mixer.Stop(VoiceId{999});
  EXPECT_EQ(mixer.PlayingCount(), static_cast<int>(AudioMixer::kMaxVoices) - 1);
}

// A mono 16-bit WAV file of the given length.
void WriteWav(const std::filesystem::path& file, int rate, int frames) {
  std::ofstream out(file, std::ios::binary);
  // Integers are written in the host's byte order. WAV fields are little-endian, so the helper
  // relies on a little-endian host.
  const auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  const auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  // One channel of 16-bit samples takes two bytes a frame: 11025 frames give 22050 bytes.
  const auto bytes = static_cast<std::uint32_t>(frames * 2);
  out.write("RIFF", 4);
  // The RIFF size counts what follows this field: 36 bytes of headers, then the samples.
  u32(36 + bytes);
  out.write("WAVEfmt ", 8);
  u32(16);
  u16(1);
  u16(1);
  u32(static_cast<std::uint32_t>(rate));
  u32(static_cast<std::uint32_t>(rate * 2));
  u16(2);
  u16(16);
  out.write("data", 4);
  u32(bytes);
  for (int i = 0; i < frames; ++i) {
    u16(static_cast<std::uint16_t>(i % 2 == 0 ? 8000 : -8000));
  }
}

class SdlAudioBackendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::filesystem::create_directories(folder_.Path() / "sounds");
    AssetPaths::AddRoot(folder_.Path());
  }
  // The roots are shared by the whole process. One left behind would still point at this test's
  // folder while later tests look up their files.
  void TearDown() override { AssetPaths::ClearRoots(); }

  TempDir folder_;
};

TEST_F(SdlAudioBackendTest, ClipLengthComesFromTheFileAndABrokenClipIsLoggedOnce) {
  // 11025 frames at 22050 a second last the 0.5 seconds expected below.
  WriteWav(folder_.Path() / "sounds" / "hit.wav", 22050, 11025);
  std::ofstream(folder_.Path() / "sounds" / "broken.wav") << "not a sound";
  std::vector<std::string> errors;
  const int listener = Log::AddListener([&](LogLevel level, std::string_view line) {
    if (level == LogLevel::Error) {
      errors.emplace_back(line);
    }
  });
  {
    SdlAudioBackend backend;
    EXPECT_TRUE(backend.HasDevice());
    const std::optional<float> length = backend.ClipLength(AssetPath{"sounds/hit.wav"});
    ASSERT_TRUE(length);
    EXPECT_NEAR(*length, 0.5f, 1e-4f);
    backend.Play(VoiceId{1}, AssetPath{"sounds/hit.wav"}, 1.0f, false);

    // Each bad clip is asked for several times, yet only two errors may appear in all, one for
    // each path, so a failed load has to be remembered by Play and ClipLength alike.
    for (int i = 0; i < 3; ++i) {
      backend.Play(VoiceId{2}, AssetPath{"sounds/broken.wav"}, 1.0f, false);
      EXPECT_FALSE(backend.ClipLength(AssetPath{"sounds/broken.wav"}));
      EXPECT_FALSE(backend.ClipLength(AssetPath{"sounds/missing.wav"}));
    }
  }
  Log::RemoveListener(listener);
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[0].find("sounds/broken.wav"), std::string::npos);
  EXPECT_NE(errors[1].find("sounds/missing.wav"), std::string::npos);
}

TEST_F(SdlAudioBackendTest, WithoutASoundDeviceTheGameRunsSilentAfterOneLine) {
  // Overrides the driver chosen in SetUp, and has to come before the backend is constructed.
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  WriteWav(folder_.Path() / "sounds" / "hit.wav", 44100, 4410);
  std::vector<std::string> lines;
  const int listener = Log::AddListener([&](LogLevel level, std::string_view line) {
    // Everything but Info is collected, so a further warning from Play, Stop or SetListenerVolume
    // would break the expected count of one.
    if (level != LogLevel::Info) {
      lines.emplace_back(line);
    }
  });
  {
    SdlAudioBackend backend;
    EXPECT_FALSE(backend.HasDevice());
    backend.Play(VoiceId{1}, AssetPath{"sounds/hit.wav"}, 1.0f, true);
    backend.SetListenerVolume(0.3f);
    backend.Stop(VoiceId{1});
    const std::optional<float> length = backend.ClipLength(AssetPath{"sounds/hit.wav"});
    ASSERT_TRUE(length) << "lengths are known without sound, so timings stay the same";
    EXPECT_NEAR(*length, 0.1f, 1e-4f);
  }
  Log::RemoveListener(listener);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("silent"), std::string::npos);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
}

// The sound effects the game scene plays, as generated by the build.
TEST(ShippedSoundsTest, EverySoundTheSceneNamesLoadsThroughTheBackend) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  AssetPaths::AddRoot(BONK_TEST_ASSETS_DIR);
  std::ifstream file(std::filesystem::path(BONK_SOURCE_DIR) / "assets/scenes/game/sounds.json");
  const std::string scene{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  const std::regex clip("\"asset:(sounds/[^\"]+)\"");
  std::vector<std::string> clips;
  for (auto it = std::sregex_iterator(scene.begin(), scene.end(), clip);
       it != std::sregex_iterator(); ++it) {
    clips.push_back((*it)[1].str());
  }
  // Guards against the pattern matching nothing, which would let the loop below pass without
  // checking a clip. A path named twice in the scene counts twice, and adding or removing a sound
  // there means changing this number.
  ASSERT_EQ(clips.size(), 7u);
  int errors = 0;
  const int listener = Log::AddListener(
      [&](LogLevel level, std::string_view) { errors += level == LogLevel::Error ? 1 : 0; });
  {
    // The backend lives in its own block so that it is destroyed while the listener is still
    // attached; an error logged during its shutdown counts too.
    SdlAudioBackend backend;
    ASSERT_TRUE(backend.HasDevice());
    for (const std::string& path : clips) {
      SCOPED_TRACE(path);
      const std::optional<float> length = backend.ClipLength(AssetPath{path});
      ASSERT_TRUE(length);
      EXPECT_GT(*length, 0.03f);
      EXPECT_LT(*length, 2.0f);
      backend.Play(VoiceId{1}, AssetPath{path}, 1.0f, false);
    }
  }
  Log::RemoveListener(listener);
  AssetPaths::ClearRoots();
  EXPECT_EQ(errors, 0);
}

}  // namespace
}  // namespace bonk::test
