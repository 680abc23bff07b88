#pragma once
// Enemy: a common enemy. It walks in through a side wall (kinematic), then
// bounces on the ground under gravity, is pushed back from the walls, hurts
// the character on contact and loses health to projectiles; at zero health
// it is destroyed and the spawner splits it or drops a coin.
//
// Pooled: Construct re-initialises everything a previous life changed.
// Contacts with projectiles and the character count only while a stage runs;
// the character is hurt only once the enemy is on the field. The physics
// body is kinematic (with full kinematic contacts, so walls and projectiles
// are met) until the enemy is in play, and kinematic again once destroyed or
// removed.

#include "game/enemies/enemy_contract.h"
#include "game/enemies/gradient.h"
#include "game/stage/events/game_events.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"

namespace platform {
class Rigidbody2D;
class CircleCollider2D;
class SpriteRenderer;
class Collider2D;
}  // namespace platform

namespace Halvorn {

class AbstractProjectile;

class Enemy : public AbstractEnemy {
 public:
  static constexpr float DEFAULT_JUMP_FORCE = 2.5f;  // bounce speed of a Small enemy, units per second
  static constexpr float JUMP_FORCE_STEP = 0.35f;    // added per size step
  static constexpr float MIN_SIZE = 0.35f;           // body width and height of a Small enemy
  static constexpr float SIZE_STEP = 0.1f;           // added per size step
  static constexpr float DELAY_BEFORE_START = 0.15f;  // seconds between entering the field and falling
  static constexpr float WALL_FORCE = 25.0f;          // continuous force for one step, away from a wall
  static constexpr float DAMAGE_FLASH_TIME = 0.05f;

  // Editor references.
  Gradient _colorByHealth;
  platform::Ref<platform::Rigidbody2D> _rigidbody;
  platform::Ref<platform::SpriteRenderer> _spriteRenderer;
  platform::Ref<Events::OnEnemyGetDamage> _onEnemyGetDamage;
  platform::Ref<Events::OnStageStart> _onStageStart;
  platform::Ref<Events::OnStageFinish> _onStageFinish;
  platform::Ref<Events::OnEnemyDestroy> _onEnemyDestroy;
  platform::Ref<Events::OnPlayerGetDamage> _onPlayerGetDamage;
  platform::Ref<Events::OnEnemyCreate> _onEnemyOnField;

  ~Enemy() override;

  // onField false: the enemy starts outside the walls and walks in along
  // startDirection; true: it is in play at once and moves with it.
  void Construct(int health, Sizes size, platform::Vector2 position, platform::Vector2 startDirection,
                 bool onField) override;
  void Destroy() override;
  void Remove() override;

  // Dynamic with startDirection as its velocity when on; kinematic and at
  // rest when off (a kinematic body would otherwise glide on by its last
  // velocity while it waits in the pool).
  void SetPhysicsState(bool on);

  float JumpForce() const { return jumpForce; }
  bool HasStage() const { return hasStage; }
  bool OnField() const { return onField; }
  platform::Vector2 StartDirection() const { return startDirection; }
  platform::Vector2 TargetSize() const { return targetSize; }
  platform::Vector2 DamagedSize() const { return damagedSize; }

 protected:
  void Awake() override;
  void OnTriggerEnter2D(platform::Collider2D* other) override;
  void OnTriggerExit2D(platform::Collider2D* other) override;

 private:
  void HandleStageStart(platform::Object* sender, const Orvelkit::EventSystem::EventArgs* args);
  void HandleStageFinish(platform::Object* sender, const Events::StageFinishData& data);
  void GetDamage(AbstractProjectile* projectile);
  void UpdateColor();
  void SetDrawnSize(platform::Vector2 size);
  platform::Routine Prepare();
  platform::Routine StunRoutine();
  platform::Routine DamageAnimation();

  float jumpForce = 5.0f;
  platform::Vector2 startDirection;
  bool hasStage = false;
  bool onField = false;
  platform::Vector2 targetSize;
  platform::Vector2 damagedSize;
  platform::RoutineHandle damageCorotune;
  platform::SpriteRenderer* shadow = nullptr;
  platform::CircleCollider2D* circleCollider = nullptr;
};

}  // namespace Halvorn
