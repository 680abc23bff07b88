#pragma once
// StageManager: runs one stage at a time. It builds the Stage record from the
// stored progress, spawns enemies (or the boss and its minions) on timed
// routines through the enemy spawner, counts spawns, hits and kills from the
// game's events, keeps score and progress, decides victory and defeat, pays
// the reward and advances the stored stage number.
//
// The game starts in an easy regime (only small enemies, one every 0.75 s,
// the player cannot lose); EnableDifferentEnemies and DisableImmortal end it
// and are reached only through one-shot unlock callbacks of the content.

#include <optional>
#include <string_view>
#include <vector>

#include "game/enemies/enemy_contract.h"
#include "game/stage/events/game_events.h"
#include "game/stage/stage.h"
#include "platform/core/component.h"

namespace Halvorn {

class Currency;
class PlayerStageNumber;
class PlayerScore;
class Characteristic;
class TowerEntity;
class EnemySpawner;
class CameraShaker;
class Coin;
class PhysicCoin;

class StageManager : public platform::Behaviour {
 public:
  static constexpr int MAX_ENEMY_COUNT = 10;
  static constexpr int BOSS_MAX_ENEMY_COUNT = 6;
  static constexpr float DEFAULT_UPDATE_INTERVAL = 3.0f;
  static constexpr float BOSS_UPDATE_INTERVAL = 6.0f;
  static constexpr int MIN_ENEMY_PER_STAGE = 30;
  static constexpr float TIMER_STEP = 0.2f;
  static constexpr float DPS_KOEF = 0.15f;
  static constexpr std::string_view ICE_BOSS_NAME = "BossIce";

  platform::Ref<Currency> _money;
  platform::Ref<EnemySpawner> _enemySpawner;
  platform::Ref<Events::OnEnemyGetDamage> _onEnemyGetDamage;
  platform::Ref<Events::OnEnemyCreate> _onEnemyCreate;
  platform::Ref<Events::OnEnemyDestroy> _onEnemyDestoy;
  platform::Ref<Events::OnLastEnemySpawned> _onLastEnemySpawned;
  platform::Ref<Events::OnEnemyGetDamage> _onBossGetDamage;
  platform::Ref<Events::OnEnemyDestroy> _onBossDestroy;
  platform::Ref<Events::OnEnemyCreate> _onBossCreate;
  platform::Ref<Events::OnProgressChange> _onProgressChange;
  platform::Ref<Events::OnStageFinish> _onStageFinished;
  platform::Ref<Events::OnStageStart> _onStageStarted;
  platform::Ref<Events::OnPlayerHealthChange> _onPlayerHealthChange;
  platform::Ref<Events::OnPlayerGetDamage> _onPlayerGetDamage;
  platform::Ref<PlayerStageNumber> _stageNumber;
  platform::Ref<PlayerScore> _playerScore;
  platform::Ref<Characteristic> _playerDamage;
  platform::Ref<Characteristic> _playerShootingSpeed;
  platform::Ref<TowerEntity> _leftTower;
  platform::Ref<TowerEntity> _rightTower;
  platform::Ref<CameraShaker> _cameraShaker;

  // Starts the stage for the stored stage number. Callers that begin a stage
  // after another one interrupt the previous stage first.
  void Begin();
  // Stops the stage's routines and clears the field of coins and enemies;
  // raises no stage or session event.
  void Interrupt();

  // While true, spawning waits and player damage is ignored.
  bool Pause() const { return pause; }
  void SetPause(bool value) { pause = value; }
  // The stage being played or last played; null before the first Begin.
  Stage* CurrentStage() { return currentStage ? &*currentStage : nullptr; }
  const Stage* CurrentStage() const { return currentStage ? &*currentStage : nullptr; }
  IEnemy* Boss() const { return boss; }
  // Every common enemy, child and minion in play; callers must not change it.
  const std::vector<IEnemy*>& Enemies() const { return enemies; }

  void EnableDifferentEnemies();
  void DisableImmortal();

  // The rules, exposed for the content's tools and tests; each reads the
  // stored progress now.
  int CalculateEnemyCount() const;
  int CalculateMinEnemyHealth() const;
  int CalculateMaxEnemyHealth() const;
  int CalculateBossHealth() const { return 5 * CalculateMaxEnemyHealth(); }
  // Exclusive upper bound of the next spawned enemy's size.
  int GetMaxSize() const;
  // Crowd weight of the enemies in play: 2^size + 1 each.
  int CalculateEnemiesCount() const;
  int CalcMoneyReward() const;
  bool OnlySimpleEnemy() const { return onlySimpleEnemy; }
  bool Immortal() const { return immortal; }
  float UpdateInterval() const { return updateInterval; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  platform::Routine MainProcess();
  platform::Routine BoosMainProcess();
  platform::Routine Timer();
  void EndSpawning();
  void Victory();
  void DestroyPhysicCoins();
  void RaiseProgress();

  void HandleEnemyGetDamage(platform::Object* sender, const Events::DamageData& data);
  void HandleEnemyCreate(platform::Object* sender, const Events::EnemyCreateData& data);
  void HandleEnemyDestroy(platform::Object* sender, const Events::EnemyDestroyData& data);
  void HandlePlayerGetDamage(platform::Object* sender, const int& value);
  void HandleBossDestroy(platform::Object* sender, const Events::EnemyDestroyData& data);
  void HandleBossGetDamage(platform::Object* sender, const Events::DamageData& data);
  void HandleBossCreate(platform::Object* sender, const Events::EnemyCreateData& data);
  void HandleSessionFinished(platform::Object* sender, const Events::StageFinishData& data);

  std::optional<Stage> currentStage;
  bool pause = false;
  IEnemy* boss = nullptr;
  std::vector<IEnemy*> enemies;
  platform::RoutineHandle mainProgressRoutine;
  platform::RoutineHandle timerRoutine;
  float updateInterval = 0.75f;
  bool onlySimpleEnemy = true;
  bool immortal = true;

  // Kept between uses so that clearing the field allocates nothing.
  std::vector<IEnemy*> enemiesScratch;
  std::vector<Coin*> coinsScratch;
  std::vector<PhysicCoin*> physicCoinsScratch;
};

}  // namespace Halvorn
