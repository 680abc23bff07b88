#pragma once
// Every data asset of the game, made once for the run: one event asset per
// role of the event wiring, the persistent counters, the upgradable entities
// and the settings. Templates and scenes take their references from here.

namespace Orvelkit::EventSystem {
class EmptyEvent;
class IntEvent;
}  // namespace Orvelkit::EventSystem

namespace Halvorn {
class Currency;
class PlayerScore;
class PlayerStageNumber;
class Characteristic;
class TowerEntity;
class Settings;
}  // namespace Halvorn

namespace platform {
class Engine;
}  // namespace platform

namespace Halvorn::Events {
class OnStageStart;
class OnStageFinish;
class OnProgressChange;
class OnLastEnemySpawned;
class OnEnemyCreate;
class OnEnemyDestroy;
class OnEnemyGetDamage;
class OnPlayerGetDamage;
class OnPlayerHealthChange;
}  // namespace Halvorn::Events

namespace Halvorn {

struct GameAssets {
  // Event roles.
  Orvelkit::EventSystem::EmptyEvent* sessionStart = nullptr;
  Orvelkit::EventSystem::EmptyEvent* sessionFinish = nullptr;
  Events::OnStageStart* stageStart = nullptr;
  Events::OnStageFinish* stageFinish = nullptr;
  Events::OnProgressChange* progressChange = nullptr;
  Events::OnLastEnemySpawned* lastEnemySpawned = nullptr;
  Events::OnEnemyCreate* enemyCreate = nullptr;
  Events::OnEnemyCreate* bossCreate = nullptr;
  Events::OnEnemyCreate* enemyOnField = nullptr;
  Events::OnEnemyCreate* bossOnField = nullptr;
  Events::OnEnemyDestroy* enemyDestroy = nullptr;
  Events::OnEnemyDestroy* bossDestroy = nullptr;
  Events::OnEnemyGetDamage* enemyGetDamage = nullptr;
  Events::OnEnemyGetDamage* bossGetDamage = nullptr;
  Events::OnPlayerGetDamage* playerGetDamage = nullptr;
  Events::OnPlayerHealthChange* playerHealthChange = nullptr;
  Orvelkit::EventSystem::EmptyEvent* shoot = nullptr;
  Orvelkit::EventSystem::IntEvent* coinPickUp = nullptr;
  Orvelkit::EventSystem::EmptyEvent* coinBlast = nullptr;

  // Progress and settings.
  Currency* money = nullptr;
  PlayerScore* score = nullptr;
  PlayerStageNumber* stageNumber = nullptr;
  Characteristic* damage = nullptr;
  Characteristic* shootingSpeed = nullptr;
  Characteristic* critChance = nullptr;
  Characteristic* critDamage = nullptr;
  TowerEntity* leftTower = nullptr;
  TowerEntity* rightTower = nullptr;
  Settings* settings = nullptr;
};

// Makes every asset in the engine's asset registry, with keys and tuning from
// assets/tuning/progress.json.
GameAssets CreateGameAssets(platform::Engine& engine);

}  // namespace Halvorn
