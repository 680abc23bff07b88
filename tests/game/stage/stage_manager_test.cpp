/*
 * Plays stages through a StageManager supplied by the shared fixture and checks the numbers it
 * derives and the events it raises. A typical test moves the stage number forward, calls Begin,
 * adds enemies with Spawn and hurts them with Hit, then reads the CurrentStage record and the
 * money, score and stage number held in assets. Stages end by victory, defeat or Interrupt, and
 * the tests pin the order in which progress, finish and payment happen. Tests that begin stages in
 * a loop interrupt each one before the next, because a running timer survives a second Begin.
 */
#include "game/stage/stage_manager.h"

#include <gtest/gtest.h>

#include "tests/game/stage/stage_fixture.h"

using namespace Halvorn;
using halvorn_test::ContractEnemy;
using platform::Object;
using Orvelkit::EventSystem::EventArgs;

namespace {

class StageManagerTest : public halvorn_test::StageTest {
 protected:
  // Climbs one completed stage at a time and never goes back: when the number is already at or
  // past the target, nothing happens. Tables of stages in these tests must therefore be in
  // ascending order.
  void SetStage(int number) {
    while (assets.stageNumber->Current() < number) assets.stageNumber->StageComplete();
  }
  // Raises bought levels: the damage and shooting-speed characteristics.
  void Buy(Characteristic* c, int steps) {
    for (int i = 0; i < steps; ++i) c->Upgrade();
  }
  std::vector<std::string> trace;
};

// Turns each event into a line of text in a trace owned by the test. Finish also reads the balance
// and the stage number at the moment it is called, so the text shows what had already changed when
// the event was raised.
struct Tracer {
  std::vector<std::string>* trace;
  Currency* money;
  PlayerStageNumber* stage;
  void Finish(Object*, const Events::StageFinishData& d) {
    trace->push_back(std::string("finish:") + ToString(d.Result()) + " reward " + std::to_string(d.MoneyReward()) +
                     " money " + std::to_string(money->Current()) + " stage " + std::to_string(stage->Current()));
  }
  void Progress(Object*, const Events::ProgressData& d) { trace->push_back("progress:" + std::to_string(d.Progress)); }
  void Start(Object*, const EventArgs*) { trace->push_back("start"); }
  void Health(Object*, const int& h) { trace->push_back("health:" + std::to_string(h)); }
};

TEST_F(StageManagerTest, FirstStageWithoutUpgrades) {
  manager->Begin();
  const Stage* s = manager->CurrentStage();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->Number(), 1);
  EXPECT_EQ(s->EnemyCount(), 31);
  EXPECT_EQ(s->MinEnemyHealth(), 1);
  EXPECT_EQ(s->MaxEnemyHealth(), 1);
  EXPECT_EQ(s->Health(), 5);
  EXPECT_FALSE(s->IsBossStage());
}

TEST_F(StageManagerTest, MaximumEnemyHealthFollowsBoughtUpgradesAndTowers) {
  SetStage(10);
  EXPECT_EQ(manager->CalculateMaxEnemyHealth(), 10);  // nothing bought: max = min = stage
  Buy(assets.damage, 2);         // +20 over the initial 100 (step 10)
  Buy(assets.shootingSpeed, 2);  // +2
  // X = (20 / 100 + 1) x 2 = 2.4; round((2.4 x 0.15 + 1) x 10) = round(13.6) = 14
  EXPECT_EQ(manager->CalculateMaxEnemyHealth(), 14);
  // Five times the 14 that ordinary enemies may reach with the same upgrades.
  EXPECT_EQ(manager->CalculateBossHealth(), 70);
  // A tower at level 1 adds nothing, whatever its parameters.
  assets.leftTower->damage._initialValue = 9999;
  EXPECT_EQ(manager->CalculateMaxEnemyHealth(), 14);
}

TEST_F(StageManagerTest, BossStagesAreEveryFifth) {
  for (auto [stage, boss] : std::vector<std::pair<int, bool>>{{4, false}, {5, true}, {6, false}, {10, true}}) {
    SetStage(stage);
    manager->Begin();
    EXPECT_EQ(manager->CurrentStage()->IsBossStage(), boss) << stage;
    // Ends the stage's timer before the next Begin, which would otherwise leave it ticking into
    // the new record.
    manager->Interrupt();
  }
}

