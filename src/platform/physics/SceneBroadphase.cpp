#include "platform/physics/SceneBroadphase.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/physics/IndexedPairCache.h"

namespace bonk {

SceneBroadphase::SceneBroadphase(IndexedPairCache* pairs)
    : btDbvtBroadphase(pairs), pairs_(*pairs) {}

void SceneBroadphase::Restage(btDbvtProxy& proxy, int stage) {
  btDbvtProxy*& oldList = m_stageRoots[proxy.stage];
  if (proxy.links[0]) {
    proxy.links[0]->links[1] = proxy.links[1];
  } else {
    oldList = proxy.links[1];
  }
  if (proxy.links[1]) {
    proxy.links[1]->links[0] = proxy.links[0];
  }
  btDbvtProxy*& newList = m_stageRoots[stage];
  proxy.links[0] = nullptr;
  proxy.links[1] = newList;
  if (newList) {
    newList->links[0] = &proxy;
  }
  newList = &proxy;
  proxy.stage = stage;
}

namespace {

// Bullet's box test against one box held in locals: the walk meets many boxes.
struct Bounds {
  explicit Bounds(const btDbvtVolume& volume)
      : low{volume.Mins().x(), volume.Mins().y(), volume.Mins().z()},
        high{volume.Maxs().x(), volume.Maxs().y(), volume.Maxs().z()} {}

  bool Meets(const btDbvtVolume& other) const {
    const btVector3& otherLow = other.Mins();
    const btVector3& otherHigh = other.Maxs();
    // Height last: a scene is spread over the ground, and most boxes miss across it.
    return otherLow.x() <= high[0] && otherHigh.x() >= low[0] && otherLow.z() <= high[2] &&
           otherHigh.z() >= low[2] && otherLow.y() <= high[1] && otherHigh.y() >= low[1];
  }

  btScalar low[3];
  btScalar high[3];
};

constexpr std::size_t kFirstStackRoom = 64;
constexpr std::size_t kSmallestPartnerTable = 16;

std::size_t PartnerHash(const btBroadphaseProxy* proxy) {
  const auto bits = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(proxy));
  return static_cast<std::size_t>((bits * 0x9E3779B97F4A7C15ULL) >> 32);
}

}  // namespace

void SceneBroadphase::NotePartners(const btBroadphaseProxy& proxy) {
  const std::span<btBroadphaseProxy* const> partners = pairs_.PartnersOf(&proxy);
  partnerCount_ = partners.size();
  if (partnerCount_ == 0) {
    return;
  }
  // At most half full, so that a probe for a stranger ends soon.
  const std::size_t size = std::bit_ceil(std::max(partnerCount_ * 2, kSmallestPartnerTable));
  if (partnerTable_.size() < size) {
    partnerTable_.resize(size);
  }
  std::fill_n(partnerTable_.begin(), size, nullptr);
  partnerMask_ = size - 1;
  for (const btBroadphaseProxy* partner : partners) {
    std::size_t at = PartnerHash(partner) & partnerMask_;
    while (partnerTable_[at]) {
      at = (at + 1) & partnerMask_;
    }
    partnerTable_[at] = partner;
  }
}

bool SceneBroadphase::NotedPartner(const btBroadphaseProxy* other) const {
  if (partnerCount_ == 0) {
    return false;
  }
  for (std::size_t at = PartnerHash(other) & partnerMask_;; at = (at + 1) & partnerMask_) {
    const btBroadphaseProxy* held = partnerTable_[at];
    if (held == other) {
      return true;
    }
    if (!held) {
      return false;
    }
  }
}

