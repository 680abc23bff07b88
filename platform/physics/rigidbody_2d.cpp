/*
 * Routes a rigid body's settings, motion and forces to wherever they currently live. Without a
 * record they stay in the component's fields; with a record but no b2Body, velocities go to the
 * record; with a b2Body, Box2D holds them. Setters reject non-finite input before storing
 * anything, and changes that affect more than the body itself, such as its type or contact rules,
 * are passed to WorldState. World units and degrees are used outside, radians in the record and in
 * Box2D.
 */
#include "platform/physics/rigidbody_2d.h"

#include <cmath>
#include <string>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/physics/physics_world_2d.h"
#include "platform/physics/world_state.h"

namespace platform {
namespace {

bool Finite(Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

void RejectValue(const Rigidbody2D* rb, const char* what) {
  Log::Error(std::string("Rigidbody2D.") + what + " on '" + rb->gameObject()->Name() +
             "': the value must be finite; it is ignored.");
}

}  // namespace

Rigidbody2D::~Rigidbody2D() {
  // Only reached with a record when the engine skipped OnDisable: leave quietly.
  if (world_ && record_) world_->RemoveRigidbody(this, false);
  // Covers a body destroyed while colliders still wait for it. It goes through Current because
  // world_ is only set while the body is in a world.
  if (waitingColliders_ > 0)
    if (PhysicsWorld2D* w = PhysicsWorld2D::Current()) w->state_->RigidbodyDestroyed(this);
}

void Rigidbody2D::OnEnable() {
  if (record_) return;
  PhysicsWorld2D* w = PhysicsWorld2D::Current();
  if (!w) {
    if (!reportedNoWorld_) {
      reportedNoWorld_ = true;
      Log::Error("Rigidbody2D on '" + gameObject()->Name() + "' has no PhysicsWorld2D to move in; it does nothing.");
    }
    return;
  }
  w->state_->AddRigidbody(this);
}

void Rigidbody2D::OnDisable() {
  if (world_ && record_) world_->RemoveRigidbody(this, true);
}

void Rigidbody2D::OnDestroy() {
  // Waiting colliders belong to this body although it is off and has no record, so the world has
  // to be told separately that their owner is going away.
  if (waitingColliders_ > 0)
    if (PhysicsWorld2D* w = PhysicsWorld2D::Current()) w->state_->RigidbodyDestroyed(this);
}

void Rigidbody2D::OnDestroyRequested() {
  Component::OnDestroyRequested();
  // Its colliders take no part from now on, though OnDisable only comes at the end of the frame.
  if (world_ && record_) world_->RigidbodyDestroyRequested(*record_);
}

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
  if (type != RigidbodyType2D::Dynamic && type != RigidbodyType2D::Kinematic && type != RigidbodyType2D::Static) {
    Log::Error("Rigidbody2D.SetBodyType on '" + gameObject()->Name() + "': unknown body type; it is ignored.");
    return;
  }
  if (type == type_) return;
  // TypeChanged is given only the component, so type_ must already hold the new type when it is
  // called.
  type_ = type;
  if (record_) world_->TypeChanged(this);
}

void Rigidbody2D::SetIsKinematic(bool kinematic) {
  // False means Dynamic whatever the type was before, so calling this with false also turns a
  // Static body into a Dynamic one.
  SetBodyType(kinematic ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic);
}

// Reads from the same place SetVelocity writes to: the field while off, the Box2D body if there is
// one, otherwise the record.
Vector2 Rigidbody2D::Velocity() const {
  if (!record_) return velocity_;
  if (record_->body) {
    const b2Vec2 v = record_->body->GetLinearVelocity();
    return {v.x, v.y};
  }
  return record_->linearVelocity;
}

// On a Static body with a record a finite velocity is dropped without a message; without a record
// it is stored whatever the type.
void Rigidbody2D::SetVelocity(Vector2 velocity) {
  if (!Finite(velocity)) return RejectValue(this, "SetVelocity");
  if (!record_) {
    velocity_ = velocity;
  } else if (record_->type == RigidbodyType2D::Static) {
    // A static body does not move.
  } else if (record_->body) {
    record_->body->SetLinearVelocity(b2Vec2(velocity.x, velocity.y));
  } else {
    record_->linearVelocity = velocity;
  }
}

float Rigidbody2D::AngularVelocity() const {
  if (!record_) return angularVelocity_;
  // Box2D and the record use radians per second, so a stored 3.1416 is reported as about 180.
  if (record_->body) return record_->body->GetAngularVelocity() * Mathf::Rad2Deg;
  return record_->angularVelocity * Mathf::Rad2Deg;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
  if (!std::isfinite(degreesPerSecond)) return RejectValue(this, "SetAngularVelocity");
  // 90 degrees per second becomes about 1.571 for the record or body; the field used while off
  // keeps degrees.
  const float radians = degreesPerSecond * Mathf::Deg2Rad;
  if (!record_) {
    angularVelocity_ = degreesPerSecond;
  } else if (record_->type == RigidbodyType2D::Static) {
  } else if (record_->body) {
    record_->body->SetAngularVelocity(radians);
  } else {
    record_->angularVelocity = radians;
  }
}

void Rigidbody2D::SetGravityScale(float scale) {
  if (!std::isfinite(scale)) return RejectValue(this, "SetGravityScale");
  gravityScale_ = scale;
  if (record_ && record_->body) {
    record_->body->SetGravityScale(scale);
    // A sleeping body would not feel the new scale until something else woke it.
    record_->body->SetAwake(true);
  }
}

void Rigidbody2D::SetMass(float mass) {
  if (!std::isfinite(mass)) return RejectValue(this, "SetMass");
  // Zero and negative masses end up here too: -2 is replaced by 0.0001 with a warning, so mass_
  // stays positive.
  if (mass < MIN_MASS) {
    Log::Warning("Rigidbody2D.SetMass on '" + gameObject()->Name() + "': " + std::to_string(mass) +
                 " is below the minimum mass; " + std::to_string(MIN_MASS) + " is used.");
    mass = MIN_MASS;
  }
  mass_ = mass;
  if (record_) {
    world_->ApplyMass(*record_);
    if (record_->body) record_->body->SetAwake(true);
  }
}

void Rigidbody2D::SetUseFullKinematicContacts(bool full) {
  if (full == useFullKinematicContacts_) return;
  useFullKinematicContacts_ = full;
  // No wake or body update is needed here: the setting concerns which trigger pairs may report,
  // and the world is told so that it can apply the new rule.
  if (record_) world_->ContactRulesChanged(*record_);
}

void Rigidbody2D::SetFreezeRotation(bool freeze) {
  if (freeze == freezeRotation_) return;
  freezeRotation_ = freeze;
  if (record_ && record_->body) {
    record_->body->SetFixedRotation(freeze);  // resets the mass data
    // Must follow SetFixedRotation, which recomputes the mass from the fixtures; this puts the
    // mass from mass_ back.
    world_->ApplyMass(*record_);
  }
}

void Rigidbody2D::AddForce(Vector2 force, ForceMode2D mode) {
  if (!Finite(force)) return RejectValue(this, "AddForce");
  const bool impulse = mode == ForceMode2D::Impulse;
  if (!impulse && mode != ForceMode2D::Force) {
    Log::Error("Rigidbody2D.AddForce on '" + gameObject()->Name() + "': unknown force mode; it is ignored.");
    return;
  }
  // Without a record, calls add up separately for each mode: forces (1, 0) and (2, 0) leave (3, 0)
  // pending. The body type is not checked at this point.
  if (!record_) {
    (impulse ? pendingImpulse_ : pendingForce_) += force;
    return;
  }
  b2Body* body = record_->body;
  // With a record, a force on a body that is not dynamic is dropped rather than kept for later.
  if (!body || record_->type != RigidbodyType2D::Dynamic) return;
  // An impulse changes the velocity at once, so 6 on a mass of 2 adds 3, while a force is gathered
  // by Box2D until the next step. The true argument wakes a sleeping body.
  if (impulse)
    body->ApplyLinearImpulseToCenter(b2Vec2(force.x, force.y), true);
  else
    body->ApplyForceToCenter(b2Vec2(force.x, force.y), true);
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
  if (!std::isfinite(torque)) return RejectValue(this, "AddTorque");
  const bool impulse = mode == ForceMode2D::Impulse;
  if (!impulse && mode != ForceMode2D::Force) {
    Log::Error("Rigidbody2D.AddTorque on '" + gameObject()->Name() + "': unknown force mode; it is ignored.");
    return;
  }
  // Torques wait in the same way as forces, in one sum per mode.
  if (!record_) {
    (impulse ? pendingAngularImpulse_ : pendingTorque_) += torque;
    return;
  }
  b2Body* body = record_->body;
  if (!body || record_->type != RigidbodyType2D::Dynamic) return;
  // Box2D divides by the rotational inertia, not the mass, and the resulting change is in radians
  // per second. With rotation frozen the inverse inertia is 0, so neither mode turns the body.
  if (impulse)
    body->ApplyAngularImpulse(torque, true);
  else
    body->ApplyTorque(torque, true);
}

}  // namespace platform
