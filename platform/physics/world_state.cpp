/*
 * Ties rigidbody and collider components to pooled records, moves the bodies and keeps track of
 * which triggers overlap. Box2D simulates only dynamic bodies and those with solid colliders; the
 * rest are moved here directly. Attach and Detach connect a collider to its body, its proxy in the
 * tree and, if solid, its fixture. Step first takes in changes made by code, then simulates,
 * writes poses back, refreshes the tree and compares each candidate pair's overlap with its last
 * state. Callbacks are queued meanwhile and run from Drain once the step's data is settled.
 */
#include "platform/physics/world_state.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"

namespace platform::physics_detail {
namespace {

constexpr int VELOCITY_ITERATIONS = 8;
constexpr int POSITION_ITERATIONS = 3;
constexpr float FRICTION = 0.4f;
// Box2D cannot take degenerate shapes; solid shapes and inertia use at least this.
constexpr float MIN_SOLID_EXTENT = b2_linearSlop;
// A child collider counts as moved relative to its body beyond this (units, radians):
// below it, the rounding of the transform chain would rebuild shapes every step.
constexpr float RELATIVE_POSE_TOLERANCE = 1e-5f;
// Inertia per unit mass of a body with no colliders: a disc half a unit across.
constexpr float BARE_INERTIA_PER_MASS = 0.125f;

b2BodyType ToBox2D(RigidbodyType2D type) {
  switch (type) {
    case RigidbodyType2D::Dynamic: return b2_dynamicBody;
    case RigidbodyType2D::Kinematic: return b2_kinematicBody;
    case RigidbodyType2D::Static: break;
  }
  return b2_staticBody;
}

bool Near(float a, float b) { return std::fabs(a - b) <= RELATIVE_POSE_TOLERANCE; }

bool SameLocal(const LocalShape& a, const LocalShape& b) {
  return Near(a.center.x, b.center.x) && Near(a.center.y, b.center.y) && Near(a.angle, b.angle) &&
         Near(a.half.x, b.half.x) && Near(a.half.y, b.half.y) && Near(a.radius, b.radius);
}

// The slot survives the reset because it is the record's place in bodySlots, which FreeBody puts
// on the free list afterwards.
void ResetBody(BodyRecord& b) {
  const int slot = b.slot;
  b = BodyRecord{};
  b.slot = slot;
}

void ResetCollider(ColliderRecord& c) {
  const uint32_t slot = c.slot;
  c = ColliderRecord{};
  c.slot = slot;
}

}  // namespace

// Layer filter for solid contacts; a fixture's user data is its collider record.
class LayerFilter final : public b2ContactFilter {
 public:
  explicit LayerFilter(const uint32_t* masks) : masks_(masks) {}
  bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
    const auto* ca = reinterpret_cast<const ColliderRecord*>(a->GetUserData().pointer);
    const auto* cb = reinterpret_cast<const ColliderRecord*>(b->GetUserData().pointer);
    // Looking at one row is enough because SetLayerCollision keeps the table symmetric: for layers
    // 3 and 5 this tests bit 5 of row 3, which equals bit 3 of row 5.
    return ((masks_[ca->layer] >> cb->layer) & 1u) != 0;
  }

 private:
  const uint32_t* masks_;
};

WorldState::WorldState(Engine& e, PhysicsWorld2D& o) : engine(e), owner(o), world(b2Vec2(0.0f, -9.81f)) {
  // Every layer collides with every other until SetLayerCollision clears a bit.
  std::fill(std::begin(layerMasks), std::end(layerMasks), ~uint32_t{0});
  filter = std::make_unique<LayerFilter>(layerMasks);
  world.SetContactFilter(filter.get());
}

// Components may outlive the world, so their links to its records are cut and the waiting counts
// they hold are taken back.
WorldState::~WorldState() {
  for (ColliderRecord* c : activeColliders) {
    if (c->waiting && c->rigidbody) --c->rigidbody->waitingColliders_;
    c->collider->record_ = nullptr;
    c->collider->world_ = nullptr;
  }
  for (BodyRecord* b : activeBodies) {
    if (!b->rigidbody) continue;
    b->rigidbody->record_ = nullptr;
    b->rigidbody->world_ = nullptr;
  }
  world.SetContactFilter(nullptr);
}

// ---------------------------------------------------------------- bodies

BodyRecord* WorldState::NewBody() {
  BodyRecord* b;
  if (!freeBodies.empty()) {
    b = &bodySlots[static_cast<size_t>(freeBodies.back())];
    freeBodies.pop_back();
  } else {
    b = &bodySlots.Add();
    b->slot = static_cast<int>(bodySlots.Size() - 1);
  }
  ResetBody(*b);
  // The index lets FreeBody take the record out by moving the last one into its place, without a
  // search.
  b->activeIndex = static_cast<int>(activeBodies.size());
  activeBodies.push_back(b);
  return b;
}

