// Every persistent value, written in one run and read by new assets in the
// next run on the same data folder.

#include <gtest/gtest.h>

#include "game/progress/characteristic.h"
#include "game/progress/currency.h"
#include "game/progress/player_score.h"
#include "game/progress/player_stage_number.h"
#include "game/progress/settings.h"
#include "game/progress/tower_entity.h"
#include "tests/game/progress/progress_fixture.h"

using namespace Halvorn;

namespace {

class PersistenceTest : public halvorn_test::ProgressTest {
 protected:
  // Plain pointers to assets created through the engine. Restart replaces that engine, so a set
  // made before it must not be used afterwards.
  struct Assets {
    Currency* coins;
    PlayerScore* score;
    PlayerStageNumber* stage;
    Characteristic* damage;
    TowerEntity* tower;
    Settings* settings;
  };
  // The game's content set-up: the same keys and editor values at every start.
  Assets Make() {
    // Settings takes no key here; it stores its values under fixed names, which the last test
    // lists.
    Assets a{Asset<Currency>("coins"),         Asset<PlayerScore>("score"),  Asset<PlayerStageNumber>("stage"),
             Asset<Characteristic>("damage"), Asset<TowerEntity>("tower_right"), Asset<Settings>()};
    a.coins->_initialValue = 10;
    a.score->_maximumKey = "best_score";
    a.damage->_initialValue = 3;
    a.damage->_upgradeStep = 2;
    a.tower->damage._initialValue = 4;
    a.tower->damage._upgradeStep = 1;
    a.tower->attackSpeed._initialValue = 50;
    a.tower->attackSpeed._upgradeStep = 5;
    return a;
  }
};

TEST_F(PersistenceTest, EveryValueReadsBackAfterARestart) {
  {
    Assets a = Make();
    a.coins->Add(90);
    a.coins->Subtract(25);
    a.score->Report(500);
    // The lower second score replaces the current one but must leave the maximum at 500.
    a.score->Report(120);
    a.stage->StageComplete();
    a.stage->StageComplete();
    a.damage->Upgrade();
    // Ten upgrades take the level from 1 to 11 and damage from 4 to 14, one step each time, but
    // attack speed moves only one step in all, from 50 to 55.
    for (int i = 0; i < 10; ++i) a.tower->Upgrade();
    a.settings->SetSound(false);
    a.settings->SetVibration(false);
    a.settings->SetLanguage("RU");
  }
  // The device language is English, so the Russian read back below can only come from the stored
  // setting.
  Restart(platform::SystemLanguage::English);
  Assets b = Make();
  // The initial 10 plus 90 minus 25. The initial value must not be added again on top of the
  // stored balance.
  EXPECT_EQ(b.coins->Current(), 75);
  EXPECT_EQ(b.score->Current(), 120);
  EXPECT_EQ(b.score->Maximum(), 500);
  EXPECT_EQ(b.stage->Current(), 3);
  EXPECT_EQ(b.damage->Current(), 5);
  EXPECT_EQ(b.tower->Level(), 11);
  EXPECT_EQ(*b.tower->Damage().Current(), 14);
  EXPECT_EQ(*b.tower->AttackSpeed().Current(), 55);
  EXPECT_FALSE(b.settings->Sound());
  EXPECT_FALSE(b.settings->Vibration());
  EXPECT_EQ(b.settings->Language(), "RU");
  EXPECT_EQ(Texts().Language(), "RU");
}

TEST_F(PersistenceTest, ReadingEverythingWritesNothing) {
  {
    Assets a = Make();
    (void)a.coins->Current();
    (void)a.score->Current();
    (void)a.score->Maximum();
    (void)a.stage->GetNextStageInfo();
    (void)a.damage->UpgradePrice();
    (void)a.tower->UpgradePrice();
    (void)a.tower->AttackSpeed();
    (void)a.settings->Sound();
    (void)a.settings->Vibration();
    (void)a.settings->Language();
  }
  // Checking after a restart also catches a write that is put off until shutdown.
  Restart();
  // The tower is checked under two names, its own key and that key with the "_LVL" suffix, so
  // neither entry may appear after a mere read.
  for (const char* key : {"coins", "score", "best_score", "stage", "damage", "tower_right", "tower_right_LVL", "sound",
                          "vibro", "lang"})
    EXPECT_FALSE(Store().HasKey(key)) << key;
}

}  // namespace
