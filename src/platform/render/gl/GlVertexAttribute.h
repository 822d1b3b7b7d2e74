// Tells the bound vertex array how a shader input reads interleaved vertices from the bound
// array buffer: so many components of a type at an offset in each vertex of stride bytes.
// Integer colours are read normalised to 0..1.
#pragma once

#include <epoxy/gl.h>

#include <cstddef>

namespace bonk {

void FloatVertexAttribute(GLuint location, GLint components, GLenum type, bool normalized,
                          GLsizei stride, std::size_t offset);

}  // namespace bonk