// Colliders must be detached beforehand or be dropped with the body, since the reset forgets the
// list that holds them.
void WorldState::FreeBody(BodyRecord* b) {
  if (b->body) {
    // Destroying a Box2D body frees its fixtures too, so the pointers to them are cleared first.
    for (ColliderRecord* c = b->first; c; c = c->nextInBody) c->fixture = nullptr;
    world.DestroyBody(b->body);
    b->body = nullptr;
  }
  if (b->simIndex >= 0) {
    BodyRecord* last = simBodies.back();
    simBodies[static_cast<size_t>(b->simIndex)] = last;
    last->simIndex = b->simIndex;
    simBodies.pop_back();
  }
  BodyRecord* last = activeBodies.back();
  activeBodies[static_cast<size_t>(b->activeIndex)] = last;
  last->activeIndex = b->activeIndex;
  activeBodies.pop_back();
  ResetBody(*b);
  freeBodies.push_back(b->slot);
}

void WorldState::InitPose(BodyRecord& b, Transform* transform) {
  b.transform = transform;
  b.gameObject = transform->gameObject();
  // These two remember what the transform last held; FollowTransform compares against them to
  // notice a move made by code.
  b.transformPosition = transform->Position().XY();
  b.transformRotation = transform->RotationZ();
  SetPose(b, b.transformPosition, b.transformRotation * Mathf::Deg2Rad);
}

void WorldState::SetPose(BodyRecord& b, Vector2 position, float angle) {
  b.position = position;
  // cos and sin must always match the angle. The trigonometry is skipped for an equal angle, so a
  // new record's initial values have to agree with its initial angle.
  if (angle != b.angle) {
    b.cos = std::cos(angle);
    b.sin = std::sin(angle);
  }
  b.angle = angle;
}

void WorldState::AddToBody(BodyRecord& b, ColliderRecord& c) {
  c.nextInBody = nullptr;
  if (b.last)
    b.last->nextInBody = &c;
  else
    b.first = &c;
  b.last = &c;
}

// Walks the singly linked list to find the predecessor. `last` must step back when the tail goes,
// or the next AddToBody would append to a removed record.
void WorldState::RemoveFromBody(BodyRecord& b, ColliderRecord& c) {
  ColliderRecord* prev = nullptr;
  for (ColliderRecord* it = b.first; it; prev = it, it = it->nextInBody) {
    if (it != &c) continue;
    (prev ? prev->nextInBody : b.first) = c.nextInBody;
    if (b.last == &c) b.last = prev;
    break;
  }
  c.nextInBody = nullptr;
}

// Creates or destroys the Box2D body to suit the type and solidCount, so both must be up to date
// before the call. A Static or Kinematic body with only triggers gets none. Calling it again
// without a change leaves the Box2D body as it is.
void WorldState::UpdateSimulation(BodyRecord& b) {
  const bool needed = b.type == RigidbodyType2D::Dynamic || b.solidCount > 0;
  if (needed && !b.body) {
    b2BodyDef def;
    def.type = ToBox2D(b.type);
    def.position.Set(b.position.x, b.position.y);
    def.angle = b.angle;
    if (b.type != RigidbodyType2D::Static) {
      def.linearVelocity.Set(b.linearVelocity.x, b.linearVelocity.y);
      def.angularVelocity = b.angularVelocity;
    }
    if (b.rigidbody) {
      def.gravityScale = b.rigidbody->gravityScale_;
      def.fixedRotation = b.rigidbody->freezeRotation_;
    }
    b.body = world.CreateBody(&def);
    b.simIndex = static_cast<int>(simBodies.size());
    simBodies.push_back(&b);
    // CreateFixture needs b.body, so the solid colliders already in the list get their fixtures
    // only now.
    for (ColliderRecord* c = b.first; c; c = c->nextInBody)
      if (!c->trigger) CreateFixture(*c);
    b.massDirty = true;
  } else if (!needed && b.body) {
    // The velocity is saved so that a Kinematic body keeps its motion when Integrate takes over.
    const b2Vec2 v = b.body->GetLinearVelocity();
    b.linearVelocity = {v.x, v.y};
    b.angularVelocity = b.body->GetAngularVelocity();
    for (ColliderRecord* c = b.first; c; c = c->nextInBody) c->fixture = nullptr;
    world.DestroyBody(b.body);
    b.body = nullptr;
    BodyRecord* last = simBodies.back();
    simBodies[static_cast<size_t>(b.simIndex)] = last;
    last->simIndex = b.simIndex;
    simBodies.pop_back();
    b.simIndex = -1;
  }
  if (b.type == RigidbodyType2D::Static) {
    b.linearVelocity = {};
    b.angularVelocity = 0.0f;
  }
}

void WorldState::CreateFixture(ColliderRecord& c) {
  // Does nothing for a trigger, an existing fixture or a body that is not simulated, so callers
  // need not check.
  if (c.trigger || c.fixture || !c.body || !c.body->body) return;
  const LocalShape& s = c.local;
  b2CircleShape circle;
  b2PolygonShape box;
  b2FixtureDef def;
  if (s.kind == ShapeKind::Circle) {
    circle.m_p.Set(s.center.x, s.center.y);
    circle.m_radius = std::max(s.radius, MIN_SOLID_EXTENT);
    def.shape = &circle;
  } else {
    // Box2D pads polygons with a skin; the core shrinks by it so that the
    // solid surface lies where the collider's size says.
    box.SetAsBox(std::max(s.half.x - b2_polygonRadius, MIN_SOLID_EXTENT),
                 std::max(s.half.y - b2_polygonRadius, MIN_SOLID_EXTENT), b2Vec2(s.center.x, s.center.y), s.angle);
    def.shape = &box;
  }
  c.layer = c.gameObject->Layer();
  // Mass comes from ApplyMass, never from densities.
  def.density = 0.0f;
  def.friction = FRICTION;
  def.restitution = 0.0f;
  // LayerFilter casts this back to the record, whose address must therefore stay the same while
  // the fixture exists.
  def.userData.pointer = reinterpret_cast<uintptr_t>(&c);
  c.fixture = c.body->body->CreateFixture(&def);
  c.body->massDirty = true;
}

