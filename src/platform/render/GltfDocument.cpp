/*
 * Turns a .gltf or .glb into a GltfDocument: the bytes are loaded, the JSON in them is parsed,
 * then the top-level lists are copied into plain structs. Read and FromBytes differ in where the
 * bytes come from; both store them in the document before calling ReadFileParts, because buffer
 * spans may point into that storage. ObjectFields checks kinds and ranges and puts the place of an
 * error into its message. Format errors travel as GltfFormatError and become ModelError, with the
 * source in front, at the outer edge. References between lists are checked to be whole numbers,
 * not to lie within the list they point into.
 */
#include "platform/render/GltfDocument.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <memory>
#include <optional>
#include <string_view>

#include "platform/render/GltfBinary.h"
#include "platform/render/GltfJson.h"
#include "platform/render/ModelError.h"

namespace bonk {
namespace {

using Kind = GltfJson::Kind;

// One JSON object of the file, read field by field. Wrong kinds of values are errors that
// name the object and the field. Names are only put together for a message.
class ObjectFields {
 public:
  // The largest size_t serves as the marker because 0 is a real position, that of the first
  // element.
  static constexpr std::size_t kNoIndex = std::numeric_limits<std::size_t>::max();

  // The object at `index` of a list (accessors[3]), or the member `key` of `parent` when
  // index is kNoIndex; parent, when given, must outlive this.
  ObjectFields(const GltfJson& json, std::uint32_t object, const ObjectFields* parent,
               std::string_view key, std::size_t index)
      : json_(json), object_(object), parent_(parent), key_(key), index_(index) {
    // All members are set by now, so Fail can already build the name.
    if (json.At(object).kind != Kind::Object) {
      Fail("is not an object");
    }
  }

  // Never returns, so callers can use a value right after the check that guards it, and a function
  // may end in this call without a return.
  [[noreturn]] void Fail(std::string_view problem) const {
    throw GltfFormatError(fmt::format("{} {}", Name(), problem));
  }

  std::optional<std::uint32_t> Find(std::string_view key) const {
    return json_.Member(object_, key);
  }

  // The reference points into the parsed JSON and is valid only as long as that is. Some callers
  // ignore the result and call this just to make a missing field an error, where String, Object or
  // Indices would quietly give nothing.
  const GltfJson::Value& Required(std::string_view key) const {
    const std::optional<std::uint32_t> found = Find(key);
    if (!found) {
      Fail(fmt::format("has no \"{}\"", key));
    }
    return json_.At(*found);
  }

  // Expects a value of kind Number. The parser checks only the form of a number, so one too large
  // for a double, such as 1e999, first fails here. The error is thrown again with the object and
  // the field in front.
  double NumberOf(const GltfJson::Value& value, std::string_view key) const {
    try {
      return value.Number();
    } catch (const GltfFormatError& error) {
      Fail(fmt::format("\"{}\": {}", key, error.what()));
    }
  }

  // A whole number from 0 to `largest`.
  std::size_t Count(const GltfJson::Value& value, std::string_view key, double largest) const {
    // A value of another kind becomes -1, which fails the range check below and so gets the same
    // message. 2.5 fails because its floor is 2, while 2.0 and 2e0 pass as 2.
    const double number = value.kind == Kind::Number ? NumberOf(value, key) : -1.0;
    if (number < 0.0 || number > largest || std::floor(number) != number) {
      Fail(fmt::format("\"{}\" must be a whole number from 0 to {}", key, largest));
    }
    return static_cast<std::size_t>(number);
  }

  // The fallback is for a missing field only; one that is present but not a valid size is an
  // error.
  std::size_t Size(std::string_view key, std::size_t fallback) const {
    const std::optional<std::uint32_t> found = Find(key);
    return found ? Count(json_.At(*found), key, kLargestSize) : fallback;
  }

  std::size_t RequiredSize(std::string_view key) const {
    return Count(Required(key), key, kLargestSize);
  }

  // An index into another list, -1 when absent.
  int Index(std::string_view key) const {
    const std::optional<std::uint32_t> found = Find(key);
    return found ? IndexOf(json_.At(*found), key) : -1;
  }

  int RequiredIndex(std::string_view key) const { return IndexOf(Required(key), key); }

