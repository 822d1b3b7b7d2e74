// Reads a component's or record's fields from its JSON object in a scene file. Loading takes
// two passes over the same JSON: values first, then, once every object exists, references.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/FieldVisitor.h"
#include "platform/scene/JsonValues.h"
#include "platform/scene/SceneSources.h"

namespace bonk {

// Turns reference text into a target for the slot; throws ValueError saying why it cannot.
class ReferenceResolver {
 public:
  virtual ~ReferenceResolver() = default;
  virtual void Resolve(std::string_view text, RefSlot& slot) = 0;
};

class JsonFieldReader final : public FieldVisitor {
 public:
  enum class Pass { Values, References };

  // source and where name the place in errors ("scenes/game.json", "/Player#Mover"); both
  // must outlive the reader. Keys in reserved belong to the caller and count as read. The
  // resolver is used in the References pass only.
  JsonFieldReader(const Json& object, Pass pass, const SceneSource& source, std::string_view where,
                  std::span<const std::string_view> reserved = {},
                  ReferenceResolver* resolver = nullptr);

  // After Fields: throws SceneError naming the first key that no field read.
  void CheckAllRead() const;
  // After Fields: whether the file gives any reference field a value (a path, "" or null).
  // Without one, the References pass has nothing to set.
  bool FoundReferences() const { return foundReferences_; }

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
  // One JSON node being read: an object whose keys are fields, or one list element. Its path
  // below the component ("levels[2].name") is only spelt out for a message.
  struct Frame {
    const Json* node = nullptr;
    std::string_view name;                       // the field that holds it
    std::size_t index = std::string_view::npos;  // its place in that list, for an element
    std::vector<std::string_view> read;          // the keys taken, viewing the JSON's own
    // Where the search for the next field starts: files mostly list the fields in the order
    // they are read, so the next one is usually found first time.
    std::size_t next = 0;
  };

  template <class T, class Reader>
  void ReadValue(std::string_view name, T& value, Reader&& reader);
  // The field's JSON value, marked as read; null when the file leaves the field out.
  const Json* Take(std::string_view name);
  std::string PathOf(std::string_view name) const;
  // The path of the frames up to depth, below the component; empty at its top.
  std::string FramePath(std::size_t depth) const;
  [[noreturn]] void Fail(std::string_view name, const std::string& problem) const;
  void CheckFrameRead(std::size_t depth) const;
  void Enter(const Json& node, std::string_view name, std::size_t index);

  Pass pass_;
  const SceneSource& source_;
  std::string_view where_;
  ReferenceResolver* resolver_;
  // frames_[0, depth_] are in use; the ones above keep their room for the next list element.
  std::vector<Frame> frames_;
  std::size_t depth_ = 0;
  bool foundReferences_ = false;
};

}  // namespace bonk
