#pragma once
// Colliders: the shapes of a scene object in 2D physics.
//
// A collider belongs to the Rigidbody2D on its object or on its nearest parent
// (AttachedRigidbody); without one it is static. Solid colliders collide
// through Box2D, filtered by the objects' collision layers. Trigger colliders
// never push anything: they report OnTriggerEnter2D / OnTriggerExit2D to
// both objects when they begin and stop overlapping another collider, by the
// rules of PhysicsWorld2D. A disabled collider, or one on a deactivated
// object, takes no part.
//
// Sizes and offsets are in the object's local units: they scale with the
// transform's lossy scale (a circle's radius with the larger of |x| and |y|).
// Changes made during a frame take effect at the next physics step.

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace platform {

class Rigidbody2D;

namespace physics_detail {
struct ColliderRecord;
struct WorldState;
enum class ShapeKind;
}  // namespace physics_detail

class Collider2D : public Behaviour {
 public:
  ~Collider2D() override;

  bool IsTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool trigger);
  Vector2 Offset() const { return offset_; }
  void SetOffset(Vector2 offset);
  // The Rigidbody2D this collider moves with, or null for a static collider.
  Rigidbody2D* AttachedRigidbody() const;

 protected:
  explicit Collider2D(physics_detail::ShapeKind kind) : kind_(kind) {}
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroyRequested() override;
  // Checks a size component: finite and not negative (negative is clamped).
  bool CheckSize(float& value, const char* what) const;
  // Tells the world that a setting changed; it applies them at the next step.
  void Changed();

  float radius_ = 0.5f;
  Vector2 size_{1.0f, 1.0f};

 private:
  friend struct physics_detail::WorldState;

  physics_detail::ShapeKind kind_;
  Vector2 offset_;
  bool isTrigger_ = false;
  bool reportedNoWorld_ = false;
  physics_detail::ColliderRecord* record_ = nullptr;
  physics_detail::WorldState* world_ = nullptr;
};

class CircleCollider2D final : public Collider2D {
 public:
  CircleCollider2D();
  float Radius() const { return radius_; }
  // Finite and not negative; negative values are clamped to 0.
  void SetRadius(float radius);
};

class BoxCollider2D final : public Collider2D {
 public:
  BoxCollider2D();
  Vector2 Size() const { return size_; }
  // Full width and height; finite and not negative.
  void SetSize(Vector2 size);
};

}  // namespace platform
