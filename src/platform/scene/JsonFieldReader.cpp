#include "platform/scene/JsonFieldReader.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "platform/scene/SceneError.h"

namespace bonk {

JsonFieldReader::JsonFieldReader(const Json& object, Pass pass, std::string file, std::string where,
                                 std::vector<std::string> reserved, ReferenceResolver* resolver)
    : pass_(pass), file_(std::move(file)), where_(std::move(where)), resolver_(resolver) {
  frames_.push_back(Frame{&object, "", std::move(reserved)});
}

void JsonFieldReader::CheckAllRead() const {
  CheckFrameRead(frames_.front());
}

void JsonFieldReader::CheckFrameRead(const Frame& frame) const {
  if (pass_ != Pass::Values) {
    return;
  }
  for (const auto& [key, value] : frame.node->items()) {
    if (std::find(frame.read.begin(), frame.read.end(), key) == frame.read.end()) {
      const std::string where = frame.path.empty() ? where_ : where_ + "." + frame.path;
      throw SceneError(file_, where, "unknown field \"" + key + "\"");
    }
  }
}

const Json* JsonFieldReader::Take(std::string_view name) {
  Frame& frame = frames_.back();
  if (name.empty()) {
    return frame.node;
  }
  if (!frame.node->is_object()) {
    throw std::logic_error("a named field inside a list element: use a record");
  }
  const auto found = frame.node->find(name);
  if (found == frame.node->end()) {
    return nullptr;
  }
  frame.read.emplace_back(name);
  return &*found;
}

std::string JsonFieldReader::PathOf(std::string_view name) const {
  const std::string& path = frames_.back().path;
  if (name.empty()) {
    return path;
  }
  return path.empty() ? std::string(name) : path + "." + std::string(name);
}

void JsonFieldReader::Fail(std::string_view name, const std::string& problem) const {
  throw SceneError(file_, where_ + "." + PathOf(name), problem);
}

template <class T, class Reader>
void JsonFieldReader::ReadValue(std::string_view name, T& value, Reader&& reader) {
  const Json* json = Take(name);
  if (!json || pass_ != Pass::Values) {
    return;
  }
  try {
    value = reader(*json);
  } catch (const ValueError& error) {
    Fail(name, error.what());
  }
}

void JsonFieldReader::Field(std::string_view name, bool& value) {
  ReadValue(name, value, ReadBool);
}

void JsonFieldReader::Field(std::string_view name, int& value) {
  ReadValue(name, value, ReadInt);
}

void JsonFieldReader::Field(std::string_view name, float& value) {
  ReadValue(name, value, ReadFloat);
}

void JsonFieldReader::Field(std::string_view name, std::string& value) {
  ReadValue(name, value, ReadString);
}

void JsonFieldReader::Field(std::string_view name, glm::vec2& value) {
  ReadValue(name, value, ReadVec2);
}

void JsonFieldReader::Field(std::string_view name, glm::vec3& value) {
  ReadValue(name, value, ReadVec3);
}

void JsonFieldReader::Field(std::string_view name, glm::vec4& value) {
  ReadValue(name, value, ReadVec4);
}

void JsonFieldReader::Field(std::string_view name, glm::quat& value) {
  ReadValue(name, value, ReadRotation);
}

void JsonFieldReader::Field(std::string_view name, Curve& value) {
  ReadValue(name, value, ReadCurve);
}

void JsonFieldReader::Field(std::string_view name, AssetPath& value) {
  ReadValue(name, value, ReadAssetPath);
}

void JsonFieldReader::EnumField(std::string_view name, int& value,
                                std::span<const std::string_view> names) {
  ReadValue(name, value, [names](const Json& json) { return ReadEnum(json, names); });
}

void JsonFieldReader::Reference(std::string_view name, RefSlot& slot) {
  const Json* json = Take(name);
  if (!json) {
    return;
  }
  if (!json->is_null() && !json->is_string()) {
    Fail(name, "expected a reference (a path string or null), got " + Describe(*json));
  }
  if (pass_ != Pass::References) {
    return;
  }
  const std::string text = json->is_null() ? "" : json->get<std::string>();
  if (text.empty()) {
    slot.Set(nullptr);
    return;
  }
  if (!resolver_) {
    throw std::logic_error("references are read without a resolver");
  }
  try {
    resolver_->Resolve(text, slot);
  } catch (const ValueError& error) {
    Fail(name, error.what());
  }
}

void JsonFieldReader::List(std::string_view name, ListSlot& list) {
  const Json* json = Take(name);
  if (!json) {
    return;
  }
  if (!json->is_array()) {
    Fail(name, "expected an array, got " + Describe(*json));
  }
  if (pass_ == Pass::Values) {
    list.Resize(json->size());
  }
  const std::string path = PathOf(name);
  const std::size_t count = std::min(list.Size(), json->size());
  for (std::size_t i = 0; i < count; ++i) {
    frames_.push_back(Frame{&(*json)[i], path + "[" + std::to_string(i) + "]", {}});
    list.VisitElement(i, *this);
    frames_.pop_back();
  }
}

void JsonFieldReader::Record(std::string_view name, RecordSlot& record) {
  const Json* json = Take(name);
  if (!json) {
    return;
  }
  if (!json->is_object()) {
    Fail(name, "expected an object, got " + Describe(*json));
  }
  frames_.push_back(Frame{json, PathOf(name), {}});
  record.VisitFields(*this);
  CheckFrameRead(frames_.back());
  frames_.pop_back();
}

}  // namespace bonk
