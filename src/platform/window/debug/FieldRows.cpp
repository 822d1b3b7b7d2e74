/*
 * Walks a component's or transform's fields with one of two visitors: one copies each field into a
 * row, the other looks for a single path and writes a value there. Both share a base that descends
 * into lists and records and builds the paths, so a path read from a row finds the same field when
 * it is written back. The walk is repeated from the start for each read or write, and no pointer
 * to a field is kept between them.
 */
#include "platform/window/debug/FieldRows.h"

#include <fmt/format.h>

#include <cstddef>
#include <string>
#include <utility>
#include <variant>

#include "platform/core/Component.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/math/Curve.h"
#include "platform/math/Rotation.h"

namespace bonk {
namespace {

// Tries the known kinds in turn: a game object or a transform is named by the object's path, a
// component by its object's path, "#" and its type name.
std::string Describe(const Object* object) {
  if (!object) {
    return "none";
  }
  if (const auto* gameObject = dynamic_cast<const GameObject*>(object)) {
    return gameObject->Path();
  }
  if (const auto* transform = dynamic_cast<const Transform*>(object)) {
    return transform->gameObject().Path();
  }
  if (const auto* component = dynamic_cast<const Component*>(object)) {
    return component->gameObject().Path() + "#" + component->TypeName();
  }
  return "an object";
}

// Walks into lists and records, keeping the path of the field being visited. A list's
// elements arrive with the empty name, which stands for the element itself.
class FieldWalker : public FieldVisitor {
 public:
  // OnList has to come before the loop: the writer may resize the list there, and the size is read
  // afterwards. A list grown from 3 to 5 therefore has all 5 elements visited in the same walk.
  void List(std::string_view name, ListSlot& list) final {
    OnList(name, list);
    Push(name);
    for (std::size_t i = 0; i < list.Size(); ++i) {
      segments_.push_back(fmt::format("[{}]", i));
      list.VisitElement(i, *this);
      segments_.pop_back();
    }
    Pop(name);
  }

  void Record(std::string_view name, RecordSlot& record) final {
    OnRecord(name);
    Push(name);
    record.VisitFields(*this);
    Pop(name);
  }
  using FieldVisitor::Field;

 protected:
  // Before the list's elements are visited.
  virtual void OnList(std::string_view name, ListSlot& list) = 0;
  virtual void OnRecord(std::string_view name) = 0;

  // Joins the enclosing segments with dots, except before an index. Segments "levels" and "[2]"
  // with the name "bonus" give "levels[2].bonus"; with the empty name they give "levels[2]".
  // Reading segment.front() relies on Push never storing an empty segment.
  std::string PathOf(std::string_view name) const {
    std::string path;
    for (const std::string& segment : segments_) {
      if (!path.empty() && segment.front() != '[') {
        path += '.';
      }
      path += segment;
    }
    if (name.empty()) {
      return path;
    }
    return path.empty() ? std::string(name) : path + "." + std::string(name);
  }
  std::string LabelOf(std::string_view name) const {
    return name.empty() && !segments_.empty() ? segments_.back() : std::string(name);
  }
  // An element's own index is already among the segments, so it is taken off again. The list
  // "levels" sits at 0, its element "[2]" at 2 - 1 = 1, and the field "bonus" inside that element
  // at 2.
  int DepthOf(std::string_view name) const {
    const int depth = static_cast<int>(segments_.size());
    return name.empty() && depth > 0 ? depth - 1 : depth;
  }

 private:
  // A list or record that is itself an element has the empty name and adds nothing, since its
  // index segment already stands for it. Pop must be given the same name, or the segments go out
  // of step.
  void Push(std::string_view name) {
    if (!name.empty()) {
      segments_.emplace_back(name);
    }
  }
  void Pop(std::string_view name) {
    if (!name.empty()) {
      segments_.pop_back();
    }
  }

