/*
 * Keeps the two volume levels in step between the sliders, the fill bars, the fields and the
 * stored preferences. On the first frame the stored levels are put into the sliders; from then on
 * a slider's change notification leads to the handler that updates the rest. The plus and minus
 * buttons only move a slider, so they take the same path as a drag. Vibration stands apart: a flag
 * and two highlights, set on at the start and not stored.
 */
#include "screens/Settings.h"

#include <fmt/format.h>

#include <stdexcept>
#include <string_view>

#include "flow/StringManager.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "screens/IfSet.h"

namespace bonk {
namespace {

// The highlight is the button's second child; a button without one just has none to show.
void SetHighlight(const Ref<Button>& button, bool shown) {
  IfSet(button, [shown](Button& self) {
    const Transform& place = self.transform();
    // Children count from 0, so the second is Child(1) and needs a count of at least 2.
    if (place.ChildCount() > 1) {
      place.Child(1).gameObject().SetActive(shown);
    }
  });
}

}  // namespace

void Settings::OnFirstFrame() {
  soundLevel =
      Prefs::GetFloat(StringManager::PF_SOUND_LEVEL, StringManager::PF_DEFAULT_VOLUME_LEVEL);
  musicLevel =
      Prefs::GetFloat(StringManager::PF_MUSIC_LEVEL, StringManager::PF_DEFAULT_VOLUME_LEVEL);
  // A value that differs from the slider's runs the matching handler through its notification.
  IfSet(soundSlider, [this](Slider& slider) { slider.SetValue(soundLevel); });
  IfSet(musicSlider, [this](Slider& slider) { slider.SetValue(musicLevel); });
  // Runs whatever the scene file holds for vibration, so the flag and both highlights start out
  // agreeing.
  VibrationOn();
}

void Settings::IncrementSlider(Slider& slider) {
  // Nothing is stored here; the bar, the field and the preference follow from the slider's
  // notification.
  slider.SetValue(slider.Value() + sliderIncrementStep);
}

void Settings::DecreaseSlider(Slider& slider) {
  slider.SetValue(slider.Value() - sliderIncrementStep);
}

void Settings::OnSoundLevelChanged(float f) {
  IfSet(soundFill, [f](Image& bar) { bar.SetFillAmount(f); });
  soundLevel = f;
  AudioListener::SetVolume(f);
  Prefs::SetFloat(StringManager::PF_SOUND_LEVEL, f);
}

// Unlike the sound handler, this sets no listener volume: the level is shown, kept and stored.
void Settings::OnMusicLevelChanged(float f) {
  IfSet(musicFill, [f](Image& bar) { bar.SetFillAmount(f); });
  musicLevel = f;
  Prefs::SetFloat(StringManager::PF_MUSIC_LEVEL, f);
}

void Settings::VibrationOn() {
  vibration = true;
  SetHighlight(onBtn, true);
  SetHighlight(offBtn, false);
}

void Settings::VibrationOff() {
  vibration = false;
  SetHighlight(onBtn, false);
  SetHighlight(offBtn, true);
}

void Settings::Fields(FieldVisitor& visitor) {
  visitor.Field("soundFill", soundFill);
  visitor.Field("musicFill", musicFill);
  visitor.Field("soundSlider", soundSlider);
  visitor.Field("musicSlider", musicSlider);
  visitor.Field("sliderIncrementStep", sliderIncrementStep);
  visitor.Field("offBtn", offBtn);
  visitor.Field("onBtn", onBtn);
  visitor.Field("soundLevel", soundLevel);
  visitor.Field("musicLevel", musicLevel);
  visitor.Field("vibration", vibration);
}

}  // namespace bonk