  int Int(std::string_view key, int fallback) const {
    // Index refuses negative numbers in the file, so a result below 0 can only mean that the field
    // is absent. An explicit 0 is kept and does not turn into the fallback.
    const int value = Index(key);
    return value < 0 ? fallback : value;
  }

  // A missing field and an empty string both give an empty result. The text is copied because the
  // document outlives the JSON it came from.
  std::string String(std::string_view key) const {
    const std::optional<std::uint32_t> found = Find(key);
    if (!found) {
      return {};
    }
    const GltfJson::Value& value = json_.At(*found);
    if (value.kind != Kind::String) {
      Fail(fmt::format("\"{}\" must be a string", key));
    }
    return std::string(value.text);
  }

  // Missing counts as false, but 0, 1 and null are errors.
  bool Bool(std::string_view key) const {
    const std::optional<std::uint32_t> found = Find(key);
    if (!found) {
      return false;
    }
    const Kind kind = json_.At(*found).kind;
    if (kind != Kind::True && kind != Kind::False) {
      Fail(fmt::format("\"{}\" must be true or false", key));
    }
    return kind == Kind::True;
  }

  // Calls visit(index) for each element value of an array member; none when absent.
  template <class Visit>
  void ForEachElement(std::string_view key, Visit&& visit) const {
    const std::optional<std::uint32_t> found = Find(key);
    if (!found) {
      return;
    }
    if (json_.At(*found).kind != Kind::Array) {
      Fail(fmt::format("\"{}\" must be an array", key));
    }
    json_.ForEachChild(*found, visit);
  }

  // Empty both when the field is absent and when its array has no elements. The length is not
  // checked, so a rotation of three numbers is passed on as it stands.
  std::vector<double> Numbers(std::string_view key) const {
    std::vector<double> numbers;
    ForEachElement(key, [&](std::uint32_t element) {
      const GltfJson::Value& value = json_.At(element);
      if (value.kind != Kind::Number) {
        Fail(fmt::format("\"{}\" must hold only numbers", key));
      }
      numbers.push_back(NumberOf(value, key));
    });
    return numbers;
  }

  // Each element follows the same rule as a single index, so a -1 in the file is an error and does
  // not end up in the list.
  std::vector<int> Indices(std::string_view key) const {
    std::vector<int> indices;
    ForEachElement(
        key, [&](std::uint32_t element) { indices.push_back(IndexOf(json_.At(element), key)); });
    return indices;
  }

  // A member that must be an object when present.
  std::optional<ObjectFields> Object(std::string_view key) const {
    const std::optional<std::uint32_t> found = Find(key);
    if (!found) {
      return std::nullopt;
    }
    return ObjectFields(json_, *found, this, key, kNoIndex);
  }

  // Calls read(fields) for each object of an array member.
  template <class Read>
  void ForEachObject(std::string_view key, Read read) const {
    std::size_t i = 0;
    ForEachElement(
        key, [&](std::uint32_t element) { read(ObjectFields(json_, element, this, key, i++)); });
  }

  // Asks the parent first, so the path reads from the outside in: the attributes of the third
  // mesh's first primitive are meshes[2].primitives[0].attributes.
  std::string Name() const {
    std::string name = parent_ ? parent_->Name() + "." : std::string();
    name += key_;
    return index_ == kNoIndex ? name : fmt::format("{}[{}]", name, index_);
  }

 private:
  // Sizes stay below 2^53, where doubles still count in ones.
  static constexpr double kLargestSize = 9007199254740992.0;

  // The upper bound is the largest int, so the cast cannot overflow.
  int IndexOf(const GltfJson::Value& value, std::string_view key) const {
    return static_cast<int>(Count(value, key, std::numeric_limits<int>::max()));
  }

