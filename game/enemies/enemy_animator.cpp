/*
 * Feeds the body and shadow animators from the enemy's local notifications, giving both the same
 * flags and triggers. Awake attaches the handlers and OnDestroy detaches them, with the subscribed
 * pointer recording which enemy they were added to. Each handler goes through SetMovement first,
 * which also hides the stun effect; the collision handler then shows it again at the size of the
 * drawn sprite.
 */
#include "game/enemies/enemy_animator.h"

#include "game/effects/visual_fx.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/render/animator.h"
#include "platform/render/sprite_renderer.h"

namespace Halvorn {

using Handler = platform::Event<>::Handler;

void EnemyAnimator::Awake() { Subscribe(); }

void EnemyAnimator::OnDestroy() { Unsubscribe(); }

void EnemyAnimator::Subscribe() {
  AbstractEnemy* enemy = _enemy.Get();
  // A second call must not add the same handlers again, so an attachment already made ends it
  // here.
  if (!enemy || subscribed) return;
  subscribed = enemy;
  enemy->OnPrepare.Add(Handler::Bind<&EnemyAnimator::HandlePrepare>(this));
  enemy->OnDestroy.Add(Handler::Bind<&EnemyAnimator::HandleDestroy>(this));
  enemy->OnCollisionWithCastleWall.Add(Handler::Bind<&EnemyAnimator::HandleCollision>(this));
  enemy->OnForwardWalk.Add(Handler::Bind<&EnemyAnimator::HandleForwardWalk>(this));
  enemy->OnSideWalk.Add(Handler::Bind<&EnemyAnimator::HandleSideWalk>(this));
}

void EnemyAnimator::Unsubscribe() {
  // The enemy may already be gone when both die in the same frame.
  AbstractEnemy* enemy = _enemy.Get();
  // The remembered pointer is only compared, never dereferenced, because the enemy behind it may
  // be gone.
  if (!enemy || enemy != subscribed) return;
  enemy->OnPrepare.Remove(Handler::Bind<&EnemyAnimator::HandlePrepare>(this));
  enemy->OnDestroy.Remove(Handler::Bind<&EnemyAnimator::HandleDestroy>(this));
  enemy->OnCollisionWithCastleWall.Remove(Handler::Bind<&EnemyAnimator::HandleCollision>(this));
  enemy->OnForwardWalk.Remove(Handler::Bind<&EnemyAnimator::HandleForwardWalk>(this));
  enemy->OnSideWalk.Remove(Handler::Bind<&EnemyAnimator::HandleSideWalk>(this));
  subscribed = nullptr;
}

void EnemyAnimator::SetMovement(bool forward, bool side) {
  if (VisualFX* stun = _stunFX.Get()) stun->gameObject()->SetActive(false);
  for (platform::Animator* a : {_animator.Get(), _shadowAnimator.Get()}) {
    // Either animator may be unset; the other still gets its flags.
    if (!a) continue;
    a->SetBool(FORWARD, forward);
    a->SetBool(SIDE, side);
  }
}

void EnemyAnimator::SetTriggerOnBoth(std::string_view trigger) {
  for (platform::Animator* a : {_animator.Get(), _shadowAnimator.Get()})
    if (a) a->SetTrigger(trigger);
}

void EnemyAnimator::HandlePrepare() { SetMovement(false, true); }
void EnemyAnimator::HandleSideWalk() { SetMovement(false, true); }
void EnemyAnimator::HandleForwardWalk() { SetMovement(true, false); }

void EnemyAnimator::HandleDestroy() {
  SetMovement(false, false);
  SetTriggerOnBoth(DESTORY_TRIGGER);
}

void EnemyAnimator::HandleCollision() {
  SetMovement(false, false);
  SetTriggerOnBoth(COLLISION_TRIGGER);
  VisualFX* stun = _stunFX.Get();
  if (!stun) return;
  // The stars cover the body as it is drawn now.
  platform::Vector2 size{1.0f, 1.0f};
  if (platform::Animator* body = _animator.Get())
    if (auto* sprite = body->GetComponent<platform::SpriteRenderer>()) size = sprite->Size();
  // Must come after SetMovement, which has just switched this object off, or the stars would stay
  // hidden.
  stun->gameObject()->SetActive(true);
  // Depth reuses the width, since a sprite has no third dimension: a 0.45 by 0.35 sprite gives
  // (0.45, 0.35, 0.45).
  stun->transform()->SetLocalScale({size.x, size.y, size.x});
  stun->Play();
}

}  // namespace Halvorn
