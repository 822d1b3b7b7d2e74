/*
 * Reads every primitive of one glTF mesh into arrays of its own, checks them, and joins them into
 * one engine mesh. No primitive is appended until all are read, because one primitive's colours,
 * texture coordinates, missing normals or joints decide how the others are stored. Joining shifts
 * each primitive's indices past the vertices already present and records its run as a sub-mesh.
 * Only the joined mesh is mirrored into engine space; the bounds and any missing normals are then
 * worked out from the mirrored positions. The code after a reader.Fail call counts on that call
 * not returning.
 */
#include "platform/render/GltfMeshReader.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/render/GltfAccessorReader.h"
#include "platform/render/GltfDocument.h"
#include "platform/render/Handedness.h"

namespace bonk {
namespace {

// One primitive as the file gives it, before mirroring. An optional attribute that is absent stays
// an empty vector, and indices count from the primitive's own first vertex until Append shifts
// them. Append may move the arrays out, so a primitive can be appended only once.
struct PrimitiveData {
  std::vector<glm::vec3> positions;
  std::vector<glm::vec3> normals;
  std::vector<glm::vec4> colors;
  std::vector<glm::vec2> uvs;
  std::vector<glm::u16vec4> joints;
  std::vector<glm::vec4> weights;
  std::vector<std::uint32_t> indices;
};

std::vector<glm::vec3> ReadVec3(const GltfAccessorReader& reader, int accessor,
                                const std::string& what) {
  return reader.ReadVectors<glm::vec3>(accessor, what);
}

// Four-component colours are read directly; three-component ones are widened to RGBA with an alpha
// of 1.
std::vector<glm::vec4> ReadColors(const GltfAccessorReader& reader, int accessor,
                                  const std::string& what) {
  const int components = reader.ComponentCount(accessor, what);
  if (components != 3 && components != 4) {
    reader.Fail(what, "colours must be VEC3 or VEC4");
  }
  if (components == 4) {
    return reader.ReadVectors<glm::vec4>(accessor, what);
  }
  const std::vector<float> raw = reader.ReadFloats(accessor, components, what);
  std::vector<glm::vec4> values;
  const auto step = static_cast<std::size_t>(components);
  // Testing the last component of a group keeps a partial group from being read: with a step of 3
  // and 7 floats, the groups at 0 and 3 are taken and the lone float at 6 is left.
  for (std::size_t i = 0; i + step - 1 < raw.size(); i += step) {
    values.emplace_back(raw[i], raw[i + 1], raw[i + 2], components == 4 ? raw[i + 3] : 1.0f);
  }
  return values;
}

PrimitiveData ReadPrimitive(const GltfAccessorReader& reader, const GltfPrimitive& primitive,
                            const std::string& what) {
  if (primitive.mode != kGltfTriangles) {
    reader.Fail(what, "only triangle lists are supported");
  }
  const int position = primitive.position;
  if (position < 0) {
    reader.Fail(what, "has no POSITION attribute");
  }
  PrimitiveData data;
  data.positions = ReadVec3(reader, position, what + " POSITION");
  const std::size_t count = data.positions.size();
  // Attributes are matched to vertices by position in their arrays, so one of another length would
  // give the wrong values to every primitive appended after this one. It is called only for
  // attributes that are present.
  auto checkCount = [&](std::size_t size, const char* attribute) {
    if (size != count) {
      reader.Fail(what, fmt::format("{} has {} elements for {} positions", attribute, size, count));
    }
  };
  if (const int normal = primitive.normal; normal >= 0) {
    data.normals = ReadVec3(reader, normal, what + " NORMAL");
    checkCount(data.normals.size(), "NORMAL");
  }
  if (const int color = primitive.color; color >= 0) {
    data.colors = ReadColors(reader, color, what + " COLOR_0");
    checkCount(data.colors.size(), "COLOR_0");
  }
  if (const int uv = primitive.uv; uv >= 0) {
    data.uvs = reader.ReadVectors<glm::vec2>(uv, what + " TEXCOORD_0");
    checkCount(data.uvs.size(), "TEXCOORD_0");
  }
  const int joints = primitive.joints;
  const int weights = primitive.weights;
  // The two tests differ exactly when one attribute is present without the other.
  if ((joints >= 0) != (weights >= 0)) {
    reader.Fail(what, "JOINTS_0 and WEIGHTS_0 come together");
  }
  if (joints >= 0) {
    const std::vector<std::uint32_t> rawJoints = reader.ReadUnsigned(joints, 4, what + " JOINTS_0");
    data.weights = reader.ReadVectors<glm::vec4>(weights, what + " WEIGHTS_0");
    data.joints.resize(rawJoints.size() / 4);
    // The joints arrive as one flat list, four to a vertex, so vertex 2 takes elements 8 to 11.
    for (std::size_t v = 0; v < data.joints.size(); ++v) {
      const std::uint32_t* joint = rawJoints.data() + v * 4;
      data.joints[v] = glm::u16vec4(joint[0], joint[1], joint[2], joint[3]);
    }
    checkCount(data.joints.size(), "JOINTS_0");
    checkCount(data.weights.size(), "WEIGHTS_0");
  }
  if (primitive.indices >= 0) {
    data.indices = reader.ReadUnsigned(primitive.indices, 1, what + " indices");
  } else {
    // Without an index list the vertices are used in order: 6 positions give indices 0 to 5, which
    // is two triangles.
    for (std::uint32_t i = 0; i < count; ++i) {
      data.indices.push_back(i);
    }
  }
  if (data.indices.size() % 3 != 0) {
    reader.Fail(what, fmt::format("{} indices do not make whole triangles", data.indices.size()));
  }
  // The largest index first, in a loop the compiler can run several indices at a time; only
  // a bad one needs the search for the first that is out of range.
  std::uint32_t largest = 0;
  for (const std::uint32_t index : data.indices) {
    largest = std::max(largest, index);
  }
  // The empty test matters because largest starts at 0: with no vertices and no indices, 0 >= 0
  // would hold and the search would return end(), which must not be dereferenced.
  if (!data.indices.empty() && largest >= count) {
    const auto bad = std::find_if(data.indices.begin(), data.indices.end(),
                                  [count](std::uint32_t index) { return index >= count; });
    reader.Fail(what, fmt::format("index {} past the last of {} vertices", *bad, count));
  }
  return data;
}

// An index outside the material list, such as -1, gives a default material instead of an error.
// The texture is found in two steps, from texture to image and from image to its uri, and a break
// at either step leaves the texture path empty.
Material ReadMaterial(const GltfDocument& gltf, int index, const std::string& textureFolder) {
  if (index < 0 || static_cast<std::size_t>(index) >= gltf.materials.size()) {
    return Material{};
  }
  const GltfMaterial& source = gltf.materials[static_cast<std::size_t>(index)];
  Material material;
  material.name = source.name;
  const std::vector<double>& factor = source.baseColorFactor;
  // A factor without exactly four numbers leaves the default white.
  if (factor.size() == 4) {
    material.color = Color(factor[0], factor[1], factor[2], factor[3]);
  }
  const int texture = source.baseColorTexture;
  if (texture >= 0 && static_cast<std::size_t>(texture) < gltf.textures.size()) {
    const int image = gltf.textures[static_cast<std::size_t>(texture)];
    if (image >= 0 && static_cast<std::size_t>(image) < gltf.images.size()) {
      const std::string& uri = gltf.images[static_cast<std::size_t>(image)];
      // Embedded images have no path of their own; files next to the model keep theirs.
      if (!uri.empty() && !uri.starts_with("data:")) {
        // "models" and "crate.png" give "models/crate.png"; an empty folder is left out so that
        // the path does not begin with a slash.
        material.texture.path = textureFolder.empty() ? uri : textureFolder + "/" + uri;
      }
    }
  }
  return material;
}

// The first primitive's arrays are taken over whole; later ones are copied after them.
template <class T>
void AppendArray(std::vector<T>& to, std::vector<T>& from) {
  if (to.empty()) {
    to = std::move(from);
  } else {
    to.insert(to.end(), from.begin(), from.end());
  }
}

// Appends one primitive, filling attributes that only some primitives have.
void Append(Mesh& mesh, PrimitiveData& data, bool colors, bool uvs, bool skinned) {
  // Both numbers must be taken before the arrays are appended: base is where this primitive's
  // vertices will start, and AppendArray may empty data.positions, after which count would be 0
  // and the resizes below would throw away the attributes.
  const auto base = static_cast<std::uint32_t>(mesh.positions.size());
  const std::size_t count = data.positions.size();
  SubMesh sub;
  sub.firstIndex = static_cast<std::uint32_t>(mesh.indices.size());
  sub.indexCount = static_cast<std::uint32_t>(data.indices.size());
  AppendArray(mesh.positions, data.positions);
  AppendArray(mesh.normals, data.normals);
  if (colors) {
    // When another primitive has colours, this one needs them too, or the array would no longer
    // line up with the positions. White leaves the material's colour unchanged, and resize adds
    // nothing when the colours are already there.
    data.colors.resize(count, glm::vec4(1.0f));
    AppendArray(mesh.colors, data.colors);
  }
  if (uvs) {
    data.uvs.resize(count, glm::vec2(0.0f));
    AppendArray(mesh.uvs, data.uvs);
  }
  // Nothing is filled in here, since ReadGltfMesh refuses a mix of skinned and rigid primitives.
  if (skinned) {
    AppendArray(mesh.joints, data.joints);
    AppendArray(mesh.weights, data.weights);
  }
  // With nothing before it the primitive's indices are already right and can be moved;
  // sub.indexCount was stored earlier because the move empties the list.
  if (base == 0 && mesh.indices.empty()) {
    mesh.indices = std::move(data.indices);
  } else {
    for (const std::uint32_t index : data.indices) {
      // After a first primitive of 4 vertices, index 2 of the second becomes 6.
      mesh.indices.push_back(base + index);
    }
  }
  mesh.subMeshes.push_back(sub);
}

// Mirrors X; swapping two corners keeps every triangle facing out.
void ToEngineSpace(Mesh& mesh) {
  for (glm::vec3& p : mesh.positions) {
    p = MirrorX(p);
  }
  for (glm::vec3& n : mesh.normals) {
    n = MirrorX(n);
  }
  // Triangle (4, 5, 6) becomes (4, 6, 5). Each primitive holds whole triangles, so the swaps stay
  // inside their sub-mesh and its range remains correct.
  for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
    std::swap(mesh.indices[i + 1], mesh.indices[i + 2]);
  }
}

}  // namespace

