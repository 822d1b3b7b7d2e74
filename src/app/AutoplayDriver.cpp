/*
 * Works as a small state machine fed one poll per frame. A poll first checks whether the game
 * manager was replaced, which closes one attempt and starts the next, then either lifts the finger
 * of a pending tap or makes a decision. Decisions go by screen first (home, rate panel, win,
 * lose), and the joystick is reached when none of those is shown. Menu taps and the joystick hold
 * keep separate state: a tap spans two polls through tapUp_, while holding_ and swinging_ carry a
 * drag and its swing across many.
 */
#include "app/AutoplayDriver.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/geometric.hpp>
#include <limits>
#include <string_view>

#include "enemies/AIController.h"
#include "enemies/AISpawner.h"
#include "flow/GameManager.h"
#include "flow/PlayerData.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/input/Joystick.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "player/PlayerController.h"
#include "screens/HomeScreen.h"
#include "screens/LevelLose.h"
#include "screens/LevelWin.h"
#include "screens/RateUS_Share.h"
#include "screens/UiMananger.h"

namespace bonk {
namespace {

// Seconds a screen gets to act on a tap before the bot taps again.
constexpr double kTapPause = 1.0;
// The share of the hammer's reach the enemy must be inside: it keeps moving while the hammer
// comes down.
constexpr float kReachShare = 0.8f;
// The enemy must be this close to straight ahead (cosine of the angle) to swing at it.
constexpr float kFacingCosine = 0.9f;
// The joystick is dragged this share of its radius, short of the rim.
constexpr float kDragShare = 0.9f;

// A null screen counts as hidden, so callers may dereference the screen once this returns true.
bool Shown(const Component* screen) {
  return screen && screen->gameObject().ActiveInHierarchy();
}

// The button under a screen whose click runs the named operation.
const Button* FindButton(Component& screen, std::string_view method) {
  // The binding's method name alone is compared, not its target, so of several matches the first
  // in the returned order wins.
  for (Button* button : screen.gameObject().GetComponentsInChildren<Button>()) {
    for (const UiBinding& binding : button->onClick.bindings) {
      if (binding.method == method) {
        return button;
      }
    }
  }
  return nullptr;
}

// The player's hammer reach: its trigger sphere, in the world.
const SphereCollider* HammerTrigger(const PlayerController& player) {
  // Solid spheres on the same object are passed over; the first trigger sphere is taken.
  for (Component* component : player.gameObject().Components()) {
    const auto* sphere = dynamic_cast<const SphereCollider*>(component);
    if (sphere && sphere->isTrigger) {
      return sphere;
    }
  }
  return nullptr;
}

// Drops the height, so distances and angles are measured on the ground; the result's y is the
// world's z.
glm::vec2 Flat(const glm::vec3& v) {
  return {v.x, v.z};
}

AIController* NearestLivingEnemy(const PlayerController& player) {
  const GameManager* manager = GameManager::instance.Get();
  if (!manager || !manager->aiSpawner) {
    return nullptr;
  }
  const glm::vec2 from = Flat(player.transform().Position());
  AIController* nearest = nullptr;
  // With the strict comparison below, the earlier of two equally near enemies is kept.
  float best = std::numeric_limits<float>::max();
  for (const Ref<AIController>& enemy : manager->aiSpawner->AIS()) {
    if (!enemy || !enemy->Alive()) {
      continue;
    }
    const float distance = glm::distance(from, Flat(enemy->transform().Position()));
    if (distance < best) {
      best = distance;
      nearest = enemy.Get();
    }
  }
  return nearest;
}

// Distance is measured from the centre of the trigger sphere, but the facing test from the
// player's own position. Without a trigger sphere the answer is false, so the bot keeps steering
// and does not swing.
bool InReach(const PlayerController& player, const AIController& enemy) {
  const SphereCollider* trigger = HammerTrigger(player);
  if (!trigger) {
    return false;
  }
  const Transform& body = player.transform();
  const glm::vec2 centre = Flat(body.TransformPoint(trigger->center));
  // The x scale stands for all axes. A radius of 2 at scale 1.5 gives a reach of 2 * 1.5 * 0.8 =
  // 2.4.
  const float reach = trigger->radius * body.LossyScale().x * kReachShare;
  const glm::vec2 target = Flat(enemy.transform().Position());
  if (glm::distance(centre, target) > reach) {
    return false;
  }
  const glm::vec2 ahead = Flat(body.Forward());
  const glm::vec2 towards = target - Flat(body.Position());
  // Normalising a vector of no length would give NaN and fail the comparison below, so an enemy
  // right on top of the player counts as faced.
  if (glm::length(ahead) < 1e-4f || glm::length(towards) < 1e-4f) {
    return true;
  }
  // A cosine of 0.9 allows about 26 degrees to either side.
  return glm::dot(glm::normalize(ahead), glm::normalize(towards)) >= kFacingCosine;
}

}  // namespace

void AutoplayDriver::Poll(long /*frame*/, std::vector<InputEvent>& events) {
  if (!World::HasCurrent()) {
    return;
  }
  const double now = World::Current().ElapsedTime();
  TrackAttempt(now);
  // Returning here keeps the lift and the next press in separate polls. The attempt check above
  // has already run, so a reload is noticed in this poll too.
  if (tapUp_) {
    events.push_back(InputEvent::PointerUp(*tapUp_));
    tapUp_.reset();
    return;
  }
  Decide(now, events);
}

// A different GameManager instance marks a new attempt. Level 0 stands for no attempt, so a spell
// without a manager records nothing when it ends. An attempt closed with outcome None or GaveUp is
// stored as not won.
void AutoplayDriver::TrackAttempt(double now) {
  GameManager* current = GameManager::instance.Get();
  if (manager_.Get() == current) {
    return;
  }
  // The scene reloaded: the attempt before it is over.
  if (attemptLevel_ > 0) {
    finished_.push_back({attemptLevel_, outcome_ == Outcome::Won, now - attemptStart_,
                         PlayerData::GetPlayerCoins()});
  }
  manager_.Reset();
  if (current) {
    manager_ = Ref<GameManager>(current);
  }
  attemptLevel_ = current ? current->GetLevel() : 0;
  attemptStart_ = now;
  outcome_ = Outcome::None;
  revived_ = false;
  holding_ = false;
  swinging_ = false;
  // Zero lets the first tap of the new scene go out without waiting for the pause.
  nextTapTime_ = 0.0;
}

void AutoplayDriver::Decide(double now, std::vector<InputEvent>& events) {
  const UiMananger* screens = UiMananger::instance.Get();
  GameManager* manager = manager_.Get();
  if (!screens || !manager) {
    return;
  }
  if (Shown(screens->homeScreen.Get())) {
    if (TapButton(FindButton(*screens->homeScreen, "StartGamePlay"), now, events)) {
      ++playTaps_;
    }
    return;
  }
  // After some wins the rate panel opens over the win screen; a player closes it first.
  if (Shown(screens->rateUs.Get())) {
    TapButton(FindButton(*screens->rateUs, "SetActive"), now, events);
    return;
  }
  if (Shown(screens->levelComplete.Get())) {
    // Set while the screen is up, whether or not a tap goes out, so the win is already noted when
    // the reload comes.
    outcome_ = Outcome::Won;
    TapButton(FindButton(*screens->levelComplete, "OnContinueButtonTap"), now, events);
    return;
  }
  if (LevelLose* lose = screens->levelLose.Get(); Shown(lose)) {
    Release(events);
    // revived_ is set only once the tap was sent. If the screen is still up in the next polls, the
    // code moves on to loseItBtn, but the pause in TapButton holds that tap back for a second,
    // leaving the revive time to act.
    if (!revived_ && lose->btnRevive && lose->btnRevive->interactable) {
      if (TapButton(lose->btnRevive.Get(), now, events)) {
        revived_ = true;
      }
      return;
    }
    if (TapButton(lose->loseItBtn.Get(), now, events)) {
      outcome_ = Outcome::GaveUp;
    }
    return;
  }
  if (PlayerController* player = manager->controller.Get()) {
    Play(*player, events);
  }
}

void AutoplayDriver::Play(PlayerController& player, std::vector<InputEvent>& events) {
  if (!player.alive || player.gameComplete) {
    Release(events);
    swinging_ = false;
    return;
  }
  // Clearing the flag takes a poll of its own, so the new press comes in a later poll at the
  // earliest.
  if (swinging_) {
    // The swing ends when the player may walk again.
    if (player.move && !player.kill) {
      swinging_ = false;
    }
    return;
  }
  if (!player.move) {
    return;
  }
  AIController* target = NearestLivingEnemy(player);
  if (!target) {
    Release(events);
    return;
  }
  // The press is sent alone and the drag follows in later polls. It also comes before the reach
  // test because a swing is a release, which needs a finger that is down.
  if (!holding_) {
    dragOrigin_ = PressPoint();
    events.push_back(InputEvent::PointerDown(dragOrigin_));
    holding_ = true;
    return;
  }
  if (InReach(player, *target)) {
    Release(events);
    swinging_ = true;
    ++swings_;
    return;
  }
  // The stick's axes turn the player in the world's x and z.
  const glm::vec2 towards = Flat(target->transform().Position() - player.transform().Position());
  if (glm::length(towards) < 1e-4f) {
    return;
  }
  // World x and z map to screen x and y. With a radius of 100 and an enemy in direction (3, 4),
  // the unit vector (0.6, 0.8) puts the pointer (54, 72) from the origin.
  const Joystick* stick = Joystick::Find(PlayerController::kJoystickName);
  const float radius = stick ? stick->ScreenRadius() : 150.0f;
  events.push_back(
      InputEvent::PointerMove(dragOrigin_ + glm::normalize(towards) * radius * kDragShare));
}

// Returns true only when a press was sent; Poll sends the matching lift from tapUp_. The pause is
// shared by all buttons: after a tap at 5.0 s, none goes out before 6.0 s.
bool AutoplayDriver::TapButton(const Button* button, double now, std::vector<InputEvent>& events) {
  if (!button || now < nextTapTime_ || !button->interactable) {
    return false;
  }
  const RectTransform* rect = button->gameObject().GetComponent<RectTransform>();
  if (!rect) {
    return false;
  }
  const glm::vec2 centre = rect->ScreenRect().Center();
  events.push_back(InputEvent::PointerDown(centre));
  tapUp_ = centre;
  nextTapTime_ = now + kTapPause;
  return true;
}

void AutoplayDriver::Release(std::vector<InputEvent>& events) {
  if (!holding_) {
    return;
  }
  events.push_back(InputEvent::PointerUp(dragOrigin_));
  holding_ = false;
}

// A spot of the lower screen no control covers, as a thumb would pick.
glm::vec2 AutoplayDriver::PressPoint() const {
  // The spots are shares of the screen: on 540x960 the first is (270, 288). It is also the
  // fallback when every spot is covered.
  const float width = static_cast<float>(Screen::Width());
  const float height = static_cast<float>(Screen::Height());
  const std::array<glm::vec2, 4> spots = {glm::vec2{0.5f, 0.3f}, glm::vec2{0.5f, 0.45f},
                                          glm::vec2{0.3f, 0.3f}, glm::vec2{0.7f, 0.3f}};
  const UiSystem* ui = World::Current().FindSystem<UiSystem>();
  for (const glm::vec2& spot : spots) {
    const glm::vec2 point{spot.x * width, spot.y * height};
    if (!ui || !ui->HitTest(point)) {
      return point;
    }
  }
  return {spots[0].x * width, spots[0].y * height};
}

}  // namespace bonk