  std::vector<std::string> segments_;
};

// Copies the visited fields into rows in visiting order, so a list or record row comes directly
// before the rows of its contents. The fields arrive as mutable references but are only read.
class RowReader final : public FieldWalker {
 public:
  std::vector<FieldRow> Take() { return std::move(rows_); }

  void Field(std::string_view name, bool& value) override { Add(name, FieldKind::Bool, value); }
  void Field(std::string_view name, int& value) override { Add(name, FieldKind::Int, value); }
  void Field(std::string_view name, float& value) override { Add(name, FieldKind::Float, value); }
  void Field(std::string_view name, std::string& value) override {
    Add(name, FieldKind::Text, value);
  }
  void Field(std::string_view name, glm::vec2& value) override {
    Add(name, FieldKind::Vec2, value);
  }
  void Field(std::string_view name, glm::vec3& value) override {
    Add(name, FieldKind::Vec3, value);
  }
  void Field(std::string_view name, glm::vec4& value) override {
    Add(name, FieldKind::Colour, value);
  }
  void Field(std::string_view name, glm::quat& value) override {
    // Converted to Euler angles for display; RowWriter turns the edited angles back into a
    // quaternion.
    Add(name, FieldKind::Rotation, EulerAngles(value));
  }
  void Field(std::string_view name, Curve& value) override {
    const std::size_t keys = value.Keys().size();
    Add(name, FieldKind::Curve, {}).summary = fmt::format("{} key{}", keys, keys == 1 ? "" : "s");
  }
  void Field(std::string_view name, AssetPath& value) override {
    Add(name, FieldKind::Asset, value.path);
  }
  void Reference(std::string_view name, RefSlot& slot) override {
    Add(name, FieldKind::Reference, {}).summary = Describe(slot.Get());
  }
  void EnumField(std::string_view name, int& value,
                 std::span<const std::string_view> names) override {
    FieldRow& row = Add(name, FieldKind::Enum, value);
    row.choices.assign(names.begin(), names.end());
  }
  using FieldWalker::Field;

 private:
  void OnList(std::string_view name, ListSlot& list) override {
    const std::size_t size = list.Size();
    Add(name, FieldKind::List, static_cast<int>(size)).summary =
        fmt::format("{} item{}", size, size == 1 ? "" : "s");
  }
  void OnRecord(std::string_view name) override { Add(name, FieldKind::Record, {}); }

  // The returned reference lets a caller fill in the summary or choices. It holds only until the
  // next Add, because growing the vector may move the rows.
  FieldRow& Add(std::string_view name, FieldKind kind, FieldValue value) {
    FieldRow row;
    row.path = PathOf(name);
    row.label = LabelOf(name);
    row.depth = DepthOf(name);
    row.kind = kind;
    row.value = std::move(value);
    rows_.push_back(std::move(row));
    return rows_.back();
  }

  std::vector<FieldRow> rows_;
};

// Compares the path of each field with the target and writes at the first match; after that
// written_ turns down all further fields, though the walk itself runs on to the end. The value is
// held by reference and must outlive the writer.
class RowWriter final : public FieldWalker {
 public:
  // A slip of the mouse must not ask for millions of elements.
  static constexpr int kMaxListSize = 10000;

  RowWriter(std::string_view path, const FieldValue& value) : target_(path), value_(value) {}
  bool Written() const { return written_; }

