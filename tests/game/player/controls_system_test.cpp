/*
 * Drives the touch controls with scripted fingers and checks the raised presses and the positions
 * they carry. Touches queued through the fixture take effect in the next frame the host runs, the
 * controls system then updates its static input state and raises press or release, and the
 * fixture's log records both. The assertions read that log and the static accessors. Because the
 * state is static it outlives a single component, so one case checks that a new component clears
 * it.
 */
#include "game/player/controls_system.h"

#include <gtest/gtest.h>

#include "platform/core/errors.h"
#include "platform/core/log.h"
#include "tests/game/player/player_fixture.h"

using namespace player_test;
using Halvorn::ControlsSystem;

namespace {

// Reaches the guarded step that normal play never calls without a press.
class OpenControls : public ControlsSystem {
 public:
  using ControlsSystem::UpdateInputPositions;
};

class ControlsTest : public PlayerTest {
 protected:
  void SetUp() override {
    PlayerTest::SetUp();
    // The lambda reads the flag through a pointer at the time of each query, so a test can flip
    // overUI between frames without installing a new delegate.
    Engine().SetPointerOverUI(platform::Delegate<bool()>::Lambda(&overUI, [flag = &overUI] { return *flag; }));
  }
  bool overUI = false;
};

using Names = std::vector<std::string>;

// Frame numbers follow from the queue: the touch down lands in frame 1, the move is held through
// frames 2 and 3, and the lift lands in frame 4. The second press and release show that the pair
// can repeat.
TEST_F(ControlsTest, PressAndReleaseAlternateAndCarryThePositionsAsPromised) {
  Down(0, 0.5f, 0.25f);
  Frames(1);
  Move(0, -0.5f);
  Frames(2);
  Up(0);
  Frames(2);
  Down(0, 0.2f);
  Frames(1);
  Up(0);
  Frames(1);

  ASSERT_EQ(presses.Names(), (Names{"press", "release", "press", "release"}));
  const auto& press = presses.entries[0];
  EXPECT_EQ(press.frame, 1);
  EXPECT_TRUE(press.hasInput);
  ASSERT_TRUE(press.world.has_value());
  EXPECT_NEAR(press.world->x, 0.5f, 1e-5f);
  EXPECT_NEAR(press.world->y, 0.25f, 1e-5f);
  // The release comes in the first frame without touches, positions already gone.
  EXPECT_EQ(presses.entries[1].frame, 4);
  EXPECT_FALSE(presses.entries[1].hasInput);
  EXPECT_FALSE(presses.entries[1].world.has_value());
  EXPECT_FALSE(ControlsSystem::HasInput());
  EXPECT_FALSE(ControlsSystem::InputPosition().has_value());
  EXPECT_FALSE(ControlsSystem::InputWorldPosition().has_value());
}

// Finger 0 supplies the position while it is down, although finger 1 joined later. When finger 0
// lifts, the position jumps from -0.5 to 0.75 without a release in between, because a touch is
// still held.
TEST_F(ControlsTest, ThePressFollowsTheFirstListedTouchUntilTheLastFingerLifts) {
  Down(0, -0.5f);
  Frames(1);
  Down(1, 0.75f);
  Frames(1);
  EXPECT_NEAR(ControlsSystem::InputWorldPosition()->x, -0.5f, 1e-5f);
  Up(0);
  Frames(1);
  // Asserted before the optionals are dereferenced: without input they would be empty.
  ASSERT_TRUE(ControlsSystem::HasInput());
  EXPECT_NEAR(ControlsSystem::InputWorldPosition()->x, 0.75f, 1e-5f);
  EXPECT_NEAR(ControlsSystem::InputPosition()->x, Screen(0.75f).x, 1e-3f);
  Up(1);
  Frames(1);
  EXPECT_EQ(presses.Names(), (Names{"press", "release"}));
}

// Both events are queued for the same frame number, so the touch is already gone when that frame
// looks for one. The two further frames show that nothing arrives late.
TEST_F(ControlsTest, ATouchThatBeginsAndEndsBetweenFramesIsNeverSeen) {
  const int frame = Host().NextFrame();
  Host().TouchDown(frame, 0, Screen(0.3f));
  Host().TouchUp(frame, 0);
  Frames(3);
  EXPECT_TRUE(presses.entries.empty());
  EXPECT_FALSE(ControlsSystem::HasInput());
}

// The UI test guards the start of a press and is repeated while the finger stays down, so the same
// touch becomes a press once the flag clears. After that the flag no longer matters, and the
// position keeps following the finger to 0.4.
TEST_F(ControlsTest, ATouchOverTheUIStartsNothingUntilThePointerLeavesIt) {
  overUI = true;
  Down(0, 0.0f);
  Frames(3);
  EXPECT_TRUE(presses.entries.empty());
  EXPECT_FALSE(ControlsSystem::InputWorldPosition().has_value());
  overUI = false;
  Frames(1);
  EXPECT_EQ(presses.Names(), (Names{"press"}));
  // Sliding onto a widget keeps the press.
  overUI = true;
  Move(0, 0.4f);
  Frames(2);
  EXPECT_TRUE(ControlsSystem::HasInput());
  EXPECT_NEAR(ControlsSystem::InputWorldPosition()->x, 0.4f, 1e-5f);
  EXPECT_EQ(presses.Names(), (Names{"press"}));
}

// Called by hand, PressStart begins a press even with the pointer over the UI. A second call
// during the press raises nothing, while the position is the moved one, 0.25.
TEST_F(ControlsTest, PressStartSkipsTheUITestButNeverRaisesTwoPressesInARow) {
  overUI = true;
  Down(0, -0.25f);
  Frames(1);
  controls->PressStart();
  EXPECT_EQ(presses.Names(), (Names{"press"}));
  EXPECT_NEAR(ControlsSystem::InputWorldPosition()->x, -0.25f, 1e-5f);
  Move(0, 0.25f);
  Frames(1);
  controls->PressStart();
  EXPECT_EQ(presses.Names(), (Names{"press"}));
  EXPECT_NEAR(ControlsSystem::InputWorldPosition()->x, 0.25f, 1e-5f);
  Up(0);
  Frames(1);
  EXPECT_EQ(presses.Names(), (Names{"press", "release"}));
}

TEST_F(ControlsTest, PressStartWithoutATouchIsRefusedAndChangesNothing) {
  EXPECT_THROW(controls->PressStart(), platform::InvalidOperationException);
  EXPECT_FALSE(ControlsSystem::HasInput());
  EXPECT_FALSE(ControlsSystem::InputPosition().has_value());
  EXPECT_TRUE(presses.entries.empty());
}

// A second controls object is used because the step is exposed only through OpenControls. No touch
// is queued, so no press exists when it is called.
TEST_F(ControlsTest, RefreshingPositionsWithoutAPressFailsWithItsMessage) {
  auto* open = GameObject::Create("Other controls")->AddComponent<OpenControls>();
  try {
    open->UpdateInputPositions();
    // Without this line a call that returns normally would let the test pass.
    FAIL() << "no exception";
  } catch (const platform::OperationCanceledException& e) {
    EXPECT_STREQ(e.what(), "No input! Updte input positions canceled.");
  }
  EXPECT_FALSE(ControlsSystem::InputPosition().has_value());
}

TEST_F(ControlsTest, ANewControlsSystemForgetsAPressLeftByThePreviousScene) {
  Down(0, 0.1f);
  Frames(1);
  ASSERT_TRUE(ControlsSystem::HasInput());
  // The finger is still down and no frame runs after this, so the cleared state comes from adding
  // the component, not from a release.
  GameObject::Create("Next scene controls")->AddComponent<ControlsSystem>();
  EXPECT_FALSE(ControlsSystem::HasInput());
  EXPECT_FALSE(ControlsSystem::InputWorldPosition().has_value());
}

// With the camera's object inactive, the touch cannot be turned into a world position and no press
// starts. Three frames with the finger held give a single warning, so the message is not repeated
// per frame.
TEST_F(ControlsTest, WithoutAMainCameraTouchesAreIgnoredWithOneWarning) {
  camera->gameObject()->SetActive(false);
  platform::Log::Capture log;
  Down(0, 0.1f);
  Frames(3);
  EXPECT_TRUE(presses.entries.empty());
  EXPECT_EQ(log.Count(platform::LogLevel::Warning, "no main camera"), 1);
}

}  // namespace
