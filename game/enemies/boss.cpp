/*
 * Runs the boss's fight as a set of coroutines around MainProcess, which Construct starts afresh.
 * MainProcess moves the boss by its transform, hands the body to physics for a drop and waits
 * there until OnTriggerEnter2D clears toBottom on the ground. Projectile contacts go through
 * GetDamage to Destroy, which starts the delayed report of the death. Remove reports at once
 * instead. Routines can be cut off at any wait, so UndoCutRoutines restores the sprite's position
 * and size.
 */
#include "game/enemies/boss.h"

#include <string>

#include "game/enemies/destroy_raise.h"
#include "game/player/abstract_projectile.h"
#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/render/sprite_renderer.h"

namespace Halvorn {

using platform::Vector2;
using platform::Vector3;

void Boss::Awake() {
  if (platform::Transform* sprite = _sprite.Get()) spriteRenderer = sprite->GetComponent<platform::SpriteRenderer>();
  // The shadow is the second child, so at least two children are needed.
  if (transform()->ChildCount() > 1)
    shadow = transform()->GetChild(1)->gameObject()->GetComponent<platform::SpriteRenderer>();
  if (spriteRenderer) targetSize = spriteRenderer->Size();
  // The flash size is 5% larger: a width of 2.0 becomes 2.1.
  damagedSize = targetSize + targetSize * 0.05f;
  if (shadow) shadow->SetSize(targetSize);
}

void Boss::OnEnable() {
  if (auto* e = _onEnemyCreate.Get()) e->Subscribe<&Boss::HandleEnemyCreate>(this);
}

void Boss::OnDisable() {
  if (auto* e = _onEnemyCreate.Get()) e->Unsubscribe<&Boss::HandleEnemyCreate>(this);
  // Deactivation ends the routines mid-way.
  UndoCutRoutines();
}

void Boss::UndoCutRoutines() {
  // shakeOrigin is valid only during a shake; without this test the sprite would jump to an old or
  // unset position.
  if (shaking) {
    if (platform::Transform* sprite = _sprite.Get()) sprite->SetLocalPosition(shakeOrigin);
    shaking = false;
  }
  SetDrawnSize(targetSize);
}

void Boss::HandleEnemyCreate(platform::Object*, const Events::EnemyCreateData&) { OnSpawn.Invoke(); }

void Boss::Construct(int health, Sizes, Vector2, Vector2, bool) {
  transform()->SetPosition(Vector3(startPosition.x, startPosition.y, 0.0f));
  // Kinematic from the start, so gravity does not work against the descent.
  SetPhysicState(false);
  SetDestroyed(false);
  _characteristics->SetValues(health, Sizes::Small);
  // Every fight starts with a whole patrol interval, also for a boss taken
  // from the pool whose last fight ended mid-interval or mid-drop.
  timer = 0.0f;
  toBottom = false;
  // Constructed again while still in play: the old fight's routines end here.
  StopAllCoroutines();
  UndoCutRoutines();
  // The wait was stopped with the other routines, so a death of the old fight is no longer
  // reported and the stale handle must go.
  deathWait.Reset();
  StartCoroutine(MainProcess());
  OnForwardWalk.Invoke();
}

void Boss::SetPhysicState(bool on) {
  platform::Rigidbody2D* rb = _rigidbody.Get();
  if (!rb) return;
  rb->SetBodyType(on ? platform::RigidbodyType2D::Dynamic : platform::RigidbodyType2D::Kinematic);
  // Zeroed both ways: a drop starts from rest, and no falling speed is left when the climb begins.
  rb->SetVelocity(Vector2::Zero());
}

// Both vertical moves step at the end of each frame and stop exactly on
// their target height.
platform::Routine Boss::SpawnAnimation() {
  // The descent ends half a unit below patrol height: from 2.5 down to 0.5 at 1 unit per second
  // takes about 2 seconds.
  const float bottom = Y_MAX_POS - 0.5f;
  while (transform()->Position().y > bottom) {
    co_await platform::WaitForEndOfFrame{};
    Vector3 p = transform()->Position();
    p.y = platform::Mathf::Max(p.y - VERTICAL_SPEED * platform::Time::DeltaTime(), bottom);
    transform()->SetPosition(p);
  }
}

platform::Routine Boss::ToTop() {
  while (transform()->Position().y < Y_MAX_POS) {
    co_await platform::WaitForEndOfFrame{};
    Vector3 p = transform()->Position();
    p.y = platform::Mathf::Min(p.y + VERTICAL_SPEED * platform::Time::DeltaTime(), Y_MAX_POS);
    transform()->SetPosition(p);
  }
}

// The patrol loop makes one pass per frame and ends when a pass finds the boss inactive or out of
// health.
platform::Routine Boss::MainProcess() {
  co_await SpawnAnimation();
  if (auto* e = _onBossOnField.Get()) e->Invoke(this, Events::EnemyCreateData(this, false));
  // The climb back to patrol height overlaps the first patrol steps.
  StartCoroutine(ToTop());
  float direction = 1.0f;
  OnSideWalk.Invoke();
  while (true) {
    if (!gameObject()->ActiveInHierarchy() || _characteristics->Health() <= 0) co_return;
    const float dt = platform::Time::DeltaTime();
    Vector3 p = transform()->Position();
    p.x += direction * dt * speedFactor;
    transform()->SetPosition(p);
    // Turns only while heading outward. At x = 0.83 the direction flips once; if the next step
    // still lies beyond 0.8, the boss keeps going inward instead of flipping back.
    if (direction > 0.0f && p.x > X_MAX_POS)
      direction = -1.0f;
    else if (direction < 0.0f && p.x < -X_MAX_POS)
      direction = 1.0f;
    transform()->SetLocalScale({direction, 1.0f, 1.0f});

    const float before = timer;
    timer += dt;
    // True only in the frame where the timer passes 4.75 s, so each interval gets one shake. Going
    // from 4.74 to 4.76, 4.99 is within 5 and 5.01 is beyond it.
    if (before + SHAKE_DURATATION <= FREE_TIME && timer + SHAKE_DURATATION > FREE_TIME) StartCoroutine(Shake());
    if (timer > FREE_TIME) {
      timer = 0.0f;
      // Set before the body starts to fall, because the ground contact clears it and that ends the
      // wait below. The timer stands still during the drop and the climb, so the next interval is
      // again pure patrol time.
      toBottom = true;
      OnForwardWalk.Invoke();
      SetPhysicState(true);  // falls from rest under gravity
      co_await platform::WaitWhile{[this] { return toBottom; }};
      SetPhysicState(false);
      co_await ToTop();
      OnSideWalk.Invoke();
    }
    co_await platform::WaitForEndOfFrame{};
  }
}

platform::Routine Boss::Shake() {
  platform::Transform* sprite = _sprite.Get();
  if (!sprite) co_return;
  shakeOrigin = sprite->LocalPosition();
  shaking = true;
  float elapsed = 0.0f;
  while (elapsed < SHAKE_DURATATION) {
    const float a = platform::Random::Range(-SHAKE_AMPLITUDE, SHAKE_AMPLITUDE);
    const float b = platform::Random::Range(-SHAKE_AMPLITUDE, SHAKE_AMPLITUDE);
    // Each offset is taken from the origin, not from the last position, so the sprite cannot drift
    // away.
    sprite->SetLocalPosition(shakeOrigin + Vector3(a, b, 0.0f));
    co_await platform::NextFrame{};
    elapsed += platform::Time::DeltaTime();
  }
  sprite->SetLocalPosition(shakeOrigin);
  shaking = false;
}

void Boss::OnTriggerEnter2D(platform::Collider2D* other) {
  if (Destroyed() || !other) return;
  const std::string& tag = other->gameObject()->Tag();
  // A tag that merely contains PROJECTILE_TAG counts as a projectile; the ground and player tags
  // must match exactly.
  if (tag.find(PROJECTILE_TAG) != std::string::npos) {
    GetDamage(other->gameObject()->GetComponent<AbstractProjectile>());
  } else if (tag == GROUND_TAG) {
    toBottom = false;
  } else if (tag == PLAYER_TAG) {
    if (auto* e = _onPlayerGetDamage.Get()) e->Invoke(this, 1);
  }
}

void Boss::GetDamage(AbstractProjectile* projectile) {
  EnemyCharacteristics& ch = *_characteristics;
  if (!projectile || projectile->Hit() || ch.Health() <= 0) return;
  // Marked before any event is raised, so the same projectile cannot do damage twice.
  projectile->SetHit(true);
  const int damage = projectile->Damage();
  ch.SetHealth(ch.Health() - damage);
  const int health = ch.Health();
  // Flashes overlap: each restores the normal size when its own wait ends.
  if (gameObject()->ActiveInHierarchy()) StartCoroutine(DamageAnimation());
  // Reports what the hit really took: with 3 health left and 5 damage, health reads -2 and 5 - 2 =
  // 3 is reported.
  if (auto* e = _onBossGetDamage.Get())
    e->Invoke(this, Events::DamageData(health < 0 ? damage + health : damage, health, ch.MaxHealth()));
  // A handler of the damage event may already have destroyed the boss; the test keeps the death
  // from starting twice.
  if (health <= 0 && !Destroyed()) Destroy();
}

platform::Routine Boss::DamageAnimation() {
  SetDrawnSize(damagedSize);
  co_await platform::WaitForSeconds{DAMAGE_FLASH_TIME};
  SetDrawnSize(targetSize);
}

void Boss::SetDrawnSize(Vector2 size) {
  if (spriteRenderer) spriteRenderer->SetSize(size);
  if (shadow) shadow->SetSize(size);
}

void Boss::Destroy() {
  // Set first, so that contacts during the death delay are ignored.
  SetDestroyed(true);
  OnDestroy.Invoke();
  deathWait = StartCoroutine(WaitAnimationAndDestoy());
}

platform::Routine Boss::WaitAnimationAndDestoy() {
  co_await platform::WaitForSeconds{DEATH_DELAY};
  // Cleared before the raise, so a Remove called by a handler does not try to stop this running
  // routine.
  deathWait.Reset();
  // Lives until the routine's end, so deferred work runs after the handlers of this event.
  DestroyRaiseScope raise;
  if (auto* e = _onBossDestroy.Get()) e->Invoke(this, Events::EnemyDestroyData(this, true));
}

void Boss::Remove() {
  // Without this the removed boss would be reported a second time, as destroyed, when the delay
  // ends.
  if (deathWait) StopCoroutine(deathWait);
  deathWait.Reset();
  DestroyRaiseScope raise;
  if (auto* e = _onBossDestroy.Get()) e->Invoke(this, Events::EnemyDestroyData(this, false));
}

}  // namespace Halvorn
