#pragma once
// The physics world's internals: the records that tie components to Box2D
// and to the trigger broad phase. Internal to platform/physics; game code
// never includes it.
//
// Ownership: the world owns every record, in slot tables whose entries are
// reused (no allocation once warm). A component points at its record while it
// takes part; the world clears those pointers when a record goes or the world
// is destroyed.

#include <box2d/box2d.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/overlap_2d.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/physics/trigger_grid.h"

namespace platform {
class Engine;
class PhysicsWorld2D;
}  // namespace platform

namespace platform::physics_detail {

struct ColliderRecord;

// Records in blocks that never move: pointers to them stay valid, and records
// made one after another share cache lines.
template <class T>
class RecordPool {
 public:
  T& operator[](size_t slot) { return blocks_[slot / BLOCK][slot % BLOCK]; }
  const T& operator[](size_t slot) const { return blocks_[slot / BLOCK][slot % BLOCK]; }
  size_t Size() const { return size_; }
  T& Add() {
    if (size_ % BLOCK == 0) blocks_.push_back(std::make_unique<T[]>(BLOCK));
    return (*this)[size_++];
  }

 private:
  static constexpr size_t BLOCK = 256;
  std::vector<std::unique_ptr<T[]>> blocks_;
  size_t size_ = 0;
};

// A collider's shape in the frame of its body, already scaled.
struct LocalShape {
  ShapeKind kind = ShapeKind::Circle;
  Vector2 center;
  float angle = 0.0f;  // radians, relative to the body
  Vector2 half;
  float radius = 0.0f;
};

// A body: an enabled Rigidbody2D, or the own static body of a collider without
// one. It has a Box2D body only when Box2D has something to do with it (it is
// dynamic or has solid colliders); otherwise the world moves it itself.
struct BodyRecord {
  Rigidbody2D* rigidbody = nullptr;  // null: a static collider's own body
  GameObject* gameObject = nullptr;
  Transform* transform = nullptr;
  RigidbodyType2D type = RigidbodyType2D::Static;
  b2Body* body = nullptr;
  Vector2 position;
  float angle = 0.0f;  // radians
  float cos = 1.0f, sin = 0.0f;
  Vector2 linearVelocity;        // while there is no Box2D body
  float angularVelocity = 0.0f;  // radians per second, likewise
  // The transform's pose when the world last read or wrote it: a difference
  // means code moved the object.
  Vector2 transformPosition;
  float transformRotation = 0.0f;  // degrees
  ColliderRecord* first = nullptr;  // its colliders, in the order they joined
  ColliderRecord* last = nullptr;
  int solidCount = 0;
  int slot = -1;
  int activeIndex = -1;
  int simIndex = -1;  // place in the list of bodies with a Box2D body
  bool moved = false;
  bool massDirty = false;
  bool destroyed = false;  // its Rigidbody2D was destroyed (the object may live on)
};

// A collider that is enabled on an active object.
struct ColliderRecord {
  Collider2D* collider = nullptr;
  GameObject* gameObject = nullptr;
  Transform* transform = nullptr;
  ObjectId colliderId;
  ObjectId objectId;
  uint32_t slot = 0;
  int activeIndex = -1;
  int watchIndex = -1;               // place in the re-parenting watch list
  Rigidbody2D* rigidbody = nullptr;  // the body it belongs to, or null (static)
  BodyRecord* body = nullptr;        // attached: in the broad phase (and Box2D if solid)
  ColliderRecord* nextInBody = nullptr;
  bool ownBody = false;     // body is this collider's own static body
  bool waiting = false;     // its rigid body is disabled
  bool sameObject = true;   // on the body's own object: no relative pose
  bool dirty = false;       // its settings changed since the last step
  bool destroyed = false;   // the collider itself was destroyed
  Transform* parent = nullptr;  // transform parent at resolution (re-parenting check)
  bool trigger = false;
  int layer = 0;
  Vector2 scale{1.0f, 1.0f};
  LocalShape local;
  bool shapeMoved = false;
  b2Fixture* fixture = nullptr;
  int32_t proxy = -1;  // in the trigger tree
};

// What the pair scan reads of a collider, dense by collider slot so that a
// scan over thousands of pairs stays in cache.
struct ColliderHot {
  WorldShape world;
  Bounds2D fat;  // its bounds in the trigger tree
  int32_t body = -1;  // body slot: colliders of one body never pair
  RigidbodyType2D kind = RigidbodyType2D::Static;
  bool full = false;     // a kinematic body with full kinematic contacts
  bool trigger = false;
  bool live = false;     // attached, and its collider and body not destroyed
  int32_t pairHead = -1;  // its pairs, linked through PairLinks
  int32_t degree = 0;
};

// Two colliders whose fat bounds overlap and whose rules allow a report.
struct TriggerPair {
  uint32_t a = 0, b = 0;  // collider slots
  uint64_t serial = 0;    // creation order
  bool alive = false;
  bool touching = false;
  bool enterPending = false;  // Enter queued, not delivered yet
};

// A pair's place in the pair lists of its two colliders (index 0: a, 1: b).
struct PairLinks {
  int32_t next[2] = {-1, -1};
  int32_t prev[2] = {-1, -1};
};

// One delivery, captured when queued: the objects may change before it runs.
struct Delivery {
  bool enter = false;
  int32_t pair = -1;
  uint64_t serial = 0;
  Collider2D* a = nullptr;
  Collider2D* b = nullptr;
  GameObject* objectA = nullptr;
  GameObject* objectB = nullptr;
  ObjectId aId, bId, objectAId, objectBId;
};

class LayerFilter;

struct WorldState {
  WorldState(Engine& engine, PhysicsWorld2D& owner);
  ~WorldState();
  WorldState(const WorldState&) = delete;
  WorldState& operator=(const WorldState&) = delete;

