/*
 * Builds a small playable tower scene in SetUp and gives tests helpers that drive it through
 * events. The event assets and the tower's entity come first, then the manager, the pool and the
 * tower's object tree, and last the fields that join them. The helpers raise the same assets the
 * manager and tower were given, so one call can reach both. damageHundredths and attackSpeed are
 * read only during SetUp, so a derived test must set them before calling it.
 */
#pragma once
// One tower on an empty playfield with a stage manager that tracks enemies
// and the boss from their create and destroy events, the kernel pool and
// plain test enemies. Enemies "enter the field" and die by raising the same
// events the real ones raise.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/effects/visual_fx.h"
#include "game/enemies/enemy_contract.h"
#include "game/player/projectile_pools.h"
#include "game/player/towers/cannon_animator.h"
#include "game/player/towers/tower.h"
#include "game/player/towers/tower_shoot_component.h"
#include "game/progress/tower_entity.h"
#include "game/stage/events/game_events.h"
#include "game/stage/stage_manager.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/resources.h"
#include "platform/core/time.h"
#include "platform/render/animator.h"
#include "platform/render/particle_system.h"
#include "platform/render/sprite_renderer.h"
#include "tests/support/headless_fixture.h"

namespace halvorn_test {

// An enemy that only has a position and a health component.
class TestEnemy : public Halvorn::AbstractEnemy {
 public:
  // Only health and size are used; the positions and the flag are ignored. It writes through
  // _characteristics, which must therefore be assigned before the call.
  void Construct(int health, Halvorn::Sizes size, platform::Vector2, platform::Vector2, bool) override {
    _characteristics->SetValues(health, size);
  }
  // Marks the enemy and raises nothing, so listeners learn of a death only when the caller also
  // raises the destroy event, as Kill does.
  void Destroy() override { SetDestroyed(true); }
  void Remove() override {}
};

// Counts the raises of a (sender, arguments) event.
struct RaiseCounter {
  int count = 0;
  void Handle(platform::Object*, const Orvelkit::EventSystem::EventArgs*) { ++count; }
  // The handler is bound to this very counter, so it must stay at its address for as long as the
  // event can be raised.
  void Listen(Orvelkit::EventSystem::SenderEvent& e) {
    e.Add(Orvelkit::EventSystem::SenderHandler::Bind<&RaiseCounter::Handle>(this));
  }
};

class TowerTest : public HeadlessTest {
 protected:
  static constexpr platform::Vector3 TOWER_POSITION{0.8f, -0.75f, 0.0f};
  static constexpr platform::Vector3 BARREL_OFFSET{0.0f, 0.3f, 0.0f};
  // Offsets are local and add up along the chain: with the barrel upright the muzzle is 0.3 + 0.2
  // = 0.5 above the root, at (0.8, -0.25).
  static constexpr platform::Vector3 MUZZLE_OFFSET{0.0f, 0.2f, 0.0f};

