/*
 * Walks a JSON object in step with a component's Fields: each visited field looks its value up by
 * name, and list elements and records enter a frame for the node they read. The Values pass
 * converts and stores plain values and sizes the lists; the References pass walks the same
 * structure again and sets only reference slots. Each frame notes the keys taken from it, which
 * lets CheckAllRead and Record report unknown ones. Conversion errors come out as SceneError with
 * a path built from the frames.
 */
#include "platform/scene/JsonFieldReader.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "platform/scene/SceneError.h"

namespace bonk {

JsonFieldReader::JsonFieldReader(const Json& object, Pass pass, const SceneSource& source,
                                 std::string_view where, std::span<const std::string_view> reserved,
                                 ReferenceResolver* resolver)
    : pass_(pass), source_(source), where_(where), resolver_(resolver) {
  Frame& top = frames_.emplace_back(Frame{&object, "", std::string_view::npos, {}});
  // Room for every key of the entry at once, instead of growing a step at a time.
  top.read.reserve(reserved.size() + (object.is_object() ? object.size() : 0));
  top.read.assign(reserved.begin(), reserved.end());
}

void JsonFieldReader::CheckAllRead() const {
  CheckFrameRead(0);
}

void JsonFieldReader::CheckFrameRead(std::size_t depth) const {
  if (pass_ != Pass::Values) {
    return;
  }
  const Frame& frame = frames_[depth];
  // The keys taken view the JSON's own strings, so most are found by address alone; the
  // caller's reserved keys are other strings and are compared as text.
  const auto wasRead = [&frame](const std::string& key) {
    return std::any_of(frame.read.begin(), frame.read.end(),
                       [&key](std::string_view read) { return read.data() == key.data(); }) ||
           std::find(frame.read.begin(), frame.read.end(), key) != frame.read.end();
  };
  for (const auto& [key, value] : frame.node->items()) {
    if (!wasRead(key)) {
      const std::string path = FramePath(depth);
      const std::string where =
          path.empty() ? std::string(where_) : std::string(where_) + "." + path;
      throw SceneError(source_.Describe(), where, "unknown field \"" + key + "\"");
    }
  }
}

// Frames are reused by later siblings, so their key lists keep their capacity. Adding one may move
// the others: a Frame reference must not be held across this call. The caller lowers depth_ again
// when done with the node.
void JsonFieldReader::Enter(const Json& node, std::string_view name, std::size_t index) {
  ++depth_;
  if (depth_ == frames_.size()) {
    frames_.emplace_back();
  }
  Frame& frame = frames_[depth_];
  frame.node = &node;
  frame.name = name;
  frame.index = index;
  frame.read.clear();
  frame.next = 0;
}

const Json* JsonFieldReader::Take(std::string_view name) {
  Frame& frame = frames_[depth_];
  // An unnamed field stands for the node itself, which is how a plain value in a list is read.
  if (name.empty()) {
    return frame.node;
  }
  if (!frame.node->is_object()) {
    throw std::logic_error("a named field inside a list element: use a record");
  }
  // Keys are never repeated in one object (the loader refuses that), so the first match
  // from wherever the search starts is the only one.
  const Json::object_t& members = frame.node->get_ref<const Json::object_t&>();
  const std::size_t count = members.size();
  // The search wraps round. With keys a, b, c read in the order a, c, b: a is found at 0, c at 2
  // after passing b, and the search for b restarts at 0 and finds it at 1.
  std::size_t at = frame.next < count ? frame.next : 0;
  for (std::size_t looked = 0; looked < count; ++looked) {
    const auto& [key, value] = *(members.begin() + static_cast<std::ptrdiff_t>(at));
    if (key == name) {
      frame.next = at + 1;
      frame.read.emplace_back(key);
      return &value;
    }
    at = at + 1 < count ? at + 1 : 0;
  }
  // The starting point is left as it was, so a field missing from the file does not disturb the
  // search for the following one.
  return nullptr;
}

// Frame 0 is the component, already named by where_, so the path starts at frame 1. For an unnamed
// record in a list element, frame 1 gives levels[2] and frame 2 adds nothing; PathOf then appends
// the field to make levels[2].name.
std::string JsonFieldReader::FramePath(std::size_t depth) const {
  std::string path;
  for (std::size_t i = 1; i <= depth; ++i) {
    const Frame& frame = frames_[i];
    if (!frame.name.empty()) {
      if (!path.empty()) {
        path += '.';
      }
      path += frame.name;
    }
    if (frame.index != std::string_view::npos) {
      path += "[" + std::to_string(frame.index) + "]";
    }
  }
  return path;
}

std::string JsonFieldReader::PathOf(std::string_view name) const {
  const std::string path = FramePath(depth_);
  if (name.empty()) {
    return path;
  }
  return path.empty() ? std::string(name) : path + "." + std::string(name);
}

void JsonFieldReader::Fail(std::string_view name, const std::string& problem) const {
  throw SceneError(source_.Describe(), std::string(where_) + "." + PathOf(name), problem);
}

template <class T, class Reader>
void JsonFieldReader::ReadValue(std::string_view name, T& value, Reader&& reader) {
  // Taken in both passes, so that the search position keeps up with the fields even when the value
  // is not wanted. A field the file leaves out keeps the value it had.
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
  foundReferences_ = true;
  // Checked in both passes, so a value of the wrong kind is already reported in the Values pass,
  // before any reference is resolved.
  if (!json->is_null() && !json->is_string()) {
    Fail(name, "expected a reference (a path string or null), got " + Describe(*json));
  }
  if (pass_ != Pass::References) {
    return;
  }
  const std::string_view text =
      json->is_null() ? std::string_view() : json->get_ref<const std::string&>();
  // Both null and an empty string clear the slot, and neither needs a resolver.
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
  // The References pass does not resize, so the list may differ in length from the JSON by then.
  // The smaller count keeps both indexes in range: three JSON elements against a list of two visit
  // two.
  const std::size_t count = std::min(list.Size(), json->size());
  for (std::size_t i = 0; i < count; ++i) {
    Enter((*json)[i], name, i);
    list.VisitElement(i, *this);
    --depth_;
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
  Enter(*json, name, std::string_view::npos);
  record.VisitFields(*this);
  // Must run before depth_ drops, while the record's frame is still the current one. CheckAllRead
  // looks at frame 0 alone, so unknown keys inside a record are reported here.
  CheckFrameRead(depth_);
  --depth_;
}

}  // namespace bonk
