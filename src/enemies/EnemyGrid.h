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
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

  // Covers [min, max] in x and z with square cells of the given size.
  EnemyGrid(glm::vec2 min, glm::vec2 max, float cellSize);

  // Forgets every entry and makes room for entries 0 to count - 1, none of them filed.
  void Reset(std::size_t count);
  // Files an entry at a position, or moves it there. An entry at a position that is not
  // finite is filed nowhere: it can never be near anything.
  void Place(std::size_t entry, const glm::vec3& position);

  // The lowest-numbered filed entry for which accept(entry) holds, among the entries whose x
  // and z are each within reach of the centre's (rounding of the cell arithmetic included)
  // and maybe a few a little farther; kNone when there is none. A centre or reach that is not
  // finite finds nothing. accept must not search this grid itself.
  template <class Accept>
  std::size_t LowestNear(const glm::vec3& centre, float reach, Accept&& accept) const {
    GatherCells(CellsNear(centre, reach));
    // Merges the cells' rising lists, so entries are tried lowest first and the first one
    // accepted is the answer.
    while (!heads_.empty()) {
      std::size_t pick = 0;
      for (std::size_t i = 1; i < heads_.size(); ++i) {
        if (*heads_[i].next < *heads_[pick].next) {
          pick = i;
        }
      }
      const std::size_t entry = *heads_[pick].next;
      if (accept(entry)) {
        return entry;
      }
      if (++heads_[pick].next == heads_[pick].end) {
        heads_[pick] = heads_.back();
        heads_.pop_back();
      }
    }
    return kNone;
  }

 private:
  static constexpr int kNowhere = -1;

  // The part of a cell's list not yet tried.
  struct Head {
    const std::size_t* next;
    const std::size_t* end;
  };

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
  void GatherCells(const CellRange& range) const;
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
  // Scratch space of a search, kept to spare an allocation per search.
  mutable std::vector<Head> heads_;
};

}  // namespace bonk
