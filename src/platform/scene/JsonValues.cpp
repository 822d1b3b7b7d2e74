/*
 * Converts single field values between JSON and the types that components use. The Read functions
 * check kind, size and range before they convert, and throw ValueError when a value does not fit.
 * Numbers inside vectors, curve keys and curve forms go through ReadNumber, so they share its
 * range check and its spelling of infinity. The Write functions give the matching JSON, with
 * WriteFloat as the common way for floats to keep files short and exact.
 */
#include "platform/scene/JsonValues.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/math/Rotation.h"

namespace bonk {
namespace {

constexpr std::size_t kShownLength = 40;
constexpr double kRotationStep = 1000.0;  // rotations are written to a thousandth of a degree

// Text of 40 characters passes unchanged; 41 become the first 37 and three dots, 40 again.
std::string Shorten(std::string text) {
  if (text.size() > kShownLength) {
    text = text.substr(0, kShownLength - 3) + "...";
  }
  return text;
}

// Infinity comes as a string because JSON has no number for it. The parameter expected is only
// wording for the message.
float ReadNumber(const Json& value, const char* expected) {
  if (value.is_string()) {
    const std::string& text = value.get_ref<const std::string&>();
    if (text == "inf") {
      return std::numeric_limits<float>::infinity();
    }
    if (text == "-inf") {
      return -std::numeric_limits<float>::infinity();
    }
  }
  if (!value.is_number()) {
    throw ValueError(std::string("expected ") + expected + ", got " + Describe(value));
  }
  const double number = value.get<double>();
  // Tested as a double, before narrowing: 1e39 is a valid double but lies beyond the largest
  // float, about 3.4e38.
  if (std::abs(number) > std::numeric_limits<float>::max()) {
    throw ValueError(Describe(value) + " is out of range for a float");
  }
  return static_cast<float>(number);
}

// N is the exact length: a shorter or longer array is refused, not padded or cut.
template <int N>
glm::vec<N, float> ReadVector(const Json& value) {
  if (!value.is_array() || value.size() != N) {
    throw ValueError("expected an array of " + std::to_string(N) + " numbers, got " +
                     Describe(value));
  }
  glm::vec<N, float> result{};
  for (int i = 0; i < N; ++i) {
    result[i] = ReadNumber(value[static_cast<std::size_t>(i)], "a number");
  }
  return result;
}

// Gives -1 for a character that is no hexadecimal digit, which ReadHexColor turns into an error.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') {
    return c - '0';
  }
  if (c >= 'a' && c <= 'f') {
    return c - 'a' + 10;
  }
  if (c >= 'A' && c <= 'F') {
    return c - 'A' + 10;
  }
  return -1;
}

glm::vec4 ReadHexColor(const std::string& text) {
  // The length includes the '#', so 7 means three channels and 9 means four. ReadVec4 has already
  // checked the '#' itself.
  if (text.size() != 7 && text.size() != 9) {
    throw ValueError("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got \"" + Shorten(text) +
                     "\"");
  }
  // Starting from 1 leaves alpha opaque when the text gives only three channels.
  glm::vec4 color(1.0f);
  // Channel n has its two digits at 2n + 1 and 2n + 2. In "#FF8000" the green pair "80" is 8 * 16
  // + 0 = 128, and 128 / 255 is about 0.502. Channel 3 would start at 7, the text's size, so the
  // loop ends there.
  for (std::size_t channel = 0; channel * 2 + 1 < text.size(); ++channel) {
    const int high = HexDigit(text[channel * 2 + 1]);
    const int low = HexDigit(text[channel * 2 + 2]);
    if (high < 0 || low < 0) {
      throw ValueError("\"" + Shorten(text) + "\" is not a hexadecimal colour");
    }
    color[static_cast<int>(channel)] = static_cast<float>(high * 16 + low) / 255.0f;
  }
  return color;
}

// The parameter form spells out the four numbers for the message, as the caller knows their
// meaning.
std::array<float, 4> ReadNumbers4(const Json& value, const char* form) {
  if (!value.is_array() || value.size() != 4) {
    throw ValueError(std::string("expected ") + form + ", got " + Describe(value));
  }
  std::array<float, 4> numbers{};
  for (std::size_t i = 0; i < 4; ++i) {
    numbers[i] = ReadNumber(value[i], "a number");
  }
  return numbers;
}

Keyframe ReadKey(const Json& value) {
  if (!value.is_array() || (value.size() != 2 && value.size() != 4)) {
    throw ValueError("expected a key [time, value] or [time, value, inTangent, outTangent], got " +
                     Describe(value));
  }
  Keyframe key;
  key.time = ReadNumber(value[0], "a number");
  key.value = ReadNumber(value[1], "a number");
  // A key of two numbers keeps the tangents that a new Keyframe starts with.
  if (value.size() == 4) {
    key.inTangent = ReadNumber(value[2], "a number or \"inf\"");
    key.outTangent = ReadNumber(value[3], "a number or \"inf\"");
  }
  return key;
}

