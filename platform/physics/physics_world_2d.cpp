/*
 * Ties one WorldState to an engine and publishes it through Current, where colliders and rigid
 * bodies look for it when they are enabled. The engine drives it through FixedStep, and the other
 * methods check their arguments before reading or changing the state.
 */
#include "platform/physics/physics_world_2d.h"

#include <cmath>
#include <string>

#include "platform/core/errors.h"
#include "platform/core/log.h"
#include "platform/physics/world_state.h"

namespace platform {
namespace {

PhysicsWorld2D* g_current = nullptr;
Engine* g_currentEngine = nullptr;

bool ValidLayer(int layer) { return layer >= 0 && layer < 32; }

}  // namespace

PhysicsWorld2D::PhysicsWorld2D(Engine& engine) : engine_(engine) {
  // Only a second world for the same engine is refused; one made for another engine takes over
  // g_current.
  if (g_current && g_currentEngine == &engine)
    throw InvalidOperationException("This engine already has a PhysicsWorld2D.");
  state_ = std::make_unique<physics_detail::WorldState>(engine, *this);
  g_current = this;
  g_currentEngine = &engine;
  engine.SetFixedStepSystem(this);

  // Runs last, once the state, the current-world pointers and the engine's step system are in
  // place.
  state_->AdoptEnabled();
}

PhysicsWorld2D::~PhysicsWorld2D() {
  // An engine that is already gone cannot be told; one that runs must not
  // keep a pointer to this world.
  if (Engine::TryCurrent() == &engine_) engine_.SetFixedStepSystem(nullptr);
  // A world made later for another engine may hold these pointers, and then they must stay.
  if (g_current == this) {
    g_current = nullptr;
    g_currentEngine = nullptr;
  }
  // Released after the pointers are cleared, so that nothing run by the teardown can find this
  // world through Current.
  state_.reset();
}

PhysicsWorld2D* PhysicsWorld2D::Current() {
  // The world is handed out only while its own engine is the running one.
  return g_current && Engine::TryCurrent() == g_currentEngine ? g_current : nullptr;
}

Vector2 PhysicsWorld2D::Gravity() const {
  const b2Vec2 g = state_->world.GetGravity();
  return {g.x, g.y};
}

void PhysicsWorld2D::SetGravity(Vector2 gravity) {
  if (!std::isfinite(gravity.x) || !std::isfinite(gravity.y)) {
    Log::Error("PhysicsWorld2D.SetGravity: gravity must be finite; it is left unchanged.");
    return;
  }
  state_->world.SetGravity(b2Vec2(gravity.x, gravity.y));
  // Box2D does not apply gravity to sleeping bodies, so resting ones would ignore the change until
  // something woke them.
  for (physics_detail::BodyRecord* b : state_->activeBodies)
    if (b->body) b->body->SetAwake(true);
}

void PhysicsWorld2D::SetLayerCollision(int a, int b, bool collide) {
  if (!ValidLayer(a) || !ValidLayer(b)) {
    Log::Error("PhysicsWorld2D.SetLayerCollision: layers are 0 to 31, not " + std::to_string(a) + " and " +
               std::to_string(b) + ".");
    return;
  }
  state_->SetLayerCollision(a, b, collide);
}

bool PhysicsWorld2D::LayersCollide(int a, int b) const {
  if (!ValidLayer(a) || !ValidLayer(b)) return false;
  // Each layer has a 32-bit mask: for layers 3 and 5 this reads bit 5 of layerMasks[3].
  return ((state_->layerMasks[a] >> b) & 1u) != 0;
}

void PhysicsWorld2D::FixedStep(float dt) { state_->Step(dt); }

int PhysicsWorld2D::BodyCount() const { return state_->rigidbodyCount; }

int PhysicsWorld2D::TriggerPairCount() const { return state_->touchingCount; }

}  // namespace platform
