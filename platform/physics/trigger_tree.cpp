/*
 * Maintains a binary tree of enlarged boxes and the list of proxies whose pairs must be looked up
 * again. A new proxy starts in pending_ and enters the tree only at a Rebuild, while moves and
 * removals edit its leaf and refit the boxes above. A live proxy is therefore either a leaf or
 * pending, and both places store an index back into the proxy. Each structural edit raises
 * changes_, which Rebuild resets.
 */
#include "platform/physics/trigger_tree.h"

#include <algorithm>

namespace platform::physics_detail {
namespace {

Bounds2D Union(const Bounds2D& a, const Bounds2D& b) {
  return {{Mathf::Min(a.lower.x, b.lower.x), Mathf::Min(a.lower.y, b.lower.y)},
          {Mathf::Max(a.upper.x, b.upper.x), Mathf::Max(a.upper.y, b.upper.y)}};
}

// The box is stretched only on the side it is heading for. With x from 0 to 1 and a displacement
// of 0.5, the result runs from -0.1 to 3.1.
Bounds2D Fatten(const Bounds2D& b, Vector2 displacement) {
  constexpr float PREDICT = 4.0f;
  Bounds2D f{{b.lower.x - TriggerTree::MARGIN, b.lower.y - TriggerTree::MARGIN},
          {b.upper.x + TriggerTree::MARGIN, b.upper.y + TriggerTree::MARGIN}};
  const Vector2 d = displacement * PREDICT;
  (d.x < 0.0f ? f.lower.x : f.upper.x) += d.x;
  (d.y < 0.0f ? f.lower.y : f.upper.y) += d.y;
  return f;
}

}  // namespace

int32_t TriggerTree::CreateProxy(const Bounds2D& bounds, uint32_t user) {
  int32_t id;
  if (freeList_ != NONE) {
    id = freeList_;
    freeList_ = proxies_[static_cast<size_t>(id)].nextFree;
  } else {
    id = static_cast<int32_t>(proxies_.size());
    proxies_.emplace_back();
  }
  Proxy& p = proxies_[static_cast<size_t>(id)];
  // The reset also clears `moved`. A recycled id still listed in moved_ is then listed a second
  // time, which only repeats reports.
  p = Proxy{};
  p.fat = Fatten(bounds, {});
  p.user = user;
  p.alive = true;
  p.pendingIndex = static_cast<int32_t>(pending_.size());
  pending_.push_back(id);
  ++liveCount_;
  ++changes_;
  MarkMoved(id);
  return id;
}

void TriggerTree::DestroyProxy(int32_t id) {
  Proxy& p = proxies_[static_cast<size_t>(id)];
  if (p.node != NONE) {
    // The leaf stays until the next build, matching nothing.
    Node& leaf = nodes_[static_cast<size_t>(p.node)];
    leaf.proxy = NONE;
    leaf.box = {{1e30f, 1e30f}, {-1e30f, -1e30f}};  // empty: unions ignore it
    Refit(leaf.parent);
  } else if (p.pendingIndex != NONE) {
    // The last pending id fills the gap, so its stored index must follow. If the proxy is itself
    // the last, the write changes nothing.
    const int32_t last = pending_.back();
    pending_[static_cast<size_t>(p.pendingIndex)] = last;
    proxies_[static_cast<size_t>(last)].pendingIndex = p.pendingIndex;
    pending_.pop_back();
  }
  p.alive = false;  // still listed in moved_ perhaps: UpdatePairs skips it
  p.node = NONE;
  p.pendingIndex = NONE;
  p.nextFree = freeList_;
  freeList_ = id;
  --liveCount_;
  ++changes_;
}

bool TriggerTree::MoveProxy(int32_t id, const Bounds2D& bounds, Vector2 displacement) {
  Proxy& p = proxies_[static_cast<size_t>(id)];
  if (p.fat.Contains(bounds)) return false;
  p.fat = Fatten(bounds, displacement);
  // A pending proxy has no leaf to update: queries read its fat bounds directly.
  if (p.node != NONE) {
    Node& leaf = nodes_[static_cast<size_t>(p.node)];
    leaf.box = p.fat;
    Refit(leaf.parent);
    ++changes_;
  }
  MarkMoved(id);
  return true;
}

void TriggerTree::TouchProxy(int32_t id) { MarkMoved(id); }

void TriggerTree::MarkMoved(int32_t id) {
  Proxy& p = proxies_[static_cast<size_t>(id)];
  // The flag keeps an id from being listed again when it moves several times between two
  // UpdatePairs.
  if (p.moved) return;
  p.moved = true;
  moved_.push_back(id);
}

void TriggerTree::Refit(int32_t node) {
  // Each ancestor becomes the union of its children again (so it can shrink
  // as well as grow), up to the first one that does not change.
  for (int32_t n = node; n != NONE;) {
    Node& parent = nodes_[static_cast<size_t>(n)];
    // The left child is at n + 1 because Build writes the left subtree straight after its parent.
    const Bounds2D box = Union(nodes_[static_cast<size_t>(n + 1)].box, nodes_[static_cast<size_t>(parent.right)].box);
    if (box.lower == parent.box.lower && box.upper == parent.box.upper) return;
    parent.box = box;
    n = parent.parent;
  }
}

void TriggerTree::Rebuild() {
  order_.clear();
  for (size_t i = 0; i < proxies_.size(); ++i) {
    Proxy& p = proxies_[i];
    p.node = NONE;
    p.pendingIndex = NONE;
    if (p.alive) order_.push_back(static_cast<int32_t>(i));
  }
  pending_.clear();
  nodes_.clear();
  changes_ = 0;
  if (order_.empty()) return;
  // A tree with n leaves has 2n - 1 nodes, so 5 proxies take 9.
  nodes_.reserve(order_.size() * 2);
  Build(order_.data(), order_.data() + order_.size(), NONE);
}

// Writes the subtree for the range in depth-first order and returns its root's index. The range
// must not be empty.
int32_t TriggerTree::Build(int32_t* begin, int32_t* end, int32_t parent) {
  const int32_t index = static_cast<int32_t>(nodes_.size());
  nodes_.emplace_back();
  nodes_[static_cast<size_t>(index)].parent = parent;
  if (end - begin == 1) {
    Proxy& p = proxies_[static_cast<size_t>(*begin)];
    Node& leaf = nodes_[static_cast<size_t>(index)];
    leaf.box = p.fat;
    leaf.proxy = *begin;
    p.node = index;
    return index;
  }
  // Split at the median of the centers along the longer side of their spread.
  Bounds2D spread{{1e30f, 1e30f}, {-1e30f, -1e30f}};
  Bounds2D box = proxies_[static_cast<size_t>(*begin)].fat;
  for (const int32_t* i = begin; i != end; ++i) {
    const Bounds2D& f = proxies_[static_cast<size_t>(*i)].fat;
    box = Union(box, f);
    const Vector2 c{(f.lower.x + f.upper.x) * 0.5f, (f.lower.y + f.upper.y) * 0.5f};
    spread = Union(spread, {c, c});
  }
  const bool alongX = spread.upper.x - spread.lower.x >= spread.upper.y - spread.lower.y;
  // Two or more proxies always leave both halves non-empty: 5 split into 2 and 3. Splitting by
  // count also ends the recursion when all centers coincide.
  int32_t* middle = begin + (end - begin) / 2;
  std::nth_element(begin, middle, end, [&](int32_t a, int32_t b) {
    const Bounds2D& fa = proxies_[static_cast<size_t>(a)].fat;
    const Bounds2D& fb = proxies_[static_cast<size_t>(b)].fat;
    return alongX ? fa.lower.x + fa.upper.x < fb.lower.x + fb.upper.x : fa.lower.y + fa.upper.y < fb.lower.y + fb.upper.y;
  });
  Build(begin, middle, index);
  const int32_t right = Build(middle, end, index);
  // The right child's index is known only after the whole left subtree has been written.
  Node& node = nodes_[static_cast<size_t>(index)];
  node.box = box;
  node.right = right;
  return index;
}

}  // namespace platform::physics_detail
