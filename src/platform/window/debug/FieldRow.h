// One line of the inspector: a field as the debug view shows and edits it, read through the
// components' field lists. Rows are plain values, so the inspector can be checked without
// drawing anything.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <variant>
#include <vector>

namespace bonk {

enum class FieldKind {
  Bool,
  Int,
  Float,
  Text,
  Vec2,
  Vec3,
  Colour,
  // Shown and edited as Euler angles in degrees.
  Rotation,
  // Edited as the index of one of the choices.
  Enum,
  // Edited as the asset's path.
  Asset,
  // Edited as its length: elements are added or dropped at the end.
  List,
  // The rest are shown, not edited.
  Curve,
  Reference,
  Record,
};

// The edited value: bool, int (also an enum's index or a list's length), float, text (also an
// asset's path),
// 2-, 3- and 4-vectors (a rotation's Euler angles are a 3-vector, a colour a 4-vector).
using FieldValue =
    std::variant<std::monostate, bool, int, float, std::string, glm::vec2, glm::vec3, glm::vec4>;

struct FieldRow {
  // Names every row of one list of fields apart: "speed", "levels[2].bonus".
  std::string path;
  // What the row is labelled: the field's name, or "[2]" for a list's element.
  std::string label;
  // How deep inside lists and records the row sits; 0 for the fields themselves.
  int depth = 0;
  FieldKind kind = FieldKind::Bool;
  FieldValue value;
  // The names of an enumeration's values, in order.
  std::vector<std::string> choices;
  // For rows that are not edited: what a reference points at, a curve's keys, a list's length.
  std::string summary;

  bool Editable() const {
    return kind != FieldKind::Curve && kind != FieldKind::Reference && kind != FieldKind::Record;
  }
};

}  // namespace bonk
