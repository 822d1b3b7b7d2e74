// Reads the typed arrays of a parsed glTF file. Every element's place is checked against its
// buffer view and buffer first, so a damaged file gives a ModelError, never a stray read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace bonk {

struct GltfDocument;
struct GltfAccessor;

class GltfAccessorReader {
 public:
  // source names the file in messages.
  GltfAccessorReader(const GltfDocument& gltf, std::string source);

  // Elements of `components` numbers each, flattened. Float data is read as is, integer data
  // only when the accessor is normalised (then scaled to [0, 1] or [-1, 1]).
  std::vector<float> ReadFloats(int accessor, int components, std::string_view what) const;
  // The same, as vectors of their own size (glm::vec2, vec3 or vec4) in one copy.
  template <class Vector>
  std::vector<Vector> ReadVectors(int accessor, std::string_view what) const;
  // Unsigned integer data (indices, joint numbers), `components` numbers per element.
  std::vector<std::uint32_t> ReadUnsigned(int accessor, int components,
                                          std::string_view what) const;
  // Number of components of the accessor's element type (3 for VEC3), for attributes that
  // allow more than one.
  int ComponentCount(int accessor, std::string_view what) const;
  std::size_t ElementCount(int accessor, std::string_view what) const;

  [[noreturn]] void Fail(std::string_view what, const std::string& problem) const;

 private:
  struct View {
    const unsigned char* first = nullptr;
    std::size_t stride = 0;
    std::size_t count = 0;
    int componentType = 0;
    std::size_t componentSize = 0;
    bool normalized = false;
  };

  const GltfAccessor& Find(int accessor, std::string_view what) const;
  View Locate(int accessor, int components, std::string_view what) const;
  // A view that ReadFloats can read: floats or normalised integers.
  View LocateFloats(int accessor, int components, std::string_view what) const;
  // The view's values as floats, packed at out.
  static void FillFloats(const View& view, std::size_t perElement, unsigned char* out);
  // The view's elements of elementBytes each, packed one after another at out.
  static void CopyElements(const View& view, std::size_t elementBytes, void* out);
  // Unsigned components of type T as 32-bit numbers.
  template <class T>
  static std::vector<std::uint32_t> Widen(const View& view, std::size_t perElement);

  const GltfDocument& gltf_;
  std::string source_;
};

}  // namespace bonk
