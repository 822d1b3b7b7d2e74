// Showing and hiding components and scene objects, shuffling in place and listing a
// collection in the debug log.
#pragma once

#include <fmt/format.h>

#include <cstddef>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Ref.h"

namespace bonk {

class Extension {
 public:
  // Shows or hides the object that carries the component. A component that was destroyed with
  // its object is ignored; an empty reference is a broken scene reference and throws.
  static void Open(Component& obj) { obj.gameObject().SetActive(true); }
  static void Close(Component& obj) { obj.gameObject().SetActive(false); }
  template <class T>
  requires std::is_base_of_v<Component, T>
  static void Open(const Ref<T>& obj) { SetComponentActive(obj.GetHandle(), obj.Get(), true); }
  template <class T>
  requires std::is_base_of_v<Component, T>
  static void Close(const Ref<T>& obj) { SetComponentActive(obj.GetHandle(), obj.Get(), false); }

  // Shows or hides the object; a missing or destroyed object is ignored.
  static void Open(GameObject& obj) { obj.SetActive(true); }
  static void Close(GameObject& obj) { obj.SetActive(false); }
  static void Open(GameObject* obj) { SetObjectActive(obj, true); }
  static void Close(GameObject* obj) { SetObjectActive(obj, false); }
  static void Open(const Ref<GameObject>& obj) { SetObjectActive(obj.Get(), true); }
  static void Close(const Ref<GameObject>& obj) { SetObjectActive(obj.Get(), false); }

  // Fisher-Yates shuffle with a fresh generator per call. It is seeded from the shared
  // generator, so every call shuffles differently yet a seeded run repeats exactly.
  template <class T>
  static void Shuffle(std::vector<T>& array);

  // One log entry: "i => element" per element, each followed by a line break.
  template <class Range>
  static void DebugDisplay(const Range& items);

 private:
  static void SetComponentActive(Handle handle, Component* component, bool active);
  static void SetObjectActive(GameObject* obj, bool active);

  template <class T>
  static std::string TextOf(const T& element);
};

template <class T>
void Extension::Shuffle(std::vector<T>& array) {
  RandomGenerator generator(Random::Generator().NextUInt());
  std::size_t n = array.size();
  if (n < 2) {
    return;
  }
  while (n > 1) {
    const auto k = static_cast<std::size_t>(generator.Range(0, static_cast<int>(n)));
    std::swap(array[n - 1], array[k]);
    --n;
  }
}

template <class Range>
void Extension::DebugDisplay(const Range& items) {
  std::string text;
  std::size_t index = 0;
  for (const auto& element : items) {
    text += fmt::format("{0} => {1}{2}", index, TextOf(element), "\n");
    ++index;
  }
  if (index == 0) {
    Log::Info("<color=red>Nothing to Display</color>");
    return;
  }
  Log::Info("{}", text);
}

template <class T>
std::string Extension::TextOf(const T& element) {
  if constexpr (ReflectedEnum<T>) {
    const auto names = EnumNames(element);
    const auto value = static_cast<long long>(element);
    const bool named = value >= 0 && static_cast<std::size_t>(value) < names.size();
    return named ? std::string(names[static_cast<std::size_t>(value)]) : fmt::format("{}", value);
  } else {
    return fmt::format("{}", element);
  }
}

}  // namespace bonk
