/*
 * Translates SDL events into InputEvents that queue in pending_ until Poll hands them over in
 * order. Mouse, finger and Space share one pointer: Press and Release track who holds it in the
 * bits of holders_, so the game sees a single down and a single up. Key changes also update the
 * direction flags, from which UpdateSteering works out the joystick axes. SetScreen has to be
 * given the current size for positions to come out right.
 */
#include "platform/window/SdlInputSource.h"

#include "platform/math/Vector.h"

namespace bonk {

std::optional<Key> KeyFromSdl(SDL_Keycode code) {
  switch (code) {
    case SDLK_a:
      return Key::A;
    case SDLK_d:
      return Key::D;
    case SDLK_s:
      return Key::S;
    case SDLK_w:
      return Key::W;
    case SDLK_SPACE:
      return Key::Space;
    case SDLK_RETURN:
      return Key::Return;
    case SDLK_ESCAPE:
      return Key::Escape;
    case SDLK_UP:
      return Key::Up;
    case SDLK_DOWN:
      return Key::Down;
    case SDLK_LEFT:
      return Key::Left;
    case SDLK_RIGHT:
      return Key::Right;
    case SDLK_F1:
      return Key::F1;
    case SDLK_F11:
      return Key::F11;
    default:
      return std::nullopt;
  }
}

SdlInputSource::SdlInputSource() {
  // A touch must not also arrive as a mouse click, nor a click as a touch.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
}

void SdlInputSource::SetScreen(int heightPixels, glm::vec2 pixelsPerPoint) {
  heightPixels_ = heightPixels;
  pixelsPerPoint_ = pixelsPerPoint;
}

void SdlInputSource::SetSteeringKeys(bool arrows, bool letters) {
  // Recomputing at once lets keys already held start or stop steering when their group is
  // switched, without waiting for another key event.
  if (arrowSteering_ != arrows || letterSteering_ != letters) {
    arrowSteering_ = arrows;
    letterSteering_ = letters;
    UpdateSteering();
  }
}

glm::vec2 SdlInputSource::FromWindow(float x, float y) const {
  // Flips y as well as scaling: on a screen 1920 pixels high with 2 pixels per point, window y 100
  // becomes 1920 - 200 = 1720.
  return {x * pixelsPerPoint_.x, static_cast<float>(heightPixels_) - y * pixelsPerPoint_.y};
}

bool SdlInputSource::Handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      // Other buttons and mouse events made from touches are swallowed: true says the event was
      // input, not that it had an effect.
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) {
        return true;
      }
      const glm::vec2 at =
          FromWindow(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
      if (event.type == SDL_MOUSEBUTTONDOWN) {
        Press(kMouse, at);
      } else {
        Release(kMouse, at);
      }
      return true;
    }
    case SDL_MOUSEMOTION:
      // While a finger is tracked the mouse must not pull the shared pointer away from it.
      // Otherwise motion counts even with no button down, which also keeps the position Space will
      // press at up to date.
      if (event.motion.which != SDL_TOUCH_MOUSEID && !finger_) {
        Move(FromWindow(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)));
      }
      return true;
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: {
      int width = 0;
      int height = 0;
      // SDL gives finger positions as fractions of the window, so they are scaled to window points
      // before FromWindow.
      if (SDL_Window* window = SDL_GetWindowFromID(event.tfinger.windowID)) {
        SDL_GetWindowSize(window, &width, &height);
      }
      const glm::vec2 at = FromWindow(event.tfinger.x * static_cast<float>(width),
                                      event.tfinger.y * static_cast<float>(height));
      // Only the first finger is followed; others are ignored until it lifts, as their ids don't
      // match finger_.
      if (event.type == SDL_FINGERDOWN && !finger_) {
        finger_ = event.tfinger.fingerId;
        Press(kFinger, at);
      } else if (finger_ && *finger_ == event.tfinger.fingerId) {
        if (event.type == SDL_FINGERUP) {
          finger_.reset();
          Release(kFinger, at);
        } else {
          Move(at);
        }
      }
      return true;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      // Auto-repeat is skipped, so holding a key gives one KeyDown.
      if (event.key.repeat == 0) {
        KeyChange(event.key.keysym.sym, event.type == SDL_KEYDOWN);
      }
      return true;
    default:
      return false;
  }
}

