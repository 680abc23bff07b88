/*
 * Follows a physics coin from launch to its end: hits raise its count, weight and size, then it
 * settles and bursts into ordinary coins, or is destroyed without a reward. Launch obtains and
 * throws a coin, Shoot puts a projectile on it, and the next frame's physics step delivers the
 * hit. ClearShots then removes the projectiles so that the next hit comes from a new one. Tests
 * that compare exact speeds switch gravity off first.
 */
#include "game/coins/physic_coin.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/time.h"
#include "tests/game/coins/coins_fixture.h"

using namespace platform;
using namespace coins_test;

namespace {

class PhysicCoinTest : public CoinsTest {
 protected:
  // A coin at `at` thrown sideways as the spawner throws it.
  Halvorn::PhysicCoin* Launch(Vector2 at = {0.0f, 0.5f}, Vector2 direction = {0.35f, 0.0f}) {
    // Taken through the fixture helper, so the coin's end is counted in physicEnds, which
    // RunUntilEnded waits for.
    Halvorn::PhysicCoin* coin = ObtainPhysicCoin();
    coin->Construct(at, direction);
    return coin;
  }
  // A projectile over the coin for the next physics step; removed afterwards.
  Halvorn::AbstractProjectile* Shoot(Halvorn::PhysicCoin* coin) {
    // Placed at the coin's position at this moment. The coin keeps moving, so call this again
    // before each hit and do not reuse an old shot.
    Halvorn::AbstractProjectile* shot = MakeProjectile(coin->transform()->Position().XY());
    shots.push_back(shot->gameObject());
    return shot;
  }
  // The list is emptied along with the objects, so a second call does not touch shots that were
  // already destroyed.
  void ClearShots() {
    for (GameObject* s : shots) Object::Destroy(s);
    shots.clear();
  }
  // Runs until the coin has ended, at most `seconds`.
  bool RunUntilEnded(double seconds) {
    // Compares with the count at the start, so ends from earlier in the test do not satisfy the
    // wait. The limit is in frames: 5.0 seconds become 250.
    const int before = physicEnds;
    return Host().RunUntil([&] { return physicEnds > before; }, static_cast<int>(seconds * 50));
  }
  std::vector<GameObject*> shots;
};

TEST_F(PhysicCoinTest, ConstructStartsAFlyingCoinOfTheSmallestSize) {
  Halvorn::PhysicCoin* coin = Launch({0.1f, 0.5f}, {-0.35f, 0.0f});
  EXPECT_EQ(coin->HitCount(), 1);
  EXPECT_FALSE(coin->Ready());
  EXPECT_EQ(coin->transform()->Position(), Vector3(0.1f, 0.5f, 0.0f));
  EXPECT_EQ(coin->_rigidbody->BodyType(), RigidbodyType2D::Dynamic);
  EXPECT_EQ(coin->_rigidbody->Velocity(), Vector2(-0.35f, 0.0f));
  EXPECT_FALSE(coin->_collider->Enabled());
  EXPECT_TRUE(coin->_trigger->Enabled());
  EXPECT_FLOAT_EQ(coin->_trigger->Radius(), 0.1f);
  EXPECT_EQ(coin->_spriteRenderer->Size(), Vector2(0.2f, 0.2f));
}

// The hit count starts at 1, so one counted hit gives 2. Both shots overlap the coin in the same
// step, yet the event is raised once and exactly one projectile is marked as used; which one is
// left open.
TEST_F(PhysicCoinTest, TwoHitsInOneFrameCountOnceAndTheSecondShotStaysUnused) {
  Halvorn::PhysicCoin* coin = Launch();
  Counter hits;
  coin->OnCoinGetHit.Add(Orvelkit::EventSystem::SenderHandler::Bind<&Counter::OnSender>(&hits));
  Halvorn::AbstractProjectile* a = Shoot(coin);
  Halvorn::AbstractProjectile* b = Shoot(coin);
  Frames(1);
  EXPECT_EQ(coin->HitCount(), 2);
  EXPECT_EQ(hits.raises, 1);
  EXPECT_NE(a->Hit(), b->Hit());
  // The sparkle plays for the counted hit.
  EXPECT_TRUE(coin->GetComponentInChildren<ParticleSystem>()->IsPlaying());
  // Each hit makes it heavier: 1 + 0.1 x hitCount.
  EXPECT_FLOAT_EQ(coin->_rigidbody->GravityScale(), 1.2f);
  ClearShots();
  Frames(1);
  Shoot(coin);
  Frames(1);
  EXPECT_EQ(coin->HitCount(), 3);
}

TEST_F(PhysicCoinTest, AUsedProjectileCountsNothing) {
  Halvorn::PhysicCoin* coin = Launch();
  // Marked before the physics step runs, so the coin meets a projectile that is already spent.
  Shoot(coin)->SetHit(true);
  Frames(2);
  EXPECT_EQ(coin->HitCount(), 1);
}

// The size goes from 0.2 down to 0.185 on the frame of the hit, and is 0.21 three frames (0.06 s)
// later. Both radii follow at half the size, 0.105.
TEST_F(PhysicCoinTest, AHitSqueezesTheCoinThenGrowsIt) {
  Halvorn::PhysicCoin* coin = Launch();
  Shoot(coin);
  Frames(1);
  EXPECT_NEAR(coin->_spriteRenderer->Size().x, 0.185f, 1e-6f);
  Host().RunSeconds(0.06);
  EXPECT_NEAR(coin->_spriteRenderer->Size().x, 0.21f, 1e-6f);
  EXPECT_NEAR(coin->_collider->Radius(), 0.105f, 1e-6f);
  EXPECT_NEAR(coin->_trigger->Radius(), 0.105f, 1e-6f);
}

// The velocity before the hit and the vertical speed expected after it.
struct BounceCase {
  const char* name;
  Vector2 before;
  float upAfter;
};
class PhysicCoinBounceTest : public PhysicCoinTest, public ::testing::WithParamInterface<BounceCase> {};

TEST_P(PhysicCoinBounceTest, AHitSendsAFallingCoinUpAndKeepsARisingOne) {
  // Without gravity the speed after the step comes from the hit alone: -1.0 and 0 become 0.5,
  // while 0.8 stays as it is.
  world->SetGravity({0.0f, 0.0f});
  Halvorn::PhysicCoin* coin = Launch({0.0f, 0.5f}, GetParam().before);
  Shoot(coin);
  Frames(1);
  const Vector2 v = coin->_rigidbody->Velocity();
  EXPECT_FLOAT_EQ(v.y, GetParam().upAfter);
  // Only the sideways speed is fixed; its sign is not checked.
  EXPECT_FLOAT_EQ(std::abs(v.x), std::abs(GetParam().before.x));
}
INSTANTIATE_TEST_SUITE_P(Bounces, PhysicCoinBounceTest,
                         ::testing::Values(BounceCase{"Falling", {0.3f, -1.0f}, 0.5f},
                                           BounceCase{"Still", {0.3f, 0.0f}, 0.5f},
                                           BounceCase{"Rising", {-0.3f, 0.8f}, 0.8f}),
                         [](const auto& info) { return std::string(info.param.name); });

// From a count of 1, nine hits reach 10, and the coin becomes ready only with the last one. The
// burst then throws as many coins as the hit count, each worth the stage's rate.
TEST_F(PhysicCoinTest, NineHitsSettleItInTheAirAndItBurstsIntoTenCoins) {
  stage->value = 12;
  Halvorn::PhysicCoin* coin = Launch({0.0f, 0.8f});
  for (int i = 0; i < 9; ++i) {
    ASSERT_FALSE(coin->Ready()) << "hit " << i;
    Shoot(coin);
    Frames(1);
    // Without this, the earlier shots would still be lying about when the next one is placed.
    ClearShots();
  }
  EXPECT_EQ(coin->HitCount(), 10);
  EXPECT_TRUE(coin->Ready());
  EXPECT_TRUE(coin->_collider->Enabled());
  ASSERT_TRUE(RunUntilEnded(5.0));
  EXPECT_EQ(blasts.raises, 1);
  const auto coins = ActiveCoins();
  ASSERT_EQ(coins.size(), 10u);
  for (Halvorn::Coin* c : coins) EXPECT_EQ(c->Worth(), 2);  // stage 12: 12 / 10 + 1
}

TEST_F(PhysicCoinTest, HitsAfterSettlingStillCountButNoLongerBounce) {
  world->SetGravity({0.0f, 0.0f});
  Halvorn::PhysicCoin* coin = Launch({0.0f, 0.5f}, {0.0f, -0.5f});
  for (int i = 0; i < 9; ++i) {
    Shoot(coin);
    Frames(1);
    ClearShots();
  }
  ASSERT_TRUE(coin->Ready());
  // Sets a falling speed by hand, one that a bounce would turn into 0.5. The count still rises to
  // 11, but the speed stays at -0.5.
  coin->_rigidbody->SetVelocity({0.0f, -0.5f});
  Shoot(coin);
  Frames(1);
  EXPECT_EQ(coin->HitCount(), 11);
  EXPECT_FLOAT_EQ(coin->_rigidbody->Velocity().y, -0.5f);
}

// The rate is the stage divided by 10 in whole numbers, plus 1: stage 9 gives 1, stage 10 gives 2
// and stage 25 gives 3.
struct WorthCase {
  int stage;
  int worth;
};
class PhysicCoinWorthTest : public PhysicCoinTest, public ::testing::WithParamInterface<WorthCase> {};

TEST_P(PhysicCoinWorthTest, ACoinLandingOnTheFloorBurstsIntoOneCoinWorthTheStagesRate) {
  stage->value = GetParam().stage;
  // Never hit, so the count is still 1 when it lands, and one coin comes out.
  Launch({0.3f, 0.0f});
  ASSERT_TRUE(RunUntilEnded(5.0));
  const auto coins = ActiveCoins();
  ASSERT_EQ(coins.size(), 1u);
  EXPECT_EQ(coins[0]->Worth(), GetParam().worth);
  // Thrown from where the physics coin came to rest, on the floor.
  EXPECT_NEAR(coins[0]->transform()->Position().y, -0.65f, 0.03f);
  EXPECT_EQ(blasts.raises, 1);
}
INSTANTIATE_TEST_SUITE_P(Stages, PhysicCoinWorthTest,
                         ::testing::Values(WorthCase{1, 1}, WorthCase{9, 1}, WorthCase{10, 2}, WorthCase{19, 2},
                                           WorthCase{25, 3}, WorthCase{0, 1}),
                         [](const auto& info) { return "Stage" + std::to_string(info.param.stage); });

TEST_F(PhysicCoinTest, AWallTurnsItBackTowardsTheMiddle) {
  world->SetGravity({0.0f, 0.0f});
  {
    Engine::Construction build;
    GameObject* wall = GameObject::Create("RightWall");
    wall->SetTag("Wall");
    // The wall's near face is at 1.1 - 0.1 = 1.0, so a coin of radius 0.1 meets it with its centre
    // near 0.9. From 0.8 at 0.007 a frame that takes about 15 frames, well inside the limit of
    // 100.
    wall->transform()->SetPosition({1.1f, 0.0f, 0.0f});
    auto* box = wall->AddComponent<BoxCollider2D>();
    box->SetSize({0.2f, 4.0f});
    box->SetIsTrigger(true);
  }
  Halvorn::PhysicCoin* coin = Launch({0.8f, 0.5f}, {0.35f, 0.1f});
  ASSERT_TRUE(Host().RunUntil([&] { return coin->_rigidbody->Velocity().x < 0.0f; }, 100));
  // Two more frames show that the push is not repeated while the coin still overlaps the wall. The
  // result is -0.5 and not 0.35 - 0.5 = -0.15, so the incoming speed is dropped first.
  Frames(2);
  // 25 units of force for one 0.02 s step on a body of mass 1.
  EXPECT_NEAR(coin->_rigidbody->Velocity().x, -0.5f, 1e-3f);
  EXPECT_NEAR(coin->_rigidbody->Velocity().y, 0.1f, 1e-4f);
}

TEST_F(PhysicCoinTest, DestroyEndsItWithoutARewardButWithTheBlast) {
  Halvorn::PhysicCoin* coin = Launch();
  coin->Destroy();
  EXPECT_EQ(blasts.raises, 1);
  EXPECT_EQ(physicEnds, 1);
  // A second call on an ended coin changes nothing: the blast count stays at 1.
  coin->Destroy();
  EXPECT_EQ(blasts.raises, 1);
  EXPECT_TRUE(ActiveCoins().empty());
}

TEST_F(PhysicCoinTest, DestroyAfterSettlingCancelsTheBurst) {
  // No owner here: the coin stays active, so only its own state stops the burst.
  Halvorn::PhysicCoin* coin = physicPool->Obtain("PhysicCoin");
  // Starts with its lower edge 0.1 above the floor, so it soon lands and becomes ready.
  coin->Construct({0.0f, -0.55f}, {0.0f, 0.0f});
  ASSERT_TRUE(Host().RunUntil([&] { return coin->Ready(); }, 100));
  coin->Destroy();
  EXPECT_EQ(coin->_rigidbody->BodyType(), RigidbodyType2D::Kinematic);
  // Runs 100 more frames, so that a burst still pending would have time to show.
  Host().RunSeconds(2.0);
  EXPECT_TRUE(ActiveCoins().empty());
  EXPECT_EQ(blasts.raises, 1);
}

// Three hits change the weight, the size and the radii before the coin ends and returns to its
// pool. The next launch must hand out the same object with the template's values back in place.
TEST_F(PhysicCoinTest, AReusedCoinStartsAgainFromItsTemplateState) {
  Halvorn::PhysicCoin* coin = Launch({0.0f, 0.8f});
  for (int i = 0; i < 3; ++i) {
    Shoot(coin);
    Frames(1);
    ClearShots();
  }
  coin->Destroy();
  Halvorn::PhysicCoin* again = Launch();
  // Without the same object the checks below would only look at a new coin and prove nothing about
  // reuse.
  ASSERT_EQ(again, coin);
  EXPECT_EQ(again->HitCount(), 1);
  EXPECT_FLOAT_EQ(again->_rigidbody->GravityScale(), 0.4f);
  EXPECT_EQ(again->_spriteRenderer->Size(), Vector2(0.2f, 0.2f));
  EXPECT_FLOAT_EQ(again->_collider->Radius(), 0.1f);
}

}  // namespace
