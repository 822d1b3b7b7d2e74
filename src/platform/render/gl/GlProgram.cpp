/*
 * Builds a program by compiling a vertex and a fragment stage and linking them. Each stage is
 * handed to GL as three pieces in order: version header, defines, body. A failed compile or link
 * throws GlError with the driver's log, and the GlName locals delete what was created up to that
 * point.
 */
#include "platform/render/gl/GlProgram.h"

#include <fmt/format.h>

#include <array>
#include <vector>

#include "platform/render/gl/GlError.h"

namespace bonk {
namespace {

constexpr std::string_view kDesktopHeader = "#version 330 core\n";
// GLSL ES gives fragment shaders no default precision for float, so the header has to set one.
constexpr std::string_view kEsHeader =
    "#version 300 es\nprecision highp float;\nprecision highp int;\n";

std::string InfoLog(GLuint object, bool isProgram) {
  GLint length = 0;
  if (isProgram) {
    glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
  } else {
    glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  }
  // At least one zeroed byte is kept, so an object without a log still gives a valid empty string.
  // GL's length already counts the terminator.
  std::vector<char> text(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
  if (isProgram) {
    glGetProgramInfoLog(object, length, nullptr, text.data());
  } else {
    glGetShaderInfoLog(object, length, nullptr, text.data());
  }
  return std::string(text.data());
}

GlName Compile(GLenum stage, std::string_view name, const std::array<std::string_view, 3>& parts) {
  GlName shader(GlKind::Shader, glCreateShader(stage));
  std::array<const GLchar*, 3> pointers{};
  std::array<GLint, 3> lengths{};
  for (std::size_t i = 0; i < parts.size(); ++i) {
    // An empty view may carry no pointer at all, which GL refuses.
    pointers[i] = parts[i].empty() ? "" : parts[i].data();
    // Lengths are passed because a string_view need not end in a null character.
    lengths[i] = static_cast<GLint>(parts[i].size());
  }
  glShaderSource(shader.Id(), 3, pointers.data(), lengths.data());
  glCompileShader(shader.Id());
  GLint ok = GL_FALSE;
  glGetShaderiv(shader.Id(), GL_COMPILE_STATUS, &ok);
  if (ok != GL_TRUE) {
    throw GlError(fmt::format("the {} shader of \"{}\" does not compile: {}",
                              stage == GL_VERTEX_SHADER ? "vertex" : "fragment", name,
                              InfoLog(shader.Id(), false)));
  }
  return shader;
}

}  // namespace

GlslDialect CurrentGlslDialect() {
  // Asks the current context, so one must be made current before this is called.
  return epoxy_is_desktop_gl() ? GlslDialect::Desktop330 : GlslDialect::Es300;
}

GlProgram::GlProgram(GlslDialect dialect, std::string_view name, std::string_view vertexBody,
                     std::string_view fragmentBody, std::string_view defines) {
  const std::string_view header = dialect == GlslDialect::Desktop330 ? kDesktopHeader : kEsHeader;
  // The defines go between header and body because #version must come before them and the body's
  // #ifdef lines after them.
  const GlName vertex = Compile(GL_VERTEX_SHADER, name, {header, defines, vertexBody});
  const GlName fragment = Compile(GL_FRAGMENT_SHADER, name, {header, defines, fragmentBody});
  GlName program(GlKind::Program, glCreateProgram());
  glAttachShader(program.Id(), vertex.Id());
  glAttachShader(program.Id(), fragment.Id());
  glLinkProgram(program.Id());
  GLint ok = GL_FALSE;
  glGetProgramiv(program.Id(), GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    throw GlError(
        fmt::format("the shaders of \"{}\" do not link: {}", name, InfoLog(program.Id(), true)));
  }
  // A shader that is still attached is only marked for deletion. Detaching lets both go as soon as
  // their GlName locals end; the linked program no longer needs them.
  glDetachShader(program.Id(), vertex.Id());
  glDetachShader(program.Id(), fragment.Id());
  program_ = std::move(program);
}

}  // namespace bonk
