#pragma once
// Projectiles: pooled objects that fly to a destination and say when they
// should leave the field (OnHide); the shooter then releases them.
//
// The contract with targets: a target recognises a projectile by a tag that
// contains "Projectile", ignores it when Hit() is already set, otherwise sets
// Hit and takes Damage(). So one projectile damages at most one target, even
// when it touches two in the same physics step.

#include <array>
#include <string_view>

#include "framework/events/orvel_event.h"
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace Halvorn {

class AbstractProjectile : public platform::Behaviour {
 public:
  // Tags whose trigger contact ends the flight.
  static constexpr std::array<std::string_view, 4> ENEMY_TAGS = {"Enemy", "Enemy Special", "Boss", "Coins"};
  // Closer than this (world units) to the destination, the flight is over.
  static constexpr float ARRIVAL_DISTANCE = 0.1f;

  float _speed = 10.0f;  // world units per second
  // A projectile this far outside the main camera's view (world units) is
  // over: misses would otherwise fly on and never return to their pool.
  float _viewMargin = 0.5f;

  float Speed() const { return _speed; }
  platform::Vector3 From() const { return from; }
  platform::Vector3 Destination() const { return destination; }
  int Damage() const { return damage; }
  bool IsCricital() const { return isCritical; }
  bool Hit() const { return hit; }
  void SetHit(bool value) { hit = value; }

  // Raised with the projectile as sender when it should leave the field; may
  // come more than once before the release takes effect.
  Orvelkit::EventSystem::SenderEvent OnHide;

  // The character's form: placed at `from`, local rotation reset.
  void Construct(const platform::Vector3& from, const platform::Vector3& destination, int damage, bool isCritical);
  // The towers' form: placed at `from`, world rotation `eulerRotation`.
  void Construct(const platform::Vector3& from, const platform::Vector3& destination,
                 const platform::Vector3& eulerRotation, int damage);

 protected:
  void Update() override;
  void OnTriggerEnter2D(platform::Collider2D* other) override;
  // Rises at full speed and drifts into its lane at a tenth of it.
  virtual void Move();
  virtual void OnPosition();
  bool OutsideView() const;

 private:
  platform::Vector3 from;
  platform::Vector3 destination;
  int damage = 0;
  bool isCritical = false;
  bool hit = false;
};

// The character's projectile: the base flight, straight up into its lane.
class PlayerProjectile : public AbstractProjectile {};

// Flies straight along its own up direction; the destination only ends the
// flight when it comes within reach.
class TowerProjectile : public AbstractProjectile {
 protected:
  void Move() override;
};

}  // namespace Halvorn
