#pragma once
// Boss: the ice boss of every boss stage. It descends from above the field,
// patrols left and right near the top and every FREE_TIME seconds shakes as
// a warning and drops to the ground (where it can crush the character), then
// rises and patrols again. Projectiles damage it with a hit flash; at zero
// health it plays its death and reports its destruction 0.4 s later,
// ignoring every contact meanwhile. It plays its spawn animation whenever
// an enemy is created while it is enabled.
//
// Pooled: Construct starts a fresh fight (position, health, patrol timer).
// The body is kinematic except while dropping; the template gives it full
// kinematic contacts so projectiles meet it on patrol.

#include "game/enemies/enemy_contract.h"
#include "game/stage/events/game_events.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"

namespace platform {
class Rigidbody2D;
class SpriteRenderer;
class Collider2D;
class Transform;
}  // namespace platform

namespace Halvorn {

class AbstractProjectile;

class Boss : public AbstractEnemy {
 public:
  static constexpr float FREE_TIME = 5.0f;           // seconds of patrol between two drops
  static constexpr float X_MAX_POS = 0.8f;           // the patrol turns beyond +-this
  static constexpr float Y_MAX_POS = 1.0f;           // patrol height
  static constexpr float SHAKE_DURATATION = 0.25f;   // warning shake before a drop
  static constexpr float SHAKE_AMPLITUDE = 0.015f;   // world units, each axis
  static constexpr float DEATH_DELAY = 0.4f;         // death animation before the destroyed event
  static constexpr float DAMAGE_FLASH_TIME = 0.05f;
  static constexpr float VERTICAL_SPEED = 1.0f;      // descent and rise, units per second

  // Editor values.
  platform::Vector2 startPosition{0.0f, 2.5f};
  float speedFactor = 2.0f;  // patrol speed, units per second
  platform::Ref<platform::Transform> _sprite;  // the body sprite's object: shaken and resized
  platform::Ref<platform::Rigidbody2D> _rigidbody;
  platform::Ref<Events::OnPlayerGetDamage> _onPlayerGetDamage;
  platform::Ref<Events::OnEnemyCreate> _onEnemyCreate;
  platform::Ref<Events::OnEnemyDestroy> _onBossDestroy;
  platform::Ref<Events::OnEnemyGetDamage> _onBossGetDamage;
  platform::Ref<Events::OnEnemyCreate> _onBossOnField;

  // The animator's spawn trigger.
  platform::Event<> OnSpawn;

  // Only `health` is used: a boss always starts at startPosition.
  void Construct(int health, Sizes size, platform::Vector2 position, platform::Vector2 startDirection,
                 bool onField) override;
  void Destroy() override;
  // Reports the removal at once; a death still waiting to be reported is dropped.
  void Remove() override;

  bool ToBottom() const { return toBottom; }
  float Timer() const { return timer; }
  platform::Vector2 TargetSize() const { return targetSize; }
  platform::Vector2 DamagedSize() const { return damagedSize; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnTriggerEnter2D(platform::Collider2D* other) override;

 private:
  void HandleEnemyCreate(platform::Object* sender, const Events::EnemyCreateData& data);
  void SetPhysicState(bool on);
  void GetDamage(AbstractProjectile* projectile);
  void SetDrawnSize(platform::Vector2 size);
  // Puts back what a shake or a flash cut short leaves behind.
  void UndoCutRoutines();
  platform::Routine MainProcess();
  platform::Routine SpawnAnimation();
  platform::Routine ToTop();
  platform::Routine Shake();
  platform::Routine DamageAnimation();
  platform::Routine WaitAnimationAndDestoy();

  bool toBottom = false;
  float timer = 0.0f;
  platform::SpriteRenderer* spriteRenderer = nullptr;
  platform::SpriteRenderer* shadow = nullptr;
  platform::Vector2 targetSize;
  platform::Vector2 damagedSize;
  platform::RoutineHandle deathWait;
  // Where the running shake started; a shake cut short by deactivation puts
  // the sprite back there, or every later shake would start displaced.
  platform::Vector3 shakeOrigin;
  bool shaking = false;
};

}  // namespace Halvorn
