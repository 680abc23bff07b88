#pragma once
// TriggerGrid: the broad phase of trigger contacts, a uniform grid of fat
// bounds rebuilt at every UpdatePairs. Internal to platform/physics.
//
// Proxies are bucketed by the cell of their centre (a counting sort into a
// hashed table: linear in the number of proxies); a query visits the cells its
// box covers, widened by the largest half-extent of the bucketed proxies.
// Proxies much larger than a cell (walls, floors) are kept in a short list
// that every query scans. The cell size follows the proxies' typical size, so
// the work per proxy stays constant and the whole step grows linearly with
// what is on the field, whatever its size.
//
// A proxy's fat bounds are its tight bounds grown by a margin and four steps
// of its last displacement; while the tight bounds stay inside, a move is not
// a move. UpdatePairs reports each pair of proxies whose fat bounds overlap
// and of which at least one got new bounds (or was touched) since the last
// call, possibly more than once: callers keep their own pair set. Nothing is
// allocated once the arrays have reached their working size.

#include <cstdint>
#include <vector>

#include "platform/physics/overlap_2d.h"

namespace platform::physics_detail {

class TriggerGrid {
 public:
  // Bounds grow by this margin, plus four steps of the given displacement.
  static constexpr float MARGIN = 0.1f;
  // A proxy wider or taller than this many cells is scanned by every query.
  static constexpr float LARGE_CELLS = 4.0f;

  int32_t CreateProxy(const Bounds2D& bounds, uint32_t user);
  void DestroyProxy(int32_t proxy);
  // New bounds for a proxy; true when they left its fat bounds (it moved).
  bool MoveProxy(int32_t proxy, const Bounds2D& bounds, Vector2 displacement);
  // Re-examine the proxy's pairs at the next UpdatePairs.
  void TouchProxy(int32_t proxy);
  const Bounds2D& FatBounds(int32_t proxy) const { return proxies_[static_cast<size_t>(proxy)].fat; }
  uint32_t User(int32_t proxy) const { return proxies_[static_cast<size_t>(proxy)].user; }
  int ProxyCount() const { return liveCount_; }

  // Calls sink.AddPair(userA, userB) for the new candidate pairs.
  template <class Sink>
  void UpdatePairs(Sink& sink);

 private:
  static constexpr int32_t NONE = -1;
  struct Proxy {
    Bounds2D fat;
    uint32_t user = 0;
    int32_t nextFree = NONE;
    bool alive = false;
    bool moved = false;
  };

  void MarkMoved(int32_t proxy);
  void Rebuild();
  uint32_t Bucket(int32_t cx, int32_t cy) const;
  int32_t CellOf(float v) const;
  template <class F>
  void Query(const Bounds2D& box, F&& visit) const;

  std::vector<Proxy> proxies_;
  std::vector<int32_t> moved_;      // proxies to query at the next UpdatePairs
  std::vector<int32_t> large_;      // proxies scanned by every query
  std::vector<int32_t> bucketed_;   // proxies in bucket order
  std::vector<uint32_t> starts_;    // bucket b holds bucketed_[starts_[b] .. starts_[b + 1])
  std::vector<uint32_t> bucketOf_;  // per proxy, its bucket at the last rebuild
  std::vector<uint32_t> fill_;      // Rebuild's scratch
  float cell_ = 1.0f;
  float inverseCell_ = 1.0f;
  float reach_ = 0.0f;  // the largest half-extent of a bucketed proxy
  uint32_t mask_ = 0;
  int32_t freeList_ = NONE;
  int liveCount_ = 0;
};

template <class F>
void TriggerGrid::Query(const Bounds2D& box, F&& visit) const {
  if (!starts_.empty()) {
    const int32_t x0 = CellOf(box.lower.x - reach_), x1 = CellOf(box.upper.x + reach_);
    const int32_t y0 = CellOf(box.lower.y - reach_), y1 = CellOf(box.upper.y + reach_);
    for (int32_t cy = y0; cy <= y1; ++cy) {
      for (int32_t cx = x0; cx <= x1; ++cx) {
        const uint32_t b = Bucket(cx, cy);
        for (uint32_t i = starts_[b]; i < starts_[b + 1]; ++i) {
          const int32_t p = bucketed_[i];
          if (proxies_[static_cast<size_t>(p)].fat.Overlaps(box)) visit(p);
        }
      }
    }
  }
  for (int32_t p : large_)
    if (proxies_[static_cast<size_t>(p)].fat.Overlaps(box)) visit(p);
}

template <class Sink>
void TriggerGrid::UpdatePairs(Sink& sink) {
  if (moved_.empty()) return;
  Rebuild();
  for (int32_t q : moved_) {
    const Proxy& query = proxies_[static_cast<size_t>(q)];
    if (!query.alive) continue;
    Query(query.fat, [&](int32_t other) {
      if (other == q) return;
      // Two moved proxies find each other twice: keep the lower one's report.
      if (proxies_[static_cast<size_t>(other)].moved && other < q) return;
      sink.AddPair(query.user, proxies_[static_cast<size_t>(other)].user);
    });
  }
  for (int32_t q : moved_) proxies_[static_cast<size_t>(q)].moved = false;
  moved_.clear();
}

}  // namespace platform::physics_detail
