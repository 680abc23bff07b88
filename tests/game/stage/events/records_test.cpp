/*
 * Checks the data records that stage events carry, and one awkward case of nested events. The
 * records are built and read back field by field. The last test raises one event from inside a
 * handler of another and unsubscribes from the outer one while it is still running.
 */
#include "game/stage/events/records.h"

#include <gtest/gtest.h>

#include "game/enemies/enemy_contract.h"
#include "game/stage/events/game_events.h"

using namespace Halvorn::Events;

namespace {

TEST(RecordsTest, RecordsKeepWhatTheirConstructorsWereGiven) {
  // Health is kept below zero as given and not clamped: a hit of 10 on 4 health leaves -6, with 4
  // counted as damage.
  DamageData damage(4, -6, 4);
  EXPECT_EQ(damage.Damage, 4);
  EXPECT_EQ(damage.Health, -6);
  EXPECT_EQ(damage.MaxHealth, 4);

  auto* enemy = reinterpret_cast<Halvorn::AbstractEnemy*>(0x10);  // identity only, never used
  EnemyCreateData created(enemy, true);
  EXPECT_EQ(created.Enemy(), enemy);
  EXPECT_TRUE(created.IsChild());
  EnemyDestroyData removed(enemy, false);
  EXPECT_EQ(removed.Enemy(), enemy);
  EXPECT_FALSE(removed.Destroyed());

  ProgressData progress(120, 0.5f);
  EXPECT_EQ(progress.Score, 120);
  EXPECT_FLOAT_EQ(progress.Progress, 0.5f);

  StageFinishData finish(StageResult::Defeat, 7, 0.25f, 300, 58, 83.4f);
  EXPECT_EQ(finish.Result(), StageResult::Defeat);
  EXPECT_EQ(finish.Number(), 7);
  EXPECT_FLOAT_EQ(finish.Progress(), 0.25f);
  EXPECT_EQ(finish.Score(), 300);
  EXPECT_EQ(finish.MoneyReward(), 58);
  EXPECT_FLOAT_EQ(finish.Time(), 83.4f);
}

// Pins the numbers as well as the names, so reordering the enumerators fails here.
TEST(RecordsTest, StageResultValuesAndNames) {
  EXPECT_EQ(static_cast<int>(StageResult::None), -1);
  EXPECT_EQ(static_cast<int>(StageResult::Victory), 0);
  EXPECT_EQ(static_cast<int>(StageResult::Defeat), 1);
  EXPECT_STREQ(ToString(StageResult::Victory), "Victory");
  EXPECT_STREQ(ToString(StageResult::Defeat), "Defeat");
}

// Logs a finish as the stage number and a destroy as -1, so one list shows the order of both.
struct FinishWatcher {
  std::vector<int>* seen;
  OnEnemyDestroy* destroyAsset;
  void OnFinish(platform::Object*, const StageFinishData& data) {
    seen->push_back(data.Number());
    // Unsubscribing from the outer event while it is being raised.
    destroyAsset->Unsubscribe<&FinishWatcher::OnDestroyed>(this);
  }
  void OnDestroyed(platform::Object*, const EnemyDestroyData&) { seen->push_back(-1); }
};

// Raises the finish event from within the destroy event, which nests the two.
struct Raiser {
  OnStageFinish* finish;
  void OnDestroyed(platform::Object*, const EnemyDestroyData&) {
    finish->Invoke(nullptr, StageFinishData(StageResult::Victory, 3, 1.0f, 0, 150, 10.0f));
  }
};

TEST(RecordsTest, AStageFinishHandlerThatLeavesEnemyDestroyStillGetsThatRaise) {
  std::vector<int> seen;
  OnEnemyDestroy destroy{"destroy"};
  OnStageFinish finish{"finish"};
  Raiser raiser{&finish};
  FinishWatcher watcher{&seen, &destroy};
  // The raiser has to subscribe before the watcher. That way the watcher unsubscribes before its
  // own turn in the outer raise, which must still reach it.
  destroy.Subscribe<&Raiser::OnDestroyed>(&raiser);
  destroy.Subscribe<&FinishWatcher::OnDestroyed>(&watcher);
  finish.Subscribe<&FinishWatcher::OnFinish>(&watcher);
  destroy.Invoke(nullptr, EnemyDestroyData(nullptr, true));
  EXPECT_EQ(seen, (std::vector<int>{3, -1}));  // finish first, then the rest of the outer raise
  seen.clear();
  destroy.Invoke(nullptr, EnemyDestroyData(nullptr, true));
  // On the second raise the watcher is gone from the destroy event, so only the finish is seen.
  // Its handler unsubscribes again, which must do no harm.
  EXPECT_EQ(seen, (std::vector<int>{3}));
}

}  // namespace
