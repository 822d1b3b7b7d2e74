/*
 * Plays a timed progress bar and then hands over to the home screen. The first frame checks the
 * settings and either starts the routine or skips straight to ShowHome, so both paths end in the
 * same place.
 */
#include "screens/Loading.h"

#include <cstddef>

#include "platform/core/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/ui/Image.h"
#include "screens/HomeScreen.h"
#include "screens/UiMananger.h"
#include "util/Extension.h"

namespace bonk {

void Loading::OnFirstFrame() {
  // A bar that cannot run must not keep the player from the home screen.
  if (curves.empty() || timeToComplete <= 0.0f || !fillImage) {
    Log::Error(
        "{}: the loading bar needs a fillImage, a curve and a positive timeToComplete (has {}, "
        "{} and {})",
        gameObject().Path(), fillImage ? "an image" : "none", curves.size(), timeToComplete);
    ShowHome();
    return;
  }
  StartRoutine(TickLoading());
}

// Time runs as a fraction from 0 to 1: with timeToComplete 4, a frame of 0.02 seconds adds 0.005.
// The curve changes only the look of the fill, not how long it takes.
Routine Loading::TickLoading() {
  const int index = Random::Range(0, static_cast<int>(curves.size()));
  const Curve& curve = curves[static_cast<std::size_t>(index)];
  float t = 0.0f;
  do {
    // Looked up again on each frame, so if the image goes away during a wait, the time still runs
    // on to ShowHome.
    if (Image* bar = fillImage.Get()) {
      bar->SetFillAmount(curve.Evaluate(t));
    }
    t += Time::deltaTime / timeToComplete;
    co_await EndOfFrame();
  } while (t <= 1.0f);
  ShowHome();
}

void Loading::ShowHome() {
  Extension::Close(*this);
  if (UiMananger::instance) {
    Extension::Open(UiMananger::instance->homeScreen);
  }
}

void Loading::Fields(FieldVisitor& visitor) {
  visitor.Field("timeToComplete", timeToComplete);
  visitor.Field("fillImage", fillImage);
  visitor.Field("curves", curves);
}

}  // namespace bonk
