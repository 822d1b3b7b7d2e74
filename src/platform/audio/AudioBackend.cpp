/*
 * Keeps the one backend in a function-local static that starts headless and is never null, so
 * callers need no check.
 */
#include "platform/audio/AudioBackend.h"

#include "platform/audio/AudioListener.h"
#include "platform/audio/HeadlessAudioBackend.h"

namespace bonk {
namespace {

std::unique_ptr<AudioBackend>& Slot() {
  static std::unique_ptr<AudioBackend> backend = std::make_unique<HeadlessAudioBackend>();
  return backend;
}

}  // namespace

AudioBackend& AudioBackend::Current() {
  return *Slot();
}

AudioBackend& AudioBackend::SetCurrent(std::unique_ptr<AudioBackend> backend) {
  // The assignment destroys the old backend, so a reference taken earlier from Current dangles.
  Slot() = backend ? std::move(backend) : std::make_unique<HeadlessAudioBackend>();
  Slot()->SetListenerVolume(AudioListener::Volume());
  return *Slot();
}

}  // namespace bonk