TEST_F(StageManagerTest, GetMaxSizeByRemainingQuota) {
  // The fresh manager at the end skips this call and stays at size 1, so the larger bounds below
  // depend on it.
  manager->EnableDifferentEnemies();
  manager->Begin();
  Stage* s = manager->CurrentStage();
  struct Case {
    int remaining, bound;
  } cases[] = {{31, 4}, {14, 3}, {7, 3}, {6, 2}, {2, 1}, {1, 1}, {0, 0}};
  for (const Case& c : cases) {
    // Sets the remaining quota directly instead of spawning: for 14 left the count becomes 31 - 14
    // = 17. A size is offered only while its whole split tree still fits, so 14 stops at 3 because
    // a Huge tree counts 15, and 7 still gives 3 where 6 gives 2.
    s->SetSpawnedEnemyCount(s->EnemyCount() - c.remaining);
    EXPECT_EQ(manager->GetMaxSize(), c.bound) << c.remaining << " remaining";
  }
  manager->Interrupt();
  StageManager fresh;  // the easy regime allows only small enemies
  EXPECT_EQ(fresh.GetMaxSize(), 1);
}

TEST_F(StageManagerTest, CrowdWeightCountsEachEnemyBySize) {
  manager->Begin();
  Spawn(1, Sizes::Small);
  // Marked as a child, as are the next two, so it uses up none of the spawn quota; its weight in
  // the crowd depends on size alone.
  Spawn(1, Sizes::Medium, false, true);
  Spawn(1, Sizes::Large, false, true);
  Spawn(1, Sizes::Huge, false, true);
  // Small weighs 2, Medium 3, Large 5 and Huge 9, in the order they were spawned.
  EXPECT_EQ(manager->CalculateEnemiesCount(), 2 + 3 + 5 + 9);
}

TEST_F(StageManagerTest, ACommonStageCountsSpawnsByTheirWholeSplitTree) {
  manager->Begin();
  int lastSpawned = 0;
  struct Counter {
    int* n;
    void On(Object*, const EventArgs*) { ++*n; }
  } counter{&lastSpawned};
  // Raised once the spawned count reaches the stage's quota of 31, not for each enemy.
  assets.lastEnemySpawned->Subscribe<&Counter::On>(&counter);
  Spawn(1, Sizes::Huge);   // 15
  Spawn(1, Sizes::Small);  // 1
  Spawn(1, Sizes::Small, false, /*child=*/true);  // children count nothing
  EXPECT_EQ(manager->CurrentStage()->SpawnedEnemyCount(), 16);
  EXPECT_EQ(lastSpawned, 0);
  // 16 + 15 = 31 meets the quota exactly, although only three enemies that count were spawned.
  Spawn(1, Sizes::Huge);  // 31: the quota is in play
  EXPECT_EQ(lastSpawned, 1);
}

TEST_F(StageManagerTest, TheLastKillRaisesProgressThenVictoryThenPaysAndTheStageAdvancesDuringTheRaise) {
  Tracer tracer{&trace, assets.money, assets.stageNumber};
  // Subscribed after the manager's own handler: it sees the advanced number,
  // and the balance before the reward.
  assets.stageFinish->Subscribe<&Tracer::Finish>(&tracer);
  // Health 1 and damage 1 make each hit below a kill, and each hit also reports progress.
  assets.progressChange->Subscribe<&Tracer::Progress>(&tracer);
  manager->Begin();
  const int moneyBefore = assets.money->Current();
  std::vector<ContractEnemy*> field;
  for (int i = 0; i < 31; ++i) field.push_back(Spawn(1, Sizes::Small));
  for (int i = 0; i < 30; ++i) Hit(field[i], 1);
  // Drops the reports of the first 30 kills, so the indexes below refer to the last hit alone.
  trace.clear();
  Hit(field[30], 1);
  ASSERT_EQ(trace.size(), 3u);
  // The hit reports before its own kill is counted, hence 30 of 31; the kill then raises the full
  // 1. Both sides are compared as text with six decimals.
  EXPECT_EQ(trace[0], "progress:" + std::to_string(30.0f / 31.0f));  // the hit's own progress report
  EXPECT_EQ(trace[1], "progress:" + std::to_string(1.0f));
  EXPECT_EQ(trace[2], "finish:Victory reward 50 money " + std::to_string(moneyBefore) + " stage 2");
  EXPECT_EQ(assets.money->Current(), moneyBefore + 50);
  EXPECT_EQ(assets.stageNumber->Current(), 2);
  // The record of the finished stage stays current after the number has moved on, until the next
  // Begin.
  EXPECT_EQ(manager->CurrentStage()->DeadEnemyCount(), 31);
  EXPECT_TRUE(manager->Enemies().empty());
}

