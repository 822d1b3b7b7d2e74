/*
 * Keeps entry numbers in one list per cell, sorted in rising order, while cellOf_ remembers which
 * list holds each entry. Reset must come first, because it sizes cellOf_; Place then moves entries
 * from list to list. A search turns its centre and reach into a block of cells, and GatherCells
 * collects their non-empty lists for LowestNear to merge, which works only while every list stays
 * sorted.
 */
#include "enemies/EnemyGrid.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace bonk {
namespace {

// Widens a search by far more than float rounding of the cell arithmetic can shift a
// boundary, so an entry exactly at reach is never lost to it.
constexpr float kRelativeSlack = 1e-4f;

bool Finite(const glm::vec3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Cells along one axis for a span; at least one.
int CellCount(float from, float to, float cellSize) {
  return std::max(1, static_cast<int>(std::ceil((to - from) / cellSize)));
}

}  // namespace

EnemyGrid::EnemyGrid(glm::vec2 min, glm::vec2 max, float cellSize)
    : min_(min), cellsPerUnit_(1.0f / cellSize) {
  // Written as negated comparisons so that NaN, for which every comparison is false, is rejected
  // too.
  if (!(cellSize > 0.0f) || !std::isfinite(cellSize) || !(max.x > min.x) || !(max.y > min.y)) {
    throw std::invalid_argument("EnemyGrid needs a positive cell size and a non-empty area");
  }
  columns_ = CellCount(min.x, max.x, cellSize);
  rows_ = CellCount(min.y, max.y, cellSize);
  cells_.resize(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_));
}

void EnemyGrid::Reset(std::size_t count) {
  for (std::vector<std::size_t>& cell : cells_) {
    cell.clear();
  }
  cellOf_.assign(count, kNowhere);
}

void EnemyGrid::Place(std::size_t entry, const glm::vec3& position) {
  const int to = Finite(position) ? CellOf(position) : kNowhere;
  // at() throws for an entry outside the count given to Reset.
  const int from = cellOf_.at(entry);
  if (to == from) {
    return;
  }
  if (from != kNowhere) {
    std::vector<std::size_t>& old = cells_[static_cast<std::size_t>(from)];
    // cellOf_ says this list holds the entry, so lower_bound lands on the entry itself.
    old.erase(std::lower_bound(old.begin(), old.end(), entry));
  }
  if (to != kNowhere) {
    std::vector<std::size_t>& cell = cells_[static_cast<std::size_t>(to)];
    cell.insert(std::lower_bound(cell.begin(), cell.end(), entry), entry);
  }
  cellOf_[entry] = to;
}

// Clamped before the conversion: far-off points belong to the edge cells.
int EnemyGrid::Column(float x) const {
  // With min_.x = -10 and cells of 2 units, x = -7 gives floor(3 * 0.5), column 1.
  const float cell = std::floor((x - min_.x) * cellsPerUnit_);
  return static_cast<int>(std::clamp(cell, 0.0f, static_cast<float>(columns_ - 1)));
}

int EnemyGrid::Row(float z) const {
  const float cell = std::floor((z - min_.y) * cellsPerUnit_);
  return static_cast<int>(std::clamp(cell, 0.0f, static_cast<float>(rows_ - 1)));
}

int EnemyGrid::CellOf(const glm::vec3& position) const {
  return static_cast<int>(CellIndex(Column(position.x), Row(position.z)));
}

EnemyGrid::CellRange EnemyGrid::CellsNear(const glm::vec3& centre, float reach) const {
  if (!Finite(centre) || !std::isfinite(reach) || reach < 0.0f) {
    // The default range ends before it starts, so GatherCells visits no cell.
    return {};
  }
  // Rounding error grows with the size of the coordinates, so the slack does too; the 1 keeps it
  // above zero at the origin.
  const float slack = kRelativeSlack * (reach + std::abs(centre.x) + std::abs(centre.z) +
                                        std::abs(min_.x) + std::abs(min_.y) + 1.0f);
  const float wide = reach + slack;
  return {Column(centre.x - wide), Column(centre.x + wide), Row(centre.z - wide),
          Row(centre.z + wide)};
}

void EnemyGrid::GatherCells(const CellRange& range) const {
  // The heads point into the cells' own storage, so they hold only until the next Place or Reset.
  heads_.clear();
  for (int z = range.minZ; z <= range.maxZ; ++z) {
    for (int x = range.minX; x <= range.maxX; ++x) {
      const std::vector<std::size_t>& cell = cells_[CellIndex(x, z)];
      if (!cell.empty()) {
        heads_.push_back({cell.data(), cell.data() + cell.size()});
      }
    }
  }
}

}  // namespace bonk
