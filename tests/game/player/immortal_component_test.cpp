/*
 * Checks how long a hit character stays untouchable and how long it blinks. Raising the damage
 * event during a stage swaps the character's tag from Player to Untagged and starts the blink, and
 * a timed routine restores the tag. The tests step whole frames at 30 per second and look a little
 * before and a little after each limit, so they do not depend on the exact frame where a sum of
 * time steps crosses it.
 */
#include "game/player/immortal_component.h"

#include <gtest/gtest.h>

#include "tests/game/player/player_fixture.h"

using namespace player_test;
using Halvorn::AnimationComponent;
using Halvorn::ImmortalComponent;

namespace {

class ImmortalTest : public PlayerTest {
 protected:
  void SetUp() override {
    PlayerTest::SetUp();
    // The event references are assigned after AddComponent, so wiring is done inside this scope,
    // which lasts until SetUp returns. The component needs its events in place when it comes
    // alive.
    platform::Engine::Construction build;
    character = GameObject::Create("Character");
    character->SetTag("Player");
    GameObject* chest = GameObject::Create("Chest", character->transform());
    chest->AddComponent<platform::SpriteRenderer>();
    animation = character->AddComponent<AnimationComponent>();
    animation->_chestAnimator = chest->AddComponent<platform::Animator>();
    immortal = character->AddComponent<ImmortalComponent>();
    immortal->characterAnimation = animation;
    immortal->_onPlayerGetDamage = playerGetDamage;
    immortal->_onStageStart = stageStart;
    immortal->_onStageFinish = stageFinish;
  }
  void Hit() { playerGetDamage->Invoke(nullptr, 1); }
  const std::string& Tag() const { return character->Tag(); }

  GameObject* character = nullptr;
  AnimationComponent* animation = nullptr;
  ImmortalComponent* immortal = nullptr;
};

// Covers both sides of a stage: before the first start, and after a finish that follows a start.
TEST_F(ImmortalTest, OutsideAStageAHitChangesNothing) {
  Hit();
  EXPECT_EQ(Tag(), "Player");
  EXPECT_FALSE(animation->IsBlinking());
  RaiseStageStart();
  RaiseStageFinish();
  Hit();
  EXPECT_EQ(Tag(), "Player");
  EXPECT_FALSE(animation->IsBlinking());
}

// Counted from the hit, 28 frames are 0.93 s and 31 frames are 1.03 s, on either side of the one
// second limit. The blink's 1.2 s are 36 frames, so it is checked as running at 35 and as over at
// 38.
TEST_F(ImmortalTest, OneSecondUntouchableWhileTheBlinkLastsAFifthLonger) {
  RaiseStageStart();
  Frames(1);
  Hit();
  EXPECT_EQ(Tag(), "Untagged");
  EXPECT_TRUE(animation->IsBlinking());
  Frames(28);
  EXPECT_EQ(Tag(), "Untagged");
  Frames(3);  // 31 frames: past one second
  EXPECT_EQ(Tag(), "Player");
  EXPECT_TRUE(animation->IsBlinking()) << "the blink outlasts the immortality";
  Frames(4);  // 35 frames
  EXPECT_TRUE(animation->IsBlinking());
  Frames(3);  // 38 frames: past 1.2 seconds
  EXPECT_FALSE(animation->IsBlinking());
}

// The second hit comes 20 frames after the first. At 48 frames the first second is long over, but
// only 28 frames have passed since the second hit. An unchanged routine count shows that the
// running routine was extended and no second one started beside it.
TEST_F(ImmortalTest, ASecondHitRestartsTheCountInTheSameRoutine) {
  RaiseStageStart();
  Hit();
  Frames(20);
  const int routines = Engine().Routines().RunningCount();
  Hit();
  EXPECT_EQ(Engine().Routines().RunningCount(), routines);
  Frames(28);
  EXPECT_EQ(Tag(), "Untagged") << "48 frames after the first hit";
  Frames(3);
  EXPECT_EQ(Tag(), "Player");
}

// A finish stops new hits from counting but does not cut short a running immortality: the tag
// returns after the usual second.
TEST_F(ImmortalTest, AStageFinishLetsARunningImmortalityEnd) {
  RaiseStageStart();
  Hit();
  RaiseStageFinish();
  EXPECT_EQ(Tag(), "Untagged");
  Frames(31);
  EXPECT_EQ(Tag(), "Player");
}

// The 90 frozen frames would be three seconds of normal time. Only the 10 frames before and those
// after them count: 10 + 18 = 28 is still inside the second, 31 is past it.
TEST_F(ImmortalTest, AtTimeScaleZeroImmortalityDoesNotRunOut) {
  RaiseStageStart();
  Hit();
  Frames(10);
  platform::Time::SetTimeScale(0.0f);
  Frames(90);
  EXPECT_EQ(Tag(), "Untagged");
  platform::Time::SetTimeScale(1.0f);
  Frames(18);
  EXPECT_EQ(Tag(), "Untagged");
  Frames(3);
  EXPECT_EQ(Tag(), "Player");
}

// Deactivation ends the immortality early, so the tag must be restored on the way rather than by
// the routine. The last hit works without another stage start: the component still knows that the
// stage is running.
TEST_F(ImmortalTest, ADeactivatedCharacterComesBackVulnerable) {
  RaiseStageStart();
  Hit();
  Frames(5);
  character->SetActive(false);
  character->SetActive(true);
  EXPECT_EQ(Tag(), "Player");
  EXPECT_FALSE(immortal->IsImmortal());
  Hit();
  EXPECT_EQ(Tag(), "Untagged");
}

TEST_F(ImmortalTest, DisabledItIgnoresHits) {
  RaiseStageStart();
  immortal->SetEnabled(false);
  Hit();
  EXPECT_EQ(Tag(), "Player");
  // The handler is removed on disable, not just ignored when it is called.
  EXPECT_EQ(playerGetDamage->HandlerCount(), 0u);
}

}  // namespace
