/*
 * Checks how the character follows a held finger and which states it reports on the way. A press
 * makes the component step towards the finger's x at constant speed, within bounds of -1 and 1,
 * and report a direction; a frame that covers too little distance ends in Idle. StateLog collects
 * the notifications, while CurrentState and Pressed are read directly, since some changes are
 * deliberately silent. The last test covers the separate component that puts the character back at
 * its start position.
 */
#include "game/player/movement_component.h"

#include <gtest/gtest.h>

#include "game/player/character.h"
#include "tests/game/player/player_fixture.h"

using namespace player_test;
using Halvorn::MovementComponent;
using States = MovementComponent::States;

namespace {

struct StateLog {
  std::vector<States> states;
  void On(States s) { states.push_back(s); }
  // Hands over the states and leaves the log empty, so an expectation covers what happened since
  // the previous Take.
  std::vector<States> Take() { return std::exchange(states, {}); }
};

class MovementTest : public PlayerTest {
 protected:
  MovementComponent* MakeCharacter(float x, float speed = 1.0f) {
    // The scope lasts until the function returns, so speed, events and the state listener are in
    // place before the component comes alive. A character made during a press depends on this.
    platform::Engine::Construction build;
    GameObject* go = GameObject::Create("Character");
    go->transform()->SetPosition({x, -0.75f, 0.0f});
    auto* m = go->AddComponent<MovementComponent>();
    m->_speed = speed;
    m->_onStageStart = stageStart;
    m->_onStageFinish = stageFinish;
    m->_onSessionFinish = sessionFinish;
    m->OnChangeState.Add(platform::Delegate<void(States)>::Bind<&StateLog::On>(&log));
    return m;
  }
  float X(MovementComponent* m) const { return m->transform()->Position().x; }
  StateLog log;
};

// A finger at 1.8 or -3.0 lies outside the playfield, so the character stops at 1.0 or -1.0. The
// longest way, from 0.2 to -1.0, takes 0.6 s at speed 2, well within the two seconds run here.
TEST_F(MovementTest, TheCharacterChasesTheFingerAtConstantSpeedInsideItsBounds) {
  struct Case {
    float start, finger, expected;
  };
  const Case cases[] = {{0.0f, 0.5f, 0.5f}, {0.0f, 1.8f, 1.0f}, {0.2f, -3.0f, -1.0f}, {-0.5f, -0.95f, -0.95f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.finger);
    MovementComponent* m = MakeCharacter(c.start, 2.0f);
    Down(0, c.finger);
    Frames(1);
    // The follow starts in the frame of the press itself, with a full step of 2 / 30 = 0.067
    // towards the finger.
    EXPECT_NEAR(X(m), c.start + platform::Mathf::Sign(c.finger - c.start) * 2.0f * FRAME, 1e-5f);
    Host().RunSeconds(2.0);
    EXPECT_NEAR(X(m), c.expected, 1e-5f);
    EXPECT_FLOAT_EQ(m->transform()->Position().y, -0.75f) << "the finger's height plays no part";
    // Releasing and destroying between cases gives the next character a fresh press, which it
    // needs in order to start following.
    Up(0);
    Frames(1);
    platform::Object::Destroy(m->gameObject());
    Frames(1);
  }
}

TEST_F(MovementTest, AgainstABoundTheStateAlternatesBetweenDirectionAndIdleEveryFrame) {
  MovementComponent* m = MakeCharacter(0.9f, 2.0f);
  Down(0, 1.5f, 1.0f);
  Frames(2);
  // The last 0.1 to the bound: one frame of 0.067, one of 0.033.
  EXPECT_EQ(log.Take(), (std::vector<States>{States::MoveRight}));
  EXPECT_FLOAT_EQ(X(m), 1.0f);
  Frames(3);
  EXPECT_FLOAT_EQ(X(m), 1.0f);
  // Five states in three frames. In the first the direction is still MoveRight, so setting it
  // again is silent and only Idle is reported. The other two each set MoveRight again and, having
  // moved nowhere, fall back to Idle.
  EXPECT_EQ(log.Take(), (std::vector<States>{States::Idle, States::MoveRight, States::Idle, States::MoveRight,
                                             States::Idle}));
  Up(0);
  Frames(1);
  // A release reports Idle even though the state is Idle already.
  EXPECT_EQ(log.Take(), (std::vector<States>{States::Idle}));
  EXPECT_FALSE(m->Pressed());
}

// A distance of zero is not counted as rightward, so the direction falls to MoveLeft. No travel
// follows, and the same frame ends in Idle.
TEST_F(MovementTest, AFingerExactlyAboveTheCharacterGivesMoveLeftThenIdle) {
  MovementComponent* m = MakeCharacter(0.0f);
  Down(0, 0.0f, 0.5f);
  Frames(1);
  EXPECT_EQ(log.Take(), (std::vector<States>{States::MoveLeft, States::Idle}));
  EXPECT_EQ(X(m), 0.0f);
}

// At speed 0.2 a step stays under the idle distance, so four frames give four pairs of MoveRight
// and Idle, although the character does move. At 0.5 the direction stands and is reported once.
TEST_F(MovementTest, BelowTheIdleDistancePerFrameEveryFollowedFrameEndsIdle) {
  struct Case {
    float speed;
    bool idleWhileMoving;
  };
  // 0.2 x 1/30 = 0.0067 < 0.01; 0.5 x 1/30 = 0.0167.
  const Case cases[] = {{0.2f, true}, {0.5f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.speed);
    // Drops the Idle that the release of the previous case left in the log.
    log.Take();
    MovementComponent* m = MakeCharacter(-0.5f, c.speed);
    Down(0, 0.5f);
    Frames(4);
    EXPECT_GT(X(m), -0.5f) << "it moves either way";
    const std::vector<States> idle = {States::MoveRight, States::Idle, States::MoveRight, States::Idle,
                                      States::MoveRight, States::Idle, States::MoveRight, States::Idle};
    if (c.idleWhileMoving) {
      EXPECT_EQ(log.Take(), idle);
    } else {
      EXPECT_EQ(log.Take(), (std::vector<States>{States::MoveRight}));
    }
    Up(0);
    Frames(1);
    platform::Object::Destroy(m->gameObject());
    Frames(1);
  }
}

// Enabling reads the finger to set the state but does not begin to follow. The stage start begins
// it: three frames at speed 1 cover 0.1. The direction is already MoveRight by then, so the log
// stays empty.
TEST_F(MovementTest, EnablingDuringAPressShowsTheDirectionAndAStageStartFollowsTheFinger) {
  Down(0, 0.6f);
  Frames(1);
  MovementComponent* m = MakeCharacter(0.0f);
  EXPECT_EQ(m->CurrentState(), States::MoveRight);
  EXPECT_TRUE(log.Take().empty()) << "no notification on enable";
  Frames(10);
  EXPECT_EQ(X(m), 0.0f) << "not followed until a press or a stage start";
  RaiseStageStart();
  EXPECT_TRUE(m->Pressed());
  Frames(3);
  EXPECT_NEAR(X(m), 3.0f * FRAME, 1e-5f);
  // No change of direction: nothing to notify.
  EXPECT_TRUE(log.Take().empty());
}

// The finish sets Idle without ending the press. In the next frame the character moves on and
// MoveLeft is reported again, then the session finish sets Idle a second time, and Pressed still
// holds.
TEST_F(MovementTest, AStageFinishUnderAHeldFingerNotifiesIdleButTheFollowGoesOn) {
  MovementComponent* m = MakeCharacter(0.0f);
  Down(0, -0.8f);
  Frames(2);
  log.Take();
  RaiseStageFinish();
  EXPECT_EQ(m->CurrentState(), States::Idle);
  const float x = X(m);
  Frames(1);
  EXPECT_LT(X(m), x);
  sessionFinish->Invoke(nullptr);
  EXPECT_EQ(log.Take(), (std::vector<States>{States::Idle, States::MoveLeft, States::Idle}));
  EXPECT_TRUE(m->Pressed());
}

// Disabling drops the press as well as the state, so enabling again under the same held finger
// does not resume the movement. A new press or a stage start is needed.
TEST_F(MovementTest, DisablingStopsTheFollowSilently) {
  MovementComponent* m = MakeCharacter(0.0f);
  Down(0, 0.8f);
  Frames(2);
  log.Take();
  m->SetEnabled(false);
  EXPECT_EQ(m->CurrentState(), States::Idle);
  EXPECT_FALSE(m->Pressed());
  m->SetEnabled(true);
  const float x = X(m);
  Frames(5);
  EXPECT_EQ(X(m), x);
  EXPECT_TRUE(log.Take().empty());
}

// The finger stays down throughout, so the movement resumes with the first frame at normal scale
// and needs no new press.
TEST_F(MovementTest, TimeScaleZeroHoldsTheCharacterStill) {
  MovementComponent* m = MakeCharacter(0.0f);
  Down(0, 0.8f);
  Frames(1);
  platform::Time::SetTimeScale(0.0f);
  const float x = X(m);
  Frames(10);
  EXPECT_EQ(X(m), x);
  platform::Time::SetTimeScale(1.0f);
  Frames(1);
  EXPECT_GT(X(m), x);
}

TEST_F(MovementTest, TheCharacterGoesBackToItsStartOnStageStartAndSessionFinish) {
  GameObject* go = nullptr;
  {
    platform::Engine::Construction build;
    go = GameObject::Create("Character");
    auto* c = go->AddComponent<Halvorn::Character>();
    c->_startPos = {0.1f, -0.75f, 0.0f};
    c->_onStageStart = stageStart;
    c->_onSessionFinish = sessionFinish;
  }
  // Both x and y are moved away, so the checks show that the whole position is restored and not
  // just the axis the player moves along.
  go->transform()->SetPosition({0.7f, 0.0f, 0.0f});
  RaiseStageStart();
  EXPECT_EQ(go->transform()->Position(), Vector3(0.1f, -0.75f, 0.0f));
  go->transform()->SetPosition({-0.7f, 0.0f, 0.0f});
  sessionFinish->Invoke(nullptr);
  EXPECT_EQ(go->transform()->Position(), Vector3(0.1f, -0.75f, 0.0f));
  // Destroyed, it leaves both events.
  platform::Object::Destroy(go);
  // The frame lets the destruction take effect before the handlers are counted. This test creates
  // no other listener for the two events, so zero means the component removed its own.
  Frames(1);
  EXPECT_EQ(stageStart->HandlerCount(), 0u);
  EXPECT_EQ(sessionFinish->HandlerCount(), 0u);
}

}  // namespace
