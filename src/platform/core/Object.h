// Base of everything a Ref can point at: game objects, transforms and components.
#pragma once

#include "platform/core/Handle.h"

namespace bonk {

class Object {
 public:
  Object() : handle_(HandleTable::Acquire(this)) {}
  virtual ~Object() { HandleTable::Release(handle_); }

  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  Handle GetHandle() const { return handle_; }

 private:
  Handle handle_;
};

}  // namespace bonk
