/*
 * Derives world positions, rotations and scales from local values by walking the parent links on
 * each call; nothing is cached, so a change to a parent shows at once in its children. Only the z
 * angle turns anything: x and y angles are stored and returned but do not enter the matrix.
 * SetParent keeps parent_ and the parent's children_ list in step, then brings the active state of
 * the moved subtree up to date.
 */
#include "platform/core/transform.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace platform {
namespace {
// fmod keeps the sign, so -90 becomes 270. A tiny negative angle can round to exactly 360 after
// the addition, which the last test turns into 0.
float Wrap360(float degrees) {
  float w = std::fmod(degrees, 360.0f);
  if (w < 0.0f) w += 360.0f;
  if (w >= 360.0f) w -= 360.0f;
  return w;
}
}  // namespace

// (a, b) is where the local x axis lands and (c, d) the y axis, scale first and then rotation. At
// 90 degrees with scale (2, 1) they are (0, 2) and (-1, 0).
Transform::Affine Transform::LocalMatrix() const {
  Affine m;
  const float r = localEuler_.z * Mathf::Deg2Rad;
  const float cs = std::cos(r), sn = std::sin(r);
  m.a = cs * localScale_.x;
  m.b = sn * localScale_.x;
  m.c = -sn * localScale_.y;
  m.d = cs * localScale_.y;
  m.tx = localPosition_.x;
  m.ty = localPosition_.y;
  m.tz = localPosition_.z;
  m.rotation = localEuler_.z;
  return m;
}

// Multiplies each ancestor's matrix on the left, going up to the root. With a parent at (10, 0)
// turned by 90 degrees, a child at local (1, 0) gets tx = 10 and ty = 1.
Transform::Affine Transform::WorldMatrix() const {
  Affine m = LocalMatrix();
  for (const Transform* p = parent_; p; p = p->parent_) {
    const Affine pm = p->LocalMatrix();
    Affine out;
    out.a = pm.a * m.a + pm.c * m.b;
    out.b = pm.b * m.a + pm.d * m.b;
    out.c = pm.a * m.c + pm.c * m.d;
    out.d = pm.b * m.c + pm.d * m.d;
    out.tx = pm.a * m.tx + pm.c * m.ty + pm.tx;
    out.ty = pm.b * m.tx + pm.d * m.ty + pm.ty;
    out.tz = pm.tz + m.tz;
    out.rotation = pm.rotation + m.rotation;
    m = out;
  }
  return m;
}

Vector3 Transform::Position() const {
  if (!parent_) return localPosition_;
  const Affine m = WorldMatrix();
  return {m.tx, m.ty, m.tz};
}

void Transform::SetPosition(const Vector3& world) {
  if (!parent_) {
    localPosition_ = world;
    return;
  }
  localPosition_ = parent_->InverseTransformPoint(world);
}

Vector3 Transform::LocalEulerAngles() const {
  return {Wrap360(localEuler_.x), Wrap360(localEuler_.y), Wrap360(localEuler_.z)};
}

// The sum is not wrapped: 350 under a parent at 20 gives 370, which EulerAngles reports as 10.
float Transform::RotationZ() const {
  float r = localEuler_.z;
  for (const Transform* p = parent_; p; p = p->parent_) r += p->localEuler_.z;
  return r;
}

Vector3 Transform::EulerAngles() const {
  return {Wrap360(localEuler_.x), Wrap360(localEuler_.y), Wrap360(RotationZ())};
}

void Transform::SetEulerAngles(const Vector3& worldDegrees) {
  const float parentRotation = parent_ ? parent_->RotationZ() : 0.0f;
  localEuler_ = {worldDegrees.x, worldDegrees.y, worldDegrees.z - parentRotation};
}

// Multiplies axis by axis and ignores rotation, so it is only approximate for a rotated child of
// an unevenly scaled parent.
Vector3 Transform::LossyScale() const {
  Vector3 s = localScale_;
  for (const Transform* p = parent_; p; p = p->parent_) {
    s.x *= p->localScale_.x;
    s.y *= p->localScale_.y;
    s.z *= p->localScale_.z;
  }
  return s;
}

// The local y axis turned by the world rotation, with unit length whatever the scale; at 90
// degrees it is (-1, 0, 0).
Vector3 Transform::Up() const {
  const float r = RotationZ() * Mathf::Deg2Rad;
  return {-std::sin(r), std::cos(r), 0.0f};
}

Vector3 Transform::Right() const {
  const float r = RotationZ() * Mathf::Deg2Rad;
  return {std::cos(r), std::sin(r), 0.0f};
}

Vector3 Transform::TransformPoint(const Vector3& local) const {
  const Affine m = WorldMatrix();
  return {m.a * local.x + m.c * local.y + m.tx, m.b * local.x + m.d * local.y + m.ty, m.tz + local.z};
}

Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
  const Affine m = WorldMatrix();
  const float det = m.a * m.d - m.b * m.c;
  // A zero scale on x or y flattens the plane and leaves no inverse, so x and y become 0 instead
  // of a division by zero.
  if (std::fabs(det) < 1e-12f) return {0.0f, 0.0f, world.z - m.tz};
  const float x = world.x - m.tx, y = world.y - m.ty;
  return {(m.d * x - m.c * y) / det, (-m.b * x + m.a * y) / det, world.z - m.tz};
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  auto& siblings = parent_->children_;
  return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

// An object counts as its own child here, which lets SetParent refuse parenting to itself with the
// same test as a cycle.
bool Transform::IsChildOf(const Transform* ancestor) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == ancestor) return true;
  return false;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  GameObject* go = gameObject();
  if (parent && parent->IsChildOf(this)) {
    Log::Error("Cannot parent '" + go->Name() + "' under its own child '" + parent->gameObject()->Name() + "'.");
    return;
  }
  if (parent && parent->gameObject()->GetScene() != go->GetScene()) {
    Log::Error("Cannot parent '" + go->Name() + "' to an object of another scene.");
    return;
  }
  // World position and rotation must be read before the links change, since both are computed
  // through parent_.
  const Vector3 worldPosition = Position();
  const float worldRotation = RotationZ();
  if (parent_) {
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  if (worldPositionStays) {
    // Runs after relinking because it converts through the new parent. Rotation follows the same
    // idea: world 30 under a parent at 90 is stored as -60. The local scale is left alone, so the
    // world scale may change.
    SetPosition(worldPosition);
    localEuler_.z = worldRotation - (parent_ ? parent_->RotationZ() : 0.0f);
  }

  // A template is relinked only; its active flags are not touched and the engine is not told.
  if (go->IsTemplate()) return;
  const bool parentActive = parent_ ? parent_->gameObject()->ActiveInHierarchy()
                                    : (go->GetScene() && go->GetScene()->IsRunning());
  const bool now = go->ActiveSelf() && parentActive;
  // Moving between parents of equal active state needs no walk and no notification.
  if (now == go->ActiveInHierarchy()) return;
  struct Walk {
    // An object is active in the hierarchy only if its own flag and all those above it are set, so
    // the result is passed down to the children. The whole subtree is updated before the engine is
    // notified.
    static void Apply(GameObject* g, bool active) {
      g->activeInHierarchy_ = g->activeSelf_ && active;
      for (Transform* child : g->transform_.children_) Apply(child->gameObject(), g->activeInHierarchy_);
    }
  };
  Walk::Apply(go, parentActive);
  Engine::Current().OnActiveInHierarchyChanged(go);
}

void Transform::OnDestroyRequested() {
  Log::Error("Destroying the transform of '" + gameObject()->Name() +
             "' is not permitted; destroy the object instead.");
}

}  // namespace platform
