#pragma once
// Records carried by the game's events. A raiser builds one per raise; every
// handler of that raise reads the same record and must not change it.

#include "game/stage/events/stage_result.h"

namespace Halvorn {
class AbstractEnemy;
}

namespace Halvorn::Events {

// One accepted hit. Damage never exceeds the health the target had left.
struct DamageData {
  int Damage;
  int Health;  // after the hit: zero or negative when it was fatal
  int MaxHealth;
  DamageData(int damage, int health, int maxHealth) : Damage(damage), Health(health), MaxHealth(maxHealth) {}
};

class EnemyCreateData {
 public:
  EnemyCreateData(AbstractEnemy* enemy, bool isChild) : enemy_(enemy), isChild_(isChild) {}
  AbstractEnemy* Enemy() const { return enemy_; }
  // True for the halves of a destroyed parent.
  bool IsChild() const { return isChild_; }

 private:
  AbstractEnemy* enemy_;
  bool isChild_;
};

class EnemyDestroyData {
 public:
  EnemyDestroyData(AbstractEnemy* enemy, bool destroyed) : enemy_(enemy), destroyed_(destroyed) {}
  AbstractEnemy* Enemy() const { return enemy_; }
  // True when killed by damage; false when taken off the field (an interrupt).
  bool Destroyed() const { return destroyed_; }

 private:
  AbstractEnemy* enemy_;
  bool destroyed_;
};

struct ProgressData {
  int Score;       // the running score after the change
  float Progress;  // the stage's progress after the change
  ProgressData(int score, float progress) : Score(score), Progress(progress) {}
};

class StageFinishData {
 public:
  StageFinishData(StageResult result, int number, float progress, int score, int moneyReward, float time)
      : result_(result), number_(number), progress_(progress), score_(score), moneyReward_(moneyReward), time_(time) {}
  StageResult Result() const { return result_; }
  int Number() const { return number_; }
  float Progress() const { return progress_; }
  int Score() const { return score_; }
  int MoneyReward() const { return moneyReward_; }
  float Time() const { return time_; }

 private:
  StageResult result_;
  int number_;
  float progress_;
  int score_;
  int moneyReward_;
  float time_;
};

}  // namespace Halvorn::Events