  // Held by reference, so the parsed JSON must outlive each ObjectFields made from it.
  const GltfJson& json_;
  std::uint32_t object_;
  const ObjectFields* parent_;
  std::string_view key_;
  std::size_t index_;
};

// Calls read(fields) for each object of a top-level list.
template <class Read>
void ForEach(const GltfJson& json, std::string_view list, Read read) {
  // A missing list counts as an empty one. No ObjectFields stands for the root, so a wrong kind is
  // thrown directly and the elements get no parent.
  const std::optional<std::uint32_t> found = json.Member(GltfJson::kRoot, list);
  if (!found) {
    return;
  }
  if (json.At(*found).kind != Kind::Array) {
    throw GltfFormatError(fmt::format("\"{}\" must be an array", list));
  }
  std::size_t i = 0;
  json.ForEachChild(*found, [&](std::uint32_t element) {
    read(ObjectFields(json, element, nullptr, list, i++));
  });
}

// The caller makes sure that the field is present; a missing one would be reported here as an
// unknown type with an empty name.
int ComponentsOf(const ObjectFields& fields) {
  const std::string type = fields.String("type");
  constexpr std::pair<std::string_view, int> kTypes[] = {
      {"SCALAR", 1}, {"VEC2", 2}, {"VEC3", 3}, {"VEC4", 4}, {"MAT2", 4}, {"MAT3", 9}, {"MAT4", 16}};
  for (const auto& [name, components] : kTypes) {
    if (type == name) {
      return components;
    }
  }
  fields.Fail(fmt::format("has an unknown type \"{}\"", type));
}

// The component type is only known to be a whole number, and for sparse only the presence of the
// field is noted; neither is judged here.
GltfAccessor ReadAccessor(const ObjectFields& fields) {
  GltfAccessor accessor;
  accessor.bufferView = fields.Index("bufferView");
  accessor.byteOffset = fields.Size("byteOffset", 0);
  accessor.count = fields.RequiredSize("count");
  accessor.componentType = fields.RequiredIndex("componentType");
  fields.Required("type");
  accessor.components = ComponentsOf(fields);
  accessor.normalized = fields.Bool("normalized");
  accessor.sparse = fields.Find("sparse").has_value();
  return accessor;
}

GltfBufferView ReadBufferView(const ObjectFields& fields) {
  GltfBufferView view;
  view.buffer = fields.RequiredIndex("buffer");
  view.byteOffset = fields.Size("byteOffset", 0);
  view.byteLength = fields.RequiredSize("byteLength");
  view.byteStride = fields.Size("byteStride", 0);
  // 0 passes and stands for tightly packed elements. 12 and 252 pass too, while 6 and 256 are
  // refused.
  if (view.byteStride > 252 || view.byteStride % 4 != 0) {
    fields.Fail(
        fmt::format("has a byteStride of {}, not a multiple of 4 up to 252", view.byteStride));
  }
  return view;
}

GltfPrimitive ReadPrimitive(const ObjectFields& fields) {
  GltfPrimitive primitive;
  // Object gives nothing for a missing field, which would leave a primitive with all its
  // attributes at -1 and no error. Required rules that out, so the branch below is taken unless an
  // error is thrown.
  fields.Required("attributes");
  if (const std::optional<ObjectFields> attributes = fields.Object("attributes")) {
    primitive.position = attributes->Index("POSITION");
    primitive.normal = attributes->Index("NORMAL");
    primitive.color = attributes->Index("COLOR_0");
    primitive.uv = attributes->Index("TEXCOORD_0");
    primitive.joints = attributes->Index("JOINTS_0");
    primitive.weights = attributes->Index("WEIGHTS_0");
  }
  primitive.indices = fields.Index("indices");
  primitive.material = fields.Index("material");
  primitive.mode = fields.Int("mode", kGltfTriangles);
  return primitive;
}

GltfMesh ReadMesh(const ObjectFields& fields) {
  GltfMesh mesh;
  mesh.name = fields.String("name");
  fields.ForEachObject("primitives", [&](const ObjectFields& primitive) {
    mesh.primitives.push_back(ReadPrimitive(primitive));
  });
  return mesh;
}

GltfMaterial ReadMaterial(const ObjectFields& fields) {
  GltfMaterial material;
  material.name = fields.String("name");
  if (const std::optional<ObjectFields> pbr = fields.Object("pbrMetallicRoughness")) {
    // Numbers gives an empty list for a missing field, which would wipe out the default of four
    // ones.
    if (pbr->Find("baseColorFactor")) {
      material.baseColorFactor = pbr->Numbers("baseColorFactor");
    }
    if (const std::optional<ObjectFields> texture = pbr->Object("baseColorTexture")) {
      material.baseColorTexture = texture->RequiredIndex("index");
    }
  }
  return material;
}

// The matrix and the separate translation, rotation and scale are kept as found; nothing here
// decides between them when a node has both.
GltfNode ReadNode(const ObjectFields& fields) {
  GltfNode node;
  node.name = fields.String("name");
  node.mesh = fields.Index("mesh");
  node.skin = fields.Index("skin");
  node.children = fields.Indices("children");
  node.matrix = fields.Numbers("matrix");
  node.translation = fields.Numbers("translation");
  node.rotation = fields.Numbers("rotation");
  node.scale = fields.Numbers("scale");
  return node;
}

GltfSkin ReadSkin(const ObjectFields& fields) {
  GltfSkin skin;
  skin.name = fields.String("name");
  // Without this a missing list would look like a skin with no joints. A list that is present but
  // empty is accepted.
  fields.Required("joints");
  skin.joints = fields.Indices("joints");
  skin.skeleton = fields.Index("skeleton");
  skin.inverseBindMatrices = fields.Index("inverseBindMatrices");
  return skin;
}

// Channels name their sampler by its position in the same animation. They are read before the
// samplers, so that number is stored without comparing it with the size of the list.
GltfAnimation ReadAnimation(const GltfJson& json, const ObjectFields& fields) {
  GltfAnimation animation;
  animation.name = fields.String("name");
  fields.ForEachObject("channels", [&](const ObjectFields& channel) {
    GltfChannel read;
    read.sampler = channel.RequiredIndex("sampler");
    // A channel without a target, or with a target that names no node, keeps its node at -1. The
    // path is required only once there is a target.
    if (const std::optional<ObjectFields> target = channel.Object("target")) {
      read.node = target->Index("node");
      target->Required("path");
      read.path = target->String("path");
    }
    animation.channels.push_back(std::move(read));
  });
  fields.ForEachObject("samplers", [&](const ObjectFields& sampler) {
    animation.samplers.push_back(GltfSampler{sampler.RequiredIndex("input"),
                                             sampler.RequiredIndex("output"),
                                             sampler.String("interpolation")});
  });
  // Extras are free-form: anything but a true "loop" leaves the clip playing once.
  if (const std::optional<std::uint32_t> extras = fields.Find("extras")) {
    // Member gives nothing when extras is, say, a string or a number; going through Object would
    // make that an error.
    if (const std::optional<std::uint32_t> loop = json.Member(*extras, "loop")) {
      animation.loop = json.At(*loop).kind == Kind::True;
    }
  }
  return animation;
}

struct FileBytes {
  std::unique_ptr<unsigned char[]> data;
  std::size_t size = 0;
};

// The whole file, in storage that is not cleared first: the read fills every byte.
FileBytes ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    throw GltfFormatError(fmt::format("cannot open {}", path.string()));
  }
  in.seekg(0, std::ios::end);
  const std::streamoff end = in.tellg();
  in.seekg(0, std::ios::beg);
  FileBytes bytes;
  // tellg gives -1 on failure, which must not be cast into a huge unsigned size.
  bytes.size = end > 0 ? static_cast<std::size_t>(end) : 0;
  bytes.data = std::make_unique_for_overwrite<unsigned char[]>(bytes.size);
  in.read(reinterpret_cast<char*>(bytes.data.get()), static_cast<std::streamsize>(bytes.size));
  // A read that comes up short sets the fail state, so this also catches a file that shrank after
  // its size was taken. A file of zero bytes is let through and, taken as JSON, fails in the
  // parser.
  if (!in && bytes.size != 0) {
    throw GltfFormatError(fmt::format("cannot read {}", path.string()));
  }
  return bytes;
}

