/*
 * Enables one shader input of the bound vertex array and ties it to the array buffer bound at the
 * call.
 */
#include "platform/render/gl/GlVertexAttribute.h"

namespace bonk {

void FloatVertexAttribute(GLuint location, GLint components, GLenum type, bool normalized,
                          GLsizei stride, std::size_t offset) {
  glEnableVertexAttribArray(location);
  glVertexAttribPointer(location, components, type, normalized ? GL_TRUE : GL_FALSE, stride,
                        reinterpret_cast<const void*>(offset));
}

}  // namespace bonk
