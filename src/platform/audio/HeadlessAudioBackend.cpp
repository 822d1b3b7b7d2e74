/*
 * Records calls in three maps: voices by id, plays and lengths by clip path. Voice entries are not
 * erased: Stop clears only the playing flag, so a stopped voice's clip and volume can still be
 * read. No time passes here, so a voice counts as playing until Stop is called, even without loop.
 */
#include "platform/audio/HeadlessAudioBackend.h"

#include <algorithm>

namespace bonk {

void HeadlessAudioBackend::Play(VoiceId voice, const AssetPath& clip, float volume, bool loop) {
  // Replaces the voice's last entry while the counts grow: two plays on one voice are still one
  // playing voice.
  voices_[voice] = Voice{clip, volume, loop, true};
  ++plays_[clip.path];
  ++totalPlays_;
}

void HeadlessAudioBackend::Stop(VoiceId voice) {
  if (const auto found = voices_.find(voice); found != voices_.end()) {
    found->second.playing = false;
  }
}

void HeadlessAudioBackend::SetVoiceVolume(VoiceId voice, float volume) {
  if (const auto found = voices_.find(voice); found != voices_.end()) {
    found->second.volume = volume;
  }
}

std::optional<float> HeadlessAudioBackend::ClipLength(const AssetPath& clip) const {
  if (const auto found = lengths_.find(clip.path); found != lengths_.end()) {
    return found->second;
  }
  return std::nullopt;
}

void HeadlessAudioBackend::SetClipLength(const AssetPath& clip, float seconds) {
  lengths_[clip.path] = seconds;
}

int HeadlessAudioBackend::PlayCount(const AssetPath& clip) const {
  const auto found = plays_.find(clip.path);
  return found == plays_.end() ? 0 : found->second;
}

int HeadlessAudioBackend::PlayingVoiceCount() const {
  return static_cast<int>(std::count_if(voices_.begin(), voices_.end(),
                                        [](const auto& entry) { return entry.second.playing; }));
}

const HeadlessAudioBackend::Voice* HeadlessAudioBackend::FindVoice(VoiceId voice) const {
  const auto found = voices_.find(voice);
  // std::map keeps its nodes in place, so the pointer stays valid and shows later changes.
  return found == voices_.end() ? nullptr : &found->second;
}

}  // namespace bonk
