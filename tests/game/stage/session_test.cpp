/*
 * Drives a play session from touch input through to the stage. A touch makes the SessionStarter
 * start a session, the stage begins, and listeners then hear the session start; ending the session
 * and interrupting the stage are separate calls. Further tests cover the pause between stages and
 * the loading of the game scene from the start scene. Most tests use a scene built in SetUp on top
 * of the stage fixture, while the last one brings its own host.
 */
#include <gtest/gtest.h>

#include "game/player/controls_system.h"
#include "game/player/movement_component.h"
#include "game/player/shoot_component.h"
#include "game/stage/battle_pause_manager.h"
#include "game/stage/game_manager.h"
#include "game/stage/game_starter.h"
#include "game/stage/session_manager.h"
#include "platform/core/application.h"
#include "platform/core/time.h"
#include "platform/render/camera.h"
#include "tests/game/stage/stage_fixture.h"

using namespace Halvorn;
using Orvelkit::EventSystem::EventArgs;
using platform::Object;

namespace {

struct Order {
  // Points at the test's trace, so several events append to one list and their order can be
  // compared.
  std::vector<std::string>* trace;
  void Stage(Object*, const EventArgs*) { trace->push_back("stage start"); }
  void Session(Object*, const EventArgs*) { trace->push_back("session start"); }
  void SessionEnd(Object*, const EventArgs*) { trace->push_back("session finish"); }
};

bool PointerOverWidget() { return true; }

class SessionTest : public halvorn_test::StageTest {
 protected:
  void SetUp() override {
    StageTest::SetUp();
    platform::Engine::Construction build;
    // The camera and the controls are part of the setup because the tests go through real touches
    // rather than calling the session manager directly.
    auto* cam = platform::GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<platform::Camera>()->SetOrthographicSize(1.78f);
    platform::GameObject::Create("Controls")->AddComponent<ControlsSystem>();
    auto* go = platform::GameObject::Create("Session");
    // The manager and the starter share the same start and finish assets, which is how they hear
    // of each other's session.
    sessions = go->AddComponent<SessionManager>();
    sessions->_onSessionStart = assets.sessionStart;
    sessions->_onSessionFinish = assets.sessionFinish;
    sessions->_stageManager = manager;
    starter = go->AddComponent<SessionStarter>();
    starter->_onSessionStart = assets.sessionStart;
    starter->_onSessionFinish = assets.sessionFinish;
    starter->_sessionManager = sessions;
  }
  // Presses on the next frame and releases on the one after, then runs both, so the whole touch
  // has been handled when this returns.
  void Tap(float x = 540.0f, float y = 900.0f) {
    const int f = Host().NextFrame();
    Host().TouchDown(f, 0, {x, y});
    Host().TouchUp(f + 1, 0);
    Frames(2);
  }
  SessionManager* sessions = nullptr;
  SessionStarter* starter = nullptr;
  std::vector<std::string> trace;
};

TEST_F(SessionTest, ATouchStartsOneSessionWithTheStageFirstAndOnlyAfterItsEndAnother) {
  Order order{&trace};
  assets.stageStart->Subscribe<&Order::Stage>(&order);
  assets.sessionStart->Subscribe<&Order::Session>(&order);
  Tap();
  // The stage must already be running when listeners hear that the session has started.
  EXPECT_EQ(trace, (std::vector<std::string>{"stage start", "session start"}));
  Tap();
  Tap();
  EXPECT_EQ(trace.size(), 2u);  // touches during a session only steer
  // Both calls are needed before another touch may start a session: one ends the stage and the
  // other the session. The next tap then adds two more lines, making four.
  manager->Interrupt();
  sessions->FinishSession();
  Tap();
  EXPECT_EQ(trace.size(), 4u);
}

TEST_F(SessionTest, ATouchOnAWidgetDoesNotStartASession) {
  Engine().SetPointerOverUI(platform::Delegate<bool()>::Bind<&PointerOverWidget>());
  Tap();
  EXPECT_EQ(manager->CurrentStage(), nullptr);
  // An empty delegate removes the widget check, so the same tap now starts a stage. This shows
  // that the widget alone had blocked the first one.
  Engine().SetPointerOverUI({});
  Tap();
  EXPECT_NE(manager->CurrentStage(), nullptr);
}

TEST_F(SessionTest, FinishingASessionOnlyRaisesSessionFinish) {
  Tap();
  // Subscribed after the tap, so the trace holds only what FinishSession raises.
  Order order{&trace};
  assets.sessionFinish->Subscribe<&Order::SessionEnd>(&order);
  sessions->FinishSession();
  EXPECT_EQ(trace, (std::vector<std::string>{"session finish"}));
  EXPECT_NE(manager->CurrentStage(), nullptr);  // the stage is the callers' to interrupt
}

TEST_F(SessionTest, BetweenStagesTheControlsAreOffAndTheManagerPaused) {
  MovementComponent* movement = nullptr;
  ShootComponent* shoot = nullptr;
  {
    // The guard ends with this inner block, before the first tap runs any frames, so the
    // components are fully wired by then.
    platform::Engine::Construction build;
    auto* character = platform::GameObject::Create("Character");
    movement = character->AddComponent<MovementComponent>();
    shoot = character->AddComponent<ShootComponent>();
    shoot->_shootingSpeed = assets.shootingSpeed;
    shoot->_damage = assets.damage;
    shoot->_critChance = assets.critChance;
    shoot->_critDamage = assets.critDamage;
    auto* pause = platform::GameObject::Create("Pause")->AddComponent<BattlePauseManager>();
    pause->_onStageFinish = assets.stageFinish;
    pause->_onStageStart = assets.stageStart;
    pause->_stageManager = manager;
    pause->_movementComponent = movement;
    pause->_shootComponent = shoot;
  }
  platform::Log::Capture quiet;  // no projectile pool here: the shooter logs that it cannot fire
  Tap();
  EXPECT_TRUE(movement->Enabled());
  EXPECT_TRUE(shoot->Enabled());
  EXPECT_FALSE(manager->Pause());

  // Raised by hand instead of playing a stage to its end. The manager therefore still has a
  // current stage whose health can be read below.
  assets.stageFinish->Invoke(nullptr, Events::StageFinishData(StageResult::Defeat, 1, 0.2f, 0, 3, 9.0f));
  EXPECT_FALSE(movement->Enabled());
  EXPECT_FALSE(shoot->Enabled());
  EXPECT_TRUE(manager->Pause());
  const int health = manager->CurrentStage()->Health();
  // The manager is paused, so a hit of 1 must leave the health as it was.
  assets.playerGetDamage->Invoke(nullptr, 1);
  EXPECT_EQ(manager->CurrentStage()->Health(), health);  // no harm between stages

  manager->Interrupt();
  // Begin raises the stage start, and that event switches the controls back on and lifts the
  // pause.
  manager->Begin();
  EXPECT_TRUE(movement->Enabled());
  EXPECT_TRUE(shoot->Enabled());
  EXPECT_FALSE(manager->Pause());
}

TEST(GameStartTest, TheStartSceneLoadsBuildIndexOneAndTheGameRunsAt30Fps) {
  platform::headless::HeadlessHost host;
  auto& scenes = host.GetEngine().Scenes();
  scenes.Register(0, "Start", [](platform::Scene&) { platform::GameObject::Create("Starter")->AddComponent<GameStarter>(); });
  scenes.Register(1, "Game", [](platform::Scene&) { platform::GameObject::Create("Game")->AddComponent<GameManager>(); });
  scenes.LoadNow(0);
  // One frame is enough for the starter in scene 0 to bring up scene 1.
  host.RunFrames(1);
  EXPECT_EQ(platform::SceneManager::GetActiveScene()->Name(), "Game");
  EXPECT_EQ(platform::Application::TargetFrameRate(), 30);
  auto* gm = platform::Scene::FindObjectOfType<GameManager>();
  // Pausing the game stops time itself through the time scale, unlike the stage manager's pause,
  // which the test above covers.
  gm->Pause();
  EXPECT_EQ(platform::Time::TimeScale(), 0.0f);
  gm->Unpause();
  EXPECT_EQ(platform::Time::TimeScale(), 1.0f);
}

}  // namespace
