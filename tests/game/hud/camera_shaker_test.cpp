/*
 * Tests the shake on the camera that CameraTest builds. Shake starts a routine that displaces the
 * local position until RemainingShake runs out, then puts the camera back at
 * InitialCameraPosition. A glide moves that rest position, so the two are also run together. Time
 * advances by Frames, 0.02 s each.
 */
#include "game/hud/camera_shaker.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/core/time.h"
#include "tests/game/hud/hud_fixture.h"

using namespace platform;
using hud_test::CameraTest;

namespace {

class ShakerTest : public CameraTest {
 protected:
  Vector3 Local() const { return camera->transform()->LocalPosition(); }
};

TEST_F(ShakerTest, ShakesWithinItsBoundsForAboutItsStrengthThenRestsAtTheRestPosition) {
  MakeCamera({0.0f, 0.0f, -10.0f});
  ASSERT_EQ(shaker->InitialCameraPosition(), Vector3(0.0f, 0.0f, -10.0f));
  shaker->Shake();
  int shakingFrames = 0;
  bool moved = false;
  // The cap of 100 keeps a shake that never ends from hanging the run; the upper bound on the
  // frame count then fails.
  while (shaker->IsShaking() && shakingFrames < 100) {
    // Sampled before Frames runs, so the first pass checks the displacement that Shake made
    // itself.
    const Vector3 p = Local();
    EXPECT_GE(p.x, 0.0f);
    EXPECT_LE(p.x, 0.35f + 1e-6f);
    EXPECT_GE(p.y, 0.0f);
    EXPECT_LE(p.y, 0.35f + 1e-6f);
    EXPECT_FLOAT_EQ(p.z, -7.0f);  // z is scaled with the rest of the offset
    moved = moved || p.x != 0.0f || p.y != 0.0f;
    Frames(1);
    ++shakingFrames;
  }
  EXPECT_TRUE(moved);
  // 0.2 s of shake at 0.02 s a frame.
  EXPECT_GE(shakingFrames, 9);
  EXPECT_LE(shakingFrames, 11);
  EXPECT_EQ(Local(), Vector3(0.0f, 0.0f, -10.0f));
  EXPECT_FLOAT_EQ(shaker->RemainingShake(), 0.0f);
}

TEST_F(ShakerTest, ASecondShakeRestartsTheValueWithoutASecondRoutine) {
  MakeCamera();
  shaker->Shake();
  Frames(5);
  ASSERT_TRUE(shaker->IsShaking());
  EXPECT_LT(shaker->RemainingShake(), shaker->_shakeStrenght);
  shaker->Shake();
  EXPECT_FLOAT_EQ(shaker->RemainingShake(), shaker->_shakeStrenght);
  EXPECT_EQ(Engine().Routines().RunningCount(), 1);
  // The full length again from the second call.
  Frames(8);
  // This is 13 frames after the first call, past its 0.2 s, but only 8 after the second; four more
  // make 12 and it is over.
  EXPECT_TRUE(shaker->IsShaking());
  Frames(4);
  EXPECT_FALSE(shaker->IsShaking());
  EXPECT_EQ(Local(), Vector3());
}

TEST_F(ShakerTest, WhilePausedAShakeEndsAtOnceAtTheRestPosition) {
  MakeCamera({0.0f, -0.3f, 0.0f});
  Time::SetTimeScale(0.0f);
  // A new time scale shows in the frame time from the next frame on, so one has to pass before
  // Shake.
  Frames(1);
  shaker->Shake();
  EXPECT_FALSE(shaker->IsShaking());
  EXPECT_EQ(Engine().Routines().RunningCount(), 0);
  EXPECT_EQ(Local(), Vector3(0.0f, -0.3f, 0.0f));
  EXPECT_FLOAT_EQ(shaker->RemainingShake(), 0.0f);
}

TEST_F(ShakerTest, AShakeEndingDuringAGlideRestsAtTheGlidesTarget) {
  Halvorn::MainCamera* main = MakeCamera();
  shaker->Shake();
  RaiseStageStart();
  Frames(30);
  EXPECT_FALSE(shaker->IsShaking());
  EXPECT_FALSE(main->IsGliding());
  EXPECT_EQ(Local(), main->_battlePosition);
}

TEST_F(ShakerTest, DisablingStopsTheShakeWhereItIs) {
  MakeCamera();
  shaker->Shake();
  Frames(2);
  const Vector3 at = Local();
  shaker->SetEnabled(false);
  EXPECT_FALSE(shaker->IsShaking());
  Frames(20);
  EXPECT_EQ(Local(), at);
  // Enabled again it starts from nothing.
  shaker->SetEnabled(true);
  EXPECT_FLOAT_EQ(shaker->RemainingShake(), 0.0f);
}

TEST(RandomBoundsTest, StaysWithinBothEnds) {
  headless::HeadlessHost host;  // the engine's random numbers
  Halvorn::CameraShaker::RandomBounds bounds{-0.25f, 0.25f};
  float lo = 1.0f, hi = -1.0f;
  for (int i = 0; i < 2000; ++i) {
    const float v = bounds.Randomize();
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  EXPECT_GE(lo, -0.25f);
  EXPECT_LE(hi, 0.25f);
  // The lowest and the highest tenth of the range must each be drawn at least once in 2000 tries.
  EXPECT_LT(lo, -0.2f);
  EXPECT_GT(hi, 0.2f);
}

}  // namespace
