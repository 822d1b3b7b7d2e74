/*
 * Copies one component's fields onto another by walking both through the same visitor interface.
 * CopyFields has the source's Fields fill a flat tape of typed values through FieldRecorder, then
 * has the target's Fields take them back through FieldReplayer. The tape holds no names or
 * nesting, so the copy relies on both walks visiting the same types in the same order. Object
 * references pass through the caller's remap during replay, and a mismatch in type or number ends
 * in std::logic_error.
 */
#include "platform/scene/FieldCopy.h"

#include <cstddef>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "platform/core/FieldVisitor.h"
#include "platform/math/Curve.h"

namespace bonk {
namespace {

// A list's length is recorded before its elements.
struct ListLength {
  // Wrapped in a type of its own, so that replay notices a length standing where a plain value is
  // expected, and the other way round.
  std::size_t value;
};

// Text, curves and asset paths are recorded by address and copied once, straight from the
// source into the target: the source is not touched between recording and replay.
using TapeValue =
    std::variant<bool, int, float, const std::string*, glm::vec2, glm::vec3, glm::vec4, glm::quat,
                 const Curve*, const AssetPath*, Object*, ListLength>;
using Tape = std::vector<TapeValue>;

class FieldRecorder final : public FieldVisitor {
 public:
  explicit FieldRecorder(Tape& tape) : tape_(tape) {}

  void Field(std::string_view, bool& value) override { tape_.emplace_back(value); }
  void Field(std::string_view, int& value) override { tape_.emplace_back(value); }
  void Field(std::string_view, float& value) override { tape_.emplace_back(value); }
  void Field(std::string_view, std::string& value) override { tape_.emplace_back(&value); }
  void Field(std::string_view, glm::vec2& value) override { tape_.emplace_back(value); }
  void Field(std::string_view, glm::vec3& value) override { tape_.emplace_back(value); }
  void Field(std::string_view, glm::vec4& value) override { tape_.emplace_back(value); }
  void Field(std::string_view, glm::quat& value) override { tape_.emplace_back(value); }
  void Field(std::string_view, Curve& value) override { tape_.emplace_back(&value); }
  void Field(std::string_view, AssetPath& value) override { tape_.emplace_back(&value); }
  void Reference(std::string_view, RefSlot& slot) override { tape_.emplace_back(slot.Get()); }
  void EnumField(std::string_view, int& value, std::span<const std::string_view>) override {
    tape_.emplace_back(value);
  }
  // A list of the floats 1.5 and 2.0 takes three entries: ListLength 2, then 1.5, then 2.0.
  void List(std::string_view, ListSlot& list) override {
    tape_.emplace_back(ListLength{list.Size()});
    for (std::size_t i = 0; i < list.Size(); ++i) {
      list.VisitElement(i, *this);
    }
  }
  // Leaves no mark on the tape: a record's fields lie between their neighbours as if they were the
  // component's own.
  void Record(std::string_view, RecordSlot& record) override { record.VisitFields(*this); }
  using FieldVisitor::Field;

 private:
  Tape& tape_;
};

class FieldReplayer final : public FieldVisitor {
 public:
  FieldReplayer(const Tape& tape, const std::function<Object*(Object*)>& remap)
      : tape_(tape), remap_(remap) {}

  bool AtEnd() const { return next_ == tape_.size(); }

  void Field(std::string_view name, bool& value) override { value = Next<bool>(name); }
  void Field(std::string_view name, int& value) override { value = Next<int>(name); }
  void Field(std::string_view name, float& value) override { value = Next<float>(name); }
  void Field(std::string_view name, std::string& value) override {
    value = *Next<const std::string*>(name);
  }
  void Field(std::string_view name, glm::vec2& value) override { value = Next<glm::vec2>(name); }
  void Field(std::string_view name, glm::vec3& value) override { value = Next<glm::vec3>(name); }
  void Field(std::string_view name, glm::vec4& value) override { value = Next<glm::vec4>(name); }
  void Field(std::string_view name, glm::quat& value) override { value = Next<glm::quat>(name); }
  void Field(std::string_view name, Curve& value) override { value = *Next<const Curve*>(name); }
  void Field(std::string_view name, AssetPath& value) override {
    value = *Next<const AssetPath*>(name);
  }
  void Reference(std::string_view name, RefSlot& slot) override {
    Object* target = Next<Object*>(name);
    // Null stays null without asking remap. As remap may return any Object, the type is checked
    // when the slot is set.
    if (!slot.Set(target ? remap_(target) : nullptr)) {
      throw std::logic_error("the copy of reference \"" + std::string(name) +
                             "\" points at an object of another type");
    }
  }
  void EnumField(std::string_view name, int& value, std::span<const std::string_view>) override {
    value = Next<int>(name);
  }
  void List(std::string_view name, ListSlot& list) override {
    const std::size_t length = Next<ListLength>(name).value;
    // Resized first, so that each recorded element has a place to go: a target list of five
    // shrinks to two when the tape says two.
    list.Resize(length);
    for (std::size_t i = 0; i < length; ++i) {
      list.VisitElement(i, *this);
    }
  }
  void Record(std::string_view, RecordSlot& record) override { record.VisitFields(*this); }
  using FieldVisitor::Field;

 private:
  // Hands out the next tape entry and moves on. The check comes before std::get so that a target
  // visiting too many fields, or one of another type, gets an error naming the field. The name
  // serves the message alone; matching goes by position and type. Fields replayed before a
  // mismatch keep their new values.
  template <class T>
  const T& Next(std::string_view name) {
    if (next_ >= tape_.size() || !std::holds_alternative<T>(tape_[next_])) {
      throw std::logic_error("field \"" + std::string(name) +
                             "\" does not match the copied fields: Fields() must visit the "
                             "same fields every time");
    }
    return std::get<T>(tape_[next_++]);
  }

  const Tape& tape_;
  const std::function<Object*(Object*)>& remap_;
  std::size_t next_ = 0;
};

}  // namespace

void CopyFields(Component& from, Component& to, const std::function<Object*(Object*)>& remap) {
  // The tape points into `from`, which replaying into itself could move under it.
  if (&from == &to) {
    return;
  }
  // One tape for every copy: a clone copies many components in a row, and a new tape would
  // grow from nothing each time. Emptied first, in case a copy before this one threw.
  thread_local Tape tape;
  // Recording and replay both depend on this one tape, so neither Fields nor remap may start
  // another CopyFields on the same thread.
  tape.clear();
  FieldRecorder recorder(tape);
  from.Fields(recorder);
  FieldReplayer replayer(tape, remap);
  to.Fields(replayer);
  // Next catches a target that reads too much; this catches one that reads too little, such as two
  // entries taken from a tape of three.
  if (!replayer.AtEnd()) {
    throw std::logic_error("copying " + from.TypeName() + " left fields unread");
  }
}

}  // namespace bonk
