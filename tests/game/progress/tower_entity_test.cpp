/*
 * Checks a tower whose level drives its damage, attack speed and upgrade price. Upgrade moves the
 * level, which is stored under the asset name plus a suffix, and the parameters must come out the
 * same whether they were followed live or rebuilt from the stored level after a restart. Tests set
 * the tuning fields right after making the asset, before the first read of a parameter.
 */
#include "game/progress/tower_entity.h"

#include <gtest/gtest.h>

#include <limits>

#include "tests/game/progress/progress_fixture.h"

using namespace Halvorn;
using halvorn_test::Recorder;

namespace {

class TowerTest : public halvorn_test::ProgressTest {
 protected:
  // A new asset, as the game makes it at every start.
  TowerEntity* Tower() {
    // With these numbers, damage at level n is 5 + 2 * (n - 1).
    TowerEntity* t = Asset<TowerEntity>("tower_left");
    t->damage._initialValue = 5;
    t->damage._upgradeStep = 2;
    t->attackSpeed._initialValue = 100;
    t->attackSpeed._upgradeStep = 10;
    return t;
  }
};

TEST_F(TowerTest, AFreshInstallIsAtLevelOneAndWritesNothing) {
  TowerEntity* t = Tower();
  EXPECT_EQ(t->Level(), 1);
  EXPECT_EQ(*t->Damage().Current(), 5);
  EXPECT_EQ(*t->AttackSpeed().Current(), 100);
  EXPECT_FALSE(Store().HasKey("tower_left_LVL"));
  EXPECT_FALSE(Store().HasKey("tower_left"));
}

TEST_F(TowerTest, TheLevelIsStoredUnderTheKeyWithTheLevelSuffixAndSurvivesARestart) {
  Tower()->Upgrade();
  EXPECT_EQ(Store().GetInt("tower_left_LVL"), 2);
  EXPECT_FALSE(Store().HasKey("tower_left"));
  Restart();
  TowerEntity* again = Tower();
  EXPECT_EQ(again->Level(), 2);
  // One upgrade above the initial 5 gives 7, so the restored level also brings back its damage.
  EXPECT_EQ(*again->Damage().Current(), 7);
}

TEST_F(TowerTest, DamageGrowsOneStepPerLevel) {
  TowerEntity* t = Tower();
  EXPECT_EQ(*t->Damage().Current(), 5);
  t->Upgrade();
  EXPECT_EQ(*t->Damage().Current(), 7);
  t->Upgrade();
  EXPECT_EQ(*t->Damage().Current(), 9);
}

// Attack speed 100 at level 1 with a step of 10: one step at every tenth level.
struct SpeedCase {
  int level;
  int attackSpeed;
  int damage;
};

class AttackSpeedTest : public TowerTest, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(AttackSpeedTest, IsTheSameAfterUpgradesAndAfterARestart) {
  const SpeedCase& c = GetParam();
  TowerEntity* played = Tower();
  (void)played->AttackSpeed();  // shown in the upgrade panel before the first purchase
  // Starts at 1 because a fresh tower is already at level 1; reaching level 10 takes nine
  // upgrades.
  for (int level = 1; level < c.level; ++level) played->Upgrade();
  ASSERT_EQ(played->Level(), c.level);
  EXPECT_EQ(*played->AttackSpeed().Current(), c.attackSpeed) << "while playing";
  EXPECT_EQ(*played->Damage().Current(), c.damage) << "while playing";

  Restart();
  TowerEntity* restarted = Tower();
  EXPECT_EQ(restarted->Level(), c.level);
  EXPECT_EQ(*restarted->AttackSpeed().Current(), c.attackSpeed) << "after a restart";
  EXPECT_EQ(*restarted->Damage().Current(), c.damage) << "after a restart";
}

// Here no parameter is read before the upgrades, so the first read happens at the final level
// instead of following each step.
TEST_P(AttackSpeedTest, IsTheSameWhenFirstReadAfterTheUpgrades) {
  const SpeedCase& c = GetParam();
  TowerEntity* t = Tower();
  for (int level = 1; level < c.level; ++level) t->Upgrade();
  EXPECT_EQ(*t->AttackSpeed().Current(), c.attackSpeed);
}

// Levels 9, 10 and 11 surround the first speed step, and 19 and 20 the second. At level 31 three
// steps have passed, giving 100 + 3 * 10 = 130, while damage is 5 + 2 * 30 = 65.
INSTANTIATE_TEST_SUITE_P(Levels, AttackSpeedTest,
                         ::testing::Values(SpeedCase{1, 100, 5}, SpeedCase{2, 100, 7}, SpeedCase{9, 100, 21},
                                           SpeedCase{10, 110, 23}, SpeedCase{11, 110, 25}, SpeedCase{19, 110, 41},
                                           SpeedCase{20, 120, 43}, SpeedCase{31, 130, 65}),
                         [](const auto& info) { return "Level" + std::to_string(info.param.level); });

// The level indexes the preset list: level 1 costs 50 and level 2 costs 80. Level 3 is past the
// list and costs 80 * 1.1 = 88. At level 4, the maximum, the price is -1 and Upgrade does nothing,
// hence three notifications from five calls and a damage of 5 + 2 * 3 = 11.
TEST_F(TowerTest, PricesAreByLevelAndStopAtTheMaximumLevel) {
  TowerEntity* t = Tower();
  t->_presetPrices = {0, 50, 80};
  t->_maxLevel = 4;
  Recorder<int> upgrades;
  upgrades.Listen(t->OnUpgrade);
  std::vector<int> prices;
  for (int i = 0; i < 5; ++i) {
    prices.push_back(t->UpgradePrice());
    t->Upgrade();
  }
  EXPECT_EQ(prices, (std::vector<int>{50, 80, 88, -1, -1}));
  EXPECT_EQ(t->Level(), 4);
  EXPECT_EQ(upgrades.values.size(), 3u);
  EXPECT_EQ(*t->Damage().Current(), 11);
}

TEST_F(TowerTest, AComputedPriceIsCachedUntilTheNextUpgrade) {
  TowerEntity* t = Tower();
  EXPECT_EQ(t->UpgradePrice(), 12);
  t->_presetPrices = {0, 0, 0, 0};
  EXPECT_EQ(t->UpgradePrice(), 12);
  t->Upgrade();
  EXPECT_EQ(t->UpgradePrice(), 0);  // level 2 now reads the preset list
}

// Two billion levels at 1000 per step do not fit an int, so the damage must stop at the largest
// int instead of wrapping.
TEST_F(TowerTest, ALevelPastTheRangeOfTheParametersSaturates) {
  Store().SetInt("tower_left_LVL", 2000000000);
  TowerEntity* t = Tower();
  t->damage._upgradeStep = 1000;
  EXPECT_EQ(*t->Damage().Current(), std::numeric_limits<int>::max());
  EXPECT_EQ(t->UpgradePrice(), -1);  // far beyond the maximum level
}

}  // namespace
