#pragma once
// A headless host at 50 frames per second (0.02 s a frame) with the three
// event assets the camera listens to, and a camera object built like the
// game's: Camera, MainCamera, CameraShaker.

#include "framework/events/event_types.h"
#include "game/hud/camera_shaker.h"
#include "game/hud/main_camera.h"
#include "game/stage/events/game_events.h"
#include "platform/core/transform.h"
#include "platform/render/camera.h"
#include "tests/support/headless_fixture.h"

namespace hud_test {

class CameraTest : public halvorn_test::HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    Engine().App().targetFrameRate = 50;
    stageStart = Engine().CreateAsset<Halvorn::Events::OnStageStart>("OnStageStart");
    stageFinish = Engine().CreateAsset<Halvorn::Events::OnStageFinish>("OnStageFinish");
    sessionFinish = Engine().CreateAsset<Orvelkit::EventSystem::EmptyEvent>("OnSessionFinish");
    Frames(1);  // a first frame, so handlers called from the test see a frame time
  }

  // The camera at `start`; `withShaker` false leaves the shaker out.
  Halvorn::MainCamera* MakeCamera(platform::Vector3 start = {}, bool withShaker = true) {
    platform::Engine::Construction build;
    platform::GameObject* go = platform::GameObject::Create("Main Camera");
    go->SetTag("MainCamera");
    go->transform()->SetPosition(start);
    camera = go->AddComponent<platform::Camera>();
    auto* main = go->AddComponent<Halvorn::MainCamera>();
    main->_onStageStart = stageStart;
    main->_onStageFinish = stageFinish;
    main->_onSessionFinish = sessionFinish;
    if (withShaker) shaker = go->AddComponent<Halvorn::CameraShaker>();
    return main;
  }

  void RaiseStageStart() { stageStart->Invoke(nullptr); }
  void RaiseStageFinish() { stageFinish->Invoke(nullptr, {StageResult::Victory, 1, 1.0f, 0, 0, 0.0f}); }
  platform::Vector3 Position() const { return camera->transform()->Position(); }

  Halvorn::Events::OnStageStart* stageStart = nullptr;
  Halvorn::Events::OnStageFinish* stageFinish = nullptr;
  Orvelkit::EventSystem::EmptyEvent* sessionFinish = nullptr;
  platform::Camera* camera = nullptr;
  Halvorn::CameraShaker* shaker = nullptr;
};

}  // namespace hud_test
