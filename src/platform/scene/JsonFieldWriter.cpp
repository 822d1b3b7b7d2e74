/*
 * Turns visited fields into JSON by keeping a stack of open containers. Simple fields are
 * converted and go through Put into the container on top. List and Record push a new container,
 * have the list or record visit this same writer, then pop the result and Put it into the parent.
 * path_ grows and shrinks with that nesting and serves only to key the element defaults.
 */
#include "platform/scene/JsonFieldWriter.h"

#include <utility>

namespace bonk {

JsonFieldWriter::JsonFieldWriter(ReferenceNamer namer, ElementDefaults* elementDefaults)
    : namer_(std::move(namer)), elementDefaults_(elementDefaults) {
  // The root object stays at the bottom of the stack, as each later push has its pop, so Result
  // can read it with front().
  containers_.push_back(Json::object());
}

std::string JsonFieldWriter::PathOf(std::string_view name) const {
  std::string path;
  for (const std::string& segment : path_) {
    path += "/" + segment;
  }
  return path + "/" + (name.empty() ? std::string("*") : std::string(name));
}

void JsonFieldWriter::RecordElementDefault(std::string_view name, ListSlot& list) {
  const std::size_t size = list.Size();
  // The fresh element goes at the end, at index size, so the elements already there keep their
  // places.
  list.Resize(size + 1);
  containers_.push_back(Json::array());
  path_.emplace_back(name.empty() ? "*" : name);
  list.VisitElement(size, *this);
  // Popped before PathOf runs, which adds the name itself; otherwise the key for "/waves" would
  // become "/waves/waves".
  path_.pop_back();
  Json element = std::move(containers_.back().front());
  containers_.pop_back();
  list.Resize(size);
  (*elementDefaults_)[PathOf(name)] = std::move(element);
}

void JsonFieldWriter::Put(std::string_view name, Json value) {
  Json& container = containers_.back();
  if (name.empty()) {
    container.push_back(std::move(value));
  } else {
    container[std::string(name)] = std::move(value);
  }
}

void JsonFieldWriter::Field(std::string_view name, bool& value) {
  Put(name, value);
}

void JsonFieldWriter::Field(std::string_view name, int& value) {
  Put(name, value);
}

void JsonFieldWriter::Field(std::string_view name, float& value) {
  Put(name, WriteFloat(value));
}

void JsonFieldWriter::Field(std::string_view name, std::string& value) {
  Put(name, value);
}

void JsonFieldWriter::Field(std::string_view name, glm::vec2& value) {
  Put(name, WriteVec(value));
}

void JsonFieldWriter::Field(std::string_view name, glm::vec3& value) {
  Put(name, WriteVec(value));
}

void JsonFieldWriter::Field(std::string_view name, glm::vec4& value) {
  Put(name, WriteVec(value));
}

void JsonFieldWriter::Field(std::string_view name, glm::quat& value) {
  Put(name, WriteRotation(value));
}

void JsonFieldWriter::Field(std::string_view name, Curve& value) {
  Put(name, WriteCurve(value));
}

void JsonFieldWriter::Field(std::string_view name, AssetPath& value) {
  Put(name, WriteAssetPath(value));
}

void JsonFieldWriter::Reference(std::string_view name, RefSlot& slot) {
  Object* target = slot.Get();
  // The namer takes a reference, so an empty slot is written as null without calling it.
  Put(name, target ? namer_(*target) : Json(nullptr));
}

void JsonFieldWriter::EnumField(std::string_view name, int& value,
                                std::span<const std::string_view> names) {
  Put(name, WriteEnum(value, names));
}

void JsonFieldWriter::List(std::string_view name, ListSlot& list) {
  containers_.push_back(Json::array());
  path_.emplace_back(name.empty() ? "*" : name);
  for (std::size_t i = 0; i < list.Size(); ++i) {
    list.VisitElement(i, *this);
  }
  path_.pop_back();
  Json written = std::move(containers_.back());
  // Popped before Put, so that the top of the stack is the parent again.
  containers_.pop_back();
  Put(name, std::move(written));
  if (elementDefaults_) {
    RecordElementDefault(name, list);
  }
}

void JsonFieldWriter::Record(std::string_view name, RecordSlot& record) {
  containers_.push_back(Json::object());
  path_.emplace_back(name.empty() ? "*" : name);
  record.VisitFields(*this);
  path_.pop_back();
  Json written = std::move(containers_.back());
  containers_.pop_back();
  Put(name, std::move(written));
}

}  // namespace bonk
