/*
 * Flies a projectile frame by frame and raises OnHide when the flight is over. A Construct call
 * has to precede each flight, because it clears the hit mark and sets the start and destination
 * that Update relies on. Update tests for arrival first, so a projectile placed on its destination
 * ends without moving; otherwise it moves and is then tested against the camera view. Contact with
 * a tagged enemy ends the flight separately, through the trigger callback.
 */
#include "game/player/abstract_projectile.h"

#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/physics/collider_2d.h"
#include "platform/render/camera.h"

namespace Halvorn {

using platform::Vector3;

void AbstractProjectile::Construct(const Vector3& from_, const Vector3& destination_, int damage_, bool isCritical_) {
  hit = false;
  from = from_;
  destination = destination_;
  damage = damage_;
  isCritical = isCritical_;
  transform()->SetPosition(from_);
  transform()->SetLocalEulerAngles({0.0f, 0.0f, 0.0f});
}

void AbstractProjectile::Construct(const Vector3& from_, const Vector3& destination_, const Vector3& eulerRotation,
                                   int damage_) {
  damage = damage_;
  hit = false;
  from = from_;
  destination = destination_;
  isCritical = false;
  transform()->SetPosition(from_);
  transform()->SetEulerAngles(eulerRotation);
}

void AbstractProjectile::Update() {
  // The arrival test ignores depth: a projectile over its 2D destination has
  // arrived even when the muzzle and destination depths differ.
  if (platform::Vector2::Distance(transform()->Position().XY(), destination.XY()) > ARRIVAL_DISTANCE) {
    Move();
    if (OutsideView()) OnHide.Invoke(this, nullptr);
  } else {
    OnPosition();
  }
}

void AbstractProjectile::Move() {
  const float step = Speed() * platform::Time::DeltaTime();
  Vector3 p = transform()->Position();
  // Height closes at the full step and x at a tenth of it. With _speed 10 and a 0.02 s frame, step
  // is 0.2: up to 0.2 vertically, then up to 0.02 sideways.
  p = Vector3::MoveTowards(p, {p.x, destination.y, p.z}, step);
  if (platform::Mathf::Abs(destination.x - p.x) >= 0.01f) {
    p = Vector3::MoveTowards(p, {destination.x, p.y, p.z}, step / 10.0f);
  }
  transform()->SetPosition(p);
}

void TowerProjectile::Move() {
  transform()->SetPosition(transform()->Position() + transform()->Up() * (Speed() * platform::Time::DeltaTime()));
}

void AbstractProjectile::OnPosition() { OnHide.Invoke(this, nullptr); }

bool AbstractProjectile::OutsideView() const {
  platform::Camera* camera = platform::Camera::Main();
  // Without a main camera nothing counts as outside, so only arrival or enemy contact ends the
  // flight.
  if (!camera) return false;
  const Vector3 c = camera->transform()->Position();
  const float halfHeight = camera->OrthographicSize() + _viewMargin;
  // Size 1, aspect 0.5 and margin 0.5 give a half width of 1.0 and a half height of 1.5.
  const float halfWidth = camera->OrthographicSize() * camera->Aspect() + _viewMargin;
  const Vector3 p = transform()->Position();
  return p.x < c.x - halfWidth || p.x > c.x + halfWidth || p.y < c.y - halfHeight || p.y > c.y + halfHeight;
}

void AbstractProjectile::OnTriggerEnter2D(platform::Collider2D* other) {
  const std::string& tag = other->gameObject()->Tag();
  for (std::string_view enemyTag : ENEMY_TAGS) {
    if (tag == enemyTag) {
      OnHide.Invoke(this, nullptr);
      return;
    }
  }
}

}  // namespace Halvorn
