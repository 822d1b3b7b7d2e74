// Field reflection: each component lists its fields once, in Fields(FieldVisitor&), and the
// same list serves scene loading, copies made by Instantiate and the debug inspector.
//
//   void Fields(FieldVisitor& v) override {
//     v.Field("moveSpeed", moveSpeed);
//     v.Field("target", target);          // Ref<Transform>, written as a path in scene files
//     v.Field("levels", levels);          // std::vector<LevelData>, a record with Fields()
//   }
#pragma once

#include <concepts>
#include <cstddef>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/core/Ref.h"

namespace bonk {

class Curve;
class FieldVisitor;
class GameObject;

// A file the game reads at run time, named relative to the assets folder ("models/hammer.glb").
struct AssetPath {
  std::string path;
  bool IsEmpty() const { return path.empty(); }
  friend bool operator==(const AssetPath&, const AssetPath&) = default;
};

// A Ref<T> of any T, seen through its type-erased surface.
class RefSlot {
 public:
  virtual ~RefSlot() = default;
  virtual Object* Get() const = 0;
  // False when the object is not of the referenced type.
  virtual bool Set(Object* object) = 0;
  virtual std::string_view TypeName() const = 0;
};

// A list field of any element type.
class ListSlot {
 public:
  virtual ~ListSlot() = default;
  virtual std::size_t Size() const = 0;
  virtual void Resize(std::size_t size) = 0;
  // Visits element i with the empty field name, which stands for "this element".
  virtual void VisitElement(std::size_t index, FieldVisitor& visitor) = 0;
};

// A record (plain struct with a Fields function) seen through its type-erased surface.
class RecordSlot {
 public:
  virtual ~RecordSlot() = default;
  virtual void VisitFields(FieldVisitor& visitor) = 0;
};

// Enumerations reflect through a free function found by lookup next to the enum:
//   std::span<const std::string_view> EnumNames(AIDifficulty);
// giving the names of the values 0, 1, 2...
template <class E>
concept ReflectedEnum = std::is_enum_v<E> && requires(E e) {
  { EnumNames(e) } -> std::convertible_to<std::span<const std::string_view>>;
};

template <class R>
concept ReflectedRecord = std::is_class_v<R> && requires(R r, FieldVisitor& v) {
  r.Fields(v);
};

class FieldVisitor {
 public:
  virtual ~FieldVisitor() = default;

  virtual void Field(std::string_view name, bool& value) = 0;
  virtual void Field(std::string_view name, int& value) = 0;
  virtual void Field(std::string_view name, float& value) = 0;
  virtual void Field(std::string_view name, std::string& value) = 0;
  virtual void Field(std::string_view name, glm::vec2& value) = 0;
  virtual void Field(std::string_view name, glm::vec3& value) = 0;
  // Colours are RGBA vectors.
  virtual void Field(std::string_view name, glm::vec4& value) = 0;
  // Rotations are written as Euler angles in degrees.
  virtual void Field(std::string_view name, glm::quat& value) = 0;
  virtual void Field(std::string_view name, Curve& value) = 0;
  virtual void Field(std::string_view name, AssetPath& value) = 0;
  virtual void Reference(std::string_view name, RefSlot& slot) = 0;
  virtual void EnumField(std::string_view name, int& value,
                         std::span<const std::string_view> names) = 0;
  virtual void List(std::string_view name, ListSlot& list) = 0;
  virtual void Record(std::string_view name, RecordSlot& record) = 0;

  template <class T>
  void Field(std::string_view name, Ref<T>& ref);
  template <ReflectedEnum E>
  void Field(std::string_view name, E& value);
  template <ReflectedRecord R>
  void Field(std::string_view name, R& record);
  template <class T>
  void Field(std::string_view name, std::vector<T>& list);
};

template <class T>
class TypedRefSlot final : public RefSlot {
 public:
  explicit TypedRefSlot(Ref<T>& ref) : ref_(ref) {}
  Object* Get() const override { return ref_.Get(); }
  bool Set(Object* object) override {
    if (!object) {
      ref_ = nullptr;
      return true;
    }
    T* typed = dynamic_cast<T*>(object);
    if (!typed) {
      return false;
    }
    ref_ = Ref<T>(typed);
    return true;
  }
  std::string_view TypeName() const override { return typeid(T).name(); }

 private:
  Ref<T>& ref_;
};

template <class T>
class TypedListSlot final : public ListSlot {
 public:
  explicit TypedListSlot(std::vector<T>& list) : list_(list) {}
  std::size_t Size() const override { return list_.size(); }
  void Resize(std::size_t size) override { list_.resize(size); }
  void VisitElement(std::size_t index, FieldVisitor& visitor) override {
    if constexpr (std::is_same_v<T, bool>) {
      bool element = list_[index];
      visitor.Field("", element);
      list_[index] = element;
    } else {
      visitor.Field("", list_[index]);
    }
  }

 private:
  std::vector<T>& list_;
};

template <class R>
class TypedRecordSlot final : public RecordSlot {
 public:
  explicit TypedRecordSlot(R& record) : record_(record) {}
  void VisitFields(FieldVisitor& visitor) override { record_.Fields(visitor); }

 private:
  R& record_;
};

template <class T>
void FieldVisitor::Field(std::string_view name, Ref<T>& ref) {
  TypedRefSlot<T> slot(ref);
  Reference(name, slot);
}

template <ReflectedEnum E>
void FieldVisitor::Field(std::string_view name, E& value) {
  int raw = static_cast<int>(value);
  EnumField(name, raw, EnumNames(value));
  value = static_cast<E>(raw);
}

template <ReflectedRecord R>
void FieldVisitor::Field(std::string_view name, R& record) {
  TypedRecordSlot<R> slot(record);
  Record(name, slot);
}

template <class T>
void FieldVisitor::Field(std::string_view name, std::vector<T>& list) {
  TypedListSlot<T> slot(list);
  List(name, slot);
}

}  // namespace bonk
