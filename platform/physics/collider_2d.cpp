/*
 * Connects a collider's life cycle and settings to the WorldState of the running PhysicsWorld2D.
 * OnEnable hands the collider over, and WorldState, a friend, manages record_ and world_. While
 * both are set, a setter stores its value and then calls Changed; otherwise it only stores, and
 * the fields hold the value until a world takes the collider in.
 */
#include "platform/physics/collider_2d.h"

#include <cmath>
#include <string>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/physics/physics_world_2d.h"
#include "platform/physics/world_state.h"

namespace platform {
namespace {

const char* TypeName(physics_detail::ShapeKind kind) {
  return kind == physics_detail::ShapeKind::Circle ? "CircleCollider2D" : "BoxCollider2D";
}

}  // namespace

Collider2D::~Collider2D() {
  // Only reached with a record when the engine skipped OnDisable: leave quietly.
  if (world_ && record_) world_->RemoveCollider(this, false);
}

void Collider2D::OnEnable() {
  if (record_) return;
  PhysicsWorld2D* w = PhysicsWorld2D::Current();
  if (!w) {
    // The flag is not reset, so a collider that is enabled repeatedly without a world logs this
    // once.
    if (!reportedNoWorld_) {
      reportedNoWorld_ = true;
      Log::Error(std::string(TypeName(kind_)) + " on '" + gameObject()->Name() +
                 "' has no PhysicsWorld2D; it takes no part in physics.");
    }
    return;
  }
  w->state_->AddCollider(this);
}

void Collider2D::OnDisable() {
  if (world_ && record_) world_->RemoveCollider(this, true);
}

void Collider2D::OnDestroyRequested() {
  Component::OnDestroyRequested();
  // It takes no part from now on, though OnDisable only comes at the end of the frame.
  if (world_ && record_) world_->ColliderDestroyed(*record_);
}

void Collider2D::Changed() {
  if (world_ && record_) world_->ColliderChanged(*record_);
}

void Collider2D::SetIsTrigger(bool trigger) {
  if (trigger == isTrigger_) return;
  isTrigger_ = trigger;
  Changed();
}

void Collider2D::SetOffset(Vector2 offset) {
  if (!std::isfinite(offset.x) || !std::isfinite(offset.y)) {
    Log::Error(std::string(TypeName(kind_)) + ".SetOffset on '" + gameObject()->Name() +
               "': the offset must be finite; it is ignored.");
    return;
  }
  offset_ = offset;
  Changed();
}

Rigidbody2D* Collider2D::AttachedRigidbody() const {
  // With a record, the owner the world has settled on is returned; otherwise, as for a disabled
  // collider, it is worked out anew on each call.
  if (record_) return record_->rigidbody;
  return physics_detail::WorldState::ResolveRigidbody(this);
}

// The value is passed by reference so that clamping reaches the caller: -2 becomes 0 with a
// warning and still returns true, while NaN or infinity returns false and leaves it as it was.
bool Collider2D::CheckSize(float& value, const char* what) const {
  if (!std::isfinite(value)) {
    Log::Error(std::string(TypeName(kind_)) + "." + what + " on '" + gameObject()->Name() +
               "': the size must be finite; it is ignored.");
    return false;
  }
  if (value < 0.0f) {
    Log::Warning(std::string(TypeName(kind_)) + "." + what + " on '" + gameObject()->Name() +
                 "': a negative size is clamped to 0.");
    value = 0.0f;
  }
  return true;
}

CircleCollider2D::CircleCollider2D() : Collider2D(physics_detail::ShapeKind::Circle) {}

void CircleCollider2D::SetRadius(float radius) {
  if (!CheckSize(radius, "SetRadius")) return;
  radius_ = radius;
  Changed();
}

BoxCollider2D::BoxCollider2D() : Collider2D(physics_detail::ShapeKind::Box) {}

void BoxCollider2D::SetSize(Vector2 size) {
  // The checks clamp the by-value copy, so size_ is untouched if either part is refused: (-1, NaN)
  // logs a warning and an error and keeps the old size.
  if (!CheckSize(size.x, "SetSize") || !CheckSize(size.y, "SetSize")) return;
  size_ = size;
  Changed();
}

}  // namespace platform