void SdlInputSource::Press(Holder holder, glm::vec2 position) {
  // Mouse down, Space down, mouse up, Space up takes holders_ through 1, 5, 4 and 0 and queues
  // PointerDown, PointerMove, PointerMove and PointerUp.
  const bool wasHeld = holders_ != 0;
  holders_ |= holder;
  pointer_ = position;
  pending_.push_back(wasHeld ? InputEvent::PointerMove(position)
                             : InputEvent::PointerDown(position));
}

void SdlInputSource::Release(Holder holder, glm::vec2 position) {
  // Ignores a release with no matching press, which would otherwise queue a PointerUp for a
  // pointer that was never down.
  if ((holders_ & holder) == 0) {
    return;
  }
  holders_ &= ~static_cast<unsigned>(holder);
  // Space lifts where the pointer is; a mouse or finger where it let go.
  if (holder != kSpace) {
    pointer_ = position;
  }
  pending_.push_back(holders_ == 0 ? InputEvent::PointerUp(pointer_)
                                   : InputEvent::PointerMove(pointer_));
}

void SdlInputSource::Move(glm::vec2 position) {
  pointer_ = position;
  pending_.push_back(InputEvent::PointerMove(position));
}

void SdlInputSource::KeyChange(SDL_Keycode code, bool down) {
  const std::optional<Key> key = KeyFromSdl(code);
  if (!key) {
    return;
  }
  // The key event is queued for every mapped key, before any pointer or steering event the same
  // key causes.
  pending_.push_back(down ? InputEvent::KeyDown(*key) : InputEvent::KeyUp(*key));
  switch (*key) {
    case Key::Space:
      if (down) {
        Press(kSpace, pointer_);
      } else {
        Release(kSpace, pointer_);
      }
      return;
    case Key::Up:
      // Flags are kept even for a group that isn't steering now, so SetSteeringKeys can take up
      // keys already held.
      up_ = down;
      break;
    case Key::Down:
      down_ = down;
      break;
    case Key::Left:
      left_ = down;
      break;
    case Key::Right:
      right_ = down;
      break;
    case Key::W:
      w_ = down;
      break;
    case Key::A:
      a_ = down;
      break;
    case Key::S:
      s_ = down;
      break;
    case Key::D:
      d_ = down;
      break;
    default:
      return;
  }
  UpdateSteering();
}

void SdlInputSource::UpdateSteering() {
  const bool arrows = arrowSteering_;
  const bool letters = letterSteering_;
  glm::vec2 axes{0.0f};
  // The two groups are joined with "or", so Right and D together still give 1, not 2. Opposite
  // keys cancel to 0.
  axes.x += ((arrows && right_) || (letters && d_)) ? 1.0f : 0.0f;
  axes.x -= ((arrows && left_) || (letters && a_)) ? 1.0f : 0.0f;
  axes.y += ((arrows && up_) || (letters && w_)) ? 1.0f : 0.0f;
  axes.y -= ((arrows && down_) || (letters && s_)) ? 1.0f : 0.0f;
  axes = ClampMagnitude(axes, 1.0f);
  // Judged from the keys rather than the axes: Left and Right held together still steer, with axes
  // (0, 0), and ReleaseAxes comes only once no steering key is held.
  const bool steering =
      (arrows && (up_ || down_ || left_ || right_)) || (letters && (w_ || a_ || s_ || d_));
  if (steering) {
    // Queues an event only when steering starts or the direction changes; a steady hold adds
    // nothing.
    if (!steering_ || axes != steer_) {
      pending_.push_back(InputEvent::SetAxes(axes));
    }
  } else if (steering_) {
    pending_.push_back(InputEvent::ReleaseAxes());
  }
  steering_ = steering;
  steer_ = axes;
}

void SdlInputSource::Poll(long /*frame*/, std::vector<InputEvent>& events) {
  events.insert(events.end(), pending_.begin(), pending_.end());
  pending_.clear();
}

}  // namespace bonk
