/*
 * Checks the lines AnalyticsCustomEvents writes to analytics.jsonl when stages start and finish.
 * The fixture wires a reporter to real event assets and a stored stage number, raises the events
 * by hand and parses the file back. A second subscriber advances the stored number ahead of the
 * reporter, so a finish has to be reported with the stage carried by its data, while a start
 * reports the stored number.
 */
#include "game/analytics/analytics_custom_events.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/progress/player_stage_number.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "tests/support/headless_fixture.h"

using namespace Halvorn;
using Halvorn::Analytics::AnalyticsCustomEvents;
using Halvorn::Events::StageFinishData;

namespace {

// Advances the stored stage number on a victory, as the stage manager does
// from its own stage-finish handler (subscribed before anyone else).
struct StageAdvancer {
  PlayerStageNumber* number;
  void HandleStageFinish(platform::Object*, const StageFinishData& data) {
    if (data.Result() == StageResult::Victory) number->StageComplete();
  }
};

class AnalyticsCustomEventsTest : public halvorn_test::HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    stageNumber = Engine().CreateAsset<PlayerStageNumber>();
    stageNumber->_key = "stage";
    advancer.number = stageNumber;
    onStart = Engine().CreateAsset<Events::OnStageStart>();
    onFinish = Engine().CreateAsset<Events::OnStageFinish>();
    // The advancer subscribes before the reporter is created, so on a victory the stored number
    // has already moved on when the reporter's handler runs.
    onFinish->Subscribe<&StageAdvancer::HandleStageFinish>(&advancer);
    reporter = platform::GameObject::Create("Analytics")->AddComponent<AnalyticsCustomEvents>();
    reporter->_stageNumber = stageNumber;
    reporter->_onStageStart = onStart;
    reporter->_onStageFinish = onFinish;
    // The reporter's fields are filled in before this first frame, and events are raised only
    // after it.
    Frames(1);
  }
  void TearDown() override {
    // The event holds the address of a fixture member, so it is removed before the base tears the
    // engine down.
    onFinish->Unsubscribe<&StageAdvancer::HandleStageFinish>(&advancer);
    HeadlessTest::TearDown();
  }

  // The stage timer's sum: 0.2 s added once per tick, in float.
  static float TimerSeconds(int ticks) {
    // Adding 0.2f over and over gathers rounding error, as a running timer does, so 417 ticks come
    // to about 83.4 and are compared with a tolerance.
    float t = 0.0f;
    for (int i = 0; i < ticks; ++i) t += 0.2f;
    return t;
  }
  // Reads the whole file anew on each call. A file that is absent gives an empty list, and a
  // malformed line makes parse throw. ordered_json keeps the keys as written, which the exact dump
  // comparisons need.
  std::vector<nlohmann::ordered_json> Lines() const {
    std::vector<nlohmann::ordered_json> out;
    std::ifstream in(host_->DataFolder() / "analytics.jsonl");
    for (std::string line; std::getline(in, line);) out.push_back(nlohmann::ordered_json::parse(line));
    return out;
  }
  static std::vector<std::string> Keys(const nlohmann::ordered_json& params) {
    std::vector<std::string> keys;
    for (auto it = params.begin(); it != params.end(); ++it) keys.push_back(it.key());
    return keys;
  }

  PlayerStageNumber* stageNumber = nullptr;
  Events::OnStageStart* onStart = nullptr;
  Events::OnStageFinish* onFinish = nullptr;
  StageAdvancer advancer{nullptr};
  AnalyticsCustomEvents* reporter = nullptr;
};

TEST_F(AnalyticsCustomEventsTest, AVictoryOnStageSevenAndTheNextStartAreWrittenAsLines) {
  // Six completions bring the number from 1 to 7.
  for (int i = 1; i < 7; ++i) stageNumber->StageComplete();
  ASSERT_EQ(stageNumber->Current(), 7);

  onStart->Invoke(nullptr);
  onFinish->Invoke(nullptr, StageFinishData(StageResult::Victory, 7, 1.0f, 900, 350, TimerSeconds(417)));
  onStart->Invoke(nullptr);

  const auto lines = Lines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].dump(), R"({"name":"level_start","params":{"level":7}})");

  EXPECT_EQ(lines[1]["name"], "level_finish");
  const auto& params = lines[1]["params"];
  EXPECT_EQ(Keys(params), (std::vector<std::string>{"level", "result", "time"}));
  // The store already says 8 (the manager's handler ran first); the report
  // carries the finished stage.
  EXPECT_EQ(params["level"], 7);
  EXPECT_EQ(params["result"], "Victory");
  // The time has to be a JSON number with a fraction, not text or an integer.
  ASSERT_TRUE(params["time"].is_number_float());
  EXPECT_NEAR(params["time"].get<double>(), 83.4, 0.01);

  EXPECT_EQ(lines[2].dump(), R"({"name":"level_start","params":{"level":8}})");
}

TEST_F(AnalyticsCustomEventsTest, ADefeatReportsItsNameAndLeavesTheNumber) {
  onFinish->Invoke(nullptr, StageFinishData(StageResult::Defeat, 1, 0.4f, 10, 7, 12.2f));
  onStart->Invoke(nullptr);
  const auto lines = Lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["params"]["result"], "Defeat");
  // A defeat does not advance the number, so the next start reports stage 1 again.
  EXPECT_EQ(lines[1]["params"]["level"], 1);
}

TEST_F(AnalyticsCustomEventsTest, ADestroyedReporterNoLongerListens) {
  platform::Object::Destroy(reporter->gameObject());
  // Destruction takes effect with the frame, after which the reporter's subscription must be gone.
  Frames(1);
  EXPECT_EQ(onStart->HandlerCount(), 0u);
  onStart->Invoke(nullptr);
  EXPECT_TRUE(Lines().empty());
}

TEST_F(AnalyticsCustomEventsTest, AMissingStageNumberIsLoggedAndTheRaiseGoesOn) {
  reporter->_stageNumber = nullptr;
  int later = 0;
  struct Later {
    int* count;
    void Handle(platform::Object*, const Orvelkit::EventSystem::EventArgs*) { ++*count; }
  } tail{&later};
  // Subscribed after the reporter, so its count reaches 1 only if the raise carries on past the
  // reporter's error.
  onStart->Subscribe<&Later::Handle>(&tail);
  platform::Log::Capture log;
  onStart->Invoke(nullptr);
  // tail is a local object, so it must leave the event before the test returns.
  onStart->Unsubscribe<&Later::Handle>(&tail);
  EXPECT_EQ(later, 1);
  EXPECT_TRUE(log.Has(platform::LogLevel::Error, "_stageNumber"));
  EXPECT_TRUE(Lines().empty());
}

class NoAnalyticsClientTest : public AnalyticsCustomEventsTest {
 protected:
  // Hosts the same fixture with analytics switched off.
  platform::headless::HostOptions Options() override { return {.analytics = false}; }
};

TEST_F(NoAnalyticsClientTest, NothingIsReportedWithoutAClient) {
  ASSERT_EQ(platform::AnalyticsClient::Instance(), nullptr);
  EXPECT_NO_THROW(onStart->Invoke(nullptr));
  EXPECT_NO_THROW(onFinish->Invoke(nullptr, StageFinishData(StageResult::Victory, 1, 1.0f, 0, 50, 1.0f)));
  // Lines() could not tell an absent file from an empty one, so the file itself is looked for.
  EXPECT_FALSE(std::filesystem::exists(host_->DataFolder() / "analytics.jsonl"));
}

}  // namespace
