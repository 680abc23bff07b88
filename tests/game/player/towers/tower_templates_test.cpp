/*
 * Checks the towers that BuildTower assembles from the game's own assets, where the other tower
 * tests wire theirs by hand. The fixture makes the assets, registers the player templates and
 * creates the manager and pool that each test hands to BuildTower. One test inspects the finished
 * parts and references, one runs a tower through a shot and its recoil, and one passes null for
 * each required argument in turn.
 */
#include "game/scene/tower_templates.h"

#include <gtest/gtest.h>

#include <string>

#include "game/effects/visual_fx.h"
#include "game/player/projectile_pools.h"
#include "game/player/towers/cannon_animator.h"
#include "game/player/towers/tower.h"
#include "game/player/towers/tower_shoot_component.h"
#include "game/progress/tower_entity.h"
#include "game/scene/player_templates.h"
#include "game/stage/events/game_events.h"
#include "game/stage/stage_manager.h"
#include "platform/core/engine.h"
#include "platform/core/errors.h"
#include "platform/core/game_object.h"
#include "platform/render/animator.h"
#include "platform/render/animator_controller.h"
#include "platform/render/sprite_renderer.h"
#include "tests/support/headless_fixture.h"

using namespace Halvorn;
using platform::GameObject;
using platform::Vector2;
using platform::Vector3;

namespace {

class TestEnemy : public AbstractEnemy {
 public:
  // Needs _characteristics to be assigned already; positions and flag are ignored.
  void Construct(int health, Sizes size, Vector2, Vector2, bool) override { _characteristics->SetValues(health, size); }
  void Destroy() override { SetDestroyed(true); }
  void Remove() override {}
};

class TowerTemplatesTest : public halvorn_test::HeadlessTest {
 protected:
  // The kernels carry bodies and colliders.
  platform::headless::HostOptions Options() override { return {.physics = true}; }
  void SetUp() override {
    HeadlessTest::SetUp();
    assets = CreateGameAssets(Engine());
    // Takes the assets made on the line above, so the two calls cannot swap places.
    RegisterPlayerTemplates(assets);
    platform::Engine::Construction build;
    manager = GameObject::Create("StageManager")->AddComponent<StageManager>();
    // These are the same assets the tests expect on the built tower, so a single Invoke in a test
    // reaches manager and tower alike.
    manager->_onEnemyCreate = assets.enemyCreate;
    manager->_onEnemyDestoy = assets.enemyDestroy;
    manager->_onBossCreate = assets.bossCreate;
    manager->_onBossDestroy = assets.bossDestroy;
    pool = GameObject::Create("TowerProjectiles")->AddComponent<TowerProjectilesPool>();
  }
  // Looks at direct children only and returns the first match, or null when there is none. Deeper
  // parts need chained calls: cannon, then muzzle, then flash. The parent must not be null.
  GameObject* Child(GameObject* parent, const char* name) {
    for (int i = 0; i < parent->transform()->ChildCount(); ++i) {
      GameObject* go = parent->transform()->GetChild(i)->gameObject();
      if (go->Name() == name) return go;
    }
    return nullptr;
  }