void WorldState::DestroyFixture(ColliderRecord& c) {
  if (!c.fixture) return;
  c.body->body->DestroyFixture(c.fixture);
  c.fixture = nullptr;
  // Box2D recalculates the body's mass when a fixture goes, and with zero densities that result is
  // of no use here.
  c.body->massDirty = true;
}

void WorldState::ApplyMass(BodyRecord& b) {
  b.massDirty = false;
  if (!b.body || b.type != RigidbodyType2D::Dynamic) return;
  const float mass = b.rigidbody ? b.rigidbody->mass_ : 1.0f;
  // Unit-density area, first moment and inertia about the body origin, over
  // every collider (triggers too, so a trigger-only body still turns).
  float area = 0.0f, inertia = 0.0f;
  Vector2 moment;
  for (const ColliderRecord* c = b.first; c; c = c->nextInBody) {
    const LocalShape& s = c->local;
    float a, own;
    if (s.kind == ShapeKind::Circle) {
      const float r = std::max(s.radius, MIN_SOLID_EXTENT);
      a = Mathf::PI * r * r;
      // A disc's inertia about its own centre is half its mass times r squared; the box below uses
      // its mass times (hx² + hy²) / 3.
      own = 0.5f * a * r * r;
    } else {
      const float hx = std::max(s.half.x, MIN_SOLID_EXTENT), hy = std::max(s.half.y, MIN_SOLID_EXTENT);
      a = 4.0f * hx * hy;
      own = a * (hx * hx + hy * hy) / 3.0f;
    }
    area += a;
    moment += s.center * a;
    // The parallel axis term moves each shape's inertia from its own centre to the body origin,
    // which is where Box2D expects it.
    inertia += own + a * s.center.SqrMagnitude();
  }
  b2MassData data;
  data.mass = mass;
  if (area > 0.0f) {
    data.center.Set(moment.x / area, moment.y / area);
    // Scales from unit density to the real mass. One centred circle of radius 0.5 and mass 2 gives
    // 0.5 * 2 * 0.25 = 0.25, whatever its area.
    data.I = inertia * (mass / area);
  } else {
    data.center.SetZero();
    data.I = mass * BARE_INERTIA_PER_MASS;
  }
  b.body->SetMassData(&data);
}

void WorldState::FollowTransform(BodyRecord& b) {
  const Vector2 p = b.transform->Position().XY();
  const float r = b.transform->RotationZ();
  // An exact comparison works because WriteTransform stores what it reads back, so rounding inside
  // the transform does not look like a move.
  if (p == b.transformPosition && r == b.transformRotation) return;
  b.transformPosition = p;
  b.transformRotation = r;
  SetPose(b, p, r * Mathf::Deg2Rad);
  if (b.body) {
    b.body->SetTransform(b2Vec2(p.x, p.y), b.angle);
    // Box2D does not wake anything on SetTransform, and a sleeping neighbour would stay hanging
    // where its support used to be.
    WakeTouching(b);
  }
  b.moved = true;
}

void WorldState::WriteTransform(BodyRecord& b, bool positionChanged, bool angleChanged) {
  Transform* t = b.transform;
  if (positionChanged) {
    // Physics has no depth, so the transform's own z is carried over.
    const float z = t->Position().z;
    t->SetPosition({b.position.x, b.position.y, z});
  }
  if (angleChanged) {
    const Vector3 e = t->LocalEulerAngles();
    t->SetEulerAngles({e.x, e.y, b.angle * Mathf::Rad2Deg});
  }
  // Read back what the transform holds, so only a later move by code differs.
  b.transformPosition = t->Position().XY();
  b.transformRotation = t->RotationZ();
  b.moved = true;
}

// Requires a simulated body, as b.body is used unchecked.
void WorldState::WakeTouching(BodyRecord& b) {
  b.body->SetAwake(true);
  for (b2ContactEdge* e = b.body->GetContactList(); e; e = e->next) e->other->SetAwake(true);
}

// Moves a Kinematic body that Box2D does not simulate. A velocity of 2 with a dt of 0.02 shifts it
// by 0.04.
void WorldState::Integrate(BodyRecord& b, float dt) {
  if (b.type != RigidbodyType2D::Kinematic || dt <= 0.0f) return;
  const bool moves = b.linearVelocity.x != 0.0f || b.linearVelocity.y != 0.0f;
  const bool turns = b.angularVelocity != 0.0f;
  if (!moves && !turns) return;
  SetPose(b, b.position + b.linearVelocity * dt, b.angle + b.angularVelocity * dt);
  WriteTransform(b, moves, turns);
}

