/*
 * Tests how the character's two sprites and animators follow its movement, shooting and blinking.
 * State changes from MovementComponent mirror both sprites and set IsIdle on the legs, while
 * shooting sets it on the chest and scales the chest animator's speed by the volley delay. Blink
 * runs a routine that fades both sprites together and must leave them opaque however it ends. Each
 * test builds its own character with MakeCharacter, then raises events, presses or runs frames.
 */
#include "game/player/animation_component.h"

#include <gtest/gtest.h>

#include "platform/core/asset_paths.h"
#include "platform/core/log.h"
#include "platform/render/animator_controller.h"
#include "tests/game/player/player_fixture.h"

using namespace player_test;
using Halvorn::AnimationComponent;
using Halvorn::MovementComponent;
using Halvorn::ShootComponent;
using Invert = AnimationComponent::InvertSides;

namespace {

class AnimationTest : public PlayerTest {
 protected:
  // The controllers have to be loaded before MakeCharacter, since Part refers to them by name.
  void SetUp() override {
    PlayerTest::SetUp();
    // The character's own animators, as the game loads them.
    platform::AnimatorControllerRegistry::Instance().LoadFromFile(platform::AssetPath("animators/player.json"));
    RegisterProjectileTemplate();
    pool = MakePlayerPool();
  }

  void MakeCharacter(Invert invert = Invert::None) {
    platform::Engine::Construction build;
    GameObject* go = GameObject::Create("Character");
    go->transform()->SetPosition({0.0f, -0.75f, 0.0f});
    legs = Part("Legs", go, "PlayerLegs");
    chest = Part("Chest", go, "PlayerChest");
    movement = go->AddComponent<MovementComponent>();
    shooter = go->AddComponent<ShootComponent>();
    shooter->_shootingSpeed = shootingSpeed;
    shooter->_damage = damage;
    shooter->_critChance = critChance;
    shooter->_critDamage = critDamage;
    shooter->projectilesPool = pool;
    animation = go->AddComponent<AnimationComponent>();
    animation->_chestAnimator = chest->GetComponent<platform::Animator>();
    animation->_legsAnimator = legs->GetComponent<platform::Animator>();
    animation->_invertOnMove = invert;
    animation->_shootingSpeed = shootingSpeed;
  }
  // Builds one body part as a child of the character, with its own sprite and animator; the tests
  // later reach the character through the part's parent.
  static GameObject* Part(const char* name, GameObject* parent, const char* controller) {
    GameObject* part = GameObject::Create(name, parent->transform());
    part->AddComponent<platform::SpriteRenderer>();
    part->AddComponent<platform::Animator>()->SetController(controller);
    return part;
  }
  platform::SpriteRenderer* Renderer(GameObject* part) const { return part->GetComponent<platform::SpriteRenderer>(); }
  platform::Animator* Anim(GameObject* part) const { return part->GetComponent<platform::Animator>(); }
  // Reads the chest only; the blink test checks that the legs carry the same color.
  float Alpha() const { return Renderer(chest)->GetColor().a; }

