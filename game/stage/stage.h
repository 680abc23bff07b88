#pragma once
// Stage: the record of one begun stage. Every number comes from the stored
// progress when the stage begins; it stays readable after the stage finished,
// until the next one begins.

namespace Halvorn {

class Stage {
 public:
  static constexpr int START_HEALTH = 5;

  Stage(int number, int enemyCount, int minEnemyHealth, int maxEnemyHealth, bool isBossStage)
      : number_(number),
        enemyCount_(enemyCount),
        maxEnemyHealth_(maxEnemyHealth),
        minEnemyHealth_(minEnemyHealth),
        isBossStage_(isBossStage) {}

  int Number() const { return number_; }
  // The player's health left in this stage.
  int Health() const { return health_; }
  void SetHealth(int v) { health_ = v; }
  // Damage dealt in this stage (sum of hits).
  int Score() const { return score_; }
  void SetScore(int v) { score_ = v; }
  float Progress() const { return progress_; }
  // The kill quota of a common stage.
  int EnemyCount() const { return enemyCount_; }
  int DeadEnemyCount() const { return deadEnemyCount_; }
  void SetDeadEnemyCount(int v) { deadEnemyCount_ = v; }
  // Quota already put into play, counting every enemy a spawned one splits into.
  int SpawnedEnemyCount() const { return spawnedEnemyCount_; }
  void SetSpawnedEnemyCount(int v) { spawnedEnemyCount_ = v; }
  // Exclusive upper bound of a spawned enemy's health.
  int MaxEnemyHealth() const { return maxEnemyHealth_; }
  // Inclusive lower bound.
  int MinEnemyHealth() const { return minEnemyHealth_; }
  // Seconds counted by the stage timer.
  float Duration() const { return duration_; }
  void SetDuration(float v) { duration_ = v; }
  bool IsBossStage() const { return isBossStage_; }

  void RecalculateProgress() {
    progress_ = static_cast<float>(deadEnemyCount_) / static_cast<float>(enemyCount_);
  }
  void SetProgress(float value) { progress_ = value; }

 private:
  int number_;
  int health_ = START_HEALTH;
  int score_ = 0;
  float progress_ = 0.0f;
  int enemyCount_;
  int deadEnemyCount_ = 0;
  int spawnedEnemyCount_ = 0;
  int maxEnemyHealth_;
  int minEnemyHealth_;
  float duration_ = 0.0f;
  bool isBossStage_;
};

}  // namespace Halvorn
