// A uniform grid over the arena floor (x and z) that files numbered entries by where they
// stand, so that a search looks at the few entries near a point instead of all of them.
// Entries outside the covered area go to its edge cells, so every point is covered.
#pragma once

#include <cstddef>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <vector>

namespace bonk {

class EnemyGrid {
 public:
  // Covers [min, max] in x and z with square cells of the given size.
  EnemyGrid(glm::vec2 min, glm::vec2 max, float cellSize);

  // Forgets every entry and makes room for entries 0 to count - 1, none of them filed.
  void Reset(std::size_t count);
  // Files an entry at a position, or moves it there. An entry at a position that is not
  // finite is filed nowhere: it can never be near anything.
  void Place(std::size_t entry, const glm::vec3& position);
  std::size_t EntryCount() const { return cellOf_.size(); }

  // Calls visit(entry) for every filed entry whose x and z are each within reach of the
  // centre's, rounding of the cell arithmetic included, and for some entries a little
  // farther; in no particular order. A centre or reach that is not finite visits nothing.
  template <class Visit>
  void ForEachNear(const glm::vec3& centre, float reach, Visit&& visit) const {
    const CellRange range = CellsNear(centre, reach);
    for (int z = range.minZ; z <= range.maxZ; ++z) {
      for (int x = range.minX; x <= range.maxX; ++x) {
        for (const std::size_t entry : cells_[CellIndex(x, z)]) {
          visit(entry);
        }
      }
    }
  }

 private:
  static constexpr int kNowhere = -1;

  struct CellRange {
    int minX = 0;
    int maxX = -1;
    int minZ = 0;
    int maxZ = -1;
  };

  int Column(float x) const;
  int Row(float z) const;
  int CellOf(const glm::vec3& position) const;
  CellRange CellsNear(const glm::vec3& centre, float reach) const;
  std::size_t CellIndex(int x, int z) const {
    return static_cast<std::size_t>(z) * static_cast<std::size_t>(columns_) +
           static_cast<std::size_t>(x);
  }

  glm::vec2 min_;
  float cellsPerUnit_;
  int columns_;
  int rows_;
  // The cells keep their storage across resets: filing a crowd every frame allocates nothing.
  std::vector<std::vector<std::size_t>> cells_;
  std::vector<int> cellOf_;
};

}  // namespace bonk
