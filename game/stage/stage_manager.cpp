/*
 * Runs one stage at a time, from Begin to victory, defeat or Interrupt. Begin records the stage's
 * numbers and starts a spawning routine and a timer; from then on the events drive it. Create and
 * destroy events keep the list of living enemies and the quota counts, damage events feed the
 * score, and the last kill, the boss's death or the loss of all health raises stage finish and
 * pays the reward. The handlers share `currentStage`, `enemies` and `boss`, and count nothing
 * before the first Begin.
 */
#include "game/stage/stage_manager.h"

#include <algorithm>
#include <cmath>

#include "game/coins/coin.h"
#include "game/coins/fountain_spawner.h"
#include "game/coins/physic_coin.h"
#include "game/enemies/enemy_spawner.h"
#include "game/hud/camera_shaker.h"
#include "game/progress/characteristic.h"
#include "game/progress/currency.h"
#include "game/progress/player_score.h"
#include "game/progress/player_stage_number.h"
#include "game/progress/tower_entity.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/scene.h"

namespace Halvorn {

using Events::DamageData;
using Events::EnemyCreateData;
using Events::EnemyDestroyData;
using Events::StageFinishData;

// ------------------------------------------------------------------ wiring

void StageManager::Awake() {
  // Each event is optional, and one left unassigned simply has no effect here.
  if (_onEnemyGetDamage) _onEnemyGetDamage->Subscribe<&StageManager::HandleEnemyGetDamage>(this);
  if (_onEnemyCreate) _onEnemyCreate->Subscribe<&StageManager::HandleEnemyCreate>(this);
  if (_onEnemyDestoy) _onEnemyDestoy->Subscribe<&StageManager::HandleEnemyDestroy>(this);
  if (_onPlayerGetDamage) _onPlayerGetDamage->Subscribe<&StageManager::HandlePlayerGetDamage>(this);
  if (_onBossDestroy) _onBossDestroy->Subscribe<&StageManager::HandleBossDestroy>(this);
  if (_onBossGetDamage) _onBossGetDamage->Subscribe<&StageManager::HandleBossGetDamage>(this);
  if (_onBossCreate) _onBossCreate->Subscribe<&StageManager::HandleBossCreate>(this);
  // The manager listens to its own finish event: the stage number moves on in that handler, during
  // the raise made by Victory.
  if (_onStageFinished) _onStageFinished->Subscribe<&StageManager::HandleSessionFinished>(this);
}

void StageManager::OnDestroy() {
  // Must mirror Awake line for line, since an event that outlives this component would otherwise
  // call into it.
  if (_onEnemyGetDamage) _onEnemyGetDamage->Unsubscribe<&StageManager::HandleEnemyGetDamage>(this);
  if (_onEnemyCreate) _onEnemyCreate->Unsubscribe<&StageManager::HandleEnemyCreate>(this);
  if (_onEnemyDestoy) _onEnemyDestoy->Unsubscribe<&StageManager::HandleEnemyDestroy>(this);
  if (_onPlayerGetDamage) _onPlayerGetDamage->Unsubscribe<&StageManager::HandlePlayerGetDamage>(this);
  if (_onBossDestroy) _onBossDestroy->Unsubscribe<&StageManager::HandleBossDestroy>(this);
  if (_onBossGetDamage) _onBossGetDamage->Unsubscribe<&StageManager::HandleBossGetDamage>(this);
  if (_onBossCreate) _onBossCreate->Unsubscribe<&StageManager::HandleBossCreate>(this);
  if (_onStageFinished) _onStageFinished->Unsubscribe<&StageManager::HandleSessionFinished>(this);
}

void StageManager::EnableDifferentEnemies() {
  onlySimpleEnemy = false;
  updateInterval = DEFAULT_UPDATE_INTERVAL;
}

// Does not end a stage by itself. Health that fell to zero or below while immortal is judged only
// at the next hit.
void StageManager::DisableImmortal() { immortal = false; }

// ------------------------------------------------------------------ the rules

int StageManager::CalculateEnemyCount() const { return _stageNumber->Current() + MIN_ENEMY_PER_STAGE; }

// Together with CalculateMaxEnemyHealth this gives the range for a spawned enemy's health, which
// grows with the stage number.
int StageManager::CalculateMinEnemyHealth() const { return _stageNumber->Current(); }

// Scales enemy health with the firepower gained through upgrades. Each source adds (damage gain /
// 100 + 1) * speed gain: 50 more damage and 4 more speed give 1.5 * 4 = 6. Without any speed gain
// the sum is 0, and the result is just the stage number, the same as the minimum.
int StageManager::CalculateMaxEnemyHealth() const {
  auto term = [](int damage, int damage0, int speed, int speed0) {
    return (static_cast<float>(damage - damage0) / 100.0f + 1.0f) * static_cast<float>(speed - speed0);
  };
  float x = term(_playerDamage->Current(), _playerDamage->InitialValue(), _playerShootingSpeed->Current(),
                 _playerShootingSpeed->InitialValue());
  for (TowerEntity* tower : {_leftTower.Get(), _rightTower.Get()}) {
    if (!tower) throw platform::MissingReferenceException("StageManager: a tower entity is not assigned.");
    // A tower below level 2 adds nothing to the sum.
    if (tower->Level() < 2) continue;
    const auto& damage = tower->Damage();
    const auto& speed = tower->AttackSpeed();
    // A characteristic without a current value counts as its initial one, so its gain is zero.
    x += term(damage.Current().value_or(damage.InitialValue()), damage.InitialValue(),
              speed.Current().value_or(speed.InitialValue()), speed.InitialValue());
  }
  const float stage = static_cast<float>(_stageNumber->Current());
  return platform::Mathf::RoundToInt((x * DPS_KOEF + 1.0f) * stage);
}

// Gives the exclusive upper bound for the random size, so 1 allows only size 0. An enemy of size s
// uses 2^(s+1) - 1 of the quota, counting all it splits into. With a quota of 10 and 3 already
// spawned, `remaining` is 8 and the bound 3: the largest size, 2, uses exactly the 7 left.
int StageManager::GetMaxSize() const {
  if (onlySimpleEnemy) return 1;
  const int remaining = currentStage->EnemyCount() - currentStage->SpawnedEnemyCount() + 1;
  if (remaining < 1) return 0;
  // log2 is exact for powers of two, so a quota that leaves exactly 2^(s+1) - 1
  // still admits size s.
  const int bound = static_cast<int>(std::log2(static_cast<float>(remaining)));
  // The cap of 4 keeps sizes within 0 to 3 however large the quota is.
  return std::clamp(bound, 0, 4);
}

// Returns a load, not a head count: each listed enemy weighs 2^size + 1, so size 0 weighs 2 and
// size 2 weighs 5. The spawn routines add the weight of the newcomer in the same way before
// comparing with their limit.
int StageManager::CalculateEnemiesCount() const {
  int weight = 0;
  for (const IEnemy* enemy : enemies) weight += (1 << static_cast<int>(enemy->Characteristics()->Size())) + 1;
  return weight;
}

// Pays the share of the pot that matches the progress: stage 4 at half progress gives 0.5 * 200 =
// 100. It reads the current stage number, so it must be called before stage finish is raised,
// which may advance that number.
int StageManager::CalcMoneyReward() const {
  const int pot = _stageNumber->Current() * 50;
  return platform::Mathf::RoundToInt(currentStage->Progress() * static_cast<float>(pot));
}

// ------------------------------------------------------------------ stage flow

void StageManager::Begin() {
  const int number = _stageNumber->Current();
  // Replaces the previous record, and has to come before the routines and the event, which read
  // it.
  currentStage.emplace(number, CalculateEnemyCount(), CalculateMinEnemyHealth(), CalculateMaxEnemyHealth(),
                       _stageNumber->GetCurrentStageInfo().IsBossStage());
  // A spawning routine left from an earlier stage would otherwise go on spawning beside the new
  // one.
  if (mainProgressRoutine) StopCoroutine(mainProgressRoutine);
  mainProgressRoutine = StartCoroutine(currentStage->IsBossStage() ? BoosMainProcess() : MainProcess());
  timerRoutine = StartCoroutine(Timer());
  if (_onStageStarted) _onStageStarted->Invoke(this);
}

// Called by the spawning routine itself just before it returns, so its handle is only cleared, not
// stopped. The timer stops here too: the duration covers the spawning, not the time spent on the
// enemies still alive afterwards.
void StageManager::EndSpawning() {
  mainProgressRoutine.Reset();
  if (timerRoutine) StopCoroutine(timerRoutine);
  timerRoutine.Reset();
}

platform::Routine StageManager::MainProcess() {
  co_await platform::WaitForSeconds{1.0f};
  while (true) {
    // The spawned count is raised in HandleEnemyCreate, not in this loop, so the loop depends on
    // the enemy-create event to come to an end.
    if (currentStage->SpawnedEnemyCount() >= currentStage->EnemyCount()) {
      EndSpawning();
      co_return;
    }
    co_await platform::WaitUntil{[this] { return !pause; }};
    const int size = platform::Random::Range(0, GetMaxSize());
    // An enemy too heavy for the field is skipped, not queued; the next round draws a new size,
    // which may fit. With a load of 7 on the field, size 2 needs a limit of at least 4 + 7 + 1 =
    // 12.
    if ((1 << size) + CalculateEnemiesCount() + 1 <= MAX_ENEMY_COUNT) {
      const int health = platform::Random::Range(currentStage->MinEnemyHealth(), currentStage->MaxEnemyHealth());
      _enemySpawner->Create(health, static_cast<Sizes>(size));
    }
    co_await platform::WaitForSeconds{updateInterval};
  }
}

// Spawns the boss with five times the maximum enemy health, then small enemies around it until it
// is gone. There is no quota here: the loop ends when `boss` is null, which HandleBossCreate and
// HandleBossDestroy control.
platform::Routine StageManager::BoosMainProcess() {
  co_await platform::WaitForSeconds{1.0f};
  _enemySpawner->CreateBoss(ICE_BOSS_NAME, 5 * CalculateMaxEnemyHealth());
  co_await platform::WaitForSeconds{1.0f};
  while (true) {
    if (!boss) {
      EndSpawning();
      co_return;
    }
    co_await platform::WaitUntil{[this] { return !pause; }};
    co_await platform::WaitForSeconds{BOSS_UPDATE_INTERVAL};
    // Checked again because the boss may have died during the two waits, and its position is read
    // below.
    if (!boss) {
      EndSpawning();
      co_return;
    }
    // The upper bound is exclusive, so only sizes 0 and 1 appear beside the boss.
    const int size = platform::Random::Range(0, 2);
    if ((1 << size) + CalculateEnemiesCount() + 1 <= BOSS_MAX_ENEMY_COUNT) {
      const int health = platform::Random::Range(currentStage->MinEnemyHealth(), currentStage->MaxEnemyHealth());
      _enemySpawner->Create(health, static_cast<Sizes>(size), boss->Position());
    }
  }
}

// Never returns by itself; EndSpawning or Interrupt stops it. The duration grows in whole steps of
// TIMER_STEP.
platform::Routine StageManager::Timer() {
  while (true) {
    co_await platform::WaitForSecondsRealtime{TIMER_STEP};
    if (currentStage) currentStage->SetDuration(currentStage->Duration() + TIMER_STEP);
  }
}

// Clears the field without ending the stage as won or lost: no finish event is raised and no money
// is paid. The routines stop first, so nothing new spawns while the rest is removed. The stage
// record is kept.
void StageManager::Interrupt() {
  if (mainProgressRoutine) StopCoroutine(mainProgressRoutine);
  mainProgressRoutine.Reset();
  if (timerRoutine) StopCoroutine(timerRoutine);
  timerRoutine.Reset();

  coinsScratch.clear();
  platform::Scene::FindObjectsOfType<Coin>(coinsScratch);
  for (Coin* coin : coinsScratch) coin->Destroy();
  DestroyPhysicCoins();

  // A copy: each removal takes the enemy off `enemies` through our own handler.
  enemiesScratch.assign(enemies.begin(), enemies.end());
  for (IEnemy* enemy : enemiesScratch) enemy->Remove();
  if (!enemies.empty()) {
    platform::Log::Warning("StageManager: " + std::to_string(enemies.size()) +
                           " enemies stayed listed after their removal (is the enemy-destroy event wired?); "
                           "they are forgotten.");
    enemies.clear();
  }
  if (boss) boss->Remove();
}

void StageManager::DestroyPhysicCoins() {
  physicCoinsScratch.clear();
  platform::Scene::FindObjectsOfType<PhysicCoin>(physicCoinsScratch);
  for (PhysicCoin* coin : physicCoinsScratch) coin->Destroy();
}

// Sends the running score, which carries over between stages, together with the progress of this
// stage. Needs a begun stage.
void StageManager::RaiseProgress() {
  if (_onProgressChange)
    _onProgressChange->Invoke(this, Events::ProgressData(_playerScore->Current(), currentStage->Progress()));
}

// The reward is fixed before the event because the finish handler advances the stage number: stage
// 4 at full progress pays 200, but computed afterwards it would use the pot of stage 5, 250. The
// money is added last, so finish handlers still see the balance without it.
void StageManager::Victory() {
  const int reward = CalcMoneyReward();
  DestroyPhysicCoins();
  const Stage& s = *currentStage;
  if (_onStageFinished)
    _onStageFinished->Invoke(
        this, StageFinishData(StageResult::Victory, s.Number(), s.Progress(), s.Score(), reward, s.Duration()));
  _money->Add(reward);
}

// ------------------------------------------------------------------ handlers

void StageManager::HandleBossCreate(platform::Object*, const EnemyCreateData& data) { boss = data.Enemy(); }

void StageManager::HandleEnemyCreate(platform::Object*, const EnemyCreateData& data) {
  enemies.push_back(data.Enemy());
  // Halves are listed as living enemies but not counted again, since their parent already claimed
  // quota for them. Boss stages have no quota.
  if (data.IsChild() || !currentStage || currentStage->IsBossStage()) return;
  const int size = static_cast<int>(data.Enemy()->Characteristics()->Size());
  // Counts the enemy and everything it will split into: size 2 adds 1 + 2 + 4 = 7.
  currentStage->SetSpawnedEnemyCount(currentStage->SpawnedEnemyCount() + (1 << (size + 1)) - 1);
  if (currentStage->SpawnedEnemyCount() >= currentStage->EnemyCount() && _onLastEnemySpawned)
    _onLastEnemySpawned->Invoke(this);
}

// Damage raises the score only; on a common stage the progress moves with kills, not hits.
void StageManager::HandleEnemyGetDamage(platform::Object*, const DamageData& data) {
  if (!currentStage) return;
  _playerScore->Report(_playerScore->Current() + data.Damage);
  currentStage->SetScore(currentStage->Score() + data.Damage);
  RaiseProgress();
}

void StageManager::HandleBossGetDamage(platform::Object*, const DamageData& data) {
  if (!currentStage) return;
  _playerScore->Report(_playerScore->Current() + data.Damage);
  currentStage->SetScore(currentStage->Score() + data.Damage);
  // Boss progress is the share of health taken: 30 left of 120 gives 1 - 0.25 = 0.75.
  currentStage->SetProgress(1.0f - static_cast<float>(data.Health) / static_cast<float>(data.MaxHealth));
  RaiseProgress();
}

void StageManager::HandleEnemyDestroy(platform::Object*, const EnemyDestroyData& data) {
  IEnemy* enemy = data.Enemy();
  auto it = std::find(enemies.begin(), enemies.end(), enemy);
  if (it != enemies.end()) enemies.erase(it);
  // Placed after the removal, so an enemy merely taken off the field leaves the list but counts
  // neither as a kill nor towards victory.
  if (!data.Destroyed() || !currentStage || currentStage->IsBossStage()) return;
  // Each half counts as one kill, which matches the quota its parent claimed when it spawned.
  currentStage->SetDeadEnemyCount(currentStage->DeadEnemyCount() + 1);
  currentStage->RecalculateProgress();
  RaiseProgress();
  if (currentStage->DeadEnemyCount() < currentStage->EnemyCount()) return;
  Victory();
}

void StageManager::HandleBossDestroy(platform::Object*, const EnemyDestroyData& data) {
  // Read before `boss` is cleared; the enemy in the event serves when no boss was recorded.
  const platform::Vector2 position = boss ? boss->Position() : data.Enemy()->Position();
  boss = nullptr;
  if (!data.Destroyed() || !currentStage) return;
  // The second argument grows with every second stage and is at least 10: stage 1 gives 10, stage
  // 5 gives 2 * 10 = 20.
  FountainSpawner::SpawnCoinsBomb(position, std::max(1, currentStage->Number() / 2) * 10, 25);
  Victory();
}

void StageManager::HandlePlayerGetDamage(platform::Object*, const int& value) {
  if (pause || !currentStage) return;
  Stage& s = *currentStage;
  s.SetHealth(s.Health() - value);
  if (_onPlayerHealthChange) _onPlayerHealthChange->Invoke(this, s.Health());
  if (_cameraShaker) _cameraShaker->Shake();
  // An immortal player still loses health, raises the health event and shakes the camera; only the
  // defeat is held back.
  if (s.Health() > 0 || immortal) return;
  // A defeat resets the running score before the finish event, while the stage's own score stays
  // in its record and is reported below.
  _playerScore->Report(0);
  // A defeat pays a third, rounded down: stage 5 at progress 0.4 gives 100 / 3 = 33. As in
  // Victory, it is computed before the event and paid after it.
  const int reward = CalcMoneyReward() / 3;
  DestroyPhysicCoins();
  if (_onStageFinished)
    _onStageFinished->Invoke(
        this, StageFinishData(StageResult::Defeat, s.Number(), s.Progress(), s.Score(), reward, s.Duration()));
  _money->Add(reward);
}

void StageManager::HandleSessionFinished(platform::Object*, const StageFinishData& data) {
  // After a defeat the number stays, so the next Begin repeats the same stage.
  if (data.Result() == StageResult::Victory) _stageNumber->StageComplete();
}

}  // namespace Halvorn