// Brings the world shapes, the proxies and the copied fat bounds up to date after the body moved
// or a collider changed. It must follow the pose update and precede UpdatePairs.
void WorldState::UpdateShapes(BodyRecord& b) {
  for (ColliderRecord* c = b.first; c; c = c->nextInBody) {
    if (!b.moved && !c->shapeMoved) continue;
    ColliderHot& h = hot[c->slot];
    // Kept before ComputeWorld overwrites it: the centre's travel is the displacement that
    // stretches the new fat bounds.
    const Vector2 before = h.world.center;
    ComputeWorld(*c);
    if (c->shapeMoved) {
      // A new size: a fresh proxy, since a shrunken shape would keep its
      // old, wide bounds (and their candidates) until it moved far.
      tree.DestroyProxy(c->proxy);
      // Pairs already found survive the new proxy, because they are keyed by the collider's slot.
      c->proxy = tree.CreateProxy(BoundsOf(h.world), c->slot);
      c->shapeMoved = false;
    } else {
      // The tree is touched only when the shape leaves its fat bounds.
      const Bounds2D tight = BoundsOf(h.world);
      if (h.fat.Contains(tight)) continue;
      tree.MoveProxy(c->proxy, tight, h.world.center - before);
    }
    // The pair scan in Step tests this copy, so it must follow every change of the proxy's bounds.
    h.fat = tree.FatBounds(c->proxy);
  }
  b.moved = false;
}

// ---------------------------------------------------------------- colliders

Rigidbody2D* WorldState::ResolveRigidbody(const Collider2D* c, const Rigidbody2D* skip) {
  // The nearest live rigidbody wins, starting with the collider's own object. `skip` leaves out
  // one that is being removed but may still count as alive; a null result gives the collider a
  // static body of its own.
  for (const Transform* t = c->transform(); t; t = t->Parent()) {
    const GameObject* go = t->gameObject();
    for (size_t i = 0; i < go->ComponentCount(); ++i) {
      auto* rb = dynamic_cast<Rigidbody2D*>(go->ComponentAt(i));
      if (rb && rb != skip && rb->IsAlive()) return rb;
    }
  }
  return nullptr;
}

LocalShape WorldState::ComputeLocal(const ColliderRecord& c) const {
  const Collider2D* col = c.collider;
  const Transform* t = c.transform;
  LocalShape l;
  l.kind = col->kind_;
  if (c.sameObject) {
    l.center = {col->offset_.x * c.scale.x, col->offset_.y * c.scale.y};
  } else {
    const BodyRecord& b = *c.body;
    // The offset from the body is turned back by the body's angle. For a body at (1, 0) turned 90
    // degrees, a collider centred at (1, 2) has d = (0, 2) and the local centre (2, 0).
    const Vector2 d = t->TransformPoint(Vector3(col->offset_)).XY() - b.position;
    l.center = {b.cos * d.x + b.sin * d.y, -b.sin * d.x + b.cos * d.y};
    l.angle = t->RotationZ() * Mathf::Deg2Rad - b.angle;
  }
  // Mirroring gives a negative scale but sizes must stay positive. A circle takes the larger axis:
  // radius 0.5 under scale (-2, 1) becomes 1.
  const float sx = std::fabs(c.scale.x), sy = std::fabs(c.scale.y);
  if (l.kind == ShapeKind::Circle)
    l.radius = col->radius_ * std::max(sx, sy);
  else
    l.half = {col->size_.x * sx * 0.5f, col->size_.y * sy * 0.5f};
  return l;
}

void WorldState::ComputeWorld(ColliderRecord& c) {
  const BodyRecord& b = *c.body;
  const LocalShape& l = c.local;
  WorldShape& w = hot[c.slot].world;
  w.kind = l.kind;
  w.center = {b.position.x + b.cos * l.center.x - b.sin * l.center.y,
              b.position.y + b.sin * l.center.x + b.cos * l.center.y};
  // With no angle of its own the shape shares the body's cos and sin, which saves the trigonometry
  // in the common case.
  if (l.angle == 0.0f) {
    w.cos = b.cos;
    w.sin = b.sin;
  } else {
    w.cos = std::cos(b.angle + l.angle);
    w.sin = std::sin(b.angle + l.angle);
  }
  w.half = l.half;
  w.radius = l.radius;
}

// Keeps the rigidbody's count equal to the waiting records that name it. c.rigidbody must
// therefore be set before waiting starts and stay until it has ended.
void WorldState::SetWaiting(ColliderRecord& c, bool waiting) {
  if (c.waiting == waiting) return;
  c.waiting = waiting;
  if (c.rigidbody) c.rigidbody->waitingColliders_ += waiting ? 1 : -1;
}

void WorldState::UpdateWatch(ColliderRecord& c) {
  // Watches colliders whose owner can change when their object gets a new parent. One that sits on
  // the same object as its rigidbody keeps it wherever the object goes.
  const bool watch = (c.body || c.waiting) && (!c.sameObject || !c.rigidbody);
  if (watch == (c.watchIndex >= 0)) return;
  if (watch) {
    c.watchIndex = static_cast<int>(watched.size());
    watched.push_back(&c);
  } else {
    ColliderRecord* last = watched.back();
    watched[static_cast<size_t>(c.watchIndex)] = last;
    last->watchIndex = c.watchIndex;
    watched.pop_back();
    // Comes after the swap, since `last` may be this very record and would otherwise get its old
    // index back.
    c.watchIndex = -1;
  }
}