// The document keeps extra buffers as vectors, which cannot take over the array from ReadFile, so
// the bytes are copied.
std::vector<unsigned char> ReadBytes(const std::filesystem::path& path) {
  const FileBytes bytes = ReadFile(path);
  return std::vector<unsigned char>(bytes.data.get(), bytes.data.get() + bytes.size);
}

// Gives the 6-bit value of a character, or -1 outside the alphabet. The padding sign is outside it
// too, so it has to be cut off first.
int Base64Digit(char c) {
  if (c >= 'A' && c <= 'Z') {
    return c - 'A';
  }
  if (c >= 'a' && c <= 'z') {
    return c - 'a' + 26;
  }
  if (c >= '0' && c <= '9') {
    return c - '0' + 52;
  }
  if (c == '+') {
    return 62;
  }
  if (c == '/') {
    return 63;
  }
  return -1;
}

// Shifts in 6 bits per character and takes a byte out once 8 or more are held. In TWFu, T is 19
// and W is 22: together they make 19 * 64 + 22 = 1238 with 12 bits held, and dropping the lowest 4
// leaves 77, the letter M.
std::vector<unsigned char> DecodeBase64(std::string_view text, const std::string& what) {
  while (!text.empty() && text.back() == '=') {
    text.remove_suffix(1);
  }
  std::vector<unsigned char> bytes;
  // Exact once the padding is gone: TWE= leaves 3 characters, and 3 * 3 / 4 is 2 bytes.
  bytes.reserve(text.size() * 3 / 4);
  std::uint32_t bits = 0;
  int held = 0;
  for (const char c : text) {
    const int digit = Base64Digit(c);
    if (digit < 0) {
      throw GltfFormatError(fmt::format("{} has a bad base64 character", what));
    }
    // Bits already written out drift off the top of the word, which does no harm because no more
    // than 12 are in use at a time.
    bits = (bits << 6) | static_cast<std::uint32_t>(digit);
    held += 6;
    if (held >= 8) {
      held -= 8;
      bytes.push_back(static_cast<unsigned char>((bits >> held) & 0xFF));
    }
  }
  // Up to 6 bits can be left over here; they make no whole byte and are dropped.
  return bytes;
}

