/*
 * Creates a level's enemies on the first frame and then serves as their hub. The stored level
 * picks a record, which is checked before any enemy is made; the first aiCount spawn points then
 * get one enemy each, and the list goes to the direction arrows. Enemies report deaths, which
 * count totalAI down, and moves, which keep the search grid current. The grid is filled on demand:
 * the first search of a frame files the living enemies, and `filed_` together with each enemy's
 * `searchEntry_` tells which entry belongs to whom.
 */
#include "enemies/AISpawner.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "enemies/AIController.h"
#include "flow/GameManager.h"
#include "flow/StringManager.h"
#include "platform/anim/Animation.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/core/Gizmos.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/math/Rotation.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Mesh.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/scene/Instantiate.h"
#include "player/AnimationManager.h"
#include "player/PlayerController.h"
#include "player/PlayerDeath.h"
#include "shop/ShopDisplay.h"
#include "util/Utility.h"

namespace bonk {
namespace {

std::runtime_error SceneDataError(const Component& owner, const std::string& what) {
  return std::runtime_error(fmt::format("{}: {}", owner.gameObject().Path(), what));
}

template <class T>
T& Required(const Ref<T>& ref, const Component& owner, std::string_view what) {
  if (T* found = ref.Get()) {
    return *found;
  }
  throw SceneDataError(owner, fmt::format("{} is empty", what));
}

// Cells about half an enemy's usual sight across: a search looks at a few dozen cells.
constexpr float kSearchCellSize = 10.0f;
constexpr float kSearchMargin = 10.0f;
constexpr float kSearchExtent = AIController::kRoamRadius + kSearchMargin;

}  // namespace

// The roam disc plus the margin gives x from -210 to -30 and z from -90 to 90, which is 18 by 18
// cells.
AISpawner::AISpawner()
    : searchGrid_({AIController::kArenaCentreX - kSearchExtent, -kSearchExtent},
                  {AIController::kArenaCentreX + kSearchExtent, kSearchExtent}, kSearchCellSize) {}

void AISpawner::Fields(FieldVisitor& visitor) {
  visitor.Field("controller", controller);
  visitor.Field("levels", levels);
  visitor.Field("aiPrefab", aiPrefab);
  visitor.Field("aiParent", aiParent);
  visitor.Field("spawnPoints", spawnPoints);
  visitor.Field("spawnBoxColor", spawnBoxColor);
  visitor.Field("pointDisplayMesh", pointDisplayMesh);
  visitor.Field("difficulty", difficulty);
  visitor.Field("totalAIForDifficulty", totalAIForDifficulty);
  visitor.Field("aiCount", aiCount);
}

void AISpawner::OnFirstFrame() {
  SetLevelData();
  if (!GameManager::instance) {
    throw SceneDataError(*this, "the scene has no GameManager to dress the enemies");
  }
  ClearTheList();
  // Drawn before the loop because GetNewAI looks each enemy's number up in it. With 8 enemies and
  // a count of 3, three different numbers get the record's difficulty.
  aiArray = Utility::GetRandomUniqueArray(totalAIForDifficulty, 0, aiCount);
  for (int i = 0; i < aiCount; ++i) {
    ais.emplace_back(GetNewAI(i));
  }
  totalAI = static_cast<int>(ais.size());
  // The event that reports deaths also announces the full count here, so listeners start from the
  // right number.
  OnAiGetKilled.Invoke(totalAI);
  GameManager::instance->ShowDirectionArrows(AIS());
}

void AISpawner::SetLevelData() {
  // Must come before the clamp below, whose upper bound would be -1 for an empty list, under its
  // lower bound of 0.
  if (levels.empty()) {
    throw SceneDataError(*this, "AISpawner.levels holds no level record");
  }
  // With 5 records a stored 7 becomes index 4, and a negative value becomes index 0.
  const int stored = Prefs::GetInt(StringManager::PF_LEVEL_DISPLAY, StringManager::PF_INT_DEFAULT);
  // Levels beyond the last record replay the last record.
  const int index = std::clamp(stored, 0, static_cast<int>(levels.size()) - 1);
  CheckLevelData(index);
  const LevelData& record = levels[static_cast<std::size_t>(index)];
  aiCount = record.totalAI;
  difficulty = record.difficulty;
  totalAIForDifficulty = record.totalDifficult;
}

// Broken records would index past the spawn points or draw distinct indices for ever.
void AISpawner::CheckLevelData(int index) const {
  const LevelData& record = levels[static_cast<std::size_t>(index)];
  const std::string where = fmt::format("AISpawner.levels[{}]", index);
  const int points = static_cast<int>(spawnPoints.size());
  if (record.totalAI < 0 || record.totalAI > points) {
    throw SceneDataError(
        *this, fmt::format("{} asks for {} enemies; the spawner has {} spawn points", where,
                           record.totalAI, points));
  }
  if (record.totalDifficult < 0 || record.totalDifficult > record.totalAI) {
    throw SceneDataError(
        *this, fmt::format("{} gives its difficulty to {} enemies; the level has {} enemies", where,
                           record.totalDifficult, record.totalAI));
  }
  // Only the points this level uses must be set; later ones may be empty.
  for (int i = 0; i < record.totalAI; ++i) {
    if (!spawnPoints[static_cast<std::size_t>(i)]) {
      throw SceneDataError(*this, fmt::format("AISpawner.spawnPoints[{}] is empty", i));
    }
  }
  // Called only for the error. After these checks GetNewAI can dereference the prefab and the
  // spawn points without testing them.
  Required(aiPrefab, *this, "AISpawner.aiPrefab");
  Required(aiParent, *this, "AISpawner.aiParent");
}

void AISpawner::ClearTheList() {
  for (const Ref<AIController>& ai : ais) {
    if (ai) {
      // Removed at once rather than later, so the old enemies are gone before OnFirstFrame creates
      // new ones.
      world().DestroyImmediate(ai->gameObject());
    }
  }
  ais.clear();
}

AIController& AISpawner::GetNewAI(int i) {
  const Transform& point = *spawnPoints[static_cast<std::size_t>(i)];
  AIController& ai = Instantiate(*aiPrefab, point.Position(), kIdentityRotation, aiParent.Get());
  GameObject& modelTemplate = Required(GameManager::instance->RandomCharacter(),
                                       *GameManager::instance, "the model of a random character");
  GameObject& model = Instantiate(modelTemplate, &ai.transform());
  AnimationManager* clips = model.GetComponent<AnimationManager>();
  if (!clips) {
    throw SceneDataError(
        *this, fmt::format("the character model {} has no AnimationManager", modelTemplate.Name()));
  }
  ai.gameObject().SetName(fmt::format("ai_{0}", i));
  model.transform().SetLocalPosition(glm::vec3(0.0f));

  ShopDisplay& display = Required(clips->display, *clips, "AnimationManager.display");
  // `anim` and `papa` must be set before the enemy's first frame, which throws on an empty `anim`;
  // its searches and its death need `papa`.
  ai.anim = clips;
  ai.papa = this;
  ai.rendered = model.GetComponentInChildren<SkinnedMeshRenderer>(true);
  // The held item disappears at death.
  Required(ai.death, ai, "AIController.death").hammer = display.gameObject();
  ai.difficulty = CalculateDifficulty(i);
  // Stands until StartAllAIMovement or PlayerIsRevived sets it walking.
  ai.move = false;

  Required(clips->anim, *clips, "AnimationManager.anim").Stop();
  display.DisplayRandomItem();
  return ai;
}

// Enemies that were drawn get the level's difficulty and the others one step less: MightKillYou on
// a Brutal level, HarmLess on a MightKillYou level. When nobody was drawn, all are HarmLess, even
// on a Brutal level.
AIDifficulty AISpawner::CalculateDifficulty(int i) const {
  if (aiArray.empty()) {
    return AIDifficulty::HarmLess;
  }
  if (std::find(aiArray.begin(), aiArray.end(), i) != aiArray.end()) {
    return difficulty;
  }
  return difficulty == AIDifficulty::Brutal ? AIDifficulty::MightKillYou : AIDifficulty::HarmLess;
}

void AISpawner::StartAllAIMovement(bool b) {
  for (const Ref<AIController>& ai : ais) {
    if (ai) {
      // The dead stay in the list, and SetIsMove leaves them standing.
      ai->SetIsMove(b);
    }
  }
}

void AISpawner::PlayerIsRevived() {
  for (const Ref<AIController>& ai : ais) {
    if (ai) {
      ai->SetOnRandomPath();
    }
  }
}

void AISpawner::ReportingADeath() {
  // A counter of its own, because `ais` does not shrink when an enemy dies. Each death must be
  // reported once, which Die ensures by ignoring repeated calls.
  totalAI = totalAI - 1;
  OnAiGetKilled.Invoke(totalAI);
}

const EnemyGrid& AISpawner::SearchGrid() {
  // Entries are positions in `ais`, so a changed list size makes the filing stale even within the
  // frame.
  if (filedFrame_ != world().FrameCount() || filed_.size() != ais.size()) {
    RefileEnemies();
  }
  return searchGrid_;
}

void AISpawner::RefileEnemies() {
  filedFrame_ = world().FrameCount();
  searchGrid_.Reset(ais.size());
  // Emptied first, so that an entry number kept from an earlier frame matches only if this pass
  // has filed the enemy there. The dead and the missing leave gaps, which keeps entries equal to
  // list positions.
  filed_.assign(ais.size(), nullptr);
  for (std::size_t i = 0; i < ais.size(); ++i) {
    AIController* enemy = ais[i].Get();
    // The dead are never found, and nobody comes back to life during a frame's searches.
    if (!enemy || !enemy->alive) {
      continue;
    }
    // An enemy listed twice is filed at its first place only, where a search meets it first.
    if (enemy->searchEntry_ < i && filed_[enemy->searchEntry_] == enemy) {
      continue;
    }
    enemy->searchEntry_ = i;
    filed_[i] = enemy;
    searchGrid_.Place(i, enemy->transform().Position());
  }
}

void AISpawner::EnemyMoved(AIController& enemy) {
  // Not filed this frame: the frame's first search files everyone afresh.
  if (filedFrame_ != world().FrameCount()) {
    return;
  }
  const std::size_t entry = enemy.searchEntry_;
  // An enemy not filed this frame may hold an old number that now belongs to another, and placing
  // it would move that other enemy's entry.
  if (entry < filed_.size() && filed_[entry] == &enemy) {
    searchGrid_.Place(entry, enemy.transform().Position());
  }
}

void AISpawner::OnValidate() {
  if (difficulty == AIDifficulty::HarmLess) {
    // Keeps the two fields in step: with HarmLess there is no harsher group to draw. SetLevelData
    // overwrites both when the level starts.
    totalAIForDifficulty = 0;
  }
}

void AISpawner::OnDrawGizmos(Gizmos& gizmos) {
  const Mesh* mesh = pointDisplayMesh.Get(*this);
  if (!mesh) {
    return;
  }
  gizmos.SetColor(spawnBoxColor);
  const std::vector<std::uint32_t>& indices = mesh->indices;
  const std::vector<glm::vec3>& positions = mesh->positions;
  for (const Ref<Transform>& point : spawnPoints) {
    if (!point) {
      continue;
    }
    // Only the point's position is applied, so the drawn mesh shows neither its rotation nor its
    // scale.
    const glm::vec3 at = point->Position();
    // A wire mesh: every triangle's three edges.
    for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
      for (std::size_t e = 0; e < 3; ++e) {
        const std::uint32_t from = indices[t + e];
        // The remainder closes the triangle: the edges run 0-1, 1-2 and 2-0.
        const std::uint32_t to = indices[t + (e + 1) % 3];
        if (from < positions.size() && to < positions.size()) {
          gizmos.DrawLine(at + positions[from], at + positions[to]);
        }
      }
    }
  }
}

}  // namespace bonk
