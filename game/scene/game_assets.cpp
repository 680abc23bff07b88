/*
 * Creates the game's data assets in the engine and gathers pointers to them in one GameAssets
 * struct. The event assets and the settings are only created and named here; the counters,
 * characteristics and towers also get keys and numbers from progress.json, with fallbacks in code.
 * The helpers read one section of that file per asset. The struct is returned by value, so its
 * copies point to the same assets.
 */
#include "game/scene/game_assets.h"

#include "framework/events/event_types.h"
#include "game/progress/characteristic.h"
#include "game/progress/currency.h"
#include "game/progress/player_score.h"
#include "game/progress/player_stage_number.h"
#include "game/progress/settings.h"
#include "game/progress/tower_entity.h"
#include "game/scene/tuning.h"
#include "game/stage/events/game_events.h"
#include "platform/core/engine.h"

namespace Halvorn {
namespace {
constexpr std::string_view kFile = "progress.json";

// Collects the integers of the entry's "prices" array in file order. A missing section, a missing
// list or one that isn't an array gives an empty vector. Values that aren't integers are left out
// and the later ones move up: [10, 2.5, 30] becomes {10, 30}.
std::vector<int> Prices(std::string_view entry) {
  std::vector<int> prices;
  const nlohmann::json& root = Tuning::Get(kFile);
  const std::string key(entry);
  if (root.contains(key) && root[key].contains("prices") && root[key]["prices"].is_array()) {
    for (const auto& p : root[key]["prices"])
      if (p.is_number_integer()) prices.push_back(p.get<int>());
  }
  return prices;
}

// The entry name does three jobs: the asset's name, the section of progress.json and the fallback
// for the key. For "damage" the initial value is read at /damage/initial, and the int arguments
// stand in for numbers the file lacks.
Characteristic* MakeCharacteristic(platform::Engine& engine, const char* entry, int initial, int step, int max) {
  auto* c = engine.CreateAsset<Characteristic>(entry);
  const std::string base = std::string("/") + entry;
  c->_key = Tuning::Text(kFile, base + "/key", entry);
  c->_initialValue = Tuning::Integer(kFile, base + "/initial", initial);
  c->_upgradeStep = Tuning::Integer(kFile, base + "/step", step);
  c->_maxValue = Tuning::Integer(kFile, base + "/max", max);
  c->_presetPrices = Prices(entry);
  return c;
}

// Unlike a characteristic, a tower has two sets of initial value and step, for damage and attack
// speed, under one level cap and one price list. Left and right share the fallbacks written here,
// so numbers that differ between them must come from the file.
TowerEntity* MakeTower(platform::Engine& engine, const char* entry) {
  auto* t = engine.CreateAsset<TowerEntity>(entry);
  const std::string base = std::string("/") + entry;
  t->_key = Tuning::Text(kFile, base + "/key", entry);
  t->_maxLevel = Tuning::Integer(kFile, base + "/max_level", 300);
  t->damage._initialValue = Tuning::Integer(kFile, base + "/damage_initial", 500);
  t->damage._upgradeStep = Tuning::Integer(kFile, base + "/damage_step", 100);
  t->attackSpeed._initialValue = Tuning::Integer(kFile, base + "/attack_speed_initial", 1);
  t->attackSpeed._upgradeStep = Tuning::Integer(kFile, base + "/attack_speed_step", 1);
  t->_presetPrices = Prices(entry);
  return t;
}
}  // namespace

GameAssets CreateGameAssets(platform::Engine& engine) {
  using Orvelkit::EventSystem::EmptyEvent;
  using Orvelkit::EventSystem::IntEvent;
  GameAssets a;
  a.sessionStart = engine.CreateAsset<EmptyEvent>("OnSessionStart");
  a.sessionFinish = engine.CreateAsset<EmptyEvent>("OnSessionFinish");
  a.stageStart = engine.CreateAsset<Events::OnStageStart>("OnStageStart");
  a.stageFinish = engine.CreateAsset<Events::OnStageFinish>("OnStageFinish");
  a.progressChange = engine.CreateAsset<Events::OnProgressChange>("OnProgressChange");
  a.lastEnemySpawned = engine.CreateAsset<Events::OnLastEnemySpawned>("OnLastEnemySpawned");
  a.enemyCreate = engine.CreateAsset<Events::OnEnemyCreate>("OnEnemyCreate");
  // Bosses have their own assets for creation, damage and destruction, of the same classes as the
  // enemies' ones. A listener has to be wired to both assets to hear of both kinds.
  a.bossCreate = engine.CreateAsset<Events::OnEnemyCreate>("OnBossCreate");
  a.enemyOnField = engine.CreateAsset<Events::OnEnemyCreate>("OnEnemyOnField");
  // The towers learn of the boss entering play through the same asset as of
  // any enemy: only they listen to it.
  a.bossOnField = a.enemyOnField;
  a.enemyDestroy = engine.CreateAsset<Events::OnEnemyDestroy>("OnEnemyDestroy");
  a.bossDestroy = engine.CreateAsset<Events::OnEnemyDestroy>("OnBossDestroy");
  a.enemyGetDamage = engine.CreateAsset<Events::OnEnemyGetDamage>("OnEnemyGetDamage");
  a.bossGetDamage = engine.CreateAsset<Events::OnEnemyGetDamage>("OnBossGetDamage");
  a.playerGetDamage = engine.CreateAsset<Events::OnPlayerGetDamage>("OnPlayerGetDamage");
  a.playerHealthChange = engine.CreateAsset<Events::OnPlayerHealthChange>("OnPlayerHealthChange");
  a.shoot = engine.CreateAsset<EmptyEvent>("OnShoot");
  a.coinPickUp = engine.CreateAsset<IntEvent>("OnCoinPickUp");
  a.coinBlast = engine.CreateAsset<EmptyEvent>("OnCoinBlast");

  a.money = engine.CreateAsset<Currency>("Money");
  a.money->_key = Tuning::Text(kFile, "/money/key", "money");
  a.money->_initialValue = Tuning::Integer(kFile, "/money/initial", 1);
  a.money->_icon = "coin";
  a.score = engine.CreateAsset<PlayerScore>("Score");
  a.score->_key = Tuning::Text(kFile, "/score/key", "score");
  a.score->_maximumKey = Tuning::Text(kFile, "/score/best_key", "best_score");
  a.score->_initialValue = Tuning::Integer(kFile, "/score/initial", 0);
  a.stageNumber = engine.CreateAsset<PlayerStageNumber>("StageNumber");
  a.stageNumber->_key = Tuning::Text(kFile, "/stage/key", "stage");

  // The numbers are the fallback initial value, step and maximum: shooting speed starts at 5 and
  // has 55 steps of 1 up to its cap of 60.
  a.damage = MakeCharacteristic(engine, "damage", 100, 10, 100000);
  a.shootingSpeed = MakeCharacteristic(engine, "shooting_speed", 5, 1, 60);
  a.critChance = MakeCharacteristic(engine, "crit_chance", 0, 1, 50);
  a.critDamage = MakeCharacteristic(engine, "crit_damage", 150, 10, 1000);
  a.leftTower = MakeTower(engine, "left_tower");
  a.rightTower = MakeTower(engine, "right_tower");
  a.settings = engine.CreateAsset<Settings>("Settings");
  return a;
}

}  // namespace Halvorn
