/*
 * Drives a common enemy from its entry to its destruction. Construct resets a pooled object, then
 * either puts it straight into play or lets Prepare walk it in until OnTriggerExit2D sets onField.
 * In play, physics moves it and OnTriggerEnter2D answers walls, ground, player and projectiles.
 * GetDamage leads to Destroy, while Remove takes it out without a kill. Both raise the same event
 * inside a DestroyRaiseScope, after which the object may already be living a new life.
 */
#include "game/enemies/enemy.h"

#include <string>

#include "game/enemies/destroy_raise.h"
#include "game/player/abstract_projectile.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/render/sprite_renderer.h"

namespace Halvorn {

using platform::Vector2;
using platform::Vector3;

namespace {
bool IsProjectileTag(const std::string& tag) { return tag.find(AbstractEnemy::PROJECTILE_TAG) != std::string::npos; }
}  // namespace

Enemy::~Enemy() {
  // The event assets outlive every scene: leaving a dead enemy on their lists
  // would call into freed memory at the next stage of a reloaded scene.
  if (auto* start = _onStageStart.Get()) start->Unsubscribe<&Enemy::HandleStageStart>(this);
  if (auto* finish = _onStageFinish.Get()) finish->Unsubscribe<&Enemy::HandleStageFinish>(this);
}

void Enemy::Awake() {
  circleCollider = GetComponent<platform::CircleCollider2D>();
  if (auto* rb = _rigidbody.Get()) {
    rb->SetBodyType(platform::RigidbodyType2D::Kinematic);
    // Lets the kinematic body meet projectiles and walls while it is still walking in.
    rb->SetUseFullKinematicContacts(true);
  }
  // Held from Awake to the destructor, not per activation, so an enemy waiting in the pool also
  // follows the stage state.
  if (auto* start = _onStageStart.Get()) start->Subscribe<&Enemy::HandleStageStart>(this);
  if (auto* finish = _onStageFinish.Get()) finish->Subscribe<&Enemy::HandleStageFinish>(this);
}

void Enemy::HandleStageStart(platform::Object*, const Orvelkit::EventSystem::EventArgs*) { hasStage = true; }
void Enemy::HandleStageFinish(platform::Object*, const Events::StageFinishData&) { hasStage = false; }

void Enemy::Construct(int health, Sizes size, Vector2 position, Vector2 startDirection_, bool onField_) {
  SetDestroyed(false);
  // Set here as well, because a copy made in mid-stage was not yet subscribed when the stage
  // started.
  hasStage = true;
  _characteristics->SetValues(health, size);
  onField = onField_;

  transform()->SetPosition(Vector3(position.x, position.y, 0.0f));
  startDirection = startDirection_;

  // The enum's numeric value counts the steps: a value of 2 gives MIN_SIZE + 2 * SIZE_STEP, and
  // the same count raises jumpForce below.
  const float steps = static_cast<float>(static_cast<int>(size));
  const float s = MIN_SIZE + SIZE_STEP * steps;
  targetSize = {s, s};
  damagedSize = targetSize + targetSize * 0.1f;

  // Looked up once and kept for later lives of the pooled object.
  if (!shadow && transform()->ChildCount() > 0)
    shadow = transform()->GetChild(0)->gameObject()->GetComponent<platform::SpriteRenderer>();
  // A flash cut short by the pool must not leave the new life drawn large.
  if (damageCorotune) StopCoroutine(damageCorotune);
  damageCorotune.Reset();
  SetDrawnSize(targetSize);
  // Follows the normal size, so the flash enlarges the drawing but not the hit area.
  if (circleCollider) circleCollider->SetRadius(targetSize.x * 0.5f);

  jumpForce = DEFAULT_JUMP_FORCE + JUMP_FORCE_STEP * steps;
  // Needs the new health values, so it must come after SetValues.
  UpdateColor();

  // An enemy starting outside the field walks in by its transform, with physics off; one created
  // in play gets its starting velocity at once.
  if (!onField) {
    SetPhysicsState(false);
    StartCoroutine(Prepare());
    return;
  }
  if (auto* e = _onEnemyOnField.Get()) e->Invoke(this, Events::EnemyCreateData(this, false));
  SetPhysicsState(true);
  OnForwardWalk.Invoke();
}

void Enemy::SetPhysicsState(bool on) {
  platform::Rigidbody2D* rb = _rigidbody.Get();
  if (!rb) return;
  if (on) {
    rb->SetBodyType(platform::RigidbodyType2D::Dynamic);
    // startDirection is a full velocity, not a unit vector; Prepare uses the same value as its
    // walking speed.
    rb->SetVelocity(startDirection);
  } else {
    rb->SetBodyType(platform::RigidbodyType2D::Kinematic);
    rb->SetVelocity(Vector2::Zero());
  }
}

platform::Routine Enemy::Prepare() {
  OnPrepare.Invoke();
  // OnTriggerExit2D ends this loop by setting onField once the enemy has left the wall.
  while (!onField) {
    const Vector2 step = startDirection * platform::Time::DeltaTime();
    transform()->SetPosition(transform()->Position() + Vector3(step));
    co_await platform::WaitForEndOfFrame{};
  }
  if (auto* e = _onEnemyOnField.Get()) e->Invoke(this, Events::EnemyCreateData(this, false));
  co_await platform::WaitForSeconds{DELAY_BEFORE_START};
  // Killed or removed during the wait: it stays out of play.
  if (Destroyed() || !onField) co_return;
  SetPhysicsState(true);
}

void Enemy::OnTriggerEnter2D(platform::Collider2D* other) {
  if (Destroyed() || !other) return;
  const std::string& tag = other->gameObject()->Tag();
  if (IsProjectileTag(tag)) {
    if (hasStage) GetDamage(other->gameObject()->GetComponent<AbstractProjectile>());
    return;
  }
  // Projectiles are handled above and can hit an enemy still walking in; player, wall and ground
  // count only once it is in play.
  if (!onField) return;
  if (tag == PLAYER_TAG) {
    if (hasStage)
      if (auto* e = _onPlayerGetDamage.Get()) e->Invoke(this, 1);
  } else if (tag == WALL_TAG) {
    platform::Rigidbody2D* rb = _rigidbody.Get();
    if (!rb) return;
    // Dropping the sideways speed makes the rebound independent of how fast the enemy arrived,
    // while its rise or fall goes on.
    rb->SetVelocity({0.0f, rb->Velocity().y});
    // Pushes towards the middle: at x = 2 the direction is -1, at x = -2 it is 1.
    const float direction = transform()->Position().x > 0.0f ? -1.0f : 1.0f;
    rb->AddForce({direction * WALL_FORCE, 0.0f}, platform::ForceMode2D::Force);
  } else if (tag == GROUND_TAG) {
    platform::Rigidbody2D* rb = _rigidbody.Get();
    if (!rb) return;
    // Set rather than added, so each bounce starts with the same upward speed whatever the height
    // of the fall.
    rb->SetVelocity({rb->Velocity().x, jumpForce});
    OnCollisionWithCastleWall.Invoke();
    StartCoroutine(StunRoutine());
  }
}

void Enemy::OnTriggerExit2D(platform::Collider2D* other) {
  if (!other || onField || Destroyed() || !hasStage) return;
  // Passed completely through the side wall: now in play.
  if (other->gameObject()->Tag() == WALL_TAG) onField = true;
}

platform::Routine Enemy::StunRoutine() {
  co_await platform::WaitForEndOfFrame{};
  // Holds while the enemy rises, so walking resumes at the top of the bounce. A missing body ends
  // the wait at once.
  co_await platform::WaitWhile{[this] {
    platform::Rigidbody2D* rb = _rigidbody.Get();
    return rb && rb->Velocity().y > 0.0f;
  }};
  OnForwardWalk.Invoke();
}

void Enemy::GetDamage(AbstractProjectile* projectile) {
  // One projectile damages at most one enemy, even when it touches several
  // in the same physics step.
  if (!projectile || projectile->Hit()) return;
  // Marked before the events below, whose handlers could lead to further contacts.
  projectile->SetHit(true);
  EnemyCharacteristics& ch = *_characteristics;
  const int damage = projectile->Damage();
  ch.SetHealth(ch.Health() - damage);
  // Overkill leaves this negative: 2 health and 7 damage read -5, and 7 - 5 = 2 is reported.
  const int health = ch.Health();
  // What the hit actually took: never more than the enemy had left.
  const Events::DamageData data(health < 0 ? damage + health : damage, health, ch.MaxHealth());
  OnGetDamage.Invoke();
  if (auto* e = _onEnemyGetDamage.Get()) e->Invoke(this, data);
  UpdateColor();
  if (health <= 0) {
    // A handler of the damage event may have destroyed the enemy already.
    if (!Destroyed()) Destroy();
    // No flash after a death: the object may be back in the pool or already reused as a child, so
    // nothing may touch it here.
    return;
  }
  // The older flash must end first, or its timer would shrink the enemy in the middle of the new
  // one.
  if (damageCorotune) StopCoroutine(damageCorotune);
  damageCorotune = StartCoroutine(DamageAnimation());
}

platform::Routine Enemy::DamageAnimation() {
  SetDrawnSize(damagedSize);
  co_await platform::WaitForSeconds{DAMAGE_FLASH_TIME};
  SetDrawnSize(targetSize);
  damageCorotune.Reset();
}

void Enemy::SetDrawnSize(Vector2 size) {
  if (auto* body = _spriteRenderer.Get()) body->SetSize(size);
  if (shadow) shadow->SetSize(size);
}

void Enemy::UpdateColor() {
  platform::SpriteRenderer* body = _spriteRenderer.Get();
  EnemyCharacteristics* ch = _characteristics.Get();
  if (!body || !ch) return;
  // Enemies of 10 or more maximum health use the whole gradient; weaker ones
  // start lower on it. No maximum means nothing left to show.
  const float max = static_cast<float>(ch->MaxHealth());
  // A maximum of 5 at full health gives 0.5 * 1 = 0.5, and with 2 left 0.5 * 0.4 = 0.2. A maximum
  // of 20 with 10 left gives 1 * 0.5 = 0.5.
  const float t = max > 0.0f ? platform::Mathf::Clamp01(max / 10.0f) * (static_cast<float>(ch->Health()) / max) : 0.0f;
  body->SetColor(_colorByHealth.Evaluate(t));
}

void Enemy::Destroy() {
  // All state is settled before the event is raised, since deferred work may construct this object
  // anew when the scope closes. Clearing onField also keeps a Prepare in its start delay from
  // switching physics on.
  SetDestroyed(true);
  onField = false;
  SetPhysicsState(false);
  OnDestroy.Invoke();
  // Closes when the method returns, after every handler has run; code added below the raise would
  // still run before the deferred work.
  DestroyRaiseScope raise;
  if (auto* e = _onEnemyDestroy.Get()) e->Invoke(this, Events::EnemyDestroyData(this, true));
}

void Enemy::Remove() {
  // Unlike Destroy, this neither sets the destroyed flag nor raises OnDestroy, and the event
  // carries false, so handlers can tell a removal from a kill.
  onField = false;
  SetPhysicsState(false);
  DestroyRaiseScope raise;
  if (auto* e = _onEnemyDestroy.Get()) e->Invoke(this, Events::EnemyDestroyData(this, false));
}

}  // namespace Halvorn
