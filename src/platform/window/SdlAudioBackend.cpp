/*
 * Decodes clips on the calling thread and mixes them on SDL's sound thread. Play fetches a clip
 * through Load, which caches by path, then hands its shared samples to mixer_; SDL calls Fill
 * whenever it needs more sound. The mixer is the state both threads use, so calls into it from the
 * game side are made under DeviceLock. The clip cache has no lock and is not touched by Fill.
 */
#include "platform/window/SdlAudioBackend.h"

#include <fmt/format.h>

#include <cstring>
#include <exception>
#include <span>
#include <stdexcept>

#include "platform/core/Log.h"
#include "platform/render/AssetPaths.h"

namespace bonk {
namespace {

// Holds the device lock for a scope, so the sound thread never sees a voice half changed.
class DeviceLock {
 public:
  explicit DeviceLock(SDL_AudioDeviceID device) : device_(device) {
    // Device 0 means none was opened, so no sound thread runs and there is nothing to lock.
    if (device_ != 0) {
      SDL_LockAudioDevice(device_);
    }
  }
  ~DeviceLock() {
    if (device_ != 0) {
      SDL_UnlockAudioDevice(device_);
    }
  }
  DeviceLock(const DeviceLock&) = delete;
  DeviceLock& operator=(const DeviceLock&) = delete;

 private:
  SDL_AudioDeviceID device_;
};

}  // namespace

AudioClipSamples DecodeWav(const std::string& file, float& seconds) {
  SDL_AudioSpec spec{};
  Uint8* buffer = nullptr;
  Uint32 length = 0;
  if (!SDL_LoadWAV(file.c_str(), &spec, &buffer, &length)) {
    throw std::runtime_error(
        fmt::format("{} is not a readable WAV file: {}", file, SDL_GetError()));
  }
  const int frameBytes = SDL_AUDIO_BITSIZE(spec.format) / 8 * spec.channels;
  // Taken from the source data before conversion: 176400 bytes of 16-bit stereo at 44100 Hz are
  // 44100 frames of 4 bytes, so 1 second. The integer division drops an incomplete last frame.
  seconds = frameBytes > 0 && spec.freq > 0
                ? static_cast<float>(length / static_cast<Uint32>(frameBytes)) /
                      static_cast<float>(spec.freq)
                : 0.0f;
  SDL_AudioCVT convert{};
  if (SDL_BuildAudioCVT(&convert, spec.format, spec.channels, spec.freq, AUDIO_F32SYS, 2,
                        SdlAudioBackend::kRate) < 0) {
    SDL_FreeWAV(buffer);
    throw std::runtime_error(
        fmt::format("{}: its sound format cannot be converted: {}", file, SDL_GetError()));
  }
  // SDL converts in place and may need len_mult times the input size on the way, so the buffer is
  // made that large up front.
  std::vector<Uint8> work(static_cast<std::size_t>(length) *
                          static_cast<std::size_t>(std::max(convert.len_mult, 1)));
  std::memcpy(work.data(), buffer, length);
  SDL_FreeWAV(buffer);
  convert.buf = work.data();
  convert.len = static_cast<int>(length);
  if (convert.needed != 0 && SDL_ConvertAudio(&convert) != 0) {
    throw std::runtime_error(fmt::format("{}: conversion failed: {}", file, SDL_GetError()));
  }
  // When no conversion was needed SDL_ConvertAudio is not called, so the length is still that of
  // the loaded data.
  const std::size_t bytes =
      convert.needed != 0 ? static_cast<std::size_t>(convert.len_cvt) : length;
  AudioClipSamples clip;
  clip.samples.resize(bytes / sizeof(float));
  std::memcpy(clip.samples.data(), work.data(), clip.samples.size() * sizeof(float));
  return clip;
}

SdlAudioBackend::SdlAudioBackend() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Warning("Audio: no sound system ({}); the game runs silent", SDL_GetError());
    return;
  }
  audioStarted_ = true;
  SDL_AudioSpec want{};
  want.freq = kRate;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  // Counted in stereo frames: 1024 at 48000 Hz is about 21 ms of sound per callback.
  want.samples = 1024;
  want.callback = &SdlAudioBackend::Fill;
  want.userdata = this;
  SDL_AudioSpec have{};
  // Allowing no changes (the last 0) makes SDL convert for the hardware itself, so Fill can rely
  // on stereo floats at kRate.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device_ == 0) {
    Log::Warning("Audio: no sound device ({}); the game runs silent", SDL_GetError());
    return;
  }
  // SDL opens a device paused; without this Fill would not be called.
  SDL_PauseAudioDevice(device_, 0);
}

SdlAudioBackend::~SdlAudioBackend() {
  // Closing the device first ends the callbacks before mixer_ is destroyed and before the audio
  // subsystem is released.
  if (device_ != 0) {
    SDL_CloseAudioDevice(device_);
  }
  if (audioStarted_) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
}

void SdlAudioBackend::Fill(void* self, Uint8* stream, int bytes) {
  auto& backend = *static_cast<SdlAudioBackend*>(self);
  // The size comes in bytes and covers both channels: 8192 bytes are 2048 floats, or 1024 stereo
  // frames.
  const std::span<float> out(reinterpret_cast<float*>(stream),
                             static_cast<std::size_t>(bytes) / sizeof(float));
  backend.mixer_.Mix(out);
}

void SdlAudioBackend::SetPaused(bool paused) {
  if (device_ != 0) {
    SDL_PauseAudioDevice(device_, paused ? 1 : 0);
  }
}

const SdlAudioBackend::Clip* SdlAudioBackend::Load(const AssetPath& clip) const {
  if (clip.IsEmpty()) {
    return nullptr;
  }
  const auto found = clips_.find(clip.path);
  if (found != clips_.end()) {
    return found->second ? &*found->second : nullptr;
  }
  // The empty entry is made before decoding, so a failed clip stays in the map as nullopt and
  // later calls return null without trying the file or logging again. Map nodes don't move, so
  // returned pointers stay valid as other clips are added.
  std::optional<Clip>& entry = clips_[clip.path];
  try {
    Clip loaded;
    loaded.samples = std::make_shared<const AudioClipSamples>(
        DecodeWav(AssetPaths::Resolve(clip).string(), loaded.seconds));
    entry = std::move(loaded);
    return &*entry;
  } catch (const std::exception& error) {
    Log::Error("Audio clip {}: {}", clip.path, error.what());
    return nullptr;
  }
}

void SdlAudioBackend::Play(VoiceId voice, const AssetPath& clip, float volume, bool loop) {
  // Loading happens before the lock is taken, so reading and decoding a file doesn't hold up the
  // sound thread.
  const Clip* loaded = Load(clip);
  const DeviceLock lock(device_);
  if (!loaded) {
    // A clip that can't be loaded still ends what the voice was playing.
    mixer_.Stop(voice);
    return;
  }
  mixer_.Play(voice, loaded->samples, volume, loop);
}

void SdlAudioBackend::Stop(VoiceId voice) {
  const DeviceLock lock(device_);
  mixer_.Stop(voice);
}

void SdlAudioBackend::SetVoiceVolume(VoiceId voice, float volume) {
  const DeviceLock lock(device_);
  mixer_.SetVoiceVolume(voice, volume);
}

void SdlAudioBackend::SetListenerVolume(float volume) {
  const DeviceLock lock(device_);
  mixer_.SetListenerVolume(volume);
}

std::optional<float> SdlAudioBackend::ClipLength(const AssetPath& clip) const {
  const Clip* loaded = Load(clip);
  if (!loaded) {
    return std::nullopt;
  }
  return loaded->seconds;
}

}  // namespace bonk
