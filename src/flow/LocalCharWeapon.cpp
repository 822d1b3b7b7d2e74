/*
 * Turns the two item lists into one JSON object and back. Writing goes from record to list to
 * item, and reading takes the same path down from the parsed root. On the way down the reader
 * passes along a place string, such as weapon[2], so that Fail can say where a bad value sits.
 * Types and numeric ranges are checked before a value enters an item.
 */
#include "flow/LocalCharWeapon.h"

#include <fmt/format.h>

#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace bonk {
namespace {

// Ordered, so members are written in declaration order.
using Json = nlohmann::ordered_json;

Json ReferenceJson(const Ref<GameObject>& ref) {
  if (GameObject* object = ref.Get()) {
    return object->Path();
  }
  return nullptr;
}

Json ItemJson(const GMCharacter& item) {
  Json json = Json::object();
  json["displayText"] = item.displayText;
  json["obj"] = ReferenceJson(item.obj);
  json["id"] = static_cast<std::int32_t>(item.id);
  json["background"] = item.background.path;
  json["fillImage"] = item.fillImage.path;
  json["UnlockedAmount"] = item.UnlockedAmount;
  json["regular"] = item.regular;
  return json;
}

Json ListJson(const std::vector<GMCharacter>& items) {
  Json json = Json::array();
  for (const GMCharacter& item : items) {
    json.push_back(ItemJson(item));
  }
  return json;
}

// Being noreturn, it lets callers use a checked value straight after the call, as Member does with
// its iterator.
[[noreturn]] void Fail(const std::string& where, std::string_view problem) {
  throw std::runtime_error(fmt::format("{} {}", where, problem));
}

// The result refers into item, so the parsed document must outlive it.
const Json& Member(const Json& item, const char* name, const std::string& where) {
  const auto found = item.find(name);
  if (found == item.end()) {
    Fail(where, fmt::format("has no member \"{}\"", name));
  }
  return *found;
}

std::int32_t Int32Member(const Json& item, const char* name, const std::string& where) {
  const Json& value = Member(item, name, where);
  const std::string place = fmt::format("{}.{}", where, name);
  if (!value.is_number_integer()) {
    Fail(place, "is not an integer");
  }
  // The library parses non-negative integers as unsigned, so the test reads the value in its own
  // type. Read as signed, 18446744073709551615 would turn into -1 and pass.
  const bool fits = value.is_number_unsigned()
                        ? value.get<std::uint64_t>() <= std::numeric_limits<std::int32_t>::max()
                        : value.get<std::int64_t>() >= std::numeric_limits<std::int32_t>::min() &&
                              value.get<std::int64_t>() <= std::numeric_limits<std::int32_t>::max();
  if (!fits) {
    Fail(place, "is out of range");
  }
  return static_cast<std::int32_t>(value.get<std::int64_t>());
}

// An id outside the named values is accepted as long as it fits 32 bits.
GMCharacter ItemFromJson(const Json& json, const std::string& where) {
  if (!json.is_object()) {
    Fail(where, "is not an object");
  }
  GMCharacter item;
  // Only these three are read back; labels, models and pictures come from the scene.
  item.id = static_cast<UnlockId>(Int32Member(json, "id", where));
  const Json& amount = Member(json, "UnlockedAmount", where);
  if (!amount.is_number()) {
    Fail(where + ".UnlockedAmount", "is not a number");
  }
  const double value = amount.get<double>();
  // Narrowing a double beyond float's range is undefined behaviour, so 1e39 has to be stopped
  // before the cast.
  if (value < -std::numeric_limits<float>::max() || value > std::numeric_limits<float>::max()) {
    Fail(where + ".UnlockedAmount", "is out of range");
  }
  item.UnlockedAmount = static_cast<float>(value);
  item.regular = Int32Member(json, "regular", where);
  return item;
}

std::vector<GMCharacter> ListFromJson(const Json& root, const char* name) {
  std::vector<GMCharacter> items;
  const auto found = root.find(name);
  // A plain-record reader leaves a missing member empty.
  if (found == root.end()) {
    return items;
  }
  if (!found->is_array()) {
    Fail(name, "is not an array");
  }
  for (std::size_t i = 0; i < found->size(); ++i) {
    items.push_back(ItemFromJson((*found)[i], fmt::format("{}[{}]", name, i)));
  }
  return items;
}

}  // namespace

std::string LocalCharWeapon::ToJson() const {
  Json json = Json::object();
  json["character"] = ListJson(character);
  json["weapon"] = ListJson(weapon);
  return json.dump();
}

LocalCharWeapon LocalCharWeapon::FromJson(std::string_view text) {
  Json root;
  // A number too large for a double comes as out_of_range, not as parse_error.
  try {
    root = Json::parse(text);
  } catch (const Json::exception& error) {
    // The library's exceptions do not derive from std::runtime_error, so without this translation
    // the handler in PlayerData::Init would not catch them.
    throw std::runtime_error(fmt::format("is not JSON: {}", error.what()));
  }
  if (!root.is_object()) {
    Fail("the text", "is not a JSON object");
  }
  // A bad entry in either list throws out of here, so no half-read record reaches the caller.
  LocalCharWeapon record;
  record.character = ListFromJson(root, "character");
  record.weapon = ListFromJson(root, "weapon");
  return record;
}

}  // namespace bonk