  GameAssets assets;
  StageManager* manager = nullptr;
  TowerProjectilesPool* pool = nullptr;
};

TEST_F(TowerTemplatesTest, BothTowersStandInTheBottomCornersWithTheirPartsWired) {
  struct Case {
    bool left;
    TowerEntity* entity;
    const char* name;
    // The corners mirror each other in x; the height, -0.75, is shared and checked below.
    float x;
  } cases[] = {{true, assets.leftTower, LEFT_TOWER_NAME, -0.82f}, {false, assets.rightTower, RIGHT_TOWER_NAME, 0.82f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both towers are built into the same scene and share one pool and one manager; the entity and
    // the side are what differ.
    GameObject* root = BuildTower(assets, c.entity, c.left, nullptr, pool, manager);
    EXPECT_EQ(root->Name(), c.name);
    EXPECT_TRUE(root->ActiveInHierarchy());
    EXPECT_EQ(root->transform()->Position(), Vector3(c.x, -0.75f, 0.0f));
    EXPECT_EQ(root->GetComponent<platform::SpriteRenderer>()->Sprite(), "tower_base");

    GameObject* cannon = Child(root, TOWER_CANNON_NAME);
    // An assertion, not an expectation: the next lookup dereferences this pointer.
    ASSERT_NE(cannon, nullptr);
    GameObject* muzzle = Child(cannon, TOWER_MUZZLE_NAME);
    ASSERT_NE(muzzle, nullptr);
    GameObject* flash = Child(muzzle, TOWER_FLASH_NAME);
    ASSERT_NE(flash, nullptr);
    EXPECT_FALSE(flash->ActiveSelf());
    ASSERT_NE(flash->GetComponent<VisualFX>(), nullptr);

    auto* tower = root->GetComponent<Tower>();
    ASSERT_NE(tower, nullptr);
    EXPECT_EQ(tower->_barrel.Get(), cannon->transform());
    // The muzzle is a child of the cannon, so turning the barrel carries the kernels' starting
    // point with it.
    EXPECT_EQ(tower->_startPoint.Get(), muzzle->transform());
    EXPECT_EQ(tower->_stageManager.Get(), manager);
    EXPECT_EQ(tower->_onEnemyOnField.Get(), assets.enemyOnField);
    EXPECT_EQ(tower->_onEnemyDestroy.Get(), assets.enemyDestroy);
    EXPECT_EQ(tower->_onBossDestroy.Get(), assets.bossDestroy);
    auto* shooter = root->GetComponent<TowerShootComponent>();
    ASSERT_NE(shooter, nullptr);
    // Catches swapped sides: each tower must read its own entity, or upgrades to one would change
    // the other.
    EXPECT_EQ(shooter->_characteristics.Get(), c.entity);
    EXPECT_EQ(shooter->projectilesPool.Get(), pool);
    EXPECT_EQ(shooter->_tower.Get(), tower);
    auto* cannonAnimator = cannon->GetComponent<CannonAnimator>();
    ASSERT_NE(cannonAnimator, nullptr);
    EXPECT_EQ(cannonAnimator->_shootFX.Get(), flash->GetComponent<VisualFX>());
    auto* animator = cannon->GetComponent<platform::Animator>();
    ASSERT_NE(animator, nullptr);
    ASSERT_NE(animator->Controller(), nullptr);
    EXPECT_EQ(animator->Controller()->name, TOWER_CANNON_CONTROLLER);
  }
}

TEST_F(TowerTemplatesTest, ABuiltTowerAimsFiresKernelsAndRecoils) {
  GameObject* root = BuildTower(assets, assets.rightTower, false, nullptr, pool, manager);
  GameObject* cannon = Child(root, TOWER_CANNON_NAME);
  Frames(1);
  assets.stageStart->Invoke(nullptr);

  GameObject* go = GameObject::Create("Enemy");
  // Seen from the tower's root at (0.82, -0.75) the enemy is 1.02 to the left and 1.65 up, a tilt
  // of roughly 32 degrees from upright. That is why the angle is expected between 0 and 90.
  go->transform()->SetPosition({-0.2f, 0.9f, 0.0f});
  auto* enemy = go->AddComponent<TestEnemy>();
  // Assigned before Construct, which writes health and size through it.
  enemy->_characteristics = go->AddComponent<EnemyCharacteristics>();
  enemy->Construct(10, Sizes::Small, {}, {}, true);
  // Creation first, then entry, so the manager is told of the enemy before the tower is.
  assets.enemyCreate->Invoke(enemy, Events::EnemyCreateData(enemy, false));
  assets.enemyOnField->Invoke(enemy, Events::EnemyCreateData(enemy, false));
  Frames(2);  // the recoil shows once the animator has seen the trigger

  // Up and to the left: a positive tilt, and a kernel on its way out of the muzzle.
  const float z = cannon->transform()->LocalEulerAngles().z;
  EXPECT_GT(z, 0.0f);
  EXPECT_LT(z, 90.0f);
  // Kernels are children of the pool, so this counts those made: exactly one after two frames.
  EXPECT_EQ(pool->transform()->ChildCount(), 1);
  EXPECT_TRUE(cannon->GetComponent<platform::Animator>()->IsInState("Shoot"));
  EXPECT_EQ(cannon->GetComponent<platform::SpriteRenderer>()->Sprite(), "tower_cannon_recoil");
  EXPECT_TRUE(Child(Child(cannon, TOWER_MUZZLE_NAME), TOWER_FLASH_NAME)->ActiveSelf());
  // Nothing destroys the enemy meanwhile, so the return to Idle shows that the recoil ends by
  // itself and not because the target was lost.
  Host().RunSeconds(0.5);
  EXPECT_TRUE(cannon->GetComponent<platform::Animator>()->IsInState("Idle"));
}

// Each case leaves out one argument and keeps the other two valid, so the exception can only be
// about the missing one. The name it carries must match the parameter.
TEST_F(TowerTemplatesTest, MissingPartsAreRefusedByName) {
  struct Case {
    const char* param;
    bool tower, pool, manager;
  } cases[] = {{"tower", false, true, true}, {"pool", true, false, true}, {"stageManager", true, true, false}};
  for (const Case& c : cases) {
    try {
      BuildTower(assets, c.tower ? assets.leftTower : nullptr, true, nullptr, c.pool ? pool : nullptr,
                 c.manager ? manager : nullptr);
      // Reached only when BuildTower returns without throwing; without it a missing check would
      // pass unnoticed.
      ADD_FAILURE() << c.param;
    } catch (const platform::ArgumentNullException& e) {
      // The reason for try and catch here: the exception's parameter name has to be read, not just
      // its type.
      EXPECT_EQ(e.ParamName(), c.param);
    }
  }
}

}  // namespace
