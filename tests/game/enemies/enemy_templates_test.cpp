/*
 * Tests the enemy templates the game registers, using its tuning values and sprite file. The first
 * tests inspect the loaded templates and the names they refer to. The later ones take enemies from
 * the pools, run them for several seconds in a field with ground and walls, and compare the paths
 * with the limits of the view and the height of the character.
 */
#include "game/scene/enemy_templates.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "game/enemies/enemies_pool.h"
#include "game/scene/game_assets.h"
#include "game/scene/tuning.h"
#include "platform/core/asset_paths.h"
#include "platform/core/resources.h"
#include "platform/render/animator_controller.h"
#include "platform/render/sprite.h"
#include "platform/render/animator.h"
#include "tests/game/enemies/enemies_fixture.h"

using namespace enemies_test;

namespace {

// The battle camera at y = -0.3 showing 2 units across a 9:16 screen: the
// top of the view is at -0.3 + 16 / 9.
constexpr float VIEW_TOP = -0.3f + 16.0f / 9.0f;
// The character stands on -0.75 and is 0.34 tall, so its top is at -0.41; the boss test builds its
// Player trigger from the same two numbers.
constexpr float CHARACTER_TOP = -0.75f + 0.34f;

class EnemyTemplatesTest : public EnemiesTest {
 protected:
  void SetUp() override {
    EnemiesTest::SetUp();
    assets.stageStart = stageStart;
    assets.stageFinish = stageFinish;
    assets.enemyDestroy = enemyDestroy;
    assets.bossDestroy = bossDestroy;
    assets.enemyGetDamage = enemyDamage;
    assets.bossGetDamage = bossDamage;
    assets.playerGetDamage = playerDamage;
    assets.enemyOnField = enemyOnField;
    assets.bossOnField = bossOnField;
    assets.enemyCreate = enemyCreate;
    // The events must be in assets before this call, because registration hands them to the
    // templates; the checks on _onEnemyDestroy and _onBossDestroy depend on it.
    Halvorn::RegisterEnemyTemplates(assets);
  }
  Halvorn::GameAssets assets;
};

TEST_F(EnemyTemplatesTest, TheTemplatesCarryWhatTheirCodeLooksUp) {
  GameObject* enemy = platform::Resources::Load("Enemies/Common", "Enemy");
  ASSERT_NE(enemy, nullptr);
  EXPECT_EQ(enemy->Tag(), "Enemy");
  auto* rb = enemy->GetComponent<platform::Rigidbody2D>();
  EXPECT_TRUE(rb->IsKinematic());
  // Enemies walk in as kinematic bodies and can be hit on the way, so contacts have to be reported
  // for kinematic bodies as well.
  EXPECT_TRUE(rb->UseFullKinematicContacts());
  EXPECT_TRUE(enemy->GetComponent<platform::CircleCollider2D>()->IsTrigger());
  EXPECT_NE(enemy->transform()->GetChild(0)->GetComponent<platform::SpriteRenderer>(), nullptr);
  EXPECT_EQ(enemy->GetComponent<Enemy>()->_onEnemyDestroy.Get(), enemyDestroy);

  GameObject* boss = platform::Resources::Load("Enemies/Bosses/Ice", "BossIce");
  ASSERT_NE(boss, nullptr);
  EXPECT_EQ(boss->Tag(), "Boss");
  EXPECT_TRUE(boss->GetComponent<platform::Rigidbody2D>()->UseFullKinematicContacts());
  EXPECT_EQ(boss->GetComponent<Boss>()->_sprite.Get(), boss->transform()->GetChild(0));
  EXPECT_NE(boss->transform()->GetChild(1)->GetComponent<platform::SpriteRenderer>(), nullptr);
  EXPECT_EQ(boss->GetComponent<Boss>()->_onBossDestroy.Get(), bossDestroy);
}

TEST_F(EnemyTemplatesTest, EverySpriteTheEnemiesShowIsDefinedInTheirOwnFile) {
  platform::SpriteRegistry sprites;
  // Nothing but this one file is loaded, so a sprite defined elsewhere counts as missing.
  sprites.LoadFromFile(platform::AssetPath("sprites/enemies.json"));
  std::vector<std::string> names = {"enemy_stun_star"};
  for (const char* controller : {"CommonEnemyBody", "CommonEnemyShadow", "IceBossBody", "IceBossShadow"}) {
    const platform::AnimatorController* c = platform::AnimatorController::Load(controller);
    ASSERT_NE(c, nullptr) << controller;
    for (const platform::AnimatorState& state : c->states) names.insert(names.end(), state.frames.begin(), state.frames.end());
  }
  for (const char* folder : {"Enemies/Common", "Enemies/Bosses/Ice"})
    for (GameObject* t : platform::Resources::LoadAll(folder))
      for (auto* r : t->GetComponentsInChildren<platform::SpriteRenderer>(true)) names.push_back(r->Sprite());
  for (const std::string& name : names) EXPECT_TRUE(sprites.Contains(name)) << name;
}

class EnemyPlayfieldTest : public EnemyTemplatesTest, public ::testing::WithParamInterface<std::tuple<Sizes, float>> {};

// With the tuned mass and gravity scale every size walks in from the spawn
// points, bounces above the character's head but inside the view, and the
// walls keep sending it back across the field.
TEST_P(EnemyPlayfieldTest, EnemiesStayInTheViewBounceClearOfTheCharacterAndComeBackFromTheWalls) {
  const auto [size, side] = GetParam();
  Ground();
  Wall(-1.0f);
  Wall(1.0f);
  auto* pool = GameObject::Create("Enemies")->AddComponent<Halvorn::CommonEnemiesPool>();
  // The fallback of 0 cannot slip through: without a tuned offset the check below that the enemy
  // starts outside the view fails.
  const float xOffset = Halvorn::Tuning::Number("enemies.json", "/spawner/xOffset", 0.0f);
  const float yMax = Halvorn::Tuning::Number("enemies.json", "/spawner/yMax", 0.0f);
  Enemy* enemy = pool->Obtain("Enemy");
  // The velocity has the opposite sign to the side, so the enemy heads inward from either wall.
  enemy->Construct(10, size, {side * xOffset, yMax}, Vector2{-0.35f * side, 0.0f}, false);
  const float radius = enemy->TargetSize().x * 0.5f;
  EXPECT_GT(xOffset - radius, 1.0f);  // starts outside the view

  ASSERT_TRUE(Host().RunUntil([&] { return enemy->OnField(); }, 150));
  // The extremes start far outside the field, so the first frame replaces them. A previous speed
  // of 0 keeps the first fall from being counted as a bounce.
  float top = -10.0f, lowestApex = 10.0f, minX = 10.0f, maxX = -10.0f, previousVy = 0.0f;
  int bounces = 0;
  // Thirty seconds at 30 frames per second.
  for (int frame = 0; frame < 30 * 30; ++frame) {
    Frames(1);
    const Vector2 p = enemy->Position();
    const float vy = Body(enemy)->Velocity().y;
    top = std::max(top, p.y + radius);
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    // The apex is the frame where the vertical speed turns from rising to zero or falling.
    if (previousVy > 0.0f && vy <= 0.0f) {
      ++bounces;
      // The first apex counts as a bounce but is left out of the lowest height.
      if (bounces > 1) lowestApex = std::min(lowestApex, p.y - radius);
    }
    previousVy = vy;
  }
  EXPECT_GT(bounces, 10);
  EXPECT_LT(top, VIEW_TOP);
  EXPECT_GT(lowestApex, CHARACTER_TOP);
  // Both walls reached, and never more than a step past either.
  EXPECT_LT(minX, -1.0f + radius + 0.05f);
  EXPECT_GT(maxX, 1.0f - radius - 0.05f);
  EXPECT_GT(minX, -1.0f + radius - 0.05f);
  EXPECT_LT(maxX, 1.0f - radius + 0.05f);
}

// The two ends of the size range: small bounces lowest, huge is the largest and bounces highest.
INSTANTIATE_TEST_SUITE_P(SizesAndSides, EnemyPlayfieldTest,
                         ::testing::Combine(::testing::Values(Sizes::Small, Sizes::Huge), ::testing::Values(-1.0f, 1.0f)));

TEST_F(EnemyTemplatesTest, TheBossPatrolsInViewAndItsDropReachesTheGroundLine) {
  Ground();
  // Four units wide, so the drop meets the character wherever along its patrol the boss lets go.
  Trigger("Player", {0.0f, -0.75f + 0.17f}, {4.0f, 0.34f});
  auto* pool = GameObject::Create("Bosses")->AddComponent<Halvorn::BossesPool>();
  Boss* boss = pool->Obtain("BossIce");
  boss->Construct(100, Sizes::Small, {}, {}, false);
  Host().RunSeconds(3.0);
  const float halfHeight = boss->TargetSize().y * 0.5f;
  EXPECT_LT(boss->Position().y + halfHeight, VIEW_TOP);
  // Allows up to six seconds for the drop to begin, then two for it to end.
  ASSERT_TRUE(Host().RunUntil([&] { return boss->ToBottom(); }, 30 * 6));
  const double dropStart = Now();
  ASSERT_TRUE(Host().RunUntil([&] { return !boss->ToBottom(); }, 30 * 2));
  EXPECT_LT(Now() - dropStart, 0.8);
  // The boss passes through the trigger on its way, yet the hit counts once.
  EXPECT_EQ(rec.playerDamage, 1);
  EXPECT_LT(boss->Position().y - halfHeight, GROUND_LINE);
  Host().RunSeconds(2.0);
  // Two seconds after the drop it is back at its patrol height of 1.
  EXPECT_FLOAT_EQ(boss->Position().y, 1.0f);
}

}  // namespace