// The bytes of one buffer: the glb's own chunk, an embedded data uri, or a file beside the model.
void ReadBuffer(const ObjectFields& fields, std::size_t index, const GltfBinary* binary,
                const std::filesystem::path& folder, GltfDocument& document) {
  const std::size_t length = fields.RequiredSize("byteLength");
  const std::string uri = fields.String("uri");
  std::span<const unsigned char> data;
  if (uri.empty()) {
    // In glTF only the first buffer of a glb may leave out its uri and use the binary chunk.
    if (binary == nullptr || index != 0 || !binary->hasBuffer) {
      fields.Fail("has no uri and no binary chunk to stand for it");
    }
    data = binary->buffer;
  } else if (uri.starts_with("data:")) {
    // The media type in front of the marker is not looked at. The marker is 8 characters long, so
    // the payload starts at comma + 8.
    const std::size_t comma = uri.find(";base64,");
    if (comma == std::string::npos) {
      fields.Fail("has a data uri that is not base64");
    }
    // The outer vector may move its elements when it grows, but a moved vector keeps its heap
    // storage, so spans taken earlier stay valid. Resizing an inner vector afterwards could break
    // them.
    data = document.decoded.emplace_back(
        DecodeBase64(std::string_view(uri).substr(comma + 8), fields.Name()));
  } else {
    if (folder.empty()) {
      fields.Fail("names a file, and this model has no folder to find it in");
    }
    data = document.decoded.emplace_back(ReadBytes(folder / uri));
  }
  // This has to come before first(), which requires length to be within the data. Extra bytes are
  // cut off, since a glb chunk may be padded beyond the buffer's byteLength to a multiple of 4.
  if (data.size() < length) {
    fields.Fail(
        fmt::format("holds {} bytes, fewer than its byteLength of {}", data.size(), length));
  }
  document.buffers.push_back(data.first(length));
}

