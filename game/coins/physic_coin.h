#pragma once
// PhysicCoin: a bouncing coin the player keeps in the air by shooting it.
// Every counted hit makes it bigger and heavier and adds one coin to its
// reward; when it lands on the "GroundCoins" floor or its hitCount reaches
// SETTLE_HIT_COUNT (nine hits), it settles (solid collider on), waits until
// it no longer moves vertically and bursts through the FountainSpawner into hitCount
// coins worth max(1, stage / 10 + 1) each. A pooled object.
//
// One hit counts per frame at most; a projectile whose Hit is already set
// counts nothing. Walls turn it back towards the middle. Destroy ends it at
// any point without a reward (the blast event still fires), once per life.
// Each life starts from the template's gravity scale.

#include <array>

#include "framework/events/event_types.h"
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace platform {
class CircleCollider2D;
class Collider2D;
class Rigidbody2D;
class SpriteRenderer;
}  // namespace platform

namespace Halvorn {

class PlayerStageNumber;

class PhysicCoin : public platform::Behaviour {
 public:
  static constexpr float MIN_SIZE = 0.2f;
  static constexpr float SIZE_STEP = 0.005f;
  static constexpr float GRAVITY_SCALE_STEP = 0.1f;
  static constexpr const char* GROUND_TAG = "GroundCoins";
  static constexpr const char* WALL_TAG = "Wall";
  static constexpr const char* PROJECTILE_TAG = "Projectile";
  static constexpr int SETTLE_HIT_COUNT = 10;      // hitCount at which it settles in the air
  static constexpr float SPIN_TORQUE = 5.0f;
  static constexpr float WALL_FORCE = 25.0f;       // continuous, over one step
  static constexpr float HIT_RISE_SPEED = 0.5f;    // a falling coin hit goes up this fast
  static constexpr float HIT_SHRINK = 0.015f;      // the hit's squeeze, drawn size
  static constexpr float HIT_SHRINK_TIME = 0.05f;  // seconds of game time
  static constexpr float REST_SPEED = 0.1f;        // vertical speed counted as at rest

  const std::array<int, 2> dir{-1, 1};

  platform::Rigidbody2D* _rigidbody = nullptr;
  platform::SpriteRenderer* _spriteRenderer = nullptr;
  platform::CircleCollider2D* _collider = nullptr;  // solid: off while flying
  platform::CircleCollider2D* _trigger = nullptr;
  Orvelkit::EventSystem::EmptyEvent* _onBlast = nullptr;
  PlayerStageNumber* _playerStageNumber = nullptr;

  // Sender the coin: it is done; its owner releases it.
  Orvelkit::EventSystem::SenderEvent OnCoinDestroy;
  // Sender the coin: a hit was counted.
  Orvelkit::EventSystem::SenderEvent OnCoinGetHit;

  // Starts a life at `position` (z = 0), thrown at `startDirection`.
  void Construct(const platform::Vector3& position, const platform::Vector2& startDirection);
  // On: dynamic, thrown at startDirection and spun; off: kinematic.
  void SetPhysicsState(bool on);
  void Destroy();

  int HitCount() const { return hitCount; }
  bool Ready() const { return ready; }
  platform::Vector2 StartDirection() const { return startDirection; }
  // max(1, stage / 10 + 1) for the stage now stored.
  int CoinWorth() const;

 protected:
  void Awake() override;
  void OnTriggerEnter2D(platform::Collider2D* other) override;

 private:
  void TakeHit(platform::Collider2D* other);
  void SetAsReady();
  void SetSize(float size);
  platform::Routine DamageAnimation();
  platform::Routine WaitAndSpawnCoin();

  int hitCount = 1;
  bool ready = false;
  bool alive = false;  // between Construct and the end of that life
  platform::Vector2 startDirection;
  int lastFrame = -1;
  float initialGravityScale = 1.0f;
};

}  // namespace Halvorn