  void SetUp() override {
    HeadlessTest::SetUp();
    // A kernel built here gets the projectile component and no body or collider, so enemies die
    // only when a test says so.
    platform::Resources::Register(std::string(Halvorn::TowerProjectilesPool::TOWER_PROJECTILES_FOLDER),
                                  Halvorn::TowerShootComponent::PROJECTILE_NAME,
                                  [](platform::GameObject& go) { go.AddComponent<Halvorn::TowerProjectile>(); });
    enemyCreate = Engine().CreateAsset<Halvorn::Events::OnEnemyCreate>();
    // Same type as enemyCreate but a separate asset: the manager is given that one and the tower
    // this one, so an enemy can be tracked before it is on the field.
    enemyOnField = Engine().CreateAsset<Halvorn::Events::OnEnemyCreate>();
    enemyDestroy = Engine().CreateAsset<Halvorn::Events::OnEnemyDestroy>();
    bossCreate = Engine().CreateAsset<Halvorn::Events::OnEnemyCreate>();
    bossDestroy = Engine().CreateAsset<Halvorn::Events::OnEnemyDestroy>();
    stageStart = Engine().CreateAsset<Halvorn::Events::OnStageStart>();
    stageFinish = Engine().CreateAsset<Halvorn::Events::OnStageFinish>();
    entity = Engine().CreateAsset<Halvorn::TowerEntity>();
    entity->_key = "tower_right";
    entity->damage._initialValue = damageHundredths;
    entity->damage._upgradeStep = 100;
    entity->attackSpeed._initialValue = attackSpeed;
    entity->attackSpeed._upgradeStep = 1;

    // Held until SetUp returns, so all the objects and the wiring below fall inside one
    // construction scope.
    platform::Engine::Construction build;
    manager = platform::GameObject::Create("StageManager")->AddComponent<Halvorn::StageManager>();
    manager->_onEnemyCreate = enemyCreate;
    manager->_onEnemyDestoy = enemyDestroy;
    manager->_onBossCreate = bossCreate;
    manager->_onBossDestroy = bossDestroy;
    pool = platform::GameObject::Create("Kernels")->AddComponent<Halvorn::TowerProjectilesPool>();

    platform::GameObject* root = platform::GameObject::Create("Tower");
    root->transform()->SetPosition(TOWER_POSITION);
    barrel = platform::GameObject::Create("Barrel", root->transform());
    barrel->transform()->SetLocalPosition(BARREL_OFFSET);
    platform::GameObject* muzzle = platform::GameObject::Create("Muzzle", barrel->transform());
    muzzle->transform()->SetLocalPosition(MUZZLE_OFFSET);
    platform::GameObject* flash = platform::GameObject::Create("MuzzleFlash", muzzle->transform());
    auto* particles = flash->AddComponent<platform::ParticleSystem>();
    // Much shorter than the 1 s between volleys at the default attack speed, so a test can see the
    // flash end before the next shot.
    particles->SetDuration(0.1f);
    particles->SetPlayOnAwake(false);
    muzzleFX = flash->AddComponent<Halvorn::VisualFX>();
    // Starts hidden, so a test that finds it active knows a volley showed it.
    flash->SetActive(false);

    tower = root->AddComponent<Halvorn::Tower>();
    tower->_barrel = barrel->transform();
    tower->_startPoint = muzzle->transform();
    tower->_stageManager = manager;
    tower->_onEnemyOnField = enemyOnField;
    tower->_onEnemyDestroy = enemyDestroy;
    // The tower is wired to the boss's destroy event but to no create event; bossCreate goes to
    // the manager alone.
    tower->_onBossDestroy = bossDestroy;
    tower->_onStageStart = stageStart;
    tower->_onStageFinish = stageFinish;
    shooter = root->AddComponent<Halvorn::TowerShootComponent>();
    shooter->_characteristics = entity;
    shooter->projectilesPool = pool;
    shooter->_tower = tower;
    barrel->AddComponent<platform::SpriteRenderer>();
    animator = barrel->AddComponent<platform::Animator>();
    cannon = barrel->AddComponent<Halvorn::CannonAnimator>();
    cannon->_towerShootingComponent = shooter;
    cannon->_shootFX = muzzleFX;
    // The counters listen from here on, to the events of the tower this SetUp has just made.
    targetSet.Listen(tower->OnTargetSet);
    targetDestroy.Listen(tower->OnTargetDestroy);
  }

