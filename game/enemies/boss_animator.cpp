/*
 * Adds the boss's spawn trigger to what the base animator listens to. subscribedBoss records which
 * boss holds the handler, so a repeated Subscribe adds it once and Unsubscribe acts only for that
 * boss. The base class is called first in both.
 */
#include "game/enemies/boss_animator.h"

#include "game/enemies/boss.h"
#include "platform/render/animator.h"

namespace Halvorn {

using Handler = platform::Event<>::Handler;

void BossAnimator::Subscribe() {
  EnemyAnimator::Subscribe();
  auto* boss = dynamic_cast<Boss*>(_enemy.Get());
  if (!boss || subscribedBoss) return;
  subscribedBoss = boss;
  boss->OnSpawn.Add(Handler::Bind<&BossAnimator::HandleSpawn>(this));
}

void BossAnimator::Unsubscribe() {
  EnemyAnimator::Unsubscribe();
  auto* boss = dynamic_cast<Boss*>(_enemy.Get());
  if (!boss || boss != subscribedBoss) return;
  boss->OnSpawn.Remove(Handler::Bind<&BossAnimator::HandleSpawn>(this));
  subscribedBoss = nullptr;
}

void BossAnimator::HandleSpawn() {
  if (platform::Animator* body = _animator.Get()) body->SetTrigger(SPAWN_TRIGGER);
}

}  // namespace Halvorn