// Expects a detached record. It fixes the owner, then the local and world shapes, then the proxy,
// and last the fixture and mass, each of which depends on the one before.
void WorldState::Attach(ColliderRecord& c, Rigidbody2D* rb) {
  Collider2D* col = c.collider;
  c.rigidbody = rb;
  c.parent = c.transform->Parent();
  c.sameObject = rb == nullptr || rb->gameObject() == c.gameObject;
  BodyRecord* b;
  if (rb) {
    // The rigidbody has no record at the moment, so the collider takes part in nothing until
    // AddRigidbody attaches it again.
    if (!rb->record_) {
      SetWaiting(c, true);
      UpdateWatch(c);
      return;
    }
    b = rb->record_;
    // ComputeLocal measures from the body's pose, so a transform moved since the last step must be
    // taken in first.
    FollowTransform(*b);
  } else {
    b = NewBody();
    InitPose(*b, c.transform);
    // Tells Detach to free this body along with the collider.
    c.ownBody = true;
  }
  c.body = b;
  AddToBody(*b, c);
  c.trigger = col->isTrigger_;
  c.layer = c.gameObject->Layer();
  c.dirty = false;
  const Vector3 s = c.transform->LossyScale();
  c.scale = {s.x, s.y};
  c.local = ComputeLocal(c);
  ComputeWorld(c);
  c.shapeMoved = false;
  c.proxy = tree.CreateProxy(BoundsOf(hot[c.slot].world), c.slot);
  hot[c.slot].fat = tree.FatBounds(c.proxy);
  SyncHot(c);
  UpdateWatch(c);
  if (!c.trigger) {
    // Counted before UpdateSimulation, which may create the Box2D body because of this collider
    // and then also gives it its fixture.
    ++b->solidCount;
    if (b->body)
      CreateFixture(c);
    else
      UpdateSimulation(*b);
  }
  ApplyMass(*b);
}

void WorldState::Detach(ColliderRecord& c) {
  SetWaiting(c, false);
  if (c.body) {
    while (hot[c.slot].pairHead != -1) RemovePair(hot[c.slot].pairHead);
    // Runs after the pairs are removed, while the record still names its body. The order matters
    // below too: DestroyFixture reaches the fixture through c.body.
    tree.DestroyProxy(c.proxy);
    c.proxy = -1;
    hot[c.slot].live = false;
    BodyRecord* b = c.body;
    DestroyFixture(c);
    // Uses the record's flag and not the component's, which may have changed since the collider
    // was counted.
    if (!c.trigger) --b->solidCount;
    RemoveFromBody(*b, c);
    c.body = nullptr;
    if (c.ownBody) {
      c.ownBody = false;
      FreeBody(b);
    } else {
      // Losing the last solid collider can end the simulation of a body that is not Dynamic.
      UpdateSimulation(*b);
      ApplyMass(*b);
    }
  }
  UpdateWatch(c);
}

void WorldState::Reattach(ColliderRecord& c, Rigidbody2D* rb) {
  Detach(c);
  Attach(c, rb);
}

// Compares the collider with what its record last saw and rebuilds only on a difference.
// FollowTransform must have run on the body, since child shapes are measured against its pose.
void WorldState::RefreshCollider(ColliderRecord& c) {
  BodyRecord& b = *c.body;
  if (c.fixture) {
    // Layers filter solid contacts only; triggers need not look.
    const int layer = c.gameObject->Layer();
    if (layer != c.layer) {
      c.layer = layer;
      // Box2D remembers filter results for existing contacts; this makes it ask LayerFilter again.
      c.fixture->Refilter();
    }
  }
  bool rebuild = false;
  if (c.dirty) {
    c.dirty = false;
    rebuild = true;
    Collider2D* col = c.collider;
    if (col->isTrigger_ != c.trigger) {
      c.trigger = col->isTrigger_;
      if (c.trigger) {
        DestroyFixture(c);
        --b.solidCount;
      } else {
        ++b.solidCount;
      }
      // This may create the Box2D body with fixtures for all its solid colliders, this one
      // included, and then the next call finds the fixture and returns. If the body existed
      // already, the next call adds the missing fixture.
      UpdateSimulation(b);
      CreateFixture(c);
      b.massDirty = true;
      hot[c.slot].trigger = c.trigger;
      // Nothing moved, yet pairs that ShouldReport refused before may now be allowed, so the tree
      // has to offer them again.
      tree.TouchProxy(c.proxy);
    }
  }
  const Vector3 s = c.transform->LossyScale();
  if (s.x != c.scale.x || s.y != c.scale.y) {
    c.scale = {s.x, s.y};
    rebuild = true;
  }
  LocalShape fresh;
  // An object between the collider and the body may have moved, so the relative pose of a child is
  // worked out at each call.
  if (!c.sameObject) {
    fresh = ComputeLocal(c);
    if (!SameLocal(fresh, c.local)) rebuild = true;
  }
  if (!rebuild) return;
  c.local = c.sameObject ? ComputeLocal(c) : fresh;
  if (c.fixture) {
    DestroyFixture(c);
    CreateFixture(c);
  }
  b.massDirty = true;
  // Only a mark: UpdateShapes replaces the proxy later in the same step.
  c.shapeMoved = true;
}

