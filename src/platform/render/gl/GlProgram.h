// A linked shader program. The sources are written once in the common subset of GLSL 3.30
// and GLSL ES 3.00; the version line is chosen for the context at hand, so the same shaders
// run on desktop GL and on phones.
#pragma once

#include <epoxy/gl.h>

#include <string>
#include <string_view>

#include "platform/render/gl/GlName.h"

namespace bonk {

enum class GlslDialect { Desktop330, Es300 };

// The dialect of the context current on this thread.
GlslDialect CurrentGlslDialect();

class GlProgram {
 public:
  GlProgram() = default;
  // defines are extra preprocessor lines put after the version line. Throws GlError with the
  // compiler's log and the program's name when a stage does not compile or link.
  GlProgram(GlslDialect dialect, std::string_view name, std::string_view vertexBody,
            std::string_view fragmentBody, std::string_view defines = {});

  void Use() const { glUseProgram(program_.Id()); }
  // -1 for a uniform the program does not use (the driver may drop unused ones).
  GLint Uniform(const char* name) const { return glGetUniformLocation(program_.Id(), name); }
  GLuint Id() const { return program_.Id(); }
  explicit operator bool() const { return static_cast<bool>(program_); }

 private:
  GlName program_;
};

}  // namespace bonk
