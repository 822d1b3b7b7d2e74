// Small stateless helpers the whole game calls: random vectors and index sets, remapping,
// enumeration parsing, the camera visibility test and the toast message.
#pragma once

#include <charconv>
#include <cstddef>
#include <functional>
#include <glm/vec3.hpp>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/FieldVisitor.h"
#include "util/MeshHeightWidth.h"

namespace bonk {

class Camera;
class Renderer;
class SkinnedMeshRenderer;
struct Mesh;

using EmptyDelegate = std::function<void()>;

class Utility {
 public:
  static constexpr std::string_view LOAD_SCENE_NUMBER = "LOAD_SCENE_NUMBER";
  static constexpr std::string_view SPLASH_SCENE = "splashScene";

  // A random vector no longer than magnitude; its y is random too.
  static glm::vec3 RandomVector(float magnitude);
  // size distinct integers from [min, max) in the order they were drawn. Throws
  // std::invalid_argument when the range holds fewer than size values, which would otherwise
  // draw for ever.
  static std::vector<int> GetRandomUniqueArray(int size, int min, int max);
  // A random integer from [min, max) other than ignore. Throws std::invalid_argument when the
  // range holds no such value.
  static int GetARandomNumber(int ignore, int min, int max);
  // Linear map of value from [from1, to1] onto [from2, to2], not clamped.
  static float Remap(float value, float from1, float to1, float from2, float to2);

  // A member of E named by value, letter case ignored, or given as the decimal number of a
  // member. Throws std::invalid_argument for any other text.
  template <ReflectedEnum E>
  static E ParseEnum(std::string_view value);

  // True when the renderer's world box lies at least partly inside the camera's frustum.
  static bool IsVisibleFrom(const Renderer& renderer, const Camera& camera);
  // The same answer, mostly without posing the skeleton: asked for every enemy every frame.
  static bool IsVisibleFrom(const SkinnedMeshRenderer& renderer, const Camera& camera);

  // A short message over the game through the device's toast. Returns at once.
  static void ShowAndroidToastMessage(std::string_view message);

  // Extremes of a set of mesh vertices along x and z, starting from the origin.
  static MeshHeightWidth CalculateAllSidePoints(const Mesh& mesh);
  static MeshHeightWidth CalculateAllSidePoints(std::span<const glm::vec3> vertices);

 private:
  static std::string_view Trim(std::string_view text);
  static bool EqualsIgnoringCase(std::string_view a, std::string_view b);
  static std::string JoinNames(std::span<const std::string_view> names);
};

template <ReflectedEnum E>
E Utility::ParseEnum(std::string_view value) {
  const std::span<const std::string_view> names = EnumNames(E{});
  const std::string_view text = Trim(value);
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (EqualsIgnoringCase(text, names[i])) {
      return static_cast<E>(i);
    }
  }
  // A leading '+' is a valid sign for the class library's parser but not for from_chars;
  // a second sign after it ("+-0") is not a number.
  const bool plus = text.starts_with('+');
  const std::string_view digits = plus ? text.substr(1) : text;
  int number = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  const bool isNumber = !digits.empty() && !(plus && digits.starts_with('-')) &&
                        error == std::errc{} && end == digits.data() + digits.size();
  if (isNumber && number >= 0 && static_cast<std::size_t>(number) < names.size()) {
    return static_cast<E>(number);
  }
  throw std::invalid_argument("Requested value '" + std::string(value) +
                              "' names no member of the enumeration (" + JoinNames(names) + ")");
}

}  // namespace bonk