TEST_F(StageManagerTest, ADefeatPaysAThirdOfTheProgressRewardAndResetsTheRunningScore) {
  // Without this, health would drop through zero and no defeat would be raised.
  manager->DisableImmortal();
  SetStage(3);
  manager->Begin();
  // 10 health outlasts the hit of 4, so no kill has been counted when the defeat comes.
  auto* enemy = Spawn(10, Sizes::Small);
  Hit(enemy, 4);
  // Overrides the progress made by the hit, so that the reward can be worked out from a round
  // half.
  manager->CurrentStage()->SetProgress(0.5f);
  const int best = assets.score->Maximum();
  const int moneyBefore = assets.money->Current();
  Tracer tracer{&trace, assets.money, assets.stageNumber};
  assets.playerHealthChange->Subscribe<&Tracer::Health>(&tracer);
  assets.stageFinish->Subscribe<&Tracer::Finish>(&tracer);
  for (int i = 0; i < 5; ++i) assets.playerGetDamage->Invoke(nullptr, 1);
  // round(0.5 x 150) / 3 = 75 / 3 = 25
  EXPECT_EQ(trace.back(), "finish:Defeat reward 25 money " + std::to_string(moneyBefore) + " stage 3");
  // Five hits of 1 take the 5 health down to 0, so the fifth health entry, at index 4, comes
  // before the finish.
  EXPECT_EQ(trace[4], "health:0");
  EXPECT_EQ(assets.money->Current(), moneyBefore + 25);
  EXPECT_EQ(assets.score->Current(), 0);
  // The defeat clears the running score but leaves the best one as it was.
  EXPECT_EQ(assets.score->Maximum(), best);
  EXPECT_EQ(assets.stageNumber->Current(), 3);
}

TEST_F(StageManagerTest, RewardsRoundHalvesToEven) {
  struct Case {
    int stage;
    float progress;
    int reward;
  } cases[] = {{1, 1.0f, 50}, {1, 0.05f, 2}, {1, 0.07f, 4}, {1, 0.0f, 0}, {2, 0.025f, 2}};
  // 0.05 x 50 = 2.5 -> 2; 0.07 x 50 = 3.5 -> 4; 0.025 x 100 = 2.5 -> 2
  for (const Case& c : cases) {
    // The only case for stage 2 stands last, since the number cannot be lowered again.
    SetStage(c.stage);
    manager->Begin();
    manager->CurrentStage()->SetProgress(c.progress);
    EXPECT_EQ(manager->CalcMoneyReward(), c.reward) << c.stage << " at " << c.progress;
    manager->Interrupt();
  }
}

TEST_F(StageManagerTest, WhileImmortalHealthMayGoBelowZeroWithoutAnEnd) {
  manager->Begin();
  int finishes = 0;
  struct Counter {
    int* n;
    void On(Object*, const Events::StageFinishData&) { ++*n; }
  } counter{&finishes};
  assets.stageFinish->Subscribe<&Counter::On>(&counter);
  // Seven hits against 5 health end at -2; the fixture's manager is still immortal because
  // DisableImmortal was not called.
  for (int i = 0; i < 7; ++i) assets.playerGetDamage->Invoke(nullptr, 1);
  EXPECT_EQ(manager->CurrentStage()->Health(), -2);
  EXPECT_EQ(finishes, 0);
  manager->SetPause(true);
  assets.playerGetDamage->Invoke(nullptr, 1);
  EXPECT_EQ(manager->CurrentStage()->Health(), -2);  // ignored entirely while paused
}

