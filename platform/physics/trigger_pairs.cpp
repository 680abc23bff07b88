// The world's trigger pairs: their rules, their upkeep and the delivery of
// their Enter and Exit callbacks.

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/physics/world_state.h"

namespace platform::physics_detail {
namespace {

// Index of collider `slot` within pair `p`: 0 for a, 1 for b.
int SideOf(const TriggerPair& p, uint32_t slot) { return p.a == slot ? 0 : 1; }

}  // namespace

// Copies into hot what the step's pair scan reads about a collider. One without a rigidbody counts
// as Static, and one without a body gets body index -1. It must run again when the body's type or
// the contact setting changes, or ShouldReport decides on old values.
void WorldState::SyncHot(const ColliderRecord& c) {
  ColliderHot& h = hot[c.slot];
  h.body = c.body ? c.body->slot : -1;
  h.kind = c.rigidbody && c.body ? c.body->type : RigidbodyType2D::Static;
  h.full = c.rigidbody && c.rigidbody->useFullKinematicContacts_;
  h.trigger = c.trigger;
  h.live = c.body && !c.destroyed && !c.body->destroyed && c.collider->IsAlive();
}

// Needs a trigger on at least one side and two different bodies. A Dynamic side is then enough and
// two Static sides never report. In the remaining cases a Kinematic side must have `full` set:
// Kinematic against a Static trigger gives true with it and false without.
bool WorldState::ShouldReport(const ColliderHot& a, const ColliderHot& b) {
  if (!a.trigger && !b.trigger) return false;
  if (a.body == b.body) return false;
  if (a.kind == RigidbodyType2D::Dynamic || b.kind == RigidbodyType2D::Dynamic) return true;
  if (a.kind == RigidbodyType2D::Static && b.kind == RigidbodyType2D::Static) return false;
  return (a.kind == RigidbodyType2D::Kinematic && a.full) || (b.kind == RigidbodyType2D::Kinematic && b.full);
}

// ---------------------------------------------------------------- pairs and delivery

void WorldState::CompactPairs() {
  // Only between steps with nothing queued: deliveries hold pair indices.
  if (!deliveries.empty()) return;
  // Pairs that are alive, dead, alive map to 0, -1, 1.
  remap.assign(pairs.size(), -1);
  int32_t live = 0;
  for (size_t i = 0; i < pairs.size(); ++i)
    if (pairs[i].alive) remap[i] = live++;
  // A new index is never above the old one, so copying upwards in place overwrites only entries
  // already read. Links of a live pair name live pairs only, because RemovePair unlinks a pair
  // before freeing it.
  for (size_t i = 0; i < pairs.size(); ++i) {
    const int32_t to = remap[i];
    if (to < 0) continue;
    PairLinks links = pairLinks[i];
    for (int side = 0; side < 2; ++side) {
      if (links.next[side] != -1) links.next[side] = remap[static_cast<size_t>(links.next[side])];
      if (links.prev[side] != -1) links.prev[side] = remap[static_cast<size_t>(links.prev[side])];
    }
    pairs[static_cast<size_t>(to)] = pairs[i];
    pairLinks[static_cast<size_t>(to)] = links;
  }
  for (ColliderRecord* c : activeColliders) {
    ColliderHot& h = hot[c->slot];
    if (h.pairHead != -1) h.pairHead = remap[static_cast<size_t>(h.pairHead)];
  }
  pairs.resize(static_cast<size_t>(live));
  pairLinks.resize(static_cast<size_t>(live));
  freePairs.clear();
}

// A pair is linked into the lists of both its colliders, so searching one list is enough. Returns
// -1 when there is none.
int32_t WorldState::FindPair(uint32_t a, uint32_t b) const {
  // Walk the shorter of the two pair lists.
  if (hot[b].degree < hot[a].degree) std::swap(a, b);
  for (int32_t i = hot[a].pairHead; i != -1;) {
    const TriggerPair& p = pairs[static_cast<size_t>(i)];
    const int side = SideOf(p, a);
    if ((side == 0 ? p.b : p.a) == b) return i;
    i = pairLinks[static_cast<size_t>(i)].next[side];
  }
  return -1;
}

// Pushes the pair onto the front of both colliders' lists. A collider may be side b of one pair
// and side a of the next, so a neighbour's link is chosen with SideOf and not with this pair's
// side.
void WorldState::LinkPair(int32_t index) {
  const TriggerPair& p = pairs[static_cast<size_t>(index)];
  PairLinks& links = pairLinks[static_cast<size_t>(index)];
  for (int side = 0; side < 2; ++side) {
    const uint32_t slot = side == 0 ? p.a : p.b;
    ColliderHot& h = hot[slot];
    links.prev[side] = -1;
    links.next[side] = h.pairHead;
    if (h.pairHead != -1) {
      const TriggerPair& head = pairs[static_cast<size_t>(h.pairHead)];
      pairLinks[static_cast<size_t>(h.pairHead)].prev[SideOf(head, slot)] = index;
    }
    h.pairHead = index;
    ++h.degree;
  }
}

// The Exit is queued first, while the pair still names its colliders. The entry is then unlinked
// from both lists and kept for reuse; `pairs` does not shrink, so callers may go on indexing it.
void WorldState::RemovePair(int32_t index) {
  TriggerPair& p = pairs[static_cast<size_t>(index)];
  if (p.touching) {
    p.touching = false;
    --touchingCount;
    QueueDelivery(index, false);
  }
  const PairLinks links = pairLinks[static_cast<size_t>(index)];
  for (int side = 0; side < 2; ++side) {
    const uint32_t slot = side == 0 ? p.a : p.b;
    const int32_t prev = links.prev[side], next = links.next[side];
    if (prev != -1)
      pairLinks[static_cast<size_t>(prev)].next[SideOf(pairs[static_cast<size_t>(prev)], slot)] = next;
    else
      hot[slot].pairHead = next;
    if (next != -1) pairLinks[static_cast<size_t>(next)].prev[SideOf(pairs[static_cast<size_t>(next)], slot)] = prev;
    --hot[slot].degree;
  }
  p.alive = false;
  p.enterPending = false;
  freePairs.push_back(index);
}

void WorldState::QueueDelivery(int32_t index, bool enter) {
  TriggerPair& p = pairs[static_cast<size_t>(index)];
  if (enter) {
    p.enterPending = true;
  } else if (p.enterPending) {
    // Its Enter was never delivered: the pair reports nothing at all.
    p.enterPending = false;
    return;
  }
  // Pointers and ids are copied now because the pair and the collider records may be reset or
  // reused before delivery.
  const ColliderRecord& a = colliderSlots[p.a];
  const ColliderRecord& b = colliderSlots[p.b];
  Delivery d;
  d.enter = enter;
  d.pair = index;
  d.serial = p.serial;
  d.a = a.collider;
  d.b = b.collider;
  d.objectA = a.gameObject;
  d.objectB = b.gameObject;
  d.aId = a.colliderId;
  d.bId = b.colliderId;
  d.objectAId = a.objectId;
  d.objectBId = b.objectId;
  deliveries.push_back(d);
}

void WorldState::Deliver(const Delivery& d) {
  if (d.enter) {
    if (static_cast<size_t>(d.pair) >= pairs.size()) return;
    TriggerPair& p = pairs[static_cast<size_t>(d.pair)];
    // A reused entry carries a new serial, so an Enter queued for its former pair is dropped here.
    if (!p.alive || p.serial != d.serial || !p.enterPending) return;
    p.enterPending = false;
    if (!detail::IsLive(d.aId) || !detail::IsLive(d.bId)) {
      // A collider died before its Enter: the pair stays silent until it goes.
      if (p.touching) {
        p.touching = false;
        --touchingCount;
      }
      return;
    }
  }
  // Pointers are used only while their objects exist (not yet deleted).
  if (detail::Exists(d.objectAId) && detail::Exists(d.bId)) engine.SendTrigger(d.objectA, d.b, d.enter);
  // The ids are tested again because the first handler may have deleted either object.
  if (detail::Exists(d.objectBId) && detail::Exists(d.aId)) engine.SendTrigger(d.objectB, d.a, d.enter);
}

void WorldState::Drain() {
  // A handler that disables a collider comes back here; the nested call returns and the outer loop
  // delivers what was added. During a step nothing is delivered until Step drains at its end.
  if (draining || stepping) return;
  struct DrainScope {
    WorldState& s;
    explicit DrainScope(WorldState& w) : s(w) { s.draining = true; }
    ~DrainScope() {
      s.deliveries.clear();
      s.draining = false;
    }
  } scope(*this);
  // Handlers may queue more (an Exit when they disable a collider): the
  // index loop delivers those too, in order.
  for (size_t i = 0; i < deliveries.size(); ++i) {
    // Copied, since a handler may grow `deliveries` and move its elements.
    const Delivery d = deliveries[i];
    Deliver(d);
  }
}

}  // namespace platform::physics_detail
