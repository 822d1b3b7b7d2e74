// The settings panel: sound and music levels, each with a slider, a fill bar and plus and
// minus buttons, and a vibration on/off pair that only changes its own highlight.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace bonk {

class Button;
class Image;
class Slider;

class Settings : public Component {
 public:
  Ref<Image> soundFill;
  Ref<Image> musicFill;
  // The code takes their range as 0 to 1, as the volume's and a fill's.
  Ref<Slider> soundSlider;
  Ref<Slider> musicSlider;
  // The step of the plus and minus buttons.
  float sliderIncrementStep = 0.0f;
  // Each one's second child is its highlight.
  Ref<Button> offBtn;
  Ref<Button> onBtn;
  float soundLevel = 0.0f;
  float musicLevel = 0.0f;
  bool vibration = false;

  void OnFirstFrame() override;
  void Fields(FieldVisitor& visitor) override;

  void IncrementSlider(Slider& slider);
  void DecreaseSlider(Slider& slider);
  void OnSoundLevelChanged(float f);
  void OnMusicLevelChanged(float f);
  void VibrationOn();
  void VibrationOff();
};

}  // namespace bonk