// meshIndex is used unchecked and must be a valid index into gltf.meshes.
ModelMesh ReadGltfMesh(const GltfDocument& gltf, const GltfAccessorReader& reader, int meshIndex,
                       const std::string& textureFolder) {
  const GltfMesh& source = gltf.meshes[static_cast<std::size_t>(meshIndex)];
  const std::string name = source.name.empty() ? fmt::format("mesh {}", meshIndex)
                                               : fmt::format("mesh \"{}\"", source.name);
  std::vector<PrimitiveData> primitives;
  bool colors = false;
  bool uvs = false;
  bool missingNormals = false;
  std::size_t skinnedCount = 0;
  for (std::size_t p = 0; p < source.primitives.size(); ++p) {
    primitives.push_back(
        ReadPrimitive(reader, source.primitives[p], fmt::format("{} primitive {}", name, p)));
    colors = colors || !primitives.back().colors.empty();
    uvs = uvs || !primitives.back().uvs.empty();
    missingNormals = missingNormals || primitives.back().normals.empty();
    skinnedCount += primitives.back().joints.empty() ? 0 : 1;
  }
  // Joints and weights are stored for all of the vertices or for none, so the count has to be zero
  // or every primitive.
  if (skinnedCount != 0 && skinnedCount != primitives.size()) {
    reader.Fail(name, "some primitives are skinned and some are not");
  }
  auto mesh = std::make_shared<Mesh>();
  mesh->name = source.name;
  ModelMesh result;
  for (std::size_t p = 0; p < primitives.size(); ++p) {
    // One primitive without normals means they are recalculated for the whole mesh, so those of
    // the others are dropped here instead of being copied and then overwritten.
    if (missingNormals) {
      primitives[p].normals.clear();
    }
    Append(*mesh, primitives[p], colors, uvs, skinnedCount != 0);
    // Pushed in step with the sub-meshes, so materials[p] belongs to subMeshes[p].
    result.materials.push_back(ReadMaterial(gltf, source.primitives[p].material, textureFolder));
  }
  ToEngineSpace(*mesh);
  if (missingNormals) {
    mesh->RecalculateNormals();
  }
  // The bounds have to follow the mirroring: an x range of 1 to 3 has become -3 to -1.
  mesh->RecalculateBounds();
  // A last check on the joined arrays, after normals have been filled in and indices shifted.
  if (const std::string problem = mesh->Problem(); !problem.empty()) {
    reader.Fail(name, problem);
  }
  result.mesh = std::move(mesh);
  return result;
}

}  // namespace bonk
