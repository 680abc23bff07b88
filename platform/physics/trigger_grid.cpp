/*
 * Keeps enlarged bounds, called proxies, for the trigger contact search and sorts them into a
 * hashed grid. Ids are indexes into proxies_ and are reused through a free list. Creating, moving
 * or touching a proxy lists it in moved_ for the pair update, and Rebuild files the live proxies
 * by their center cell, or in large_ when they are too big for the grid.
 */
#include "platform/physics/trigger_grid.h"

#include <algorithm>
#include <cmath>

namespace platform::physics_detail {
namespace {

// Adds the margin on every side and then stretches the box along the motion by four displacements:
// (0.5, 0) moves upper.x out by a further 2 and leaves lower.x alone. A steadily moving shape thus
// stays inside its box for several updates.
Bounds2D Fatten(const Bounds2D& b, Vector2 displacement) {
  constexpr float PREDICT = 4.0f;
  Bounds2D f{{b.lower.x - TriggerGrid::MARGIN, b.lower.y - TriggerGrid::MARGIN},
             {b.upper.x + TriggerGrid::MARGIN, b.upper.y + TriggerGrid::MARGIN}};
  const Vector2 d = displacement * PREDICT;
  (d.x < 0.0f ? f.lower.x : f.upper.x) += d.x;
  (d.y < 0.0f ? f.lower.y : f.upper.y) += d.y;
  return f;
}

float Extent(const Bounds2D& b) { return Mathf::Max(b.upper.x - b.lower.x, b.upper.y - b.lower.y); }

}  // namespace

int32_t TriggerGrid::CreateProxy(const Bounds2D& bounds, uint32_t user) {
  int32_t id;
  if (freeList_ != NONE) {
    id = freeList_;
    freeList_ = proxies_[static_cast<size_t>(id)].nextFree;
  } else {
    id = static_cast<int32_t>(proxies_.size());
    proxies_.emplace_back();
  }
  Proxy& p = proxies_[static_cast<size_t>(id)];
  // Clears what the slot's previous user left behind, including its free-list link.
  p = Proxy{};
  p.fat = Fatten(bounds, {});
  p.user = user;
  p.alive = true;
  ++liveCount_;
  MarkMoved(id);
  return id;
}

void TriggerGrid::DestroyProxy(int32_t id) {
  Proxy& p = proxies_[static_cast<size_t>(id)];
  p.alive = false;  // maybe still listed in moved_: UpdatePairs skips it
  p.nextFree = freeList_;
  freeList_ = id;
  --liveCount_;
}

bool TriggerGrid::MoveProxy(int32_t id, const Bounds2D& bounds, Vector2 displacement) {
  Proxy& p = proxies_[static_cast<size_t>(id)];
  // While the real bounds stay inside the enlarged ones nothing is listed, which keeps small
  // movements cheap.
  if (p.fat.Contains(bounds)) return false;
  p.fat = Fatten(bounds, displacement);
  MarkMoved(id);
  return true;
}

// Lists the proxy although its bounds have not changed.
void TriggerGrid::TouchProxy(int32_t id) { MarkMoved(id); }

void TriggerGrid::MarkMoved(int32_t id) {
  Proxy& p = proxies_[static_cast<size_t>(id)];
  // A proxy moved twice before its flag is cleared is pushed once.
  if (p.moved) return;
  p.moved = true;
  moved_.push_back(id);
}

int32_t TriggerGrid::CellOf(float v) const {
  // Clamped so that far-away or broken coordinates cannot overflow the index.
  const float c = std::floor(v * inverseCell_);
  return static_cast<int32_t>(Mathf::Clamp(c, -1.0e6f, 1.0e6f));
}

uint32_t TriggerGrid::Bucket(int32_t cx, int32_t cy) const {
  // Unsigned arithmetic makes the wrap-around well defined, for negative cells too. Different
  // cells can share a bucket, so sharing one does not prove that two proxies are near each other.
  const uint32_t h = static_cast<uint32_t>(cx) * 73856093u ^ static_cast<uint32_t>(cy) * 19349663u;
  return h & mask_;
}

void TriggerGrid::Rebuild() {
  // The cell follows the proxies' typical size: twice their mean extent,
  // leaving out the few that dwarf the rest (walls, floors).
  double sum = 0.0;
  int count = 0;
  for (const Proxy& p : proxies_) {
    if (!p.alive) continue;
    sum += Extent(p.fat);
    ++count;
  }
  if (count > 0) {
    // With nine extents of 1 and one of 91 the mean is 10 and the cap 40, so only the nine ones
    // count as typical. The sum is then scaled back to 10 for ten proxies, and the cell becomes 2
    // instead of 20.
    const double cap = 4.0 * sum / count;
    double typical = 0.0;
    int typicalCount = 0;
    for (const Proxy& p : proxies_) {
      if (!p.alive || Extent(p.fat) > cap) continue;
      typical += Extent(p.fat);
      ++typicalCount;
    }
    if (typicalCount > 0) sum = typical * count / typicalCount;
  }
  large_.clear();
  bucketed_.clear();
  if (count == 0) {
    starts_.clear();
    return;
  }
  // The lower limit keeps the inverse finite when the extents are close to 0.
  cell_ = Mathf::Max(static_cast<float>(2.0 * sum / count), 1e-3f);
  inverseCell_ = 1.0f / cell_;

  // A power of two, so that mask_ can replace a division, and at least twice the proxy count: 20
  // proxies get 64 buckets.
  uint32_t buckets = 16;
  while (buckets < static_cast<uint32_t>(count) * 2u) buckets <<= 1u;
  mask_ = buckets - 1u;
  starts_.assign(buckets + 1u, 0u);
  bucketOf_.resize(proxies_.size());
  reach_ = 0.0f;
  const float large = LARGE_CELLS * cell_;
  int bucketedCount = 0;
  for (size_t i = 0; i < proxies_.size(); ++i) {
    const Proxy& p = proxies_[i];
    if (!p.alive) continue;
    const float extent = Extent(p.fat);
    if (extent > large) {
      large_.push_back(static_cast<int32_t>(i));
      // One past the last bucket marks a proxy as large, and the sorting pass below skips it.
      bucketOf_[i] = buckets;
      continue;
    }
    // Proxies are filed by center alone, so reach_ records how far a bucketed box can extend from
    // its center along either axis.
    reach_ = Mathf::Max(reach_, extent * 0.5f);
    const float x = (p.fat.lower.x + p.fat.upper.x) * 0.5f, y = (p.fat.lower.y + p.fat.upper.y) * 0.5f;
    const uint32_t b = Bucket(CellOf(x), CellOf(y));
    bucketOf_[i] = b;
    ++starts_[b + 1u];
    ++bucketedCount;
  }
  // Turns counts into start offsets: counts 2, 0, 3 become 0, 2, 2, 5, and bucket b occupies
  // starts_[b] up to but not including starts_[b + 1].
  for (uint32_t b = 0; b < buckets; ++b) starts_[b + 1u] += starts_[b];
  bucketed_.resize(static_cast<size_t>(bucketedCount));
  // Counting sort: each proxy goes to the next free place of its bucket.
  std::vector<uint32_t>& fill = fill_;
  // The sort advances a copy, because starts_ must keep the offsets; its final entry is only an
  // end mark and is left out.
  fill.assign(starts_.begin(), starts_.end() - 1);
  for (size_t i = 0; i < proxies_.size(); ++i) {
    if (!proxies_[i].alive || bucketOf_[i] == buckets) continue;
    bucketed_[fill[bucketOf_[i]]++] = static_cast<int32_t>(i);
  }
}

}  // namespace platform::physics_detail
