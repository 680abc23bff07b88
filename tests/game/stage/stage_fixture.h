/*
 * Provides the base fixture for stage tests and a minimal enemy to go with it. SetUp creates the
 * assets and connects the manager to them; Spawn then announces an enemy through the create event,
 * and Hit lowers its health, reports the damage and destroys it at zero. The manager learns of all
 * this only through the shared event assets, so the asset an enemy raises must be the one the
 * manager was given.
 */
#pragma once
// A game's data assets and a StageManager wired to them, with enemies that
// are only their contract: enough to drive the stage rules by raising the
// game's events directly.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/events/event_types.h"
#include "game/enemies/enemy_contract.h"
#include "game/progress/characteristic.h"
#include "game/progress/currency.h"
#include "game/progress/player_score.h"
#include "game/progress/player_stage_number.h"
#include "game/progress/tower_entity.h"
#include "game/scene/game_assets.h"
#include "game/stage/events/game_events.h"
#include "game/stage/stage_manager.h"
#include "platform/core/log.h"
#include "tests/support/headless_fixture.h"

namespace halvorn_test {

// An enemy that raises its destroy asset when removed or killed.
class ContractEnemy : public Halvorn::AbstractEnemy {
 public:
  // May be null, in which case the enemy disappears without telling anyone.
  platform::Ref<Halvorn::Events::OnEnemyDestroy> destroyAsset;
  // The last two parameters are ignored: these enemies do not move by themselves. _characteristics
  // must be assigned before this call.
  void Construct(int health, Halvorn::Sizes size, platform::Vector2 position, platform::Vector2, bool) override {
    _characteristics->SetValues(health, size);
    transform()->SetPosition(position);
    SetDestroyed(false);
  }
  void Destroy() override {
    // Set before the event is raised, so handlers already see the enemy as destroyed.
    SetDestroyed(true);
    if (destroyAsset) destroyAsset->Invoke(this, Halvorn::Events::EnemyDestroyData(this, true));
  }
  // Leaves the destroyed flag alone and passes false, which lets listeners tell a removal from a
  // kill.
  void Remove() override {
    if (destroyAsset) destroyAsset->Invoke(this, Halvorn::Events::EnemyDestroyData(this, false));
  }
};

class StageTest : public HeadlessTest {
 protected:
  void SetUp() override {
    // The base class goes first because the assets are created from its engine.
    HeadlessTest::SetUp();
    assets = Halvorn::CreateGameAssets(Engine());
    platform::Engine::Construction build;
    manager = platform::GameObject::Create("StageManager")->AddComponent<Halvorn::StageManager>();
    manager->_money = assets.money;
    manager->_onEnemyGetDamage = assets.enemyGetDamage;
    manager->_onEnemyCreate = assets.enemyCreate;
    manager->_onEnemyDestoy = assets.enemyDestroy;
    manager->_onLastEnemySpawned = assets.lastEnemySpawned;
    manager->_onBossGetDamage = assets.bossGetDamage;
    manager->_onBossDestroy = assets.bossDestroy;
    manager->_onBossCreate = assets.bossCreate;
    manager->_onProgressChange = assets.progressChange;
    manager->_onStageFinished = assets.stageFinish;
    manager->_onStageStarted = assets.stageStart;
    manager->_onPlayerHealthChange = assets.playerHealthChange;
    manager->_onPlayerGetDamage = assets.playerGetDamage;
    manager->_stageNumber = assets.stageNumber;
    manager->_playerScore = assets.score;
    manager->_playerDamage = assets.damage;
    manager->_playerShootingSpeed = assets.shootingSpeed;
    manager->_leftTower = assets.leftTower;
    manager->_rightTower = assets.rightTower;
  }

  // A common enemy (or a boss, with the boss assets) announced as created.
  ContractEnemy* Spawn(int health, Halvorn::Sizes size, bool boss = false, bool child = false) {
    auto* go = platform::GameObject::Create(boss ? "Boss" : "Enemy");
    auto* enemy = go->AddComponent<ContractEnemy>();
    enemy->_characteristics = go->AddComponent<Halvorn::EnemyCharacteristics>();
    // Bosses report their end on an asset of their own, so Spawn and Hit must be given the same
    // boss flag for an enemy.
    enemy->destroyAsset = boss ? assets.bossDestroy : assets.enemyDestroy;
    // Health and size are filled in before the create event goes out, so its handlers can read
    // them.
    enemy->Construct(health, size, {}, {}, true);
    (boss ? assets.bossCreate : assets.enemyCreate)->Invoke(enemy, Halvorn::Events::EnemyCreateData(enemy, child));
    return enemy;
  }
  // Meant for a living enemy. Another hit on a dead one would report a wrong damage and raise the
  // destroy event a second time.
  void Hit(ContractEnemy* enemy, int damage, bool boss = false) {
    auto* c = enemy->Characteristics();
    const int before = c->Health();
    c->SetHealth(before - damage);
    // Counts only the health that was really taken: 10 damage on 4 health leaves -6, so 10 + (-6)
    // = 4 is reported.
    const int dealt = c->Health() < 0 ? damage + c->Health() : damage;
    (boss ? assets.bossGetDamage : assets.enemyGetDamage)
        ->Invoke(enemy, Halvorn::Events::DamageData(dealt, c->Health(), c->MaxHealth()));
    // Comes after the damage event, so listeners hear of the last hit before the kill.
    if (c->Health() <= 0) enemy->Destroy();
  }

  Halvorn::GameAssets assets;
  Halvorn::StageManager* manager = nullptr;
};

}  // namespace halvorn_test
