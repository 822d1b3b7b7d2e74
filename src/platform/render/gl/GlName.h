// Owns one GL object name and deletes it with the right call when it goes away.
#pragma once

#include <epoxy/gl.h>

#include <utility>

namespace bonk {

// Release picks the delete call by this value, so a new kind needs its own case there.
enum class GlKind { Buffer, VertexArray, Texture, Framebuffer, Renderbuffer, Program, Shader };

class GlName {
 public:
  GlName() = default;
  GlName(GlKind kind, GLuint id) : kind_(kind), id_(id) {}
  ~GlName() { Release(); }
  GlName(const GlName&) = delete;
  GlName& operator=(const GlName&) = delete;
  // The source is left with 0, so its destructor deletes nothing and the name keeps a single
  // owner.
  GlName(GlName&& other) noexcept : kind_(other.kind_), id_(std::exchange(other.id_, 0)) {}
  GlName& operator=(GlName&& other) noexcept {
    if (this != &other) {
      // Runs before kind_ changes, because the old name must be deleted by its old kind.
      Release();
      kind_ = other.kind_;
      id_ = std::exchange(other.id_, 0);
    }
    return *this;
  }

  GLuint Id() const { return id_; }
  explicit operator bool() const { return id_ != 0; }

  static GlName NewBuffer();
  static GlName NewVertexArray();
  static GlName NewTexture();
  static GlName NewFramebuffer();
  static GlName NewRenderbuffer();

 private:
  void Release();

  GlKind kind_ = GlKind::Buffer;
  GLuint id_ = 0;
};

}  // namespace bonk
