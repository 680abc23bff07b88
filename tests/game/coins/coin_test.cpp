/*
 * Follows a coin from its start to its release and checks that it pays its worth at most once. A
 * coin ends by being collected, by a stage or session event, by expiring, or by Destroy, and then
 * it goes back to the pool, inactive and unsubscribed. The tests drive these paths with simulated
 * time and raised events, and read the results from the fixture's money, its pick-up record and
 * its end counter. The last tests cover the pools that supply the coins.
 */
#include "game/coins/coin.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/errors.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "tests/game/coins/coins_fixture.h"

using namespace platform;
using namespace coins_test;

namespace {

class CoinTest : public CoinsTest {
 protected:
  float Alpha(Halvorn::Coin* coin) const { return coin->GetComponent<SpriteRenderer>()->GetColor().a; }
  // A released coin is deactivated, so an active object means the coin is still in play.
  bool Out(Halvorn::Coin* coin) const { return coin->gameObject()->ActiveSelf(); }
};

TEST_F(CoinTest, ACoinNobodyTouchesFadesFromFiveSecondsAndIsReleasedUnpaidAtEight) {
  Halvorn::Coin* coin = ObtainCoin();
  coin->Construct({0.2f, 0.3f, 5.0f}, 1);
  // The z of 5 passed to Construct is dropped, which keeps the coin in the plane.
  EXPECT_EQ(coin->transform()->Position(), Vector3(0.2f, 0.3f, 0.0f));
  Host().RunSeconds(4.9);
  EXPECT_FLOAT_EQ(Alpha(coin), 1.0f);
  Host().RunSeconds(1.6);  // 6.5 s: half way through the 3 s fade
  // The fade starts at 5 s and lasts 3 s, so at 6.5 s the alpha is 1 - 1.5 / 3 = 0.5.
  EXPECT_NEAR(Alpha(coin), 0.5f, 0.02f);
  EXPECT_TRUE(Out(coin));
  Host().RunSeconds(1.4);  // 7.9 s
  EXPECT_TRUE(Out(coin));
  // This reaches 8.1 s, just past the expiry.
  Host().RunSeconds(0.2);
  EXPECT_FALSE(Out(coin));
  EXPECT_EQ(coinEnds, 1);
  EXPECT_EQ(coinsPool->WaitingCount(), 1u);
  EXPECT_EQ(money->Current(), 0);
  EXPECT_TRUE(pickUps.values.empty());
  // Nothing listens any more.
  EXPECT_EQ(stageStart->HandlerCount(), 0u);
  EXPECT_EQ(stageFinish->HandlerCount(), 0u);
  EXPECT_EQ(sessionFinish->HandlerCount(), 0u);
}

TEST_F(CoinTest, ConstructThrowsTheCoinWithinTheThrowSpeed) {
  // The throw is random, so twenty coins are tried against the limit on each axis.
  for (int i = 0; i < 20; ++i) {
    Halvorn::Coin* coin = ObtainCoin();
    coin->Construct({}, 1);
    const Vector2 v = coin->Rigidbody()->Velocity();
    EXPECT_LE(std::abs(v.x), Halvorn::Coin::THROW_SPEED);
    EXPECT_LE(std::abs(v.y), Halvorn::Coin::THROW_SPEED);
    EXPECT_NE(v, Vector2());
  }
}

TEST_F(CoinTest, TheCharacterCollectsItsWorthExactlyOnceAndThePickUpCarriesIt) {
  Halvorn::Coin* coin = ObtainCoin();
  coin->Construct({0.0f, 0.0f, 0.0f}, 3);
  // Stops the coin so that it stays under the colliders placed next.
  coin->Rigidbody()->SetVelocity({});
  // Two "Player" colliders over the coin in the same step, and a stranger.
  GameObject* character = MakeCharacter({0.0f, 0.0f});
  MakeCharacter({0.05f, 0.0f});
  MakeCharacter({-0.05f, 0.0f}, "Enemy");
  Frames(2);
  // Two players touch the coin together, yet it pays 3 and not 6.
  EXPECT_EQ(money->Current(), 3);
  EXPECT_EQ(pickUps.values, std::vector<int>{3});
  EXPECT_FALSE(Out(coin));
  EXPECT_EQ(coinEnds, 1);
  // Walking over the spot again touches nothing.
  character->transform()->SetPosition({1.0f, 0.0f, 0.0f});
  Frames(2);
  character->transform()->SetPosition({0.0f, 0.0f, 0.0f});
  Frames(2);
  EXPECT_EQ(money->Current(), 3);
}

TEST_F(CoinTest, OnlyThePlayerTagCollects) {
  Halvorn::Coin* coin = ObtainCoin();
  coin->Construct({}, 2);
  coin->Rigidbody()->SetVelocity({});
  MakeCharacter({0.0f, 0.0f}, "Untagged");
  MakeCharacter({0.0f, 0.0f}, "Enemy");
  Frames(5);
  EXPECT_TRUE(Out(coin));
  EXPECT_EQ(money->Current(), 0);
}

// What happens after a stage event, for a coin started at t = 0.
struct CollectCase {
  const char* name;
  bool finishFirst;  // stage finish at 1 s
  int followUp;      // 0 none, 1 stage start, 2 session finish (at 1.5 s)
  // The collection after a stage finish comes 1.25 s later, so a finish at 1 s pays at 2.25 s. The
  // other cases pay at once, at the follow-up event's 1.5 s.
  double paidAt;     // seconds since the coin started
};

class CoinCollectTest : public CoinTest, public ::testing::WithParamInterface<CollectCase> {};

TEST_P(CoinCollectTest, PaysOnceAtTheRightMoment) {
  const CollectCase& c = GetParam();
  Halvorn::Coin* coin = ObtainCoin();
  coin->Construct({}, 4);
  Host().RunSeconds(1.0);
  if (c.finishFirst) RaiseStageFinish();
  Host().RunSeconds(0.5);
  if (c.followUp == 1) stageStart->Invoke(nullptr);
  if (c.followUp == 2) sessionFinish->Invoke(nullptr);
  const double start = 0.02;  // the fixture's first frame
  // Waits until 0.05 s before the due moment. For 2.25 with 1.5 s gone that is 0.7 s, after which
  // the coin must still be unpaid. For 1.5 the result is negative, so the early check is skipped.
  const double before = c.paidAt - 0.05 - (Time::GameTimeExact() - start);
  if (before > 0.0) {
    Host().RunSeconds(before);
    EXPECT_EQ(money->Current(), 0) << "paid too early";
    EXPECT_TRUE(Out(coin));
  }
  // Runs from just before the due moment to just after it, so the payment has to fall within this
  // short window.
  Host().RunSeconds(0.1);
  EXPECT_EQ(money->Current(), 4);
  EXPECT_EQ(pickUps.values, std::vector<int>{4});
  EXPECT_FALSE(Out(coin));
  // Nothing later pays again: neither the pending collection nor the expiry.
  Host().RunSeconds(8.0);
  RaiseStageFinish();
  stageStart->Invoke(nullptr);
  EXPECT_EQ(money->Current(), 4);
  EXPECT_EQ(coinEnds, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Moments, CoinCollectTest,
    ::testing::Values(CollectCase{"StageFinishCollectsAfterADelay", true, 0, 2.25},
                      CollectCase{"ANewStageFirstCollectsAtOnce", true, 1, 1.5},
                      CollectCase{"SessionFinishAfterTheStageCollectsAtOnce", true, 2, 1.5},
                      CollectCase{"SessionFinishAloneCollectsAtOnce", false, 2, 1.5},
                      CollectCase{"StageStartAloneCollectsAtOnce", false, 1, 1.5}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CoinTest, ACoinExpiringWithinTheDelayAfterTheStageEndGoesUnpaid) {
  Halvorn::Coin* coin = ObtainCoin();
  coin->Construct({}, 5);
  // A finish at 7.5 s would collect at 8.75 s, but the coin expires at 8 s and so ends unpaid.
  Host().RunSeconds(7.5);
  RaiseStageFinish();
  Host().RunSeconds(2.0);
  EXPECT_FALSE(Out(coin));
  EXPECT_EQ(money->Current(), 0);
  EXPECT_TRUE(pickUps.values.empty());
  EXPECT_EQ(coinEnds, 1);
}

TEST_F(CoinTest, AReusedCoinIsOpaqueAgainWithItsNewWorth) {
  Halvorn::Coin* first = ObtainCoin();
  first->Construct({}, 1);
  Host().RunSeconds(8.2);
  ASSERT_FALSE(Out(first));
  ASSERT_LT(Alpha(first), 0.05f);
  Halvorn::Coin* again = ObtainCoin();
  // The pool hands out the waiting instance again, so any alpha, fade or timer left from the first
  // life would show up below.
  ASSERT_EQ(again, first);
  again->Construct({}, 7);
  again->Rigidbody()->SetVelocity({});
  EXPECT_FLOAT_EQ(Alpha(again), 1.0f);
  EXPECT_FALSE(again->GetComponent<TweenAlpha>()->Enabled());
  EXPECT_EQ(again->Worth(), 7);
  // Its expiry starts over with the new life.
  Host().RunSeconds(4.5);
  EXPECT_FLOAT_EQ(Alpha(again), 1.0f);
  MakeCharacter({0.0f, 0.0f});
  Frames(2);
  EXPECT_EQ(money->Current(), 7);
}

TEST_F(CoinTest, DestroyEndsUnpaidOnceAndTheCoinNoLongerListens) {
  Halvorn::Coin* coin = ObtainCoin();
  coin->Init(2);
  EXPECT_EQ(stageStart->HandlerCount(), 1u);
  coin->Destroy();
  EXPECT_EQ(coinEnds, 1);
  EXPECT_FALSE(coin->IsStarted());
  // A second Destroy and a stage start before the next start do nothing.
  Counter ends;
  // The counter is attached after the first Destroy, so it would count only a repeated end.
  coin->OnCoinDestroy.Add(Orvelkit::EventSystem::SenderHandler::Bind<&Counter::OnSender>(&ends));
  coin->Destroy();
  stageStart->Invoke(nullptr);
  EXPECT_EQ(ends.raises, 0);
  EXPECT_EQ(stageStart->HandlerCount(), 0u);
  EXPECT_EQ(money->Current(), 0);
}

TEST_F(CoinTest, InitTwiceStillPaysOnceAndListensOnce) {
  Halvorn::Coin* coin = ObtainCoin();
  coin->Init(2);
  coin->Init(3);
  // The second Init replaces the worth, 2 by 3, without adding a second subscription.
  EXPECT_EQ(stageStart->HandlerCount(), 1u);
  stageStart->Invoke(nullptr);
  EXPECT_EQ(money->Current(), 3);
  EXPECT_EQ(coinEnds, 1);
}

TEST_F(CoinTest, ANegativeWorthIsLoggedAndPaysNothing) {
  Log::Capture capture;
  Halvorn::Coin* coin = ObtainCoin();
  coin->Init(-5);
  EXPECT_TRUE(capture.Has(LogLevel::Warning, "negative worth"));
  stageStart->Invoke(nullptr);
  EXPECT_EQ(money->Current(), 0);
  // The negative worth counts as 0, and the pick-up event is still raised with that 0.
  EXPECT_EQ(pickUps.values, std::vector<int>{0});
}

TEST_F(CoinTest, ACoinDestroyedWithItsSceneLeavesTheEventsClean) {
  Halvorn::Coin* coin = ObtainCoin();
  coin->Init(1);
  // Destroys the game object directly instead of calling the coin's own Destroy, so the
  // subscriptions have to be dropped by the component's teardown.
  Object::Destroy(coin->gameObject());
  Frames(1);
  EXPECT_EQ(stageStart->HandlerCount(), 0u);
  stageStart->Invoke(nullptr);  // must not reach the dead coin
  EXPECT_EQ(money->Current(), 0);
}

TEST_F(CoinTest, PoolsLoadTheirFoldersAndNameTheirItemType) {
  EXPECT_EQ(Halvorn::CoinsPool::COMMON_COINS_FLODER, "Coins/Common");
  EXPECT_EQ(Halvorn::PhysicCoinsPool::COMMON_COINS_FLODER, "Coins/Physic");
  Halvorn::Coin* a = coinsPool->Obtain("Coin(Clone)");
  EXPECT_EQ(a->gameObject()->Name(), "Coin(Clone)");
  EXPECT_TRUE(a->transform()->IsChildOf(coinsPool->transform()));
  try {
    // PhysicCoin exists only in the other pool's folder. The error must name both the requested
    // template and the item type of this pool.
    coinsPool->Obtain("PhysicCoin");
    FAIL() << "no error";
  } catch (const InvalidOperationException& e) {
    EXPECT_STREQ(e.what(), "Pool does not support PhysicCoin as Halvorn.Coin");
  }
  EXPECT_NE(physicPool->Obtain("PhysicCoin"), nullptr);
}

class DuplicateCoinTest : public CoinsTest {
 protected:
  void RegisterTemplates() override {
    CoinsTest::RegisterTemplates();
    // Adds a second template named Coin to the folder that the base registration has already
    // filled.
    Resources::Register("Coins/Common", "Coin", [this](GameObject& go) { BuildCoin(go); });
  }
};

TEST_F(DuplicateCoinTest, TwoTemplatesOfOneNameFailTheCoinPool) {
  // The pool in the fixture already met the duplicate on creation (logged);
  // a new one shows the message.
  Log::Capture capture;
  // The duplicate shows up as a logged error, and creating the pool does not throw into the test.
  GameObject::Create("Another")->AddComponent<Halvorn::CoinsPool>();
  EXPECT_TRUE(capture.Has(LogLevel::Error, "There is more then one 'Coin' prefab in the folder"));
}

}  // namespace
