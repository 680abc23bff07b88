/*
 * Checks that the pools for common enemies and for bosses each serve only their own folder, and
 * that copies come out active, named after their template and parented to the pool. Templates are
 * registered first and the pools created afterwards. Asking a pool for the other one's template
 * throws, and two templates of one name in a folder lead to an error in the log.
 */
#include "game/enemies/enemies_pool.h"

#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "tests/game/enemies/enemies_fixture.h"

using namespace enemies_test;
using Halvorn::BossesPool;
using Halvorn::CommonEnemiesPool;

namespace {

class EnemiesPoolTest : public EnemiesTest {};

TEST_F(EnemiesPoolTest, EachPoolServesItsOwnFolderWithActiveChildCopies) {
  platform::Resources::Register("Enemies/Common", "Enemy", [](GameObject& go) {
    // A bare template without body or events is enough, because its copies are only obtained and
    // released here, never constructed for play.
    go.AddComponent<Enemy>()->_characteristics = go.AddComponent<EnemyCharacteristics>();
  });
  platform::Resources::Register("Enemies/Bosses/Ice", "BossIce", [](GameObject& go) {
    GameObject::Create("Sprite", go.transform());
    go.AddComponent<Boss>()->_characteristics = go.AddComponent<EnemyCharacteristics>();
  });
  auto* enemies = GameObject::Create("Enemies")->AddComponent<CommonEnemiesPool>();
  auto* bosses = GameObject::Create("Bosses")->AddComponent<BossesPool>();

  // Asks by the name a copy would carry; the pool has to find the plain template behind it.
  Enemy* enemy = enemies->Obtain("Enemy(Clone)");
  ASSERT_NE(enemy, nullptr);
  EXPECT_EQ(enemy->gameObject()->Name(), "Enemy(Clone)");
  EXPECT_EQ(enemy->transform()->Parent(), enemies->transform());
  EXPECT_TRUE(enemy->gameObject()->ActiveInHierarchy());
  Boss* boss = bosses->Obtain("BossIce");
  EXPECT_EQ(boss->transform()->Parent(), bosses->transform());

  enemies->Release(enemy);
  EXPECT_FALSE(enemy->gameObject()->ActiveSelf());
  // The same pointer shows that the released copy was reused and no second one was made.
  EXPECT_EQ(enemies->Obtain("Enemy"), enemy);

  try {
    // BossIce is registered, but in the other folder, so it has to be refused like an unknown
    // name. The message also gives the type this pool serves.
    enemies->Obtain("BossIce");
    FAIL();
  } catch (const platform::InvalidOperationException& e) {
    EXPECT_STREQ(e.what(), "Pool does not support BossIce as Halvorn.Enemy");
  }
  try {
    bosses->Obtain("Enemy");
    FAIL();
  } catch (const platform::InvalidOperationException& e) {
    EXPECT_STREQ(e.what(), "Pool does not support Enemy as Halvorn.Boss");
  }
}

TEST_F(EnemiesPoolTest, TwoTemplatesOfOneNameStopTheLoadingWithThePrefabMessage) {
  for (int i = 0; i < 2; ++i)
    platform::Resources::Register("Enemies/Common", "Enemy", [](GameObject& go) {
      go.AddComponent<Enemy>()->_characteristics = go.AddComponent<EnemyCharacteristics>();
    });
  // Has to be listening before the pool is added, because the message is expected during that very
  // call; no frame is run afterwards.
  platform::Log::Capture log;
  GameObject::Create("Enemies")->AddComponent<CommonEnemiesPool>();
  EXPECT_TRUE(log.Has(platform::LogLevel::Error, "There is more then one 'Enemy' prefab in the folder"));
}

}  // namespace
