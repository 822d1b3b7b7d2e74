/*
 * Builds an offscreen target from two renderbuffers, one for colour and one for depth with
 * stencil, and checks that the driver accepts the combination before the object can be used. Bind
 * makes it the target of later drawing.
 */
#include "platform/render/gl/GlFramebuffer.h"

#include <fmt/format.h>

#include "platform/render/gl/GlError.h"

namespace bonk {

GlFramebuffer::GlFramebuffer(int width, int height)
    : framebuffer_(GlName::NewFramebuffer()),
      color_(GlName::NewRenderbuffer()),
      depth_(GlName::NewRenderbuffer()),
      width_(width),
      height_(height) {
  glBindRenderbuffer(GL_RENDERBUFFER, color_.Id());
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  glBindRenderbuffer(GL_RENDERBUFFER, depth_.Id());
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
  // The attachments below go to whichever framebuffer is bound, and this one is still bound when
  // the constructor returns.
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_.Id());
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_.Id());
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                            depth_.Id());
  const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    throw GlError(
        fmt::format("an offscreen picture of {} x {} is not possible here (status 0x{:x})", width,
                    height, status));
  }
}

void GlFramebuffer::Bind() const {
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_.Id());
  // The viewport is context state, not part of the framebuffer, so it has to be set with each
  // bind.
  glViewport(0, 0, width_, height_);
}

}  // namespace bonk
