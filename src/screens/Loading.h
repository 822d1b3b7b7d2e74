// The progress bar shown once per run of the app; when it has run its course it gives way to
// the home screen.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Curve.h"

namespace bonk {

class Image;

class Loading : public Component {
 public:
  // Seconds the bar takes.
  float timeToComplete = 0.0f;
  // The bar; its fill amount shows the progress.
  Ref<Image> fillImage;
  // Shapes of the bar's fill over the time fraction; one is chosen at random each time.
  std::vector<Curve> curves;

  void OnFirstFrame() override;
  void Fields(FieldVisitor& visitor) override;

 private:
  Routine TickLoading();
  void ShowHome();
};

}  // namespace bonk
