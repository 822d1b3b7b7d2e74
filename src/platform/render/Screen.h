// The size of the screen the game draws on, in pixels. Headless runs keep a portrait phone
// screen of 1080 x 1920; the window sets its real size.
#pragma once

namespace bonk {

class Screen {
 public:
  static constexpr int kDefaultWidth = 1080;
  static constexpr int kDefaultHeight = 1920;

  static int Width() { return width_; }
  static int Height() { return height_; }
  static float Aspect() { return static_cast<float>(width_) / static_cast<float>(height_); }

  // Throws std::invalid_argument, naming the size, unless both sides are positive.
  static void SetSize(int width, int height);
  static void Reset();

 private:
  static inline int width_ = kDefaultWidth;
  static inline int height_ = kDefaultHeight;
};

}  // namespace bonk
