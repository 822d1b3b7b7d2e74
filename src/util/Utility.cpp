/*
 * The helpers keep no state of their own. The two that reject random values first check that an
 * acceptable one exists, because their loops end only by finding it, and they take a varying
 * number of draws. The trimming, comparing and joining at the end serve ParseEnum in the header.
 */
#include "util/Utility.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cstdint>

#include "platform/core/Random.h"
#include "platform/device/Device.h"
#include "platform/math/Frustum.h"
#include "platform/math/Vector.h"
#include "platform/render/Camera.h"
#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"
#include "platform/render/SkinnedMeshRenderer.h"

namespace bonk {

glm::vec3 Utility::RandomVector(float magnitude) {
  // Separate statements keep the draws in x, y, z order.
  const float x = Random::Range(-1.0f, 1.0f);
  const float y = Random::Range(-1.0f, 1.0f);
  const float z = Random::Range(-1.0f, 1.0f);
  // Points in the corners of the cube are pulled back to the unit sphere before scaling: (1, 1,
  // 1), of length about 1.73, becomes about (0.58, 0.58, 0.58).
  return ClampMagnitude(glm::vec3(x, y, z), 1.0f) * magnitude;
}

std::vector<int> Utility::GetRandomUniqueArray(int size, int min, int max) {
  // Widened to 64 bits because max - min can overflow an int. A reversed range counts as empty, so
  // it still accepts a size of 0.
  const std::int64_t available = std::max<std::int64_t>(0, std::int64_t{max} - min);
  if (size < 0 || size > available) {
    throw std::invalid_argument(
        fmt::format("GetRandomUniqueArray: cannot draw {} distinct values from [{}, {}), which "
                    "holds {}",
                    size, min, max, available));
  }
  std::vector<int> values(static_cast<std::size_t>(size));
  int stored = 0;
  while (stored < size) {
    const int n = Random::Range(min, max);
    // Only the filled front part is searched: the zeros beyond it would pass for drawn values, and
    // a drawn 0 would be refused.
    const auto end = values.begin() + stored;
    if (std::find(values.begin(), end, n) == end) {
      values[static_cast<std::size_t>(stored)] = n;
      ++stored;
    }
  }
  return values;
}

int Utility::GetARandomNumber(int ignore, int min, int max) {
  const std::int64_t available = std::int64_t{max} - min;
  // [5, 6) with 5 ignored is the one kind of non-empty range with nothing to return; two or more
  // values leave at least one.
  const bool onlyIgnore = available == 1 && min == ignore;
  if (available <= 0 || onlyIgnore) {
    throw std::invalid_argument(fmt::format(
        "GetARandomNumber: [{}, {}) holds no value other than the ignored {}", min, max, ignore));
  }
  for (;;) {
    const int n = Random::Range(min, max);
    if (n != ignore) {
      return n;
    }
  }
}

float Utility::Remap(float value, float from1, float to1, float from2, float to2) {
  // 5 from [0, 10] onto [100, 200] gives 100 + 0.5 * 100 = 150. from1 and to1 must differ, as
  // their difference is the divisor.
  return from2 + (value - from1) / (to1 - from1) * (to2 - from2);
}

bool Utility::IsVisibleFrom(const Renderer& renderer, const Camera& camera) {
  return TestPlanesAABB(camera.FrustumPlanes(), renderer.WorldBounds());
}

bool Utility::IsVisibleFrom(const SkinnedMeshRenderer& renderer, const Camera& camera) {
  return renderer.TouchesPlanes(camera.FrustumPlanes());
}

void Utility::ShowAndroidToastMessage(std::string_view message) {
  Device::Current().ShowToast(message);
}

MeshHeightWidth Utility::CalculateAllSidePoints(const Mesh& mesh) {
  return CalculateAllSidePoints(mesh.positions);
}

MeshHeightWidth Utility::CalculateAllSidePoints(std::span<const glm::vec3> vertices) {
  MeshHeightWidth sides;
  // A side with no vertex beyond the origin keeps the origin: x values of 2 and 5 leave leftMost
  // at zero.
  for (const glm::vec3& v : vertices) {
    if (v.z > sides.forwardMost.z) {
      sides.forwardMost = v;
    }
    if (v.z < sides.backMost.z) {
      sides.backMost = v;
    }
    if (v.x > sides.rightMost.x) {
      sides.rightMost = v;
    }
    if (v.x < sides.leftMost.x) {
      sides.leftMost = v;
    }
  }
  // Measured between whole vertices, not along one axis: (-1, 0, 0) and (1, 2, 0) give about 2.83,
  // not 2.
  sides.width = Distance(sides.leftMost, sides.rightMost);
  sides.length = Distance(sides.backMost, sides.forwardMost);
  return sides;
}

std::string_view Utility::Trim(std::string_view text) {
  // Without the cast a byte above 127 could reach isspace as a negative value, which is undefined.
  const auto isSpace = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  while (!text.empty() && isSpace(text.front())) {
    text.remove_prefix(1);
  }
  while (!text.empty() && isSpace(text.back())) {
    text.remove_suffix(1);
  }
  return text;
}

bool Utility::EqualsIgnoringCase(std::string_view a, std::string_view b) {
  // Equal sizes let the loop index both views with the same i.
  if (a.size() != b.size()) {
    return false;
  }
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto ca = static_cast<unsigned char>(a[i]);
    const auto cb = static_cast<unsigned char>(b[i]);
    if (std::tolower(ca) != std::tolower(cb)) {
      return false;
    }
  }
  return true;
}

std::string Utility::JoinNames(std::span<const std::string_view> names) {
  return fmt::format("{}", fmt::join(names, ", "));
}

}  // namespace bonk
