/*
 * Tests the main camera's view size and its glides between the lobby and battle positions. A stage
 * start sends it to the battle position, a stage or session finish to the lobby, and each glide
 * also gives its target to the shaker as the new rest position. The first step runs inside the
 * event call, the others one per frame of 0.02 s.
 */
#include "game/hud/main_camera.h"

#include <gtest/gtest.h>

#include "tests/game/hud/hud_fixture.h"

using namespace platform;
using hud_test::CameraTest;

namespace {

// The expected size is half the view's height for a width of 2 units, which is height / width:
// 1920 / 1080 = 1.778.
struct ScreenCase {
  const char* name;
  int width;
  int height;
  float size;
};

class CameraSizeTest : public CameraTest, public ::testing::WithParamInterface<ScreenCase> {
 protected:
  headless::HostOptions Options() override {
    headless::HostOptions o;
    o.screenWidth = GetParam().width;
    o.screenHeight = GetParam().height;
    return o;
  }
};

TEST_P(CameraSizeTest, ShowsTwoWorldUnitsAcrossWhateverTheHeight) {
  MakeCamera();
  EXPECT_NEAR(camera->OrthographicSize(), GetParam().size, 1e-3f);
  EXPECT_NEAR(2.0f * camera->OrthographicSize() * camera->Aspect(), 2.0f, 1e-5f);
  // Fixed once: a later change of the screen does not resize it.
  camera->SetAspect(1.0f);
  Frames(2);
  EXPECT_NEAR(camera->OrthographicSize(), GetParam().size, 1e-3f);
}
// The names become part of the test names, which take no dots, hence 9x19_5.
INSTANTIATE_TEST_SUITE_P(Screens, CameraSizeTest,
                         ::testing::Values(ScreenCase{"Ratio9x16", 1080, 1920, 1.778f},
                                           ScreenCase{"Ratio9x19_5", 1080, 2340, 2.167f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CameraTest, GlidesToTheBattlePositionAtItsSpeedAndLandsExactly) {
  Halvorn::MainCamera* main = MakeCamera();
  RaiseStageStart();
  // The first step runs at once: 0.02 of the 0.3 units.
  EXPECT_NEAR(Position().y, -0.02f, 1e-5f);
  EXPECT_TRUE(main->IsGliding());
  Frames(5);
  EXPECT_NEAR(Position().y, -0.12f, 1e-5f);
  // The first step and 12 frames cover 13 * 0.02 = 0.26 units, so only the snap can have brought
  // it to -0.3 by now.
  Frames(7);
  // Within 0.1 units it snaps instead of creeping on.
  EXPECT_FLOAT_EQ(Position().y, -0.3f);
  EXPECT_FALSE(main->IsGliding());
  EXPECT_EQ(shaker->InitialCameraPosition(), main->_battlePosition);
}

TEST_F(CameraTest, AStageStartDuringTheGlideToTheLobbyTurnsItRoundAtOnce) {
  Halvorn::MainCamera* main = MakeCamera({0.0f, -1.0f, 0.0f});
  main->_battlePosition = {0.0f, -1.0f, 0.0f};
  RaiseStageFinish();
  Frames(20);
  const float turnedAt = Position().y;
  // 21 steps from -1: one inside the event call and 20 frames, 0.42 units in all.
  EXPECT_NEAR(turnedAt, -0.58f, 1e-5f);
  EXPECT_EQ(shaker->InitialCameraPosition(), main->_lobbyPosition);
  RaiseStageStart();
  EXPECT_NEAR(Position().y, turnedAt - 0.02f, 1e-5f);
  Frames(2);
  EXPECT_NEAR(Position().y, turnedAt - 0.06f, 1e-5f);
  EXPECT_EQ(shaker->InitialCameraPosition(), main->_battlePosition);
  // The turned glide must replace the old one; two routines would pull the camera both ways.
  EXPECT_EQ(Engine().Routines().RunningCount(), 1);
  Frames(25);
  EXPECT_FLOAT_EQ(Position().y, -1.0f);
}

TEST_F(CameraTest, SessionFinishGlidesToTheLobbyToo) {
  MakeCamera({0.0f, -0.3f, 0.0f});
  sessionFinish->Invoke(nullptr);
  Frames(20);
  EXPECT_FLOAT_EQ(Position().y, 0.0f);
}

// Only 0.05 units lie between start and target, under the 0.1 snap distance, so no routine is left
// running.
TEST_F(CameraTest, AGlideShorterThanTheSnapDistanceEndsInItsFirstStep) {
  Halvorn::MainCamera* main = MakeCamera({0.0f, -0.25f, 0.0f});
  RaiseStageStart();
  EXPECT_FLOAT_EQ(Position().y, -0.3f);
  EXPECT_FALSE(main->IsGliding());
  EXPECT_EQ(Engine().Routines().RunningCount(), 0);
}

TEST_F(CameraTest, DisablingJumpsToTheLobbyAndStopsListeningForGood) {
  Halvorn::MainCamera* main = MakeCamera();
  RaiseStageStart();
  Frames(3);
  main->SetEnabled(false);
  EXPECT_EQ(Position(), main->_lobbyPosition);
  EXPECT_EQ(stageStart->HandlerCount(), 0u);
  EXPECT_EQ(stageFinish->HandlerCount(), 0u);
  EXPECT_EQ(sessionFinish->HandlerCount(), 0u);
  // Enabling does not subscribe again, so the stage start below has no handler to call.
  main->SetEnabled(true);
  RaiseStageStart();
  Frames(20);
  EXPECT_EQ(Position(), main->_lobbyPosition);
}

TEST_F(CameraTest, WorksWithoutAShaker) {
  MakeCamera({}, /*withShaker=*/false);
  RaiseStageStart();
  Frames(20);
  EXPECT_FLOAT_EQ(Position().y, -0.3f);
}

}  // namespace