// Checks the text only and does not look at the disk. A part may not be empty or "..", and
// backslashes are refused, so '/' is the one separator to split at.
bool IsSafeAssetPath(std::string_view path) {
  if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos) {
    return false;
  }
  std::size_t start = 0;
  // The test is <= so that the empty part after a trailing slash is seen: for "models/" the second
  // round starts at 7, the size, and the path is refused. For "models/x.glb" the last part ends at
  // 12, and start becomes 13, which ends the loop.
  while (start <= path.size()) {
    // For the last part find gives npos, which min turns into the end of the path.
    const std::size_t end = std::min(path.find('/', start), path.size());
    const std::string_view part = path.substr(start, end - start);
    if (part.empty() || part == "..") {
      return false;
    }
    start = end + 1;
  }
  return true;
}

std::string JoinNames(std::span<const std::string_view> names) {
  std::string joined;
  for (const std::string_view name : names) {
    if (!joined.empty()) {
      joined += ", ";
    }
    joined += name;
  }
  return joined;
}

}  // namespace

std::string Describe(const Json& value) {
  switch (value.type()) {
    case Json::value_t::null:
      return "null";
    case Json::value_t::string:
      return "a string \"" + Shorten(value.get<std::string>()) + "\"";
    case Json::value_t::array:
      return "an array of " + std::to_string(value.size());
    case Json::value_t::object:
      return "an object";
    // Numbers and booleans land here and are shown as their JSON text.
    default:
      return Shorten(value.dump());
  }
}

bool ReadBool(const Json& value) {
  if (!value.is_boolean()) {
    throw ValueError("expected true or false, got " + Describe(value));
  }
  return value.get<bool>();
}

int ReadInt(const Json& value) {
  // A number written as 2.0 is held as a floating-point value, so it is refused even though it is
  // whole.
  if (!value.is_number_integer()) {
    throw ValueError("expected a whole number, got " + Describe(value));
  }
  // The JSON library parses non-negative integers as unsigned and negative ones as signed.
  // Comparing the unsigned kind as unsigned matters: 18446744073709551615 taken as signed would be
  // -1 and seem to fit.
  const bool fits = value.is_number_unsigned()
                        ? value.get<std::uint64_t>() <=
                              static_cast<std::uint64_t>(std::numeric_limits<int>::max())
                        : value.get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                              value.get<std::int64_t>() <= std::numeric_limits<int>::max();
  if (!fits) {
    throw ValueError(value.dump() + " is out of range for an integer");
  }
  return static_cast<int>(value.get<std::int64_t>());
}

float ReadFloat(const Json& value) {
  return ReadNumber(value, "a number");
}

std::string ReadString(const Json& value) {
  if (!value.is_string()) {
    throw ValueError("expected a string, got " + Describe(value));
  }
  return value.get<std::string>();
}

glm::vec2 ReadVec2(const Json& value) {
  return ReadVector<2>(value);
}

glm::vec3 ReadVec3(const Json& value) {
  return ReadVector<3>(value);
}

glm::vec4 ReadVec4(const Json& value) {
  // A string without the '#' goes on to ReadVector, whose message asks for four numbers.
  if (value.is_string() && value.get_ref<const std::string&>().starts_with('#')) {
    return ReadHexColor(value.get<std::string>());
  }
  return ReadVector<4>(value);
}

glm::quat ReadRotation(const Json& value) {
  // ReadVector checks the length too, but testing it here lets the message speak of angles.
  if (!value.is_array() || value.size() != 3) {
    throw ValueError("expected Euler angles in degrees [x, y, z], got " + Describe(value));
  }
  return Euler(ReadVector<3>(value));
}

glm::vec3 ReadScale(const Json& value) {
  if (value.is_number()) {
    return glm::vec3(ReadNumber(value, "a number"));
  }
  return ReadVector<3>(value);
}

Curve ReadCurve(const Json& value) {
  // With exactly one key allowed, the first key is the form and its value is the body.
  if (!value.is_object() || value.size() != 1) {
    throw ValueError(
        "expected a curve: an object with one of \"keys\", \"linear\", \"easeInOut\", "
        "\"constant\", got " +
        Describe(value));
  }
  const std::string& form = value.begin().key();
  const Json& body = value.begin().value();
  if (form == "keys") {
    if (!body.is_array()) {
      throw ValueError("\"keys\" expects an array of keys, got " + Describe(body));
    }
    std::vector<Keyframe> keys;
    for (const Json& key : body) {
      keys.push_back(ReadKey(key));
    }
    return Curve(std::move(keys));
  }
  if (form == "linear" || form == "easeInOut") {
    // Both forms take the same four numbers and differ only in the Curve function that receives
    // them.
    const std::array<float, 4> n = ReadNumbers4(body, "[t0, v0, t1, v1]");
    return form == "linear" ? Curve::Linear(n[0], n[1], n[2], n[3])
                            : Curve::EaseInOut(n[0], n[1], n[2], n[3]);
  }
  if (form == "constant") {
    // The vector is just a holder for three numbers here, two times and a value.
    const glm::vec3 n = ReadVector<3>(body);
    return Curve::Constant(n.x, n.y, n.z);
  }
  throw ValueError("unknown curve form \"" + form +
                   "\"; expected \"keys\", \"linear\", \"easeInOut\" or \"constant\"");
}