ColliderRecord* WorldState::NewCollider() {
  ColliderRecord* c;
  if (!freeColliders.empty()) {
    c = &colliderSlots[freeColliders.back()];
    freeColliders.pop_back();
  } else {
    c = &colliderSlots.Add();
    c->slot = static_cast<uint32_t>(colliderSlots.Size() - 1);
    // hot grows together with colliderSlots, so one slot number indexes both.
    hot.emplace_back();
    // Room for the pairs and deliveries of a crowded field, taken while
    // colliders are made rather than in some later step.
    const size_t room = colliderSlots.Size() * 4;
    // With 100 colliders, room is 400 and a smaller capacity is raised to 800, so the next hundred
    // need no further allocation of the pair arrays.
    if (pairs.capacity() < room) {
      pairs.reserve(room * 2);
      pairLinks.reserve(room * 2);
      freePairs.reserve(room * 2);
      remap.reserve(room * 2);
      deliveries.reserve(room);
    }
  }
  // A recycled slot must not inherit the pair list or degree of its former collider.
  hot[c->slot] = ColliderHot{};
  c->activeIndex = static_cast<int>(activeColliders.size());
  activeColliders.push_back(c);
  return c;
}

// The collider must be detached first, because the reset erases its links to body, proxy and watch
// list.
void WorldState::FreeCollider(ColliderRecord& c) {
  ColliderRecord* last = activeColliders.back();
  activeColliders[static_cast<size_t>(c.activeIndex)] = last;
  last->activeIndex = c.activeIndex;
  activeColliders.pop_back();
  ResetCollider(c);
  freeColliders.push_back(c.slot);
}

// ---------------------------------------------------------------- entry points

void WorldState::AddRigidbody(Rigidbody2D* rb) {
  BodyRecord* b = NewBody();
  b->rigidbody = rb;
  b->type = rb->type_;
  InitPose(*b, rb->transform());
  b->linearVelocity = rb->velocity_;
  b->angularVelocity = rb->angularVelocity_ * Mathf::Deg2Rad;
  // Set before the colliders below are attached, otherwise Attach would leave them waiting.
  rb->record_ = b;
  rb->world_ = this;
  ++rigidbodyCount;
  UpdateSimulation(*b);
  ApplyMass(*b);
  // Runs after ApplyMass, since an impulse changes velocity according to the mass. For other body
  // types the stored forces are discarded below.
  if (b->body && b->type == RigidbodyType2D::Dynamic) {
    b->body->ApplyForceToCenter(b2Vec2(rb->pendingForce_.x, rb->pendingForce_.y), true);
    b->body->ApplyLinearImpulseToCenter(b2Vec2(rb->pendingImpulse_.x, rb->pendingImpulse_.y), true);
    b->body->ApplyTorque(rb->pendingTorque_, true);
    b->body->ApplyAngularImpulse(rb->pendingAngularImpulse_, true);
  }
  rb->pendingForce_ = rb->pendingImpulse_ = {};
  rb->pendingTorque_ = rb->pendingAngularImpulse_ = 0.0f;

  // Colliders below that now belong to this body: already enabled ones move over.
  scratchColliders.clear();
  rb->gameObject()->GetComponentsInChildren<Collider2D>(scratchColliders, false);
  for (Collider2D* col : scratchColliders) {
    ColliderRecord* c = col->record_;
    if (!c || col->world_ != this || !col->IsAlive()) continue;
    // A collider with a nearer rigidbody of its own stays there.
    if (ResolveRigidbody(col) != rb) continue;
    // A waiting collider already names rb but has no body, hence the second test.
    if (c->rigidbody != rb || !c->body) Reattach(*c, rb);
  }
  Drain();
}

void WorldState::RemoveRigidbody(Rigidbody2D* rb, bool deliver) {
  BodyRecord* b = rb->record_;
  if (!b) return;
  const size_t queued = deliveries.size();
  const bool destroyed = !rb->IsAlive() || !deliver;
  std::vector<ColliderRecord*>& orphans = scratchRecords;
  orphans.clear();
  // Collected first because Detach clears nextInBody and would cut the walk short.
  for (ColliderRecord* c = b->first; c; c = c->nextInBody) orphans.push_back(c);
  for (ColliderRecord* c : orphans) {
    Detach(*c);
    // After a destruction the colliders look for another owner below. After a mere disabling they
    // keep naming rb and wait for its return.
    if (destroyed)
      c->rigidbody = nullptr;
    else
      SetWaiting(*c, true);
    UpdateWatch(*c);
  }
  // The body's motion goes with it; its settings stay on the component.
  rb->velocity_ = {};
  rb->angularVelocity_ = 0.0f;
  rb->pendingForce_ = rb->pendingImpulse_ = {};
  rb->pendingTorque_ = rb->pendingAngularImpulse_ = 0.0f;
  rb->record_ = nullptr;
  rb->world_ = nullptr;
  --rigidbodyCount;
  // Each collider has left the body by now, so no record is left pointing to it.
  FreeBody(b);
  if (destroyed) {
    // Live colliders fall to the next rigid body up, or become static.
    for (size_t i = 0; i < orphans.size(); ++i) {
      ColliderRecord* c = orphans[i];
      if (c->collider->IsAlive() && !c->destroyed) Attach(*c, ResolveRigidbody(c->collider, rb));
    }
  }
  if (!deliver) {
    // Drops only the Exits queued by this call and keeps those that were waiting before it.
    deliveries.resize(queued);
    return;
  }
  Drain();
}

