/*
 * Plays whole stages through RunSim and checks the resulting report: the figures of the first
 * stage, repeatability for a given seed, progress carried over between runs, and the layout of the
 * JSON. Each test gets its own temporary folder, but a run uses it only when asked, so the other
 * runs do not share progress through it.
 */
#include "game/autoplay/sim.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/core/log.h"

using namespace Halvorn;

namespace {

class SimTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the six X characters in place, so the pattern must be a writable array and
    // not a pointer to a literal.
    char pattern[] = "/tmp/halvorn-sim-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  SimReport Run(int stages, uint64_t seed, bool inDir = false) {
    SimOptions o;
    o.stages = stages;
    o.seed = seed;
    // Without inDir the option keeps its default, and the fixture's folder is left unused.
    if (inDir) o.dataDir = dir;
    return RunSim(o);
  }
  std::filesystem::path dir;
  platform::Log::Capture quiet;
};

TEST_F(SimTest, TheFirstStagePlayedThroughTheGameSceneEndsInVictory) {
  const SimReport report = Run(1, 7);
  ASSERT_EQ(report.stages.size(), 1u);
  const StageReport& s = report.stages[0];
  EXPECT_EQ(s.number, 1);
  EXPECT_FALSE(s.boss);
  EXPECT_EQ(s.result, "Victory");
  EXPECT_EQ(s.quota, 31);
  EXPECT_EQ(s.kills, 31);
  EXPECT_FLOAT_EQ(s.progress, 1.0f);
  EXPECT_EQ(s.reward, 50);
  EXPECT_EQ(s.minEnemyHealth, 1);
  EXPECT_EQ(s.maxEnemyHealth, 1);
  EXPECT_GT(s.time, 10.0f);
  EXPECT_GT(s.shots, 31);
  // Every coin of the stage is in (picked up, or collected after the finish), then the reward.
  EXPECT_EQ(s.moneyAfter, s.moneyBefore + s.coinsWorth + s.reward);
  EXPECT_EQ(report.finalStageNumber, 2);
  // Stage 1 cannot be lost: whatever the hits, health may even go below zero.
  EXPECT_EQ(s.healthLeft, 5 - s.hitsTaken);
}

TEST_F(SimTest, TheSameSeedPlaysTheSameGame) {
  SimReport a = Run(2, 3), b = Run(2, 3);
  // Wall time is real elapsed time and differs between equal runs, so it is zeroed before the
  // reports are compared.
  a.wallSeconds = b.wallSeconds = 0.0;
  EXPECT_EQ(ReportJson(a), ReportJson(b));
  EXPECT_EQ(a.frames, b.frames);
}

TEST_F(SimTest, ProgressInADataFolderCarriesOverToTheNextRun) {
  const SimReport first = Run(1, 5, /*inDir=*/true);
  ASSERT_EQ(first.stages[0].result, "Victory");
  const SimReport second = Run(1, 5, /*inDir=*/true);
  EXPECT_EQ(second.stages[0].number, 2);
  // The money carried over is what was left at the end of the first run, after its purchases,
  // rather than the stage's own money_after.
  EXPECT_EQ(second.stages[0].moneyBefore, first.finalMoney);
  EXPECT_TRUE(std::filesystem::exists(dir / "preferences.db"));
  // Both runs reported their stages to the analytics file of that folder.
  std::ifstream in(dir / "analytics.jsonl");
  int starts = 0, finishes = 0;
  for (std::string line; std::getline(in, line);) {
    const auto j = nlohmann::json::parse(line);
    // Each comparison adds 0 or 1. Two runs of one stage each in the same folder must give two
    // starts and two finishes, which also shows that the second run appends to the file.
    starts += j["name"] == "level_start";
    finishes += j["name"] == "level_finish";
  }
  EXPECT_EQ(starts, 2);
  EXPECT_EQ(finishes, 2);
}

TEST_F(SimTest, TheReportCarriesEveryFieldInItsOrder) {
  // ordered_json keeps the order of the text; plain json would sort the keys and hide a change of
  // order.
  const auto json = nlohmann::ordered_json::parse(ReportJson(Run(1, 2)));
  std::vector<std::string> top;
  for (auto it = json.begin(); it != json.end(); ++it) top.push_back(it.key());
  EXPECT_EQ(top, (std::vector<std::string>{"seed", "frames", "wall_seconds", "stages", "final"}));
  const auto& stage = json["stages"][0];
  std::vector<std::string> keys;
  for (auto it = stage.begin(); it != stage.end(); ++it) keys.push_back(it.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"number", "boss", "result", "quota", "kills", "progress", "time", "reward",
                                            "min_enemy_health", "max_enemy_health", "damage", "damage_initial",
                                            "shooting_speed", "shooting_speed_initial", "towers", "money_before",
                                            "coins_picked", "coins_worth", "money_after", "health_left", "hits_taken",
                                            "shots", "score", "purchases"}));
  // The size is asserted first because the next line indexes the array.
  ASSERT_EQ(stage["towers"].size(), 2u);
  EXPECT_EQ(stage["towers"][0]["level"], 1);
  // The first victory pays for upgrades, bought by the fixed policy.
  ASSERT_FALSE(stage["purchases"].empty());
  int spent = 0;
  for (const auto& p : stage["purchases"]) spent += p["price"].get<int>();
  // money_after is taken before the upgrades are bought, so with a single stage the final money is
  // that amount less the prices paid.
  EXPECT_EQ(json["final"]["money"], stage["money_after"].get<int>() - spent);
}

}  // namespace
