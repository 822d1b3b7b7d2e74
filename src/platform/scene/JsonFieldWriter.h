// Writes a component's or record's fields as the JSON object a scene file holds for it.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/FieldVisitor.h"
#include "platform/scene/JsonValues.h"

namespace bonk {

class JsonFieldWriter final : public FieldVisitor {
 public:
  // Gives the text for a reference's target (never null), as a path string or null.
  using ReferenceNamer = std::function<Json(Object&)>;

  // The fields of a fresh list element, by the list's path ("/waves", "/waves/*/bonus").
  using ElementDefaults = std::map<std::string, Json>;

  // With elementDefaults, each list is briefly grown by one element to read what a fresh
  // element holds; use it on a throwaway default instance only.
  explicit JsonFieldWriter(ReferenceNamer namer, ElementDefaults* elementDefaults = nullptr);

  // The fields written so far, as one object.
  const Json& Result() const { return containers_.front(); }

  void Field(std::string_view name, bool& value) override;
  void Field(std::string_view name, int& value) override;
  void Field(std::string_view name, float& value) override;
  void Field(std::string_view name, std::string& value) override;
  void Field(std::string_view name, glm::vec2& value) override;
  void Field(std::string_view name, glm::vec3& value) override;
  void Field(std::string_view name, glm::vec4& value) override;
  void Field(std::string_view name, glm::quat& value) override;
  void Field(std::string_view name, Curve& value) override;
  void Field(std::string_view name, AssetPath& value) override;
  void Reference(std::string_view name, RefSlot& slot) override;
  void EnumField(std::string_view name, int& value,
                 std::span<const std::string_view> names) override;
  void List(std::string_view name, ListSlot& list) override;
  void Record(std::string_view name, RecordSlot& record) override;
  using FieldVisitor::Field;

 private:
  // A field goes into the object being written; a list element (empty name) into the array.
  void Put(std::string_view name, Json value);
  std::string PathOf(std::string_view name) const;
  void RecordElementDefault(std::string_view name, ListSlot& list);

  ReferenceNamer namer_;
  ElementDefaults* elementDefaults_;
  std::vector<Json> containers_;
  std::vector<std::string> path_;
};

}  // namespace bonk