  // A plain enemy at a world position, known to no one yet.
  TestEnemy* Make(platform::Vector2 position, const std::string& name) {
    auto* go = platform::GameObject::Create(name);
    go->transform()->SetPosition(position);
    auto* enemy = go->AddComponent<TestEnemy>();
    // Must come before Construct, which stores the 10 health and the size through this pointer.
    enemy->_characteristics = go->AddComponent<Halvorn::EnemyCharacteristics>();
    enemy->Construct(10, Halvorn::Sizes::Small, {}, {}, true);
    return enemy;
  }
  // Spawned: in the stage manager's list, still walking in.
  TestEnemy* Create(platform::Vector2 position, const std::string& name = "Enemy") {
    TestEnemy* enemy = Make(position, name);
    enemyCreate->Invoke(enemy, Halvorn::Events::EnemyCreateData(enemy, false));
    return enemy;
  }
  // Spawned and on the field.
  TestEnemy* Enter(platform::Vector2 position, const std::string& name = "Enemy") {
    // Creation is raised before entry, so the manager has been told of the enemy by the time the
    // tower hears of it.
    TestEnemy* enemy = Create(position, name);
    enemyOnField->Invoke(enemy, Halvorn::Events::EnemyCreateData(enemy, false));
    return enemy;
  }
  // Raises bossCreate only; enemyOnField, the entry event wired to the tower, is not raised for a
  // boss.
  TestEnemy* CreateBoss(platform::Vector2 position) {
    TestEnemy* boss = Make(position, "Boss");
    bossCreate->Invoke(boss, Halvorn::Events::EnemyCreateData(boss, false));
    return boss;
  }
  // The mark is set before the raise, so a listener that checks the enemy during the event already
  // finds it destroyed. The object itself stays in the scene. A test that wants to reuse its
  // enemies raises enemyDestroy alone.
  void Kill(TestEnemy* enemy) {
    enemy->Destroy();
    enemyDestroy->Invoke(enemy, Halvorn::Events::EnemyDestroyData(enemy, true));
  }
  void KillBoss(TestEnemy* boss) {
    boss->Destroy();
    bossDestroy->Invoke(boss, Halvorn::Events::EnemyDestroyData(boss, true));
  }
  void StartStage() { stageStart->Invoke(nullptr); }
  void FinishStage() {
    stageFinish->Invoke(nullptr, Halvorn::Events::StageFinishData(StageResult::Victory, 1, 1.0f, 0, 50, 10.0f));
  }
  float BarrelZ() const { return barrel->transform()->LocalEulerAngles().z; }
  // Kernels made so far: the pool's children.
  int KernelsMade() const { return pool->transform()->ChildCount(); }

  // In hundredths: 500 gives kernels of 5 damage. Halves round to even, so 150 and 250 both give
  // 2.
  int damageHundredths = 500;
  // Sets both volley size and delay: 1 gives one kernel every second, 40 gives three every 3 / 40
  // = 0.075 s.
  int attackSpeed = 1;

  // SetUp assigns these pointers afresh, so after a TearDown and a new SetUp any copy a test kept
  // refers to the previous scene.
  Halvorn::Events::OnEnemyCreate* enemyCreate = nullptr;
  Halvorn::Events::OnEnemyCreate* enemyOnField = nullptr;
  Halvorn::Events::OnEnemyDestroy* enemyDestroy = nullptr;
  Halvorn::Events::OnEnemyCreate* bossCreate = nullptr;
  Halvorn::Events::OnEnemyDestroy* bossDestroy = nullptr;
  Halvorn::Events::OnStageStart* stageStart = nullptr;
  Halvorn::Events::OnStageFinish* stageFinish = nullptr;
  Halvorn::TowerEntity* entity = nullptr;
  Halvorn::StageManager* manager = nullptr;
  Halvorn::TowerProjectilesPool* pool = nullptr;
  platform::GameObject* barrel = nullptr;
  Halvorn::VisualFX* muzzleFX = nullptr;
  Halvorn::Tower* tower = nullptr;
  Halvorn::TowerShootComponent* shooter = nullptr;
  platform::Animator* animator = nullptr;
  Halvorn::CannonAnimator* cannon = nullptr;
  // SetUp does not zero the counts; a test that sets up twice must compare against the count it
  // had before.
  RaiseCounter targetSet;
  RaiseCounter targetDestroy;
};

}  // namespace halvorn_test
