// The progress bar shown once per run of the app; when it has run its course it gives way to
// the home screen.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Curve.h"

namespace bonk {

class Loading : public Component {
 public:
  // Seconds the bar takes.
  float timeToComplete = 0.0f;
  // Shapes of the bar's fill over the time fraction; one is chosen at random each time.
  std::vector<Curve> curves;

  void OnFirstFrame() override;
  void Fields(FieldVisitor& visitor) override;

  // The bar's fill amount as last shown. The bar's picture joins with the UI toolkit.
  float FillAmount() const { return fillAmount_; }

 private:
  Routine TickLoading();
  void ShowHome();

  float fillAmount_ = 0.0f;
};

}  // namespace bonk
