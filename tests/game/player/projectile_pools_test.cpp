/*
 * Checks that the player and tower pools each serve copies from their own resource folder and
 * report a duplicate template name. It builds on the plain headless fixture, since no camera,
 * touch or physics is involved. Templates are registered before a pool component is added, because
 * the pool collects its folder when it is created.
 */
#include "game/player/projectile_pools.h"

#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "tests/support/headless_fixture.h"

using namespace platform;
using Halvorn::PlayerProjectile;
using Halvorn::PlayerProjectilesPool;
using Halvorn::TowerProjectile;
using Halvorn::TowerProjectilesPool;

namespace {

using ProjectilePoolsTest = halvorn_test::HeadlessTest;

TEST_F(ProjectilePoolsTest, EachPoolLoadsItsOwnFolderAndMakesActiveChildCopies) {
  Resources::Register("Player/Character/Projectiles", "BasePlayerProjectile",
                      [](GameObject& go) { go.AddComponent<PlayerProjectile>(); });
  Resources::Register("Player/Castle/Prefabs/Projectiles", "CannonKernel",
                      [](GameObject& go) { go.AddComponent<TowerProjectile>(); });
  auto* players = GameObject::Create("Players")->AddComponent<PlayerProjectilesPool>();
  auto* towers = GameObject::Create("Towers")->AddComponent<TowerProjectilesPool>();

  PlayerProjectile* shot = players->Obtain("BasePlayerProjectile");
  // Obtain accepts the name with the (Clone) suffix too, so the name of an existing copy can be
  // used to ask for another.
  TowerProjectile* kernel = towers->Obtain("CannonKernel(Clone)");
  EXPECT_EQ(shot->gameObject()->Name(), "BasePlayerProjectile(Clone)");
  EXPECT_EQ(shot->transform()->Parent(), players->transform());
  EXPECT_TRUE(kernel->gameObject()->ActiveInHierarchy());
  EXPECT_EQ(kernel->transform()->Parent(), towers->transform());
  // The kernel is registered, but in the other pool's folder, so the player pool refuses the name
  // with an exception.
  EXPECT_THROW(players->Obtain("CannonKernel"), InvalidOperationException);
}

// The same name is registered twice in one folder, which makes a lookup by name ambiguous. Adding
// the pool alone must log the error; no projectile is requested.
TEST_F(ProjectilePoolsTest, TwoTemplatesOfOneNameStopThePoolWithTheProjectileMessage) {
  for (int i = 0; i < 2; ++i)
    Resources::Register("Player/Castle/Prefabs/Projectiles", "CannonKernel",
                        [](GameObject& go) { go.AddComponent<TowerProjectile>(); });
  // Opened before the pool is added, since the message is logged during that call.
  Log::Capture capture;
  GameObject::Create("Towers")->AddComponent<TowerProjectilesPool>();
  EXPECT_EQ(capture.Count(LogLevel::Error, "There is more then one 'CannonKernel' prefab of health bar in the folder"),
            1);
}

}  // namespace
