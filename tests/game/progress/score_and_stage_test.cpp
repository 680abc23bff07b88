/*
 * Checks the running score, the best score and the stage number against the key-value store behind
 * them. The tests fill the store first where a saved state matters, then make the asset, act on
 * it, and compare three views of the result: what the asset returns, what the store holds and what
 * a listener on OnChange received. Reading a fresh asset must yield its defaults without creating
 * entries.
 */
#include <gtest/gtest.h>

#include "game/progress/player_score.h"
#include "game/progress/player_stage_number.h"
#include "game/progress/stage_info.h"
#include "tests/game/progress/progress_fixture.h"

using namespace Halvorn;
using halvorn_test::Recorder;

namespace {

class ScoreTest : public halvorn_test::ProgressTest {
 protected:
  // The running score is stored under the asset's own name, "score", and the best under
  // _maximumKey, so the tests can seed and inspect the two entries separately.
  PlayerScore* Score(bool allowNegative = true) {
    PlayerScore* s = Asset<PlayerScore>("score");
    s->_maximumKey = "best_score";
    s->_allowNegative = allowNegative;
    return s;
  }
};

TEST_F(ScoreTest, AFreshInstallReadsTheInitialValueForBothScoresAndWritesNothing) {
  PlayerScore* score = Score();
  score->_initialValue = 3;
  EXPECT_EQ(score->Current(), 3);
  EXPECT_EQ(score->Maximum(), 3);
  EXPECT_FALSE(Store().HasKey("score"));
  EXPECT_FALSE(Store().HasKey("best_score"));
}

struct ReportCase {
  const char* name;
  bool allowNegative;
  int current, best, reported;
  int expectedCurrent, expectedBest;
  bool notified;
};

class ReportTest : public ScoreTest, public ::testing::WithParamInterface<ReportCase> {};

TEST_P(ReportTest, SetsTheRunningScoreAndRaisesTheBestOnly) {
  const ReportCase& c = GetParam();
  // Both entries are in place before the asset is made, so its first read finds them.
  Store().SetInt("score", c.current);
  Store().SetInt("best_score", c.best);
  PlayerScore* score = Score(c.allowNegative);
  Recorder<int> changes;
  changes.Listen(score->OnChange);
  score->Report(c.reported);
  EXPECT_EQ(score->Current(), c.expectedCurrent);
  EXPECT_EQ(score->Maximum(), c.expectedBest);
  EXPECT_EQ(Store().GetInt("score"), c.expectedCurrent);
  EXPECT_EQ(Store().GetInt("best_score"), c.expectedBest);
  // Listeners get the running score, not the best: reporting 30 against a best of 50 records {30}.
  // A rejected report records nothing.
  EXPECT_EQ(changes.values, c.notified ? std::vector<int>{c.expectedCurrent} : std::vector<int>{});
}

// Without negatives, a report is dropped only when it is below the running score: from 40, 30 is
// ignored, while 40 is accepted and still notifies.
INSTANTIATE_TEST_SUITE_P(Cases, ReportTest,
                         ::testing::Values(ReportCase{"AboveTheBestUpdatesBoth", true, 10, 50, 70, 70, 70, true},
                                           ReportCase{"BelowTheBestKeepsIt", true, 10, 50, 30, 30, 50, true},
                                           ReportCase{"ADefeatResetsTheRunningScore", true, 40, 50, 0, 0, 50, true},
                                           ReportCase{"LowerIgnoredWithoutNegatives", false, 40, 50, 30, 40, 50,
                                                      false},
                                           ReportCase{"EqualAcceptedWithoutNegatives", false, 40, 50, 40, 40, 50,
                                                      true},
                                           ReportCase{"HigherAcceptedWithoutNegatives", false, 40, 50, 90, 90, 90,
                                                      true}),
                         [](const auto& info) { return std::string(info.param.name); });

using StageNumberTest = halvorn_test::ProgressTest;

TEST_F(StageNumberTest, StartsAtOneAndStepsOnWithANotification) {
  PlayerStageNumber* stage = Asset<PlayerStageNumber>("stage");
  EXPECT_EQ(stage->Current(), 1);
  EXPECT_FALSE(Store().HasKey("stage"));
  // Asking for the next stage only looks ahead; the number moves from 1 to 2 in StageComplete.
  EXPECT_EQ(stage->GetNextStageInfo().Number(), 2);
  Recorder<int> changes;
  changes.Listen(stage->OnChange);
  stage->StageComplete();
  EXPECT_EQ(changes.values, std::vector<int>{2});
  EXPECT_EQ(stage->GetCurrentStageInfo().Number(), 2);
  EXPECT_EQ(Store().GetInt("stage"), 2);
}

TEST(StageInfoTest, EveryFifthStageIsABossStage) {
  for (int n : {5, 10, 15, 100}) EXPECT_TRUE(StageInfo(n).IsBossStage()) << n;
  for (int n : {1, 2, 3, 4, 6, 7, 8, 9, 11, 99}) EXPECT_FALSE(StageInfo(n).IsBossStage()) << n;
}

}  // namespace