// Handles colliders that were waiting for a rigidbody that will not come back. The count ends the
// scan as soon as none is left.
void WorldState::RigidbodyDestroyed(Rigidbody2D* rb) {
  for (size_t i = 0; i < activeColliders.size() && rb->waitingColliders_ > 0; ++i) {
    ColliderRecord* c = activeColliders[i];
    if (c->rigidbody != rb || !c->waiting) continue;
    // Must come before the pointer is cleared, as SetWaiting lowers the count through it.
    SetWaiting(*c, false);
    c->rigidbody = nullptr;
    UpdateWatch(*c);
    if (c->collider->IsAlive() && !c->destroyed) Attach(*c, ResolveRigidbody(c->collider, rb));
  }
  Drain();
}

void WorldState::RigidbodyDestroyRequested(BodyRecord& b) {
  // Step recalculates `live` from this flag, so the colliders stay out until the body is removed.
  // Their pairs are dropped in the next scan.
  b.destroyed = true;
  for (ColliderRecord* c = b.first; c; c = c->nextInBody) hot[c->slot].live = false;
}

void WorldState::ColliderDestroyed(ColliderRecord& c) {
  c.destroyed = true;
  hot[c.slot].live = false;
}

void WorldState::AddCollider(Collider2D* col) {
  ColliderRecord* c = NewCollider();
  c->collider = col;
  c->gameObject = col->gameObject();
  c->transform = col->transform();
  // The ids are stored beside the pointers so that a queued delivery can check whether its objects
  // still exist.
  c->colliderId = col->Id();
  c->objectId = col->gameObject()->Id();
  col->record_ = c;
  col->world_ = this;
  Attach(*c, ResolveRigidbody(col));
  Drain();
}

void WorldState::RemoveCollider(Collider2D* col, bool deliver) {
  ColliderRecord* c = col->record_;
  if (!c) return;
  const size_t queued = deliveries.size();
  // Detach queues Exits from the record's fields, so the record may be freed only afterwards.
  Detach(*c);
  col->record_ = nullptr;
  col->world_ = nullptr;
  FreeCollider(*c);
  if (!deliver) {
    deliveries.resize(queued);
    return;
  }
  Drain();
}

// Requires a rigidbody with a record. An existing Box2D body gets its new type first;
// UpdateSimulation then decides whether it is still needed, and ApplyMass replaces the mass that
// SetType recalculated.
void WorldState::TypeChanged(Rigidbody2D* rb) {
  BodyRecord& b = *rb->record_;
  if (b.type == rb->type_) return;
  b.type = rb->type_;
  if (b.body) b.body->SetType(ToBox2D(b.type));
  UpdateSimulation(b);
  if (b.body) b.body->SetAwake(true);
  ApplyMass(b);
  ContactRulesChanged(b);
}

// Touching the proxies makes the tree offer pairs that have become allowed. Those no longer
// allowed are removed by the scan in Step.
void WorldState::ContactRulesChanged(BodyRecord& b) {
  for (ColliderRecord* c = b.first; c; c = c->nextInBody) {
    SyncHot(*c);
    tree.TouchProxy(c->proxy);
  }
}

void WorldState::SetLayerCollision(int a, int b, bool collide) {
  // Layers index both the rows and the 32 bits of a row, so they must lie between 0 and 31.
  const uint32_t bitA = 1u << a, bitB = 1u << b;
  if (collide) {
    layerMasks[a] |= bitB;
    layerMasks[b] |= bitA;
  } else {
    layerMasks[a] &= ~bitB;
    layerMasks[b] &= ~bitA;
  }
  // Contacts that already exist keep their old result until their fixtures are filtered again.
  for (ColliderRecord* c : activeColliders)
    if (c->fixture && (c->layer == a || c->layer == b)) c->fixture->Refilter();
}

// Bodies come first so that colliders find their records at once and need not wait and be attached
// again.
void WorldState::AdoptEnabled() {
  std::vector<Rigidbody2D*> bodies;
  Scene::FindObjectsOfType<Rigidbody2D>(bodies);
  for (Rigidbody2D* rb : bodies)
    if (rb->IsActiveAndEnabled() && !rb->record_) AddRigidbody(rb);
  std::vector<Collider2D*> colliders;
  Scene::FindObjectsOfType<Collider2D>(colliders);
  for (Collider2D* c : colliders)
    if (c->IsActiveAndEnabled() && !c->record_) AddCollider(c);
}

// ---------------------------------------------------------------- the step

