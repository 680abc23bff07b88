#pragma once
// TriggerTree: the broad phase of trigger contacts, a bounding-volume tree of
// fat bounds. Internal to platform/physics.
//
// The tree is built top-down (median splits) with its nodes in depth-first
// order, so that queries walk memory mostly forwards. A proxy that leaves its
// fat bounds gets new ones and its ancestors are refitted to their children;
// new proxies wait in a short list that every query also scans. The tree is
// rebuilt once the moves, new and removed proxies since the last build add up
// to a multiple of its size (its shape then no longer fits where things are),
// so upkeep stays linear in what moves.
//
// UpdatePairs reports each pair of proxies whose fat bounds overlap and of
// which at least one got new bounds since the last call (possibly more than
// once: callers keep their own pair set). Nothing is allocated once the
// arrays have reached their working size.

#include <cstdint>
#include <vector>

#include "platform/physics/overlap_2d.h"

namespace platform::physics_detail {

class TriggerTree {
 public:
  // Bounds grow by this margin, plus four steps of the given displacement.
  static constexpr float MARGIN = 0.1f;
  // Rebuild after this many moves per proxy since the last build.
  static constexpr int REBUILD_AFTER = 4;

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
    int32_t node = NONE;  // its leaf in the tree, or NONE while pending or free
    int32_t pendingIndex = NONE;
    int32_t nextFree = NONE;
    bool alive = false;
    bool moved = false;
  };
  // Internal nodes: their left child is the next node; `right` is the other.
  // Leaves: right == NONE and `proxy` names the proxy.
  struct Node {
    Bounds2D box;
    int32_t right = NONE;
    int32_t proxy = NONE;
    int32_t parent = NONE;
  };

  void Rebuild();
  int32_t Build(int32_t* begin, int32_t* end, int32_t parent);
  void Refit(int32_t node);
  void MarkMoved(int32_t proxy);
  template <class F>
  void Query(const Bounds2D& box, F&& visit);

  std::vector<Proxy> proxies_;
  std::vector<Node> nodes_;
  std::vector<int32_t> pending_;   // proxies not yet in the tree
  std::vector<int32_t> moved_;     // proxies to query at the next UpdatePairs
  std::vector<int32_t> order_;     // Rebuild's scratch
  std::vector<int32_t> stack_;     // Query's scratch
  int32_t freeList_ = NONE;
  int liveCount_ = 0;
  int changes_ = 0;  // refits, removals and additions since the last build
};

template <class F>
void TriggerTree::Query(const Bounds2D& box, F&& visit) {
  if (!nodes_.empty()) {
    std::vector<int32_t>& stack = stack_;
    stack.clear();
    int32_t n = 0;
    while (true) {
      const Node& node = nodes_[static_cast<size_t>(n)];
      if (node.box.Overlaps(box)) {
        if (node.right == NONE) {
          if (node.proxy != NONE) visit(node.proxy);
        } else {
          stack.push_back(node.right);
          n = n + 1;
          continue;
        }
      }
      if (stack.empty()) break;
      n = stack.back();
      stack.pop_back();
    }
  }
  for (int32_t p : pending_)
    if (proxies_[static_cast<size_t>(p)].fat.Overlaps(box)) visit(p);
}

template <class Sink>
void TriggerTree::UpdatePairs(Sink& sink) {
  // Pending proxies are scanned by every query, so few may wait; moves wear
  // the tree's shape down slowly.
  const size_t waiting = pending_.size();
  if ((waiting > 8 && waiting * 32 > static_cast<size_t>(liveCount_)) || changes_ > 32 + liveCount_ * REBUILD_AFTER)
    Rebuild();
  for (int32_t q : moved_) {
    Proxy& query = proxies_[static_cast<size_t>(q)];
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
