/*
 * Runs one life of a shootable coin: Construct resets and throws it, trigger contacts steer it or
 * count hits, and SetAsReady ends the flight. WaitAndSpawnCoin then waits for rest, throws the
 * reward and calls Destroy, which tells the owner. The alive flag bounds a life and ready marks
 * its settled part; hitCount drives size, gravity and reward together.
 */
#include "game/coins/physic_coin.h"

#include <cmath>
#include <string>

#include "game/coins/fountain_spawner.h"
#include "game/player/abstract_projectile.h"
#include "game/progress/player_stage_number.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/text.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/render/sprite_renderer.h"

namespace Halvorn {

void PhysicCoin::Awake() {
  if (!_rigidbody) _rigidbody = GetComponent<platform::Rigidbody2D>();
  if (!_spriteRenderer) _spriteRenderer = GetComponent<platform::SpriteRenderer>();
  std::string missing;
  if (!_rigidbody) missing += " _rigidbody";
  if (!_spriteRenderer) missing += " _spriteRenderer";
  if (!_collider) missing += " _collider";
  if (!_trigger) missing += " _trigger";
  if (!missing.empty())
    platform::Log::Error("PhysicCoin on '" + gameObject()->Name() + "' lacks" + missing + "; those parts do nothing.");
  if (_rigidbody) {
    initialGravityScale = _rigidbody->GravityScale();
    _rigidbody->SetBodyType(platform::RigidbodyType2D::Kinematic);
    _rigidbody->SetUseFullKinematicContacts(true);
  }
}

void PhysicCoin::Construct(const platform::Vector3& position, const platform::Vector2& direction) {
  ready = false;
  // Counting starts at 1, so a coin that lands without a hit still pays one coin.
  hitCount = 1;
  alive = true;
  lastFrame = -1;
  transform()->SetPosition({position.x, position.y, 0.0f});
  startDirection = direction;
  SetSize(MIN_SIZE);
  if (_trigger) _trigger->SetEnabled(true);
  if (_collider) _collider->SetEnabled(false);
  // A reused coin would otherwise fall with the weight of its last life's hits.
  if (_rigidbody) _rigidbody->SetGravityScale(initialGravityScale);
  SetPhysicsState(true);
}

void PhysicCoin::SetPhysicsState(bool on) {
  if (!_rigidbody) return;
  if (on) {
    // The body must be dynamic before the torque is added, since a kinematic body ignores it.
    _rigidbody->SetBodyType(platform::RigidbodyType2D::Dynamic);
    _rigidbody->SetVelocity(startDirection);
    _rigidbody->AddTorque(SPIN_TORQUE);
  } else {
    _rigidbody->SetBodyType(platform::RigidbodyType2D::Kinematic);
    // A kinematic body keeps its velocity: stop it where it is.
    _rigidbody->SetVelocity({});
    _rigidbody->SetAngularVelocity(0.0f);
  }
}

void PhysicCoin::Destroy() {
  if (!alive) return;
  // Cleared before the events, so a listener that calls Destroy again returns at once.
  alive = false;
  SetPhysicsState(false);
  // The blast goes out before the owner is told, while the coin still stands where it ended.
  if (_onBlast) _onBlast->Invoke(this);
  OnCoinDestroy.Invoke(this, nullptr);
}

int PhysicCoin::CoinWorth() const {
  const int stage = _playerStageNumber ? _playerStageNumber->Current() : 1;
  // Integer division: stages 1 to 9 give 1, stage 10 gives 2, stage 25 gives 3.
  return platform::Mathf::Max(1, stage / 10 + 1);
}

void PhysicCoin::OnTriggerEnter2D(platform::Collider2D* other) {
  if (!alive || !other) return;
  // A tag that merely contains the word counts, while wall and ground need an exact match. This
  // runs before the ready check, so hits on a settling coin still raise the reward.
  if (platform::Contains(other->Tag(), PROJECTILE_TAG)) TakeHit(other);
  if (ready || !_rigidbody) return;
  if (other->CompareTag(WALL_TAG)) {
    const platform::Vector2 v = _rigidbody->Velocity();
    _rigidbody->SetVelocity({0.0f, v.y});
    // The middle is x = 0: a coin at 1.5 is pushed with -25, one at -1.5 with 25.
    const float towardsMiddle = transform()->Position().x > 0.0f ? -WALL_FORCE : WALL_FORCE;
    _rigidbody->AddForce({towardsMiddle, 0.0f}, platform::ForceMode2D::Force);
    _rigidbody->AddTorque(SPIN_TORQUE);
  } else if (other->CompareTag(GROUND_TAG)) {
    SetAsReady();
  }
}

void PhysicCoin::TakeHit(platform::Collider2D* other) {
  AbstractProjectile* projectile = other->GetComponent<AbstractProjectile>();
  if (!projectile || projectile->Hit()) return;
  const int frame = platform::Time::FrameCount();
  // A second projectile in the same frame leaves here before SetHit, so its Hit stays unset.
  if (frame == lastFrame) return;
  lastFrame = frame;

  projectile->SetHit(true);
  ++hitCount;
  OnCoinGetHit.Invoke(this, nullptr);
  StartCoroutine(DamageAnimation());
  if (_rigidbody) _rigidbody->SetGravityScale(1.0f + GRAVITY_SCALE_STEP * static_cast<float>(hitCount));
  if (ready || !_rigidbody) return;

  const platform::Vector2 v = _rigidbody->Velocity();
  const int side = dir[static_cast<size_t>(platform::Random::Range(0, 2))];
  // A coin falling at -2 leaves at 0.5, one rising at 0.8 keeps 0.8; the sideways speed keeps its
  // size and may flip.
  _rigidbody->SetVelocity({v.x * static_cast<float>(side), v.y > 0.0f ? v.y : HIT_RISE_SPEED});
  if (hitCount >= SETTLE_HIT_COUNT) SetAsReady();
}

void PhysicCoin::SetAsReady() {
  if (_collider) _collider->SetEnabled(true);
  ready = true;
  StartCoroutine(WaitAndSpawnCoin());
}

void PhysicCoin::SetSize(float size) {
  if (_spriteRenderer) _spriteRenderer->SetSize({size, size});
  if (_collider) _collider->SetRadius(size * 0.5f);
  if (_trigger) _trigger->SetRadius(size * 0.5f);
}

platform::Routine PhysicCoin::DamageAnimation() {
  if (_spriteRenderer) {
    const platform::Vector2 size = _spriteRenderer->Size();
    _spriteRenderer->SetSize({size.x - HIT_SHRINK, size.y - HIT_SHRINK});
  }
  co_await platform::WaitForSeconds{HIT_SHRINK_TIME};
  // Computed from the current hitCount, not from the shrunken size, so overlapping hits leave no
  // error: the first hit goes from 0.2 to 0.185, then to 0.21.
  SetSize(MIN_SIZE + SIZE_STEP * static_cast<float>(hitCount));
}

platform::Routine PhysicCoin::WaitAndSpawnCoin() {
  co_await platform::WaitForEndOfFrame{};
  // Testing alive lets a coin destroyed in mid-air end the wait; without a rigidbody there is
  // nothing to wait for.
  co_await platform::WaitWhile{
      [this] { return alive && _rigidbody && std::fabs(_rigidbody->Velocity().y) > REST_SPEED; }};
  // Destroyed meanwhile (the field was cleared): no reward.
  if (!alive) co_return;
  FountainSpawner::SpawnCoinsBomb(transform()->Position(), CoinWorth(), hitCount);
  Destroy();
}

}  // namespace Halvorn
