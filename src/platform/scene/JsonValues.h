// Field values as scene files spell them, both ways: numbers, vectors, colours, rotations in
// Euler degrees, curves, asset paths and enum names.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json.hpp>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/core/FieldVisitor.h"
#include "platform/math/Curve.h"

namespace bonk {

// Keys keep the order they were written in, so written files read top to bottom.
using Json = nlohmann::ordered_json;

// A value that does not fit its field; whoever catches it adds where the value is.
class ValueError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A short text of a JSON value for messages: `a string "abc"`, `2.5`, `an object`.
std::string Describe(const Json& value);

bool ReadBool(const Json& value);
// Whole numbers only, within int's range.
int ReadInt(const Json& value);
// Any number within float's range, or "inf" / "-inf".
float ReadFloat(const Json& value);
std::string ReadString(const Json& value);
glm::vec2 ReadVec2(const Json& value);
glm::vec3 ReadVec3(const Json& value);
// [r, g, b, a] or a colour "#RRGGBB" / "#RRGGBBAA".
glm::vec4 ReadVec4(const Json& value);
// Euler angles in degrees, [x, y, z].
glm::quat ReadRotation(const Json& value);
// [x, y, z] or one number for all three axes.
glm::vec3 ReadScale(const Json& value);
// {"keys": [[time, value, inTangent, outTangent], ...]}, {"linear": [t0, v0, t1, v1]},
// {"easeInOut": [t0, v0, t1, v1]} or {"constant": [t0, t1, value]}.
Curve ReadCurve(const Json& value);
// "asset:models/x.glb" inside the assets folder; "" or null for none.
AssetPath ReadAssetPath(const Json& value);
// A name from names, or the value's index in it.
int ReadEnum(const Json& value, std::span<const std::string_view> names);

// Floats are written with the fewest digits that read back as the same float.
Json WriteFloat(float value);
Json WriteVec(const glm::vec2& value);
Json WriteVec(const glm::vec3& value);
Json WriteVec(const glm::vec4& value);
Json WriteRotation(const glm::quat& value);
Json WriteCurve(const Curve& curve);
Json WriteAssetPath(const AssetPath& path);
Json WriteEnum(int value, std::span<const std::string_view> names);

}  // namespace bonk
