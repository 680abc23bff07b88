/*
 * Checks how the fountain throws coins, either as a burst at once or as a timed stream, and how it
 * finds its scene object and pool. The throws go through static calls, so the tests reach the
 * fixture's fountain without naming it, then inspect the active coins and the pool's waiting
 * count. Later tests remove the fountain or its pool to see what a throw does then.
 */
#include "game/coins/fountain_spawner.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/log.h"
#include "tests/game/coins/coins_fixture.h"

using namespace platform;
using namespace coins_test;
using Halvorn::FountainSpawner;

namespace {

class FountainTest : public CoinsTest {};

// The count asked for and the number of coins expected. Zero and negative counts throw nothing.
struct CountCase {
  int count;
  size_t thrown;
};
class FountainCountTest : public FountainTest, public ::testing::WithParamInterface<CountCase> {};

TEST_P(FountainCountTest, ABombThrowsItsCountAtOnceFromOnePoint) {
  FountainSpawner::SpawnCoinsBomb({0.4f, 0.2f, 0.0f}, 10, GetParam().count);
  const auto coins = ActiveCoins();
  ASSERT_EQ(coins.size(), GetParam().thrown);
  for (Halvorn::Coin* c : coins) {
    EXPECT_EQ(c->Worth(), 10);
    EXPECT_EQ(c->transform()->Position(), Vector3(0.4f, 0.2f, 0.0f));
    const Vector2 v = c->Rigidbody()->Velocity();
    // Only a limit on each axis is checked, since the throw may go in any direction.
    EXPECT_LE(std::abs(v.x), FountainSpawner::BOMB_SPEED);
    EXPECT_LE(std::abs(v.y), FountainSpawner::BOMB_SPEED);
  }
}
INSTANTIATE_TEST_SUITE_P(Counts, FountainCountTest,
                         ::testing::Values(CountCase{0, 0}, CountCase{-3, 0}, CountCase{1, 1}, CountCase{25, 25}),
                         [](const auto& info) {
                           // Test names may not contain a minus sign, so -3 becomes
                           // "CountNegative3".
                           return "Count" + std::string(info.param.count < 0 ? "Negative" : "") +
                                  std::to_string(std::abs(info.param.count));
                         });

TEST_F(FountainTest, ThrownCoinsGoBackToThePoolWhenTheyEnd) {
  FountainSpawner::SpawnCoinsBomb({}, 1, 5);
  ASSERT_EQ(ActiveCoins().size(), 5u);
  stageStart->Invoke(nullptr);  // collects them all at once
  EXPECT_EQ(money->Current(), 5);
  EXPECT_TRUE(ActiveCoins().empty());
  EXPECT_EQ(coinsPool->WaitingCount(), 5u);
  // The next burst reuses them instead of making new ones.
  FountainSpawner::SpawnCoinsBomb({}, 1, 5);
  EXPECT_EQ(coinsPool->WaitingCount(), 0u);
  // The pool still has five children after ten throws, so the second burst created no coin.
  EXPECT_EQ(coinsPool->transform()->ChildCount(), 5);
}

// The first coin leaves at once. The next is due at 0.05 s, which falls between frame 2 (0.04 s)
// and frame 3 (0.06 s), so it shows up on frame 3, and the third is out by frame 6 (0.12 s).
TEST_F(FountainTest, AStreamThrowsOneCoinEveryTwentiethOfASecondUpAndToASide) {
  FountainSpawner::SpawnCoins({0.0f, 0.3f, 0.0f}, 2, 3);
  EXPECT_EQ(ActiveCoins().size(), 1u);
  Frames(2);  // 0.04 s
  EXPECT_EQ(ActiveCoins().size(), 1u);
  Frames(1);
  EXPECT_EQ(ActiveCoins().size(), 2u);
  Frames(3);
  const auto coins = ActiveCoins();
  ASSERT_EQ(coins.size(), 3u);
  for (Halvorn::Coin* c : coins) {
    EXPECT_EQ(c->Worth(), 2);
    // Floating coins in this world keep their throw.
    EXPECT_FLOAT_EQ(std::abs(c->Rigidbody()->Velocity().x), 0.25f);
    EXPECT_FLOAT_EQ(c->Rigidbody()->Velocity().y, 1.0f);
  }
}

TEST_F(FountainTest, TheFountainIsFoundAgainWhenTheOldOneHasGone) {
  ASSERT_EQ(FountainSpawner::Instance(), fountain);
  Object::Destroy(fountain->gameObject());
  // Lets the destruction take effect before a replacement is created.
  Frames(1);
  FountainSpawner* second = nullptr;
  {
    Engine::Construction build;
    second = GameObject::Create("Fountain 2")->AddComponent<FountainSpawner>();
    second->_coinsPool = coinsPool;
  }
  EXPECT_EQ(FountainSpawner::Instance(), second);
  FountainSpawner::SpawnCoinsBomb({}, 1, 2);
  EXPECT_EQ(ActiveCoins().size(), 2u);
}

TEST_F(FountainTest, WithoutAFountainOrAPoolNothingIsThrownAndThatIsLogged) {
  Log::Capture capture;
  // The fountain still exists here, so this reaches the missing pool message and not the missing
  // fountain one.
  fountain->_coinsPool = nullptr;
  FountainSpawner::SpawnCoinsBomb({}, 1, 3);
  EXPECT_TRUE(capture.Has(LogLevel::Error, "no coins pool"));
  Object::Destroy(fountain->gameObject());
  Frames(1);
  FountainSpawner::SpawnCoinsBomb({}, 1, 3);
  FountainSpawner::SpawnCoins({}, 1, 3);
  // One message from the burst and one from the stream.
  EXPECT_EQ(capture.Count(LogLevel::Error, "No FountainSpawner in the scene"), 2);
  EXPECT_TRUE(ActiveCoins().empty());
}

}  // namespace