  void Field(std::string_view name, bool& value) override { Take(name, value); }
  void Field(std::string_view name, int& value) override { Take(name, value); }
  void Field(std::string_view name, float& value) override { Take(name, value); }
  void Field(std::string_view name, std::string& value) override { Take(name, value); }
  void Field(std::string_view name, glm::vec2& value) override { Take(name, value); }
  void Field(std::string_view name, glm::vec3& value) override { Take(name, value); }
  void Field(std::string_view name, glm::vec4& value) override { Take(name, value); }
  void Field(std::string_view name, glm::quat& value) override {
    // The row carries three angles while the field is a quaternion, so the plain Take, which needs
    // equal types, does not fit.
    if (const auto* degrees = Match<glm::vec3>(name)) {
      value = Euler(*degrees);
      written_ = true;
    }
  }
  void Field(std::string_view, Curve&) override {}
  void Field(std::string_view name, AssetPath& value) override { Take(name, value.path); }
  void Reference(std::string_view, RefSlot&) override {}
  void EnumField(std::string_view name, int& value,
                 std::span<const std::string_view> names) override {
    const int* index = Match<int>(name);
    // An index past the enumeration's names is refused, not written.
    if (index && *index >= 0 && static_cast<std::size_t>(*index) < names.size()) {
      value = *index;
      written_ = true;
    }
  }
  using FieldWalker::Field;

 private:
  void OnList(std::string_view name, ListSlot& list) override {
    const int* size = Match<int>(name);
    // Both bounds are allowed: 0 empties the list and 10000 is accepted, while -1 or 10001 leaves
    // it unchanged and unwritten.
    if (size && *size >= 0 && *size <= kMaxListSize) {
      list.Resize(static_cast<std::size_t>(*size));
      written_ = true;
    }
  }
  void OnRecord(std::string_view) override {}

  // The new value when this field is the one to write and the value has its type.
  template <class T>
  const T* Match(std::string_view name) const {
    if (written_ || PathOf(name) != target_) {
      return nullptr;
    }
    // Gives null when the variant holds another type. Nothing is converted, so an int 3 offered to
    // a float field is refused.
    return std::get_if<T>(&value_);
  }
  template <class T>
  void Take(std::string_view name, T& field) {
    if (const T* value = Match<T>(name)) {
      field = *value;
      written_ = true;
    }
  }

  std::string target_;
  const FieldValue& value_;
  bool written_ = false;
};

// Has one overload for each type a FieldValue can hold. The empty value belongs to curves,
// references and records, whose text is the summary. That summary is only referred to, so the row
// must outlive this object.
struct ValueText {
  const std::string& summary;
  std::string operator()(std::monostate) const { return summary; }
  std::string operator()(bool value) const { return value ? "true" : "false"; }
  std::string operator()(int value) const { return fmt::format("{}", value); }
  std::string operator()(float value) const { return fmt::format("{:g}", value); }
  std::string operator()(const std::string& value) const { return fmt::format("\"{}\"", value); }
  std::string operator()(const glm::vec2& v) const { return fmt::format("({:g}, {:g})", v.x, v.y); }
  std::string operator()(const glm::vec3& v) const {
    return fmt::format("({:g}, {:g}, {:g})", v.x, v.y, v.z);
  }
  std::string operator()(const glm::vec4& v) const {
    return fmt::format("({:g}, {:g}, {:g}, {:g})", v.x, v.y, v.z, v.w);
  }
};

}  // namespace

std::vector<FieldRow> ReadFieldRows(const FieldSource& source) {
  RowReader reader;
  source(reader);
  return reader.Take();
}

std::string FieldRowText(const FieldRow& row) {
  // A list's value is its length as an int, which the visitor below would print as "3"; the
  // summary says "3 items".
  if (row.kind == FieldKind::List) {
    return row.summary;
  }
  if (row.kind == FieldKind::Enum) {
    // Relies on enum rows holding an int, as RowReader makes them; std::get throws for any other
    // type. An index without a name is shown as a number, so 7 among three names gives "7".
    const int index = std::get<int>(row.value);
    const bool named = index >= 0 && static_cast<std::size_t>(index) < row.choices.size();
    return named ? row.choices[static_cast<std::size_t>(index)] : fmt::format("{}", index);
  }
  return std::visit(ValueText{row.summary}, row.value);
}

bool WriteFieldRow(const FieldSource& source, std::string_view path, const FieldValue& value) {
  RowWriter writer(path, value);
  source(writer);
  return writer.Written();
}

}  // namespace bonk