void SceneBroadphase::PairWith(const btDbvt& tree, const btDbvtNode& leaf) {
  const btDbvtNode* node = tree.m_root;
  const Bounds bounds(leaf.volume);
  if (!node || !bounds.Meets(node->volume)) {
    return;
  }
  auto* moved = static_cast<btBroadphaseProxy*>(leaf.data);
  if (stack_.size() < kFirstStackRoom) {
    stack_.resize(kFirstStackRoom);
  }
  std::size_t depth = 0;
  // Only nodes already known to meet the box are held, so each node is read once. The second
  // child goes first, and the first waits on the stack, as in Bullet's walk; testing a child
  // before its turn changes nothing, as the box and the tree stay put during the walk.
  for (;;) {
    if (node->isinternal()) {
      const btDbvtNode* first = node->childs[1];
      const btDbvtNode* second = node->childs[0];
      const bool meetsFirst = bounds.Meets(first->volume);
      const bool meetsSecond = bounds.Meets(second->volume);
      if (meetsFirst && meetsSecond) {
        if (depth == stack_.size()) {
          stack_.resize(2 * stack_.size());
        }
        stack_[depth++] = second;
      }
      if (meetsFirst || meetsSecond) {
        node = meetsFirst ? first : second;
        continue;
      }
    } else if (node != &leaf) {
      auto* other = static_cast<btBroadphaseProxy*>(node->data);
      ++m_newpairs;
      // Each leaf is met once, so a pair made during this walk is never met again in it.
      if (!NotedPartner(other)) {
        pairs_.addOverlappingPair(other, moved);
      }
    }
    if (depth == 0) {
      return;
    }
    node = stack_[--depth];
  }
}

// Bullet's update of a leaf in the moving tree: true when it outgrew its box and was refiled.
bool SceneBroadphase::Refit(btDbvtProxy& proxy, btDbvtVolume& box, const btVector3& aabbMin) {
  ++m_updates_call;
  btDbvtNode* leaf = proxy.leaf;
  if (!Intersect(leaf->volume, box)) {
    // A jump: filed again without slack.
    m_sets[DYNAMIC_SET].update(leaf, box);
    ++m_updates_done;
    return true;
  }
  // Bullet's update leaves a leaf still inside its box alone; the slack need not be worked out.
  if (leaf->volume.Contain(box)) {
    return false;
  }
  const btVector3 delta = aabbMin - proxy.m_aabbMin;
  btVector3 velocity(((proxy.m_aabbMax - proxy.m_aabbMin) / 2) * m_prediction);
  for (int axis = 0; axis < 3; ++axis) {
    if (delta[axis] < 0) {
      velocity[axis] = -velocity[axis];
    }
  }
  if (!m_sets[DYNAMIC_SET].update(leaf, box, velocity, gDbvtMargin)) {
    return false;
  }
  ++m_updates_done;
  return true;
}

// Bullet's own steps, in its order: the tree update with the velocity slack, the stage lists,
// then the search for new pairs in the fixed tree and the moving one.
void SceneBroadphase::setAabb(btBroadphaseProxy* absproxy, const btVector3& aabbMin,
                              const btVector3& aabbMax, btDispatcher* /*dispatcher*/) {
  auto& proxy = *static_cast<btDbvtProxy*>(absproxy);
  ATTRIBUTE_ALIGNED16(btDbvtVolume) box = btDbvtVolume::FromMM(aabbMin, aabbMax);
  bool grown = true;
  if (proxy.stage == STAGECOUNT) {
    m_sets[FIXED_SET].remove(proxy.leaf);
    proxy.leaf = m_sets[DYNAMIC_SET].insert(box, &proxy);
  } else {
    grown = Refit(proxy, box, aabbMin);
  }
  proxy.m_aabbMin = aabbMin;
  proxy.m_aabbMax = aabbMax;
  Restage(proxy, m_stageCurrent);
  if (grown) {
    m_needcleanup = true;
    if (!m_deferedcollide) {
      NotePartners(proxy);
      PairWith(m_sets[FIXED_SET], *proxy.leaf);
      PairWith(m_sets[DYNAMIC_SET], *proxy.leaf);
    }
  }
}

}  // namespace bonk