// Each list element adds exactly one entry to its list in the document, so an index in the file is
// also an index in the document. That is why a texture without a source is stored as -1 and an
// image without a uri as an empty string, and neither is skipped.
void ReadJson(const GltfJson& json, const GltfBinary* binary, const std::filesystem::path& folder,
              GltfDocument& document) {
  if (json.At(GltfJson::kRoot).kind != Kind::Object) {
    throw GltfFormatError("the JSON is not an object");
  }
  const std::optional<std::uint32_t> asset = json.Member(GltfJson::kRoot, "asset");
  if (!asset || json.At(*asset).kind != Kind::Object) {
    throw GltfFormatError("has no \"asset\" object");
  }
  // ForEach does not pass on the position of an element, so the number that ReadBuffer needs is
  // counted here.
  std::size_t buffer = 0;
  ForEach(json, "buffers", [&](const ObjectFields& fields) {
    ReadBuffer(fields, buffer++, binary, folder, document);
  });
  ForEach(json, "bufferViews", [&](const ObjectFields& fields) {
    document.bufferViews.push_back(ReadBufferView(fields));
  });
  ForEach(json, "accessors",
          [&](const ObjectFields& fields) { document.accessors.push_back(ReadAccessor(fields)); });
  ForEach(json, "meshes",
          [&](const ObjectFields& fields) { document.meshes.push_back(ReadMesh(fields)); });
  ForEach(json, "materials",
          [&](const ObjectFields& fields) { document.materials.push_back(ReadMaterial(fields)); });
  ForEach(json, "textures",
          [&](const ObjectFields& fields) { document.textures.push_back(fields.Index("source")); });
  ForEach(json, "images",
          [&](const ObjectFields& fields) { document.images.push_back(fields.String("uri")); });
  ForEach(json, "nodes",
          [&](const ObjectFields& fields) { document.nodes.push_back(ReadNode(fields)); });
  ForEach(json, "skins",
          [&](const ObjectFields& fields) { document.skins.push_back(ReadSkin(fields)); });
  ForEach(json, "animations", [&](const ObjectFields& fields) {
    document.animations.push_back(ReadAnimation(json, fields));
  });
  ForEach(json, "scenes",
          [&](const ObjectFields& fields) { document.scenes.push_back(fields.Indices("nodes")); });
  if (const std::optional<std::uint32_t> scene = json.Member(GltfJson::kRoot, "scene")) {
    const GltfJson::Value& value = json.At(*scene);
    // Done by hand because no ObjectFields stands for the root. The limit of 1e9 keeps the cast
    // within int. When the field is missing, defaultScene stays at -1.
    const double number = value.kind == Kind::Number ? value.Number() : -1.0;
    if (number < 0.0 || number > 1e9 || std::floor(number) != number) {
      throw GltfFormatError("\"scene\" must be a whole number");
    }
    document.defaultScene = static_cast<int>(number);
  }
}

// Reads the parts out of the document's file.
void ReadFileParts(GltfDocument& document, bool binary, const std::filesystem::path& folder,
                   const std::string& source) {
  // The file's bytes must already be in the document. The JSON is parsed in place and dropped at
  // the end, while spans into the bytes stay valid because the document goes on owning them.
  try {
    const std::span<const unsigned char> all(document.file.get(), document.fileSize);
    const GltfBinary chunks = binary ? GltfBinary::Split(all) : GltfBinary{};
    const std::string_view text =
        binary ? chunks.json
               : std::string_view(reinterpret_cast<const char*>(all.data()), all.size());
    const GltfJson json = GltfJson::Parse(text);
    ReadJson(json, binary ? &chunks : nullptr, folder, document);
  } catch (const GltfFormatError& error) {
    throw ModelError(fmt::format("{}: cannot read glTF: {}", source, error.what()));
  }
}

}  // namespace

// The extension .glb alone selects the binary form; other files are taken as JSON text. Loading
// happens outside ReadFileParts, so it needs a catch of its own to give the same kind of error.
GltfDocument GltfDocument::Read(const std::filesystem::path& path, const std::string& source) {
  FileBytes bytes;
  try {
    bytes = ReadFile(path);
  } catch (const GltfFormatError& error) {
    throw ModelError(fmt::format("{}: cannot read glTF: {}", source, error.what()));
  }
  GltfDocument document;
  // Moving the pointer, here or later along with the document, leaves the bytes at the same
  // address, which the buffer spans depend on.
  document.file = std::move(bytes.data);
  document.fileSize = bytes.size;
  ReadFileParts(document, path.extension() == ".glb", path.parent_path(), source);
  return document;
}

// There is no path to judge by, so the caller says through binary whether the bytes are a glb.
// They are copied because the plain array cannot take over a vector's storage.
GltfDocument GltfDocument::FromBytes(std::vector<unsigned char> bytes, bool binary,
                                     const std::filesystem::path& folder,
                                     const std::string& source) {
  GltfDocument document;
  document.file = std::make_unique_for_overwrite<unsigned char[]>(bytes.size());
  std::copy(bytes.begin(), bytes.end(), document.file.get());
  document.fileSize = bytes.size();
  ReadFileParts(document, binary, folder, source);
  return document;
}

}  // namespace bonk