  // Entry points from the components. Each delivers the trigger exits it
  // causes before returning (unless `deliver` is false: a component that is
  // being deleted cannot be handed to anyone).
  void AddRigidbody(Rigidbody2D* rb);
  void RemoveRigidbody(Rigidbody2D* rb, bool deliver);
  void RigidbodyDestroyed(Rigidbody2D* rb);
  void AddCollider(Collider2D* c);
  void RemoveCollider(Collider2D* c, bool deliver);
  void TypeChanged(Rigidbody2D* rb);
  void ContactRulesChanged(BodyRecord& b);
  void ApplyMass(BodyRecord& b);
  void SetLayerCollision(int a, int b, bool collide);
  // Rigid bodies and colliders of the active scene enabled before the world existed.
  void AdoptEnabled();

  void ColliderChanged(ColliderRecord& c) { c.dirty = true; }
  void ColliderDestroyed(ColliderRecord& c);
  void RigidbodyDestroyRequested(BodyRecord& b);

  void Step(float dt);
  // Called by the trigger tree for each new candidate pair (collider slots).
  void AddPair(uint32_t a, uint32_t b);

  // Bodies.
  BodyRecord* NewBody();
  void FreeBody(BodyRecord* b);
  void InitPose(BodyRecord& b, Transform* transform);
  void SetPose(BodyRecord& b, Vector2 position, float angle);
  void UpdateSimulation(BodyRecord& b);  // make or drop the Box2D body
  void CreateFixture(ColliderRecord& c);
  void DestroyFixture(ColliderRecord& c);
  void FollowTransform(BodyRecord& b);
  void WriteTransform(BodyRecord& b, bool positionChanged, bool angleChanged);
  void WakeTouching(BodyRecord& b);
  void Integrate(BodyRecord& b, float dt);  // kinematic motion without Box2D
  void UpdateShapes(BodyRecord& b);         // world shapes into the broad phase
  void AddToBody(BodyRecord& b, ColliderRecord& c);
  void RemoveFromBody(BodyRecord& b, ColliderRecord& c);

  // Colliders.
  static Rigidbody2D* ResolveRigidbody(const Collider2D* c, const Rigidbody2D* skip = nullptr);
  ColliderRecord* NewCollider();
  void FreeCollider(ColliderRecord& c);
  void Attach(ColliderRecord& c, Rigidbody2D* rb);
  void Detach(ColliderRecord& c);
  void Reattach(ColliderRecord& c, Rigidbody2D* rb);
  void SetWaiting(ColliderRecord& c, bool waiting);
  void UpdateWatch(ColliderRecord& c);
  LocalShape ComputeLocal(const ColliderRecord& c) const;
  void ComputeWorld(ColliderRecord& c);
  void RefreshCollider(ColliderRecord& c);
  void SyncHot(const ColliderRecord& c);  // body, kind and flags into hot
  static bool ShouldReport(const ColliderHot& a, const ColliderHot& b);

  // Pairs and delivery.
  int32_t FindPair(uint32_t a, uint32_t b) const;
  // Packs live pairs to the front once most slots are free, keeping slot order.
  void CompactPairs();
  void LinkPair(int32_t index);
  void RemovePair(int32_t index);
  void QueueDelivery(int32_t index, bool enter);
  void Deliver(const Delivery& d);
  void Drain();

  Engine& engine;
  PhysicsWorld2D& owner;
  b2World world;
  TriggerGrid tree;  // trigger contacts; Box2D keeps its own broad phase for solids
  uint32_t layerMasks[32];
  std::unique_ptr<LayerFilter> filter;

  RecordPool<BodyRecord> bodySlots;
  std::vector<int> freeBodies;
  std::vector<BodyRecord*> activeBodies;
  std::vector<BodyRecord*> simBodies;  // those with a Box2D body
  RecordPool<ColliderRecord> colliderSlots;
  std::vector<uint32_t> freeColliders;
  std::vector<ColliderRecord*> activeColliders;
  // Colliders whose body could change by re-parenting: those not on their
  // body's own object, and static ones.
  std::vector<ColliderRecord*> watched;

  std::vector<ColliderHot> hot;     // by collider slot
  std::vector<TriggerPair> pairs;   // slots; free ones listed in freePairs
  std::vector<PairLinks> pairLinks;  // by pair slot
  std::vector<int32_t> freePairs;
  std::vector<int32_t> remap;  // CompactPairs' scratch
  uint64_t nextSerial = 1;
  int touchingCount = 0;
  int rigidbodyCount = 0;

  std::vector<Delivery> deliveries;
  bool draining = false;
  bool stepping = false;
  std::vector<Collider2D*> scratchColliders;
  std::vector<ColliderRecord*> scratchRecords;
};

}  // namespace platform::physics_detail
