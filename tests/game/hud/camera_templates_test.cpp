/*
 * Builds the game's main camera from an asset set and checks the result as a whole. The fixture's
 * event assets go in, so their handler counts show the wiring, and raising one of them drives a
 * real glide to its end.
 */
#include "game/scene/camera_templates.h"

#include <gtest/gtest.h>

#include "game/scene/game_assets.h"
#include "game/scene/tuning.h"
#include "tests/game/hud/hud_fixture.h"

using namespace platform;
using hud_test::CameraTest;

namespace {

TEST_F(CameraTest, TheBuiltCameraIsTheMainCameraTunedAndWiredToTheStageEvents) {
  Halvorn::GameAssets assets;
  assets.stageStart = stageStart;
  assets.stageFinish = stageFinish;
  assets.sessionFinish = sessionFinish;
  GameObject* go = Halvorn::BuildMainCamera(assets);
  ASSERT_NE(go, nullptr);
  EXPECT_TRUE(go->CompareTag("MainCamera"));
  Camera* cam = go->GetComponent<Camera>();
  ASSERT_NE(cam, nullptr);
  EXPECT_EQ(Camera::Main(), cam);
  auto* main = go->GetComponent<Halvorn::MainCamera>();
  auto* shake = go->GetComponent<Halvorn::CameraShaker>();
  ASSERT_NE(main, nullptr);
  ASSERT_NE(shake, nullptr);
  // The shipped tuning file, not the code's fallbacks, decides the numbers.
  EXPECT_FLOAT_EQ(main->_fixedWidth, Halvorn::Tuning::Number("camera.json", "/fixedWidth", -1.0f));
  EXPECT_FLOAT_EQ(shake->_shakeAmount, Halvorn::Tuning::Number("camera.json", "/shake/amount", -1.0f));
  // The orthographic size is half the view's height, so the left side is the visible width; a
  // fixed width of 0.5 gives 2 units.
  EXPECT_NEAR(2.0f * cam->OrthographicSize() * cam->Aspect(), 4.0f * main->_fixedWidth, 1e-5f);
  EXPECT_EQ(stageStart->HandlerCount(), 1u);
  EXPECT_EQ(stageFinish->HandlerCount(), 1u);
  EXPECT_EQ(sessionFinish->HandlerCount(), 1u);
  stageStart->Invoke(nullptr);
  // 60 frames are 1.2 s, and the exact comparison relies on the glide's final snap.
  Frames(60);
  EXPECT_EQ(go->transform()->Position(), main->_battlePosition);
}

}  // namespace
