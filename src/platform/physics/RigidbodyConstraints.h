// Axes along which and about which a rigid body may not move.
#pragma once

namespace bonk {

// Holds six independent freeze flags, three for position and three for rotation, with ready-made
// sets for the common combinations. Two values are equal only when all six flags match.
class FieldVisitor;

struct RigidbodyConstraints {
  bool freezePositionX = false;
  bool freezePositionY = false;
  bool freezePositionZ = false;
  bool freezeRotationX = false;
  bool freezeRotationY = false;
  bool freezeRotationZ = false;

  static RigidbodyConstraints None() { return {}; }
  // The values fill the flags in declaration order, so reordering the members would change what
  // these sets freeze.
  static RigidbodyConstraints FreezePosition() { return {true, true, true, false, false, false}; }
  static RigidbodyConstraints FreezeRotation() { return {false, false, false, true, true, true}; }
  static RigidbodyConstraints FreezeAll() { return {true, true, true, true, true, true}; }

  bool IsFreezeAll() const { return *this == FreezeAll(); }
  void Fields(FieldVisitor& v);

  friend bool operator==(const RigidbodyConstraints&, const RigidbodyConstraints&) = default;
};

}  // namespace bonk
