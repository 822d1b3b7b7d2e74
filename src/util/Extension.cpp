/*
 * Backs the Open and Close overloads for references and pointers, with the direction passed as a
 * flag.
 */
#include "util/Extension.h"

#include <stdexcept>

namespace bonk {

void Extension::SetComponentActive(Handle handle, Component* component, bool active) {
  // Tested on the handle, since the pointer is null for a destroyed component too.
  if (handle.IsNull()) {
    throw std::invalid_argument(active ? "Open: the component reference is empty"
                                       : "Close: the component reference is empty");
  }
  if (component) {
    component->gameObject().SetActive(active);
  }
}

void Extension::SetObjectActive(GameObject* obj, bool active) {
  if (obj) {
    obj->SetActive(active);
  }
}

}  // namespace bonk
