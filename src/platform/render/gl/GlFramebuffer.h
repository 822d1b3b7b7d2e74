// An offscreen picture to draw into: colour and depth of a given size. Screenshots and tests
// draw here, with no window on screen.
#pragma once

#include "platform/render/gl/GlName.h"

namespace bonk {

class GlFramebuffer {
 public:
  // Throws GlError when the driver cannot make a complete framebuffer of that size.
  GlFramebuffer(int width, int height);

  void Bind() const;
  int Width() const { return width_; }
  int Height() const { return height_; }

 private:
  GlName framebuffer_;
  GlName color_;
  GlName depth_;
  int width_;
  int height_;
};

}  // namespace bonk