TEST_F(StageManagerTest, BossStageProgressComesFromBossHitsOnlyAndCanPassOne) {
  SetStage(5);
  manager->Begin();
  auto* boss = Spawn(100, Sizes::Small, /*boss=*/true);
  auto* minion = Spawn(1, Sizes::Small);
  Hit(minion, 1);
  // Killing a minion on a boss stage moves neither the dead count nor the progress.
  EXPECT_EQ(manager->CurrentStage()->DeadEnemyCount(), 0);
  EXPECT_FLOAT_EQ(manager->CurrentStage()->Progress(), 0.0f);
  Hit(boss, 60, true);
  EXPECT_FLOAT_EQ(manager->CurrentStage()->Progress(), 0.6f);
  const int moneyBefore = assets.money->Current();
  platform::Log::Capture quiet;  // no fountain in this scene: the coin burst is logged as missing
  // Overkill is not cut off: 60 + 43 = 103 damage against 100 health gives 1.03, and the reward
  // grows with it.
  Hit(boss, 43, true);  // -3 left: progress 1.03
  EXPECT_NEAR(manager->CurrentStage()->Progress(), 1.03f, 1e-6f);
  EXPECT_EQ(manager->Boss(), nullptr);
  // round(1.03 x 250) = 258 (257.5 rounds to even 258)
  EXPECT_EQ(assets.money->Current(), moneyBefore + 258);
}

TEST_F(StageManagerTest, InterruptRemovesEveryEnemyAndTheBossWithoutCountingKills) {
  SetStage(5);
  manager->Begin();
  Spawn(50, Sizes::Small, true);
  for (int i = 0; i < 5; ++i) Spawn(1, Sizes::Small);
  int removals = 0;
  struct Counter {
    int* n;
    // A kill would add 100 and a plain removal adds 1, so the total of 6 below proves five minions
    // and one boss left without a single kill.
    void On(Object*, const Events::EnemyDestroyData& d) { *n += d.Destroyed() ? 100 : 1; }
  } counter{&removals};
  assets.enemyDestroy->Subscribe<&Counter::On>(&counter);
  assets.bossDestroy->Subscribe<&Counter::On>(&counter);
  const int money = assets.money->Current();
  manager->Interrupt();
  EXPECT_EQ(removals, 6);
  EXPECT_TRUE(manager->Enemies().empty());
  EXPECT_EQ(manager->Boss(), nullptr);
  EXPECT_EQ(assets.money->Current(), money);
  EXPECT_EQ(manager->CurrentStage()->DeadEnemyCount(), 0);
}

TEST_F(StageManagerTest, InterruptEndsEvenWhenRemovedEnemiesStayListed) {
  manager->Begin();
  auto* stuck = Spawn(1, Sizes::Small);
  // Interrupt normally relies on that event to take an enemy off the list. Here it must notice
  // that the list does not shrink, warn, and empty it without looping forever.
  stuck->destroyAsset = nullptr;  // its destroy event reaches nobody
  platform::Log::Capture log;
  manager->Interrupt();
  EXPECT_TRUE(manager->Enemies().empty());
  EXPECT_TRUE(log.Has(platform::LogLevel::Warning, "stayed listed"));
}

TEST_F(StageManagerTest, BeginRestartsSpawningButKeepsARunningTimer) {
  manager->Begin();
  Host().RunSeconds(1.0);
  const float before = manager->CurrentStage()->Duration();
  EXPECT_NEAR(before, 1.0f, 0.21f);
  manager->Begin();  // no interrupt: the old timer keeps counting into the new record
  Host().RunSeconds(1.0);
  // Two timers tick into the new stage now: callers interrupt before they begin.
  EXPECT_NEAR(manager->CurrentStage()->Duration(), 2.0f, 0.41f);
}

TEST_F(StageManagerTest, TheTimerCountsRealTimeAlsoWhileGameTimeStands) {
  manager->Begin();
  // Stops game time completely; the duration must still grow by the full two seconds.
  platform::Time::SetTimeScale(0.0f);
  Host().RunSeconds(2.0);
  EXPECT_NEAR(manager->CurrentStage()->Duration(), 2.0f, 0.21f);
}

}  // namespace
