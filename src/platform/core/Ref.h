// A weak reference to an engine object. It tests false once the object is destroyed.
#pragma once

#include <cstddef>
#include <type_traits>

#include "platform/core/Object.h"

namespace bonk {

// Stores a handle instead of a pointer and looks it up in the handle table on each access, so a
// caller tests the ref or the result of Get before using it.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : handle_(target ? static_cast<const Object*>(target)->GetHandle() : Handle{}) {}
  Ref(T& target) : Ref(&target) {}

  // Goes through the pointer, so a ref whose object is already gone converts to an empty one.
  template <class U>
  requires std::is_base_of_v<T, U> Ref(const Ref<U>& other) : Ref(other.Get()) {}

  T* Get() const { return static_cast<T*>(HandleTable::Resolve(handle_)); }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }

  Handle GetHandle() const { return handle_; }
  void Reset() { handle_ = {}; }

  friend bool operator==(const Ref& a, const Ref& b) { return a.handle_ == b.handle_; }
  friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

 private:
  Handle handle_;
};

}  // namespace bonk
