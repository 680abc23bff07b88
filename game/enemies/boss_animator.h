#pragma once
// BossAnimator: the enemy animation driver plus the boss's spawn trigger,
// fired on the body's state machine only.

#include <string_view>

#include "game/enemies/enemy_animator.h"

namespace Halvorn {

class Boss;

class BossAnimator : public EnemyAnimator {
 public:
  static constexpr std::string_view SPAWN_TRIGGER = "OnSpawn";

 protected:
  void Subscribe() override;
  void Unsubscribe() override;

 private:
  void HandleSpawn();
  Boss* subscribedBoss = nullptr;
};

}  // namespace Halvorn
