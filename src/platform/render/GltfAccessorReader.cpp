/*
 * Turns an accessor index into a flat array of floats, vectors or 32-bit unsigned numbers. Locate
 * checks the accessor, its buffer view and its buffer, and returns a View whose pointer, stride
 * and count the copying code then uses without further checks. Floats are copied, normalised
 * integers go through Normalise, and unsigned integers through Widen. Each of these has a short
 * path for packed data and a slower one that steps by the stride. Problems end in Fail, which
 * throws.
 */
#include "platform/render/GltfAccessorReader.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <type_traits>

#include "platform/render/GltfDocument.h"
#include "platform/render/ModelError.h"

namespace bonk {
namespace {

// Zero marks a type this reader doesn't know; Locate turns it into an error before the size is
// used in a division.
int ComponentSize(int componentType) {
  switch (componentType) {
    case kGltfByte:
    case kGltfUnsignedByte:
      return 1;
    case kGltfShort:
    case kGltfUnsignedShort:
      return 2;
    case kGltfUnsignedInt:
    case kGltfFloat:
      return 4;
    default:
      return 0;
  }
}

// Copies the bytes instead of casting the pointer, because a number in the file's data may sit at
// an address not aligned for T. The bytes are taken in the machine's own order.
template <class T>
T Load(const unsigned char* at) {
  T value;
  std::memcpy(&value, at, sizeof(T));
  return value;
}

// An integer scaled to [0, 1] or [-1, 1].
template <class T>
float Scale(T raw) {
  constexpr float kLargest = static_cast<float>(std::numeric_limits<T>::max());
  const float value = static_cast<float>(raw) / kLargest;
  // Signed types reach one step further below zero than above: the byte -128 gives -128 / 127,
  // about -1.008, which is raised to -1.
  return std::is_signed_v<T> ? std::max(value, -1.0f) : value;
}

// Every byte's scaled value, worked out once: colours and weights are mostly bytes.
template <class T>
const std::array<float, 256>& ByteScales() {
  static_assert(sizeof(T) == 1);
  static const std::array<float, 256> scales = [] {
    std::array<float, 256> values{};
    for (std::size_t byte = 0; byte < values.size(); ++byte) {
      // The index is the raw unsigned byte, and the cast gives it T's meaning: for a signed byte,
      // entry 200 holds the value of -56, about -0.44.
      values[byte] = Scale(static_cast<T>(byte));
    }
    return values;
  }();
  return scales;
}

// Reads one scaled value of type T. The byte table is fetched here, once per run of numbers:
// each fetch checks that the table is built, which costs as much as the read itself.
template <class T>
auto ScalerOf() {
  // The two branches return different lambda types, so the choice must be made at compile time for
  // the auto return type to work.
  if constexpr (sizeof(T) == 1) {
    const std::array<float, 256>* table = &ByteScales<T>();
    return [table](const unsigned char* at) { return (*table)[*at]; };
  } else {
    return [](const unsigned char* at) { return Scale(Load<T>(at)); };
  }
}

// Integers scaled, with the loop for one component type; out takes the floats' bytes.
template <class T>
void Normalise(const unsigned char* first, std::size_t stride, std::size_t count,
               std::size_t perElement, unsigned char* out) {
  // Packed elements, as most files have, are one run of numbers, in a loop plain enough for
  // the compiler to work on several numbers at once. out is the floats' own storage.
  if (stride == perElement * sizeof(T)) {
    // Relies on out pointing at real, aligned float storage, which ReadFloats and ReadVectors
    // provide from their vectors.
    float* const values = reinterpret_cast<float*>(out);
    for (std::size_t n = 0; n < count * perElement; ++n) {
      values[n] = Scale(Load<T>(first + n * sizeof(T)));
    }
    return;
  }
  const auto scaled = ScalerOf<T>();
  // Moves out along by one float per call, so the output is packed however far apart the elements
  // lie.
  const auto put = [&out](float value) {
    std::memcpy(out, &value, sizeof(float));
    out += sizeof(float);
  };
  for (std::size_t i = 0; i < count; ++i) {
    // Bytes between elements are stepped over: three colour bytes with a stride of 4 are read at
    // 0, 1, 2, then 4, 5, 6.
    const unsigned char* element = first + i * stride;
    for (std::size_t c = 0; c < perElement; ++c) {
      put(scaled(element + c * sizeof(T)));
    }
  }
}

}  // namespace

// Keeps a reference to the document, not a copy, so the document must outlive the reader.
GltfAccessorReader::GltfAccessorReader(const GltfDocument& gltf, std::string source)
    : gltf_(gltf), source_(std::move(source)) {}

// The message runs from file to part to problem. Callers rely on this never returning: they go on
// to use what they have just checked.
void GltfAccessorReader::Fail(std::string_view what, const std::string& problem) const {
  throw ModelError(fmt::format("{}: {}: {}", source_, what, problem));
}

// The returned reference points into the document's own list.
const GltfAccessor& GltfAccessorReader::Find(int accessor, std::string_view what) const {
  if (accessor < 0 || static_cast<std::size_t>(accessor) >= gltf_.accessors.size()) {
    Fail(what, fmt::format("accessor {} does not exist", accessor));
  }
  return gltf_.accessors[static_cast<std::size_t>(accessor)];
}

// Zero or less stands for an element type that wasn't recognised, so callers can size arrays with
// the result.
int GltfAccessorReader::ComponentCount(int accessor, std::string_view what) const {
  const int count = Find(accessor, what).components;
  if (count <= 0) {
    Fail(what, fmt::format("accessor {} has an unknown element type", accessor));
  }
  return count;
}

std::size_t GltfAccessorReader::ElementCount(int accessor, std::string_view what) const {
  return Find(accessor, what).count;
}

// Does the checking for all the reads. The order matters: indexes are checked before they are
// used, the element count before the sums, and the stride before the end of the data is worked out
// from it.
GltfAccessorReader::View GltfAccessorReader::Locate(int index, int components,
                                                    std::string_view what) const {
  const GltfAccessor& accessor = Find(index, what);
  if (accessor.sparse) {
    Fail(what, fmt::format("accessor {} is sparse, which is not supported", index));
  }
  if (ComponentCount(index, what) != components) {
    Fail(what, fmt::format("accessor {} has {} components per element, expected {}", index,
                           ComponentCount(index, what), components));
  }
  const int componentSize = ComponentSize(accessor.componentType);
  if (componentSize <= 0) {
    Fail(what, fmt::format("accessor {} has an unknown component type", index));
  }
  View view;
  view.count = accessor.count;
  view.componentType = accessor.componentType;
  view.componentSize = static_cast<std::size_t>(componentSize);
  view.normalized = accessor.normalized;
  // An empty accessor needs no buffer view. Its View has a null first and a stride of 0, so code
  // that takes a View must not touch first when count is 0.
  if (accessor.count == 0) {
    return view;
  }
  const auto viewIndex = static_cast<std::size_t>(accessor.bufferView);
  if (accessor.bufferView < 0 || viewIndex >= gltf_.bufferViews.size()) {
    Fail(what, fmt::format("accessor {} has no buffer view", index));
  }
  const GltfBufferView& bufferView = gltf_.bufferViews[viewIndex];
  if (bufferView.buffer < 0 ||
      static_cast<std::size_t>(bufferView.buffer) >= gltf_.buffers.size()) {
    Fail(what, fmt::format("buffer view {} has no buffer", viewIndex));
  }
  const std::span<const unsigned char> data =
      gltf_.buffers[static_cast<std::size_t>(bufferView.buffer)];
  // Every element takes at least one byte; this also keeps the sums below from wrapping.
  if (accessor.count > bufferView.byteLength) {
    Fail(what, fmt::format("accessor {} counts more elements than its buffer view holds", index));
  }
  const std::uint64_t elementSize = view.componentSize * static_cast<std::uint64_t>(components);
  // A stride of 0 in the file means packed elements, so it is replaced by the element's size.
  const std::size_t stride = bufferView.byteStride == 0 ? elementSize : bufferView.byteStride;
  // A stride below the element's size would make elements overlap, and one that isn't a multiple
  // of the component's size would put numbers off their boundaries.
  if (stride % view.componentSize != 0 || stride < elementSize) {
    Fail(what, fmt::format("buffer view {} has a bad stride", viewIndex));
  }
  view.stride = stride;
  const std::uint64_t viewEnd = std::uint64_t{bufferView.byteOffset} + bufferView.byteLength;
  // The last element needs only its own bytes, not a whole stride: three elements of 12 bytes with
  // stride 16 end at 2 * 16 + 12 = 44, so a view of 44 bytes is enough.
  const std::uint64_t lastByte = std::uint64_t{accessor.byteOffset} +
                                 std::uint64_t{view.stride} * (accessor.count - 1) + elementSize;
  if (viewEnd > data.size()) {
    Fail(what, fmt::format("buffer view {} runs past the end of its buffer", viewIndex));
  }
  // The accessor's end is relative to the view. Together with the test above, this places the last
  // element inside the buffer as well.
  if (lastByte > bufferView.byteLength) {
    Fail(what, fmt::format("accessor {} runs past the end of buffer view {}", index, viewIndex));
  }
  view.first = data.data() + bufferView.byteOffset + accessor.byteOffset;
  return view;
}

GltfAccessorReader::View GltfAccessorReader::LocateFloats(int accessor, int components,
                                                          std::string_view what) const {
  const View view = Locate(accessor, components, what);
  // Plain integers are refused because nothing says how to scale them.
  if (view.componentType != kGltfFloat && !view.normalized) {
    Fail(what, fmt::format("accessor {} must hold floats or normalised integers", accessor));
  }
  return view;
}

std::vector<float> GltfAccessorReader::ReadFloats(int accessor, int components,
                                                  std::string_view what) const {
  const View view = LocateFloats(accessor, components, what);
  const auto perElement = static_cast<std::size_t>(components);
  std::vector<float> values(view.count * perElement);
  FillFloats(view, perElement, reinterpret_cast<unsigned char*>(values.data()));
  return values;
}

template <class Vector>
std::vector<Vector> GltfAccessorReader::ReadVectors(int accessor, std::string_view what) const {
  // A vector type with padding would break the fill below, which writes the floats as one unbroken
  // run.
  static_assert(sizeof(Vector) == Vector::length() * sizeof(float));
  const View view = LocateFloats(accessor, Vector::length(), what);
  std::vector<Vector> values(view.count);
  FillFloats(view, Vector::length(), reinterpret_cast<unsigned char*>(values.data()));
  return values;
}

// The template's body is in this file, so other files can link only to the types listed here; a
// new vector type needs its own line.
template std::vector<glm::vec2> GltfAccessorReader::ReadVectors(int, std::string_view) const;
template std::vector<glm::vec3> GltfAccessorReader::ReadVectors(int, std::string_view) const;
template std::vector<glm::vec4> GltfAccessorReader::ReadVectors(int, std::string_view) const;

void GltfAccessorReader::FillFloats(const View& view, std::size_t perElement, unsigned char* out) {
  if (view.count == 0) {
    return;
  }
  if (view.componentType == kGltfFloat) {
    CopyElements(view, perElement * sizeof(float), out);
    return;
  }
  // Taking the function as a pointer lets one call serve each component type, so the switch below
  // only has to pick the instance.
  const auto normalise = [&](auto* function) {
    function(view.first, view.stride, view.count, perElement, out);
  };
  switch (view.componentType) {
    case kGltfUnsignedByte:
      normalise(&Normalise<std::uint8_t>);
      break;
    case kGltfUnsignedShort:
      normalise(&Normalise<std::uint16_t>);
      break;
    case kGltfByte:
      normalise(&Normalise<std::int8_t>);
      break;
    case kGltfShort:
      normalise(&Normalise<std::int16_t>);
      break;
    default:
      // glTF normalises no other integers: they read as zero.
      std::memset(out, 0, view.count * perElement * sizeof(float));
      break;
  }
}

// The normalised flag plays no part here: the integers come back as stored. Signed and float
// components are refused.
std::vector<std::uint32_t> GltfAccessorReader::ReadUnsigned(int accessor, int components,
                                                            std::string_view what) const {
  const View view = Locate(accessor, components, what);
  const auto perElement = static_cast<std::size_t>(components);
  switch (view.componentType) {
    case kGltfUnsignedByte:
      return Widen<std::uint8_t>(view, perElement);
    case kGltfUnsignedShort:
      return Widen<std::uint16_t>(view, perElement);
    case kGltfUnsignedInt:
      return Widen<std::uint32_t>(view, perElement);
    default:
      Fail(what, fmt::format("accessor {} must hold unsigned integers", accessor));
  }
}

// elementBytes must be the true size of the view's elements, since Locate checked the range for
// that size only. out needs room for count times as many bytes.
void GltfAccessorReader::CopyElements(const View& view, std::size_t elementBytes, void* out) {
  if (view.count == 0) {
    return;
  }
  auto* bytes = static_cast<unsigned char*>(out);
  // Tightly packed data, as most files have, comes over in one piece.
  if (view.stride == elementBytes) {
    std::memcpy(bytes, view.first, elementBytes * view.count);
    return;
  }
  // Only the source steps by the stride; the gaps between elements are left out of the output.
  for (std::size_t i = 0; i < view.count; ++i) {
    std::memcpy(bytes + i * elementBytes, view.first + i * view.stride, elementBytes);
  }
}

// Numbers are converted one at a time, since their size changes. T is unsigned, so a byte of 200
// stays 200 and isn't sign-extended.
template <class T>
std::vector<std::uint32_t> GltfAccessorReader::Widen(const View& view, std::size_t perElement) {
  std::vector<std::uint32_t> values(view.count * perElement);
  // Packed elements in one run, as for floats.
  if (view.stride == perElement * sizeof(T)) {
    for (std::size_t n = 0; n < values.size(); ++n) {
      values[n] = Load<T>(view.first + n * sizeof(T));
    }
    return values;
  }
  std::uint32_t* out = values.data();
  for (std::size_t i = 0; i < view.count; ++i) {
    const unsigned char* element = view.first + i * view.stride;
    for (std::size_t c = 0; c < perElement; ++c) {
      *out++ = Load<T>(element + c * sizeof(T));
    }
  }
  return values;
}

}  // namespace bonk
