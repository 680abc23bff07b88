#pragma once
// Rigidbody2D: puts its scene object under 2D physics. The colliders on the
// same object and on children without a nearer Rigidbody2D move with it.
//
//   Dynamic    moved by gravity, forces and solid contacts; the step writes
//              its position and z rotation back into the transform
//   Kinematic  moved only by code (its transform) or by its velocity; meets
//              static colliders and other kinematic bodies in trigger contacts
//              only when either side has useFullKinematicContacts
//   Static     does not move by itself, like a collider without a rigid body
//
// Every setting may be made before the body exists (before OnEnable) and is
// kept. Mass is the body's whole mass whatever the collider sizes; rotational
// inertia follows the colliders' shapes scaled to that mass. A disabled body
// (or one on a deactivated object) takes its colliders out of physics and
// loses its motion: velocities and pending forces are cleared, every other
// setting stays. Without a PhysicsWorld2D the body logs one error and does
// nothing.

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace platform {

enum class RigidbodyType2D { Dynamic, Kinematic, Static };
enum class ForceMode2D { Force, Impulse };

namespace physics_detail {
struct BodyRecord;
struct WorldState;
}  // namespace physics_detail

class Rigidbody2D final : public Behaviour {
 public:
  Rigidbody2D() = default;
  ~Rigidbody2D() override;

  RigidbodyType2D BodyType() const { return type_; }
  void SetBodyType(RigidbodyType2D type);
  // Kinematic versus dynamic.
  bool IsKinematic() const { return type_ == RigidbodyType2D::Kinematic; }
  void SetIsKinematic(bool kinematic);

  // World units per second.
  Vector2 Velocity() const;
  void SetVelocity(Vector2 velocity);
  // Degrees per second, counter-clockwise.
  float AngularVelocity() const;
  void SetAngularVelocity(float degreesPerSecond);

  float GravityScale() const { return gravityScale_; }
  void SetGravityScale(float scale);
  // Positive; smaller values are raised to MIN_MASS.
  float Mass() const { return mass_; }
  void SetMass(float mass);
  bool UseFullKinematicContacts() const { return useFullKinematicContacts_; }
  void SetUseFullKinematicContacts(bool full);
  bool FreezeRotation() const { return freezeRotation_; }
  void SetFreezeRotation(bool freeze);

  // Force: acts over the next step (velocity changes by force / mass x step).
  // Impulse: velocity changes by force / mass at once. Only dynamic bodies
  // respond; what is added before the body exists acts when it is made.
  void AddForce(Vector2 force, ForceMode2D mode = ForceMode2D::Force);
  // Torque about the body's center of mass, in the same two modes.
  void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);

  static constexpr float MIN_MASS = 0.0001f;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnDestroyRequested() override;

 private:
  friend struct physics_detail::WorldState;

  RigidbodyType2D type_ = RigidbodyType2D::Dynamic;
  Vector2 velocity_;              // used while no body exists
  float angularVelocity_ = 0.0f;  // degrees per second, while no body exists
  float gravityScale_ = 1.0f;
  float mass_ = 1.0f;
  bool useFullKinematicContacts_ = false;
  bool freezeRotation_ = false;
  bool reportedNoWorld_ = false;
  Vector2 pendingForce_;
  Vector2 pendingImpulse_;
  float pendingTorque_ = 0.0f;
  float pendingAngularImpulse_ = 0.0f;
  // Set while the body is in a world; the world clears it when it goes.
  physics_detail::BodyRecord* record_ = nullptr;
  physics_detail::WorldState* world_ = nullptr;
  int waitingColliders_ = 0;  // enabled colliders that belong to this body while it is off
};

}  // namespace platform
