/*
 * Creates GL names tagged with their kind and deletes them by that tag. Creating a name, or
 * releasing one that is held, needs a current context. Shaders and programs come in through the
 * public constructor instead of a factory.
 */
#include "platform/render/gl/GlName.h"

namespace bonk {

GlName GlName::NewBuffer() {
  GLuint id = 0;
  glGenBuffers(1, &id);
  return {GlKind::Buffer, id};
}

GlName GlName::NewVertexArray() {
  GLuint id = 0;
  glGenVertexArrays(1, &id);
  return {GlKind::VertexArray, id};
}

GlName GlName::NewTexture() {
  GLuint id = 0;
  glGenTextures(1, &id);
  return {GlKind::Texture, id};
}

GlName GlName::NewFramebuffer() {
  GLuint id = 0;
  glGenFramebuffers(1, &id);
  return {GlKind::Framebuffer, id};
}

GlName GlName::NewRenderbuffer() {
  GLuint id = 0;
  glGenRenderbuffers(1, &id);
  return {GlKind::Renderbuffer, id};
}

void GlName::Release() {
  // Zero means empty or moved from, so no GL call is made.
  if (id_ == 0) {
    return;
  }
  switch (kind_) {
    case GlKind::Buffer:
      glDeleteBuffers(1, &id_);
      break;
    case GlKind::VertexArray:
      glDeleteVertexArrays(1, &id_);
      break;
    case GlKind::Texture:
      glDeleteTextures(1, &id_);
      break;
    case GlKind::Framebuffer:
      glDeleteFramebuffers(1, &id_);
      break;
    case GlKind::Renderbuffer:
      glDeleteRenderbuffers(1, &id_);
      break;
    case GlKind::Program:
      glDeleteProgram(id_);
      break;
    case GlKind::Shader:
      glDeleteShader(id_);
      break;
  }
  // Back to the empty state, so another Release does nothing.
  id_ = 0;
}

}  // namespace bonk
