#pragma once
// PhysicsWorld2D: the 2D physics of one Engine, run once per fixed step.
//
// Made with its engine, it installs itself as the engine's fixed-step system
// and uninstalls when destroyed; destroy it before the engine. One per engine.
// Rigid bodies and colliders enabled before it was made join it at once.
//
// A step: transforms moved by code are pushed to their bodies (a teleport),
// Box2D advances bodies and solid contacts, dynamic bodies and kinematic
// bodies moved by their velocity write position and z rotation back into
// their transforms, then trigger contacts are updated and delivered.
//
// Trigger contacts are the engine's own, by the rules of mainstream 2D
// engines: a pair of colliders reports when at least one is a trigger and at
// least one belongs to a dynamic or kinematic body; a kinematic body meets
// static colliders and kinematic bodies only when either kinematic side uses
// full kinematic contacts; colliders of one rigid body never pair. Collision
// layers filter solid contacts only; triggers meet every layer.
// Each pair reports Enter once when its overlap begins and Exit once when it
// ends, or when either collider is disabled, deactivated or destroyed (the
// Exit is sent while the other side is still valid). Within a step pairs are
// delivered in the order they were first found. Handlers may change anything,
// including other colliders and objects; a pair cancelled before its Enter
// was delivered reports nothing.

#include <memory>

#include "platform/core/engine.h"
#include "platform/core/math.h"

namespace platform {

namespace physics_detail {
struct WorldState;
}

class PhysicsWorld2D final : public FixedStepSystem {
 public:
  explicit PhysicsWorld2D(Engine& engine);
  ~PhysicsWorld2D() override;
  PhysicsWorld2D(const PhysicsWorld2D&) = delete;
  PhysicsWorld2D& operator=(const PhysicsWorld2D&) = delete;

  // The world of the running engine, or null.
  static PhysicsWorld2D* Current();

  // World units per second squared; (0, -9.81) by default.
  Vector2 Gravity() const;
  void SetGravity(Vector2 gravity);

  // Whether solid colliders on layers a and b (0 to 31) collide; all do by default.
  void SetLayerCollision(int a, int b, bool collide);
  bool LayersCollide(int a, int b) const;

  void FixedStep(float dt) override;

  // Enabled rigid bodies in the world.
  int BodyCount() const;
  // Trigger pairs overlapping now.
  int TriggerPairCount() const;

 private:
  friend class Rigidbody2D;
  friend class Collider2D;
  Engine& engine_;
  std::unique_ptr<physics_detail::WorldState> state_;
};

}  // namespace platform
