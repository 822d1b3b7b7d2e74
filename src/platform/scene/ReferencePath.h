// The text of a reference in a scene file, taken apart:
//   "/Arena/Spawn1"            an object by its path from a root object
//   "/Player#PlayerController" a component of that object, by type name
//   "template:enemy/Body"      an object inside a template ("template:enemy" is its root)
//   "./Body", "."              relative to the outermost object around the reference
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace bonk {

struct ReferencePath {
  enum class Base { Absolute, Template, Relative };

  Base base = Base::Absolute;
  std::string templateName;
  // Object names below the base, outermost first.
  std::vector<std::string> names;
  // After '#'; empty when the reference names no component type.
  std::string componentType;

  // Throws ValueError for text that is no reference.
  static ReferencePath Parse(std::string_view text);
};

// Object and template names may not hold the characters that paths use.
bool IsValidObjectName(std::string_view name);

}  // namespace bonk