void WorldState::Step(float dt) {
  // While the flag is set Drain returns at once, so no handler can change records in the middle of
  // a step.
  struct SteppingScope {
    bool& flag;
    explicit SteppingScope(bool& f) : flag(f) { flag = true; }
    ~SteppingScope() { flag = false; }
  };
  {
    SteppingScope scope(stepping);
    // Free entries count in pairs.size() too: with 300 entries, compaction starts at 151 free
    // ones. The minimum keeps small arrays from being packed over and over.
    if (freePairs.size() > 64 && freePairs.size() > pairs.size() / 2) CompactPairs();

    // Re-parented colliders may belong to another body now.
    scratchRecords.clear();
    // Gathered first because Reattach adds to and removes from `watched`.
    for (ColliderRecord* c : watched)
      if (c->transform->Parent() != c->parent && c->collider->IsAlive()) scratchRecords.push_back(c);
    for (size_t i = 0; i < scratchRecords.size(); ++i) {
      ColliderRecord* c = scratchRecords[i];
      Rigidbody2D* rb = ResolveRigidbody(c->collider);
      if (rb != c->rigidbody)
        Reattach(*c, rb);
      else
        c->parent = c->transform->Parent();
    }

    // One pass over the bodies: transforms moved by code, colliders changed
    // since the last step, and what was destroyed since (it stops taking part
    // at once). Bodies Box2D does not simulate are moved and put into the
    // broad phase in the same pass, while their data is in cache.
    for (BodyRecord* b : activeBodies) {
      FollowTransform(*b);
      const bool bodyAlive = !b->destroyed && b->gameObject->IsAlive();
      for (ColliderRecord* c = b->first; c; c = c->nextInBody) {
        RefreshCollider(*c);
        hot[c->slot].live = bodyAlive && !c->destroyed && (c->sameObject || c->gameObject->IsAlive());
      }
      if (b->massDirty) ApplyMass(*b);
      if (!b->body) {
        Integrate(*b, dt);
        UpdateShapes(*b);
      }
    }

    // With dt at zero nothing is simulated, but the overlaps below are still updated.
    if (dt > 0.0f) world.Step(dt, VELOCITY_ITERATIONS, POSITION_ITERATIONS);

    // Bodies the simulation moved write their pose back.
    for (BodyRecord* b : simBodies) {
      // Sleeping bodies have not moved, so their transforms are left alone.
      if (b->type != RigidbodyType2D::Static && b->body->IsAwake()) {
        const b2Vec2& p = b->body->GetPosition();
        const float a = b->body->GetAngle();
        const bool moved = p.x != b->position.x || p.y != b->position.y;
        const bool turned = a != b->angle;
        if (moved || turned) {
          SetPose(*b, {p.x, p.y}, a);
          WriteTransform(*b, moved, turned);
        }
      }
      // Called even if the simulation moved nothing, as code may have moved the transform or
      // resized a collider.
      UpdateShapes(*b);
    }

    // Calls AddPair for each candidate, so pairs found in this step are already tested in the scan
    // below.
    tree.UpdatePairs(*this);

    // Every candidate: drop it, or update its overlap. The scan runs in slot
    // order for the cache; the deliveries it makes are then put in creation order.
    const size_t first = deliveries.size();
    const size_t count = pairs.size();
    for (size_t i = 0; i < count; ++i) {
      TriggerPair& p = pairs[i];
      if (!p.alive) continue;
      const ColliderHot& a = hot[p.a];
      const ColliderHot& b = hot[p.b];
      // A pair lasts as long as the fat bounds overlap, not just while the shapes touch. Once
      // apart, they can meet again only after one gets new bounds, and then the tree reports it.
      if (!a.live || !b.live || !ShouldReport(a, b) || !a.fat.Overlaps(b.fat)) {
        RemovePair(static_cast<int32_t>(i));
        continue;
      }
      const bool now = Overlaps(a.world, b.world);
      if (now != p.touching) {
        p.touching = now;
        touchingCount += now ? 1 : -1;
        QueueDelivery(static_cast<int32_t>(i), now);
      }
    }
    // Serials grow in creation order and the scan queues at most one delivery per pair. Sorting
    // starts at `first` so that Exits queued earlier, such as by Reattach, stay in front.
    std::sort(deliveries.begin() + static_cast<std::ptrdiff_t>(first), deliveries.end(),
              [](const Delivery& x, const Delivery& y) { return x.serial < y.serial; });
  }
  Drain();
}

void WorldState::AddPair(uint32_t sa, uint32_t sb) {
  const ColliderHot& a = hot[sa];
  const ColliderHot& b = hot[sb];
  if (!ShouldReport(a, b) || !a.live || !b.live) return;
  // The tree may report a pair more than once or report one that already exists; both end here.
  if (FindPair(sa, sb) >= 0) return;
  int32_t index;
  if (!freePairs.empty()) {
    index = freePairs.back();
    freePairs.pop_back();
  } else {
    index = static_cast<int32_t>(pairs.size());
    pairs.emplace_back();
    pairLinks.emplace_back();
  }
  TriggerPair& p = pairs[static_cast<size_t>(index)];
  // A reused entry starts as not touching, so its first overlap counts as a change and queues an
  // Enter.
  p = TriggerPair{};
  // Slots 7 and 3 are stored as a = 3 and b = 7 whichever way round they were reported, so the
  // order of callbacks does not depend on the tree.
  p.a = std::min(sa, sb);
  p.b = std::max(sa, sb);
  p.serial = nextSerial++;
  p.alive = true;
  LinkPair(index);
}

}  // namespace platform::physics_detail