AssetPath ReadAssetPath(const Json& value) {
  // Null and "" mean no asset, but "asset:" alone does not: its empty path fails the check below.
  if (value.is_null() || (value.is_string() && value.get_ref<const std::string&>().empty())) {
    return {};
  }
  constexpr std::string_view kPrefix = "asset:";
  if (!value.is_string() || !value.get_ref<const std::string&>().starts_with(kPrefix)) {
    throw ValueError("expected an asset \"asset:folder/file\", got " + Describe(value));
  }
  // Made straight from the text after the prefix, without a copy of the whole text first.
  std::string path(value.get_ref<const std::string&>(), kPrefix.size());
  if (!IsSafeAssetPath(path)) {
    throw ValueError("\"" + Shorten(path) +
                     "\" is not a path inside the assets folder (no leading '/', no '..')");
  }
  return AssetPath{std::move(path)};
}

int ReadEnum(const Json& value, std::span<const std::string_view> names) {
  if (value.is_string()) {
    const std::string& text = value.get_ref<const std::string&>();
    // The position in names is the enum's number; if a name were listed twice, the first would
    // win.
    for (std::size_t i = 0; i < names.size(); ++i) {
      if (names[i] == text) {
        return static_cast<int>(i);
      }
    }
    throw ValueError("unknown value \"" + Shorten(text) + "\"; expected one of " +
                     JoinNames(names));
  }
  if (value.is_number_integer()) {
    // As in ReadInt, the unsigned kind is compared as unsigned, so a huge number cannot wrap into
    // the range.
    const bool fits = value.is_number_unsigned()
                          ? value.get<std::uint64_t>() < names.size()
                          : value.get<std::int64_t>() >= 0 &&
                                value.get<std::int64_t>() < static_cast<std::int64_t>(names.size());
    if (!fits) {
      throw ValueError(value.dump() + " is not a value of this enum; expected one of " +
                       JoinNames(names) + " or 0 to " + std::to_string(names.size() - 1));
    }
    return static_cast<int>(value.get<std::int64_t>());
  }
  throw ValueError("expected one of " + JoinNames(names) + ", got " + Describe(value));
}

Json WriteFloat(float value) {
  if (std::isinf(value)) {
    return value > 0 ? "inf" : "-inf";
  }
  if (std::isnan(value)) {
    return nullptr;
  }
  // to_chars gives the shortest digits that identify the float, and reading them as a double makes
  // the file show those digits. 0.1f widened directly would appear as 0.10000000149011612.
  std::array<char, 32> text{};
  const auto written = std::to_chars(text.data(), text.data() + text.size(), value);
  double shortest = 0.0;
  std::from_chars(text.data(), written.ptr, shortest);
  return shortest;
}

Json WriteVec(const glm::vec2& value) {
  return Json::array({WriteFloat(value.x), WriteFloat(value.y)});
}

Json WriteVec(const glm::vec3& value) {
  return Json::array({WriteFloat(value.x), WriteFloat(value.y), WriteFloat(value.z)});
}

Json WriteVec(const glm::vec4& value) {
  return Json::array(
      {WriteFloat(value.x), WriteFloat(value.y), WriteFloat(value.z), WriteFloat(value.w)});
}

Json WriteRotation(const glm::quat& value) {
  glm::vec3 angles = EulerAngles(value);
  for (int i = 0; i < 3; ++i) {
    double rounded = std::round(static_cast<double>(angles[i]) * kRotationStep) / kRotationStep;
    // Rounding can reach a full turn: 359.9996 becomes 360 and is written as 0.
    if (rounded >= 360.0) {
      rounded -= 360.0;
    }
    angles[i] = static_cast<float>(rounded + 0.0);  // + 0.0 turns -0 into 0
  }
  return WriteVec(angles);
}

Json WriteCurve(const Curve& curve) {
  Json keys = Json::array();
  for (const Keyframe& key : curve.Keys()) {
    Json written = Json::array({WriteFloat(key.time), WriteFloat(key.value)});
    // One non-zero tangent is enough to write both, since ReadKey takes two or four numbers, not
    // three.
    if (key.inTangent != 0.0f || key.outTangent != 0.0f) {
      written.push_back(WriteFloat(key.inTangent));
      written.push_back(WriteFloat(key.outTangent));
    }
    keys.push_back(std::move(written));
  }
  // A pair that begins with a string makes the JSON library build an object here, {"keys": [...]},
  // not an array.
  return Json{{"keys", std::move(keys)}};
}

Json WriteAssetPath(const AssetPath& path) {
  if (path.IsEmpty()) {
    return nullptr;
  }
  return "asset:" + path.path;
}

Json WriteEnum(int value, std::span<const std::string_view> names) {
  // A value with no name, negative or past the end, is written as its plain number.
  if (value >= 0 && static_cast<std::size_t>(value) < names.size()) {
    return std::string(names[static_cast<std::size_t>(value)]);
  }
  return value;
}

}  // namespace bonk