  Halvorn::PlayerProjectilesPool* pool = nullptr;
  GameObject* chest = nullptr;
  GameObject* legs = nullptr;
  MovementComponent* movement = nullptr;
  ShootComponent* shooter = nullptr;
  AnimationComponent* animation = nullptr;
};

// The invert setting names the direction in which the sprites are mirrored; with None neither
// direction mirrors them. Idle has no direction, so the flip from the last move has to stay.
TEST_F(AnimationTest, MirroringFollowsTheDirectionAndIdleKeepsTheLastOne) {
  using S = MovementComponent::States;
  struct Case {
    Invert invert;
    S state;
    bool flipped;
  };
  const Case cases[] = {{Invert::Left, S::MoveLeft, true},   {Invert::Left, S::MoveRight, false},
                        {Invert::Right, S::MoveLeft, false}, {Invert::Right, S::MoveRight, true},
                        {Invert::None, S::MoveLeft, false},  {Invert::None, S::MoveRight, false}};
  for (const Case& c : cases) {
    // The tens digit is the invert setting and the last digit the movement state, which tells the
    // cases apart in a failure.
    SCOPED_TRACE(static_cast<int>(c.invert) * 10 + static_cast<int>(c.state));
    MakeCharacter(c.invert);
    // Raised directly, so the case needs no input and no actual movement.
    movement->OnChangeState.Invoke(c.state);
    EXPECT_EQ(Renderer(chest)->FlipX(), c.flipped);
    EXPECT_EQ(Renderer(legs)->FlipX(), c.flipped);
    EXPECT_FALSE(Anim(legs)->GetBool("IsIdle"));
    movement->OnChangeState.Invoke(S::Idle);
    EXPECT_EQ(Renderer(chest)->FlipX(), c.flipped);
    EXPECT_TRUE(Anim(legs)->GetBool("IsIdle"));
    // The parent is the character, so both parts go with it, and the frame lets the destruction
    // take effect before the next case builds another.
    platform::Object::Destroy(chest->transform()->Parent()->gameObject());
    Frames(1);
  }
}

TEST_F(AnimationTest, TheChestShootsFasterAsTheVolleyDelayShrinks) {
  auto* baseSpeed = MakeCharacteristic("baseShootingSpeed", 2);
  MakeCharacter();
  animation->_shootingSpeed = baseSpeed;
  // A shooting speed of 20 means a delay of 1 / 20 = 0.05 s. The animation divides by its own base
  // of 2, so the chest runs at 20 / 2 = 10 times normal speed.
  shooter->_shootingSpeed = MakeCharacteristic("upgradedShootingSpeed", 20);
  EXPECT_TRUE(Anim(chest)->GetBool("IsIdle"));
  Down(0, 0.0f);
  Frames(1);
  // 1 / 2 / 0.05
  EXPECT_FLOAT_EQ(Anim(chest)->Speed(), 10.0f);
  EXPECT_FALSE(Anim(chest)->GetBool("IsIdle"));
  // IsIdle is already false, but the animator needs another frame to move on to the Shooting
  // state.
  Frames(1);
  EXPECT_EQ(Anim(chest)->CurrentState(), "Shooting");
  Up(0);
  Frames(1);
  // Stopped: the delay is 1.
  EXPECT_FLOAT_EQ(Anim(chest)->Speed(), 0.5f);
  EXPECT_TRUE(Anim(chest)->GetBool("IsIdle"));
}

// The press begins before the character exists, so its components have to pick up a press already
// held instead of waiting for a new one.
TEST_F(AnimationTest, EnabledDuringAPressBothAnimatorsShowTheShooting) {
  Down(0, 0.5f);
  Frames(1);
  MakeCharacter();
  Frames(1);
  EXPECT_EQ(shooter->CurrentState(), ShootComponent::States::Shooting);
  EXPECT_FALSE(Anim(chest)->GetBool("IsIdle"));
  EXPECT_FALSE(Anim(legs)->GetBool("IsIdle"));
}

TEST_F(AnimationTest, ABlinkFadesBothSpritesAndEndsOpaqueAfterItsDuration) {
  MakeCharacter();
  animation->Blink(1.0f);
  float low = 1.0f, high = 0.0f, previous = Alpha();
  // 28 frames end just short of the 1 s duration and the three after the loop pass it. Alpha
  // changes by 5 a second, so a full fade takes 0.2 s and several fit in.
  for (int i = 0; i < 28; ++i) {
    Frames(1);
    low = std::min(low, Alpha());
    high = std::max(high, Alpha());
    EXPECT_LE(std::abs(Alpha() - previous), 5.0f * FRAME + 1e-5f) << "one fade step per frame";
    EXPECT_EQ(Renderer(legs)->GetColor(), Renderer(chest)->GetColor());
    previous = Alpha();
  }
  // Alpha need not land exactly on 0 or 1 in a sampled frame, hence the 0.05 of slack at both
  // ends.
  EXPECT_LE(low, 0.05f);
  EXPECT_GE(high, 0.95f);
  EXPECT_TRUE(animation->IsBlinking());
  Frames(3);
  EXPECT_FALSE(animation->IsBlinking());
  EXPECT_EQ(Renderer(chest)->GetColor(), platform::Color::White());
  EXPECT_EQ(Renderer(legs)->GetColor(), platform::Color::White());
}

TEST_F(AnimationTest, ABlinkDuringABlinkRestartsTheCountInTheSameRoutine) {
  MakeCharacter();
  animation->Blink(1.0f);
  Frames(18);
  // Compared with the count before the second call, so other routines that happen to run do not
  // matter.
  const int routines = Engine().Routines().RunningCount();
  animation->Blink(1.0f);
  EXPECT_EQ(Engine().Routines().RunningCount(), routines);
  float previous = Alpha();
  // 18 + 28 frames are past the end of the first blink but within the second's full second. The
  // step limit also shows that a single fade is at work, since two would change alpha twice a
  // frame.
  for (int i = 0; i < 28; ++i) {
    Frames(1);
    EXPECT_LE(std::abs(Alpha() - previous), 5.0f * FRAME + 1e-5f);
    previous = Alpha();
  }
  EXPECT_TRUE(animation->IsBlinking()) << "1.5 s after the first blink began";
  Frames(3);
  EXPECT_FALSE(animation->IsBlinking());
}

TEST_F(AnimationTest, AtTimeScaleZeroTheBlinkStandsStill) {
  MakeCharacter();
  animation->Blink(0.5f);
  Frames(5);
  platform::Time::SetTimeScale(0.0f);
  const float alpha = Alpha();
  // Far more frames than the 0.5 s blink needs, yet neither its fade nor its count may advance.
  Frames(60);
  EXPECT_EQ(Alpha(), alpha);
  EXPECT_TRUE(animation->IsBlinking());
  platform::Time::SetTimeScale(1.0f);
  // The 5 frames before the pause count too: 5 + 8 is still short of 0.5 s, and 4 more go past it.
  Frames(8);
  EXPECT_TRUE(animation->IsBlinking());
  Frames(4);
  EXPECT_FALSE(animation->IsBlinking());
}

TEST_F(AnimationTest, ACharacterDeactivatedMidBlinkComesBackOpaque) {
  MakeCharacter();
  animation->Blink(1.0f);
  Frames(4);
  ASSERT_LT(Alpha(), 1.0f);
  GameObject* character = chest->transform()->Parent()->gameObject();
  character->SetActive(false);
  character->SetActive(true);
  // Checked before any frame runs, so the sprites must already be opaque when the character is
  // active again.
  EXPECT_EQ(Alpha(), 1.0f);
  EXPECT_FALSE(animation->IsBlinking());
  // A fade left over from the old blink would show within these frames.
  Frames(5);
  EXPECT_EQ(Alpha(), 1.0f);
  // And it can blink again.
  animation->Blink(0.2f);
  Frames(2);
  EXPECT_LT(Alpha(), 1.0f);
}

TEST_F(AnimationTest, BlinkingAnInactiveCharacterDoesNothingAndLogsNothing) {
  MakeCharacter();
  chest->transform()->Parent()->gameObject()->SetActive(false);
  // Opened after the deactivation, so that only warnings from Blink itself are counted.
  platform::Log::Capture capture;
  animation->Blink(1.0f);
  EXPECT_FALSE(animation->IsBlinking());
  EXPECT_EQ(capture.Count(platform::LogLevel::Warning), 0);
}

}  // namespace
