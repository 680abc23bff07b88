/*
 * Drives a tower through stage starts, enemy entries, deaths and stage finishes, and checks which
 * enemy it aims at, where its barrel points and how the barrel turns back. The target tests read
 * Target() beside the targetSet and targetDestroy counts, so a missing notification shows as well
 * as a wrong choice. Timing matters: an idle tower takes an entering enemy at once, but a
 * replacement for a dead target needs a further frame. The barrel suites inherit the started
 * stage, while the hidden-barrel suite uses the bare fixture, because its barrel must be switched
 * off before the stage starts.
 */
#include "game/player/towers/tower.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "tests/game/player/towers/tower_fixture.h"

using namespace Halvorn;
using halvorn_test::TestEnemy;
using platform::Vector2;
using platform::Vector3;

namespace {

class TowerTargetTest : public halvorn_test::TowerTest {
 protected:
  void SetUp() override {
    TowerTest::SetUp();
    Frames(1);
    StartStage();
  }
};

TEST_F(TowerTargetTest, TheFirstEnemyOnTheFieldIsTheTargetAndTheSecondIsIgnored) {
  TestEnemy* first = Enter({0.0f, 0.5f});
  TestEnemy* second = Enter({-0.5f, 0.2f});
  // No frame runs between the entry and this check, so the target has to be taken during the entry
  // itself.
  EXPECT_EQ(tower->Target(), first);
  EXPECT_EQ(targetSet.count, 1);
  Kill(second);  // not the target: nothing changes
  Frames(1);
  EXPECT_EQ(tower->Target(), first);
  EXPECT_EQ(targetSet.count, 1);
  EXPECT_EQ(targetDestroy.count, 0);
}

TEST_F(TowerTargetTest, AnEnemyStillWalkingInIsNotTakenFromItsCreation) {
  Create({1.5f, 0.0f});
  // Creation alone must not set a target; the other tests bring enemies in through Enter, and
  // there the target is set without waiting for a frame.
  EXPECT_EQ(tower->Target(), nullptr);
  EXPECT_EQ(targetSet.count, 0);
}

TEST_F(TowerTargetTest, WhenTheTargetDiesTheBossIsNextWhateverElseLives) {
  TestEnemy* first = Enter({0.0f, 0.5f});
  Enter({-0.5f, 0.2f});
  Enter({0.3f, 0.1f});
  // The boss arrives last, behind two living enemies, so a choice by age or by list order would
  // fail here.
  TestEnemy* boss = CreateBoss({0.0f, 1.0f});
  Kill(first);
  EXPECT_EQ(tower->Target(), nullptr);  // dropped at once...
  EXPECT_EQ(targetDestroy.count, 1);
  Frames(1);
  EXPECT_EQ(tower->Target(), boss);  // ...and the boss taken at the end of the frame
  EXPECT_EQ(targetSet.count, 2);
}

TEST_F(TowerTargetTest, WithoutABossARandomLivingEnemyIsNext) {
  Enter({0.0f, 0.5f});
  // Enters enemies at x = -0.5, -0.2 and 0.1, which makes four with the current target.
  for (int i = 0; i < 3; ++i) Enter({-0.5f + 0.3f * static_cast<float>(i), 0.2f});
  int notTheFirstListed = 0;
  for (int round = 0; round < 12; ++round) {
    auto* current = dynamic_cast<TestEnemy*>(tower->Target());
    ASSERT_NE(current, nullptr);
    Kill(current);
    // Copied before the frame runs, so the choice is compared with the enemies that were alive
    // when it was made.
    const std::vector<IEnemy*> living = manager->Enemies();
    ASSERT_EQ(living.size(), 3u);
    Frames(1);
    IEnemy* next = tower->Target();
    EXPECT_NE(std::find(living.begin(), living.end(), next), living.end());
    if (next != living.front()) ++notTheFirstListed;
    Enter({0.1f, 0.3f});  // keeps four on the field; ignored while aiming
  }
  // If the draw is uniform over three enemies, taking the front one in all twelve rounds has a
  // chance of (1/3)^12, about 1 in 531,000, so a failure here points to a fixed order and not to
  // bad luck.
  EXPECT_GT(notTheFirstListed, 0);  // a draw, not the list's order
  // One target from the first entry plus one for each of the twelve rounds.
  EXPECT_EQ(targetSet.count, 13);
}

TEST_F(TowerTargetTest, WithNothingLeftTheTowerStaysIdleUntilTheNextEnemyEnters) {
  TestEnemy* only = Enter({0.0f, 0.5f});
  Kill(only);
  // Two frames give the pending reselection time to run and find nobody; the set count must stay
  // at 1.
  Frames(2);
  EXPECT_EQ(tower->Target(), nullptr);
  EXPECT_EQ(targetSet.count, 1);
  EXPECT_EQ(targetDestroy.count, 1);
  EXPECT_EQ(shooter->CurrentState(), TowerShootComponent::States::Idle);
  TestEnemy* next = Enter({-0.2f, 0.4f});
  EXPECT_EQ(tower->Target(), next);
}

TEST_F(TowerTargetTest, TheBossDyingAsTheTargetIsHeardOnTheBossAsset) {
  TestEnemy* boss = CreateBoss({0.0f, 1.0f});
  TestEnemy* minion = Enter({0.0f, 0.5f});
  // The minion is the target here although the boss was created first. Its death is the first of
  // the two targetDestroy raises expected below, and the boss's own death is the second.
  Kill(minion);
  Frames(1);
  ASSERT_EQ(tower->Target(), boss);
  KillBoss(boss);
  Frames(1);
  EXPECT_EQ(tower->Target(), nullptr);
  EXPECT_EQ(targetDestroy.count, 2);
}

TEST_F(TowerTargetTest, EnemiesAreHeardOnlyBetweenStageStartAndFinish) {
  TestEnemy* target = Enter({0.0f, 0.5f});
  FinishStage();
  // The finish drops the target at once and raises targetDestroy, although the enemy is still
  // alive.
  EXPECT_EQ(tower->Target(), nullptr);
  EXPECT_EQ(targetDestroy.count, 1);
  Kill(target);
  Enter({0.2f, 0.5f});
  Frames(1);
  EXPECT_EQ(tower->Target(), nullptr);
  EXPECT_EQ(targetSet.count, 1);
  StartStage();
  TestEnemy* next = Enter({0.2f, 0.5f});
  // The target is the enemy that enters after the restart, not the one that entered between the
  // stages.
  EXPECT_EQ(tower->Target(), next);
}

TEST_F(TowerTargetTest, AReselectionPendingAtTheStageFinishIsDropped) {
  TestEnemy* first = Enter({0.0f, 0.5f});
  Enter({0.3f, 0.5f});
  Kill(first);       // the reselection waits for the end of the frame...
  FinishStage();     // ...and the stage ends first
  // More frames than the single one a reselection needs, so a late one would show.
  Frames(3);
  EXPECT_EQ(tower->Target(), nullptr);
  EXPECT_EQ(targetSet.count, 1);
  EXPECT_EQ(shooter->CurrentState(), TowerShootComponent::States::Idle);
}

class InactiveBarrelTest : public halvorn_test::TowerTest {};

TEST_F(InactiveBarrelTest, AHiddenBarrelNeverAimsNeverFiresAndRaisesNothingAtTheFinish) {
  barrel->SetActive(false);
  Frames(1);
  StartStage();
  TestEnemy* a = Enter({0.0f, 0.5f});
  CreateBoss({0.0f, 1.0f});
  Kill(a);
  // A full second with a living boss on the field, so that a barrel able to fire would have had
  // time to do so.
  Host().RunSeconds(1.0);
  FinishStage();
  Frames(2);
  EXPECT_EQ(tower->Target(), nullptr);
  EXPECT_EQ(BarrelZ(), 0.0f);
  EXPECT_EQ(KernelsMade(), 0);
  EXPECT_EQ(targetSet.count, 0);
  EXPECT_EQ(targetDestroy.count, 0);
  EXPECT_FALSE(tower->IsReturning());
}

class BarrelAngleTest : public TowerTargetTest {};

TEST_F(BarrelAngleTest, TheBarrelSnapsToTheAimPointBelowTheTarget) {
  const Vector2 t{TOWER_POSITION.x, TOWER_POSITION.y};
  const float lift = -Tower::AIM_OFFSET_Y;  // the aim point is this far below the target
  // Angles run counterclockwise from straight up. Adding lift to a target cancels the aim offset,
  // so the direction from tower to aim point is the plain vector: (-1, 1) gives 45 and (1, 0)
  // gives 270. For (-1, -1) the vertical part is mirrored, which gives 45 again.
  struct Case {
    const char* where;
    Vector2 target;
    float localZ;  // as read back, in [0, 360)
  } cases[] = {
      {"straight up", t + Vector2(0.0f, 1.0f + lift), 0.0f},
      {"level on the right", t + Vector2(1.0f, lift), 270.0f},
      {"level on the left", t + Vector2(-1.0f, lift), 90.0f},
      {"up and left at 45 degrees", t + Vector2(-1.0f, 1.0f + lift), 45.0f},
      {"up and right at 45 degrees", t + Vector2(1.0f, 1.0f + lift), 315.0f},
      {"below on the left: mirrored above", t + Vector2(-1.0f, -1.0f + lift), 45.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    TestEnemy* enemy = Enter(c.target);
    ASSERT_EQ(tower->Target(), enemy);
    Frames(1);
    EXPECT_NEAR(BarrelZ(), c.localZ, 0.01f);
    EXPECT_NEAR(tower->Rotation().z, c.localZ, 0.01f);
    Kill(enemy);
    // Lets the tower go idle on an empty field, so that the next case's enemy becomes the target
    // as it enters.
    Frames(1);
  }
}

TEST_F(BarrelAngleTest, DirectionAndStartPositionAreMeasuredFromTheTowerAndTheMuzzle) {
  EXPECT_EQ(tower->Direction(), Vector2::Zero());
  TestEnemy* enemy = Enter({0.8f, 1.25f});
  Frames(1);
  const Vector2 d = tower->Direction();
  EXPECT_NEAR(d.x, 0.0f, 1e-5f);
  // Target height plus the aim offset, minus the tower's height: 1.25 - 0.35 - (-0.75) = 1.65.
  EXPECT_NEAR(d.y, 1.25f - 0.35f + 0.75f, 1e-5f);
  const Vector2 muzzle = tower->StartPosition();
  EXPECT_NEAR(muzzle.x, TOWER_POSITION.x, 1e-5f);
  EXPECT_NEAR(muzzle.y, TOWER_POSITION.y + BARREL_OFFSET.y + MUZZLE_OFFSET.y, 1e-5f);
  // The aim point is at -0.4 - 0.35 = -0.75, the tower's own height, so the direction is purely
  // sideways.
  enemy->transform()->SetPosition({1.8f, -0.4f, 0.0f});  // level on the right: the muzzle swings with the barrel
  Frames(1);
  // At 270 degrees the muzzle's upward offset has become an offset to the right, hence
  // MUZZLE_OFFSET.y added to x.
  EXPECT_NEAR(tower->StartPosition().x, TOWER_POSITION.x + MUZZLE_OFFSET.y, 1e-5f);
}

class BarrelReturnTest : public TowerTargetTest {
 protected:
  // Aims the barrel at `localZ` (read back in [0, 360)), then ends the stage.
  void AimAndFinish(float signedAngle) {
    const float r = 1.0f;
    // Cosine and sine measure from the right while the barrel's zero is up, hence the 90. For 60
    // the angle is 150 degrees, which is up and to the left.
    const float a = (90.0f + signedAngle) * platform::Mathf::Deg2Rad;
    const Vector2 aim{TOWER_POSITION.x + r * std::cos(a), TOWER_POSITION.y + r * std::sin(a)};
    Enter(aim + Vector2(0.0f, -Tower::AIM_OFFSET_Y));
    // The barrel turns to its target during a frame, so it must run before the finish drops the
    // target.
    Frames(1);
    FinishStage();
  }
  // The barrel's signed angle in (-180, 180].
  float Signed() const {
    const float z = BarrelZ();
    // For example, 300 becomes -60, while 60 and 180 stay as they are.
    return z > 180.0f ? z - 360.0f : z;
  }
};

TEST_F(BarrelReturnTest, FromSixtyEitherWayTheBarrelTurnsBackAtTwentyFiveDegreesPerSecondToExactlyZero) {
  for (float start : {60.0f, -60.0f}) {
    SCOPED_TRACE(start);
    StartStage();
    AimAndFinish(start);
    ASSERT_NEAR(Signed(), start, 1.0f);
    ASSERT_TRUE(tower->IsReturning());
    Host().RunSeconds(1.0);
    const float expected = start > 0 ? start - 25.0f : start + 25.0f;
    EXPECT_NEAR(Signed(), expected, 1.0f);  // a frame's turn either side
    // 2.6 s in total at 25 degrees per second would cover 65 degrees, more than the 60 needed. The
    // exact zero below shows that the last step does not overshoot.
    Host().RunSeconds(1.6);
    EXPECT_EQ(BarrelZ(), 0.0f);
    EXPECT_FALSE(tower->IsReturning());
  }
}

TEST_F(BarrelReturnTest, AtTimeScaleZeroTheBarrelDoesNotMove) {
  AimAndFinish(60.0f);
  const float before = BarrelZ();
  platform::Time::SetTimeScale(0.0f);
  Host().RunSeconds(1.0);
  EXPECT_EQ(BarrelZ(), before);
  EXPECT_TRUE(tower->IsReturning());
  platform::Time::SetTimeScale(1.0f);
  Host().RunSeconds(3.0);
  EXPECT_EQ(BarrelZ(), 0.0f);
}

TEST_F(BarrelReturnTest, TheNextStageStartStopsTheReturnWhereTheBarrelIs) {
  AimAndFinish(60.0f);
  Host().RunSeconds(0.5);
  StartStage();
  const float stopped = BarrelZ();
  EXPECT_FALSE(tower->IsReturning());
  Host().RunSeconds(1.0);
  EXPECT_EQ(BarrelZ(), stopped);
  // Half a second turns the barrel by about 12.5 degrees, from 60 to about 47.5; the bound shows
  // it was stopped early in its return.
  EXPECT_GT(stopped, 40.0f);
}

}  // namespace
