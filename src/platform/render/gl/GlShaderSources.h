// The shaders' bodies, in the common subset of GLSL 3.30 and GLSL ES 3.00; GlProgram puts
// the version line in front.
#pragma once

#include <string_view>

namespace bonk::shaders {

// Lit meshes. With "#define SKINNED" each vertex follows up to four of MAX_JOINTS joints.
extern const std::string_view kMeshVertex;
extern const std::string_view kMeshFragment;
// Soft discs in the world: blob shadows and billboard particles.
extern const std::string_view kWorldSpriteVertex;
extern const std::string_view kWorldSpriteFragment;
// Screen-space triangles in pixels: the user interface, text, the joystick, messages.
extern const std::string_view kScreenVertex;
extern const std::string_view kScreenFragment;

}  // namespace bonk::shaders
