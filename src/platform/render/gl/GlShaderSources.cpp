/*
 * Holds the GLSL text for three vertex and fragment pairs: lit meshes, soft discs and screen
 * triangles. The outputs of a vertex body must match the inputs of its fragment partner in name
 * and type, or the program does not link. Attribute locations must agree with the code that sets
 * up the buffers; for meshes that is GlAttribute.
 */
#include "platform/render/gl/GlShaderSources.h"

namespace bonk::shaders {

// The skinned variant needs MAX_JOINTS defined and uJointCount of at least 1, since Joint clamps
// to uJointCount - 1. Weights are divided by their sum, so (0.5, 0.25, 0, 0) becomes about (0.67,
// 0.33, 0, 0); a sum near zero puts the vertex wholly on its first joint.
const std::string_view kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUv;
layout(location = 4) in uvec4 aJoints;
layout(location = 5) in vec4 aWeights;
uniform mat4 uViewProjection;
#ifdef SKINNED
uniform mat4 uJoints[MAX_JOINTS];
uniform int uJointCount;
#else
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
#endif
out vec3 vNormal;
out vec4 vColor;
out vec2 vUv;

#ifdef SKINNED
mat4 Joint(uint index) {
  return uJoints[min(int(index), uJointCount - 1)];
}
#endif

void main() {
#ifdef SKINNED
  float total = dot(aWeights, vec4(1.0));
  vec4 w = total > 0.0001 ? aWeights / total : vec4(1.0, 0.0, 0.0, 0.0);
  mat4 skin = w.x * Joint(aJoints.x) + w.y * Joint(aJoints.y) + w.z * Joint(aJoints.z) +
              w.w * Joint(aJoints.w);
  vec4 world = skin * vec4(aPosition, 1.0);
  vNormal = mat3(skin) * aNormal;
#else
  vec4 world = uModel * vec4(aPosition, 1.0);
  vNormal = uNormalMatrix * aNormal;
#endif
  vColor = aColor;
  vUv = aUv;
  gl_Position = uViewProjection * world;
}
)";

// Normals are normalised again because interpolation shortens them. uLightDirection is used as
// given, so it must have unit length. The ambient blend follows n.y: 1 takes the sky colour, 0 an
// even mix, -1 the ground colour.
const std::string_view kMeshFragment = R"(
in vec3 vNormal;
in vec4 vColor;
in vec2 vUv;
uniform vec4 uColor;
uniform sampler2D uTexture;
// Towards the light.
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
layout(location = 0) out vec4 fragColor;

void main() {
  vec3 n = vNormal;
  float len = length(n);
  n = len > 0.0 ? n / len : vec3(0.0, 1.0, 0.0);
  vec4 albedo = vColor * uColor * texture(uTexture, vUv);
  float diffuse = max(dot(n, uLightDirection), 0.0);
  vec3 ambient = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5);
  fragColor = vec4(albedo.rgb * (ambient + uLightColor * diffuse), albedo.a);
}
)";

// Positions arrive already in world space, so there is no model matrix and quads from different
// objects can share a draw call.
const std::string_view kWorldSpriteVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aLocal;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vLocal;
out vec4 vColor;

void main() {
  vLocal = aLocal;
  vColor = aColor;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// Distance 0 is the centre and 1 the rim; a local point such as (1, 1), at about 1.41, is
// discarded. With uSoftStart at 0.6, distance 0.8 is halfway through the fade and keeps half the
// alpha. uSoftStart must stay below 1, as smoothstep is undefined for equal edges.
const std::string_view kWorldSpriteFragment = R"(
in vec2 vLocal;
in vec4 vColor;
// Where the edge starts to fade, as a share of the radius.
uniform float uSoftStart;
layout(location = 0) out vec4 fragColor;

void main() {
  float d = length(vLocal);
  if (d >= 1.0) {
    discard;
  }
  fragColor = vec4(vColor.rgb, vColor.a * (1.0 - smoothstep(uSoftStart, 1.0, d)));
}
)";

// On a screen 800 pixels wide, x = 0 maps to -1, 400 to 0 and 800 to 1.
const std::string_view kScreenVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
// Pixels from the bottom-left corner to clip space.
uniform vec2 uScreenSize;
out vec2 vUv;
out vec4 vColor;

void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(aPosition / uScreenSize * 2.0 - 1.0, 0.0, 1.0);
}
)";

// A texture from UploadCoverage samples as white with its coverage as alpha, so this one shader
// tints both glyph-like masks and full pictures.
const std::string_view kScreenFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
layout(location = 0) out vec4 fragColor;

void main() {
  fragColor = vColor * texture(uTexture, vUv);
}
)";

}  // namespace bonk::shaders
