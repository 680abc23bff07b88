#include "game/scene/coin_templates.h"

#include <gtest/gtest.h>

#include <cmath>

#include "game/scene/game_assets.h"
#include "game/scene/tuning.h"
#include "platform/render/sprite.h"
#include "tests/game/coins/coins_fixture.h"

using namespace platform;
using namespace coins_test;

namespace {

// The game's own coin templates in the fixture's world.
class CoinTemplatesTest : public CoinsTest {
 protected:
  void RegisterTemplates() override {
    Halvorn::GameAssets assets;
    assets.money = money;
    assets.coinPickUp = pickUp;
    assets.coinBlast = blast;
    assets.stageStart = stageStart;
    assets.stageFinish = stageFinish;
    assets.sessionFinish = sessionFinish;
    assets.stageNumber = stage;
    Halvorn::RegisterCoinTemplates(assets);
  }
  // Expected sizes and times come from coins.json, so retuning the game does not mean editing
  // numbers here.
  static float Tuned(const char* path) { return Halvorn::Tuning::Number("coins.json", path, -1.0f); }
};

TEST_F(CoinTemplatesTest, LayersLetCoinsMeetOnlyTheirFloor) {
  for (int a = 0; a < 32; ++a)
    for (int b = 0; b < 32; ++b) world->SetLayerCollision(a, b, true);
  Halvorn::ApplyCoinLayerCollisions(*world);
  EXPECT_TRUE(world->LayersCollide(Halvorn::COINS_LAYER, Halvorn::GROUND_COINS_LAYER));
  EXPECT_FALSE(world->LayersCollide(Halvorn::COINS_LAYER, Halvorn::COINS_LAYER));
  EXPECT_FALSE(world->LayersCollide(Halvorn::COINS_LAYER, 0));
  EXPECT_FALSE(world->LayersCollide(Halvorn::GROUND_COINS_LAYER, 0));
  EXPECT_FALSE(world->LayersCollide(Halvorn::GROUND_COINS_LAYER, Halvorn::GROUND_COINS_LAYER));
  EXPECT_TRUE(world->LayersCollide(0, 0));
  // The fixture has its own layer constants; they must agree with the game's or its floor would
  // not stop these coins.
  EXPECT_EQ(Halvorn::COINS_LAYER, COIN_LAYER);
  EXPECT_EQ(Halvorn::GROUND_COINS_LAYER, FLOOR_LAYER);
}

TEST_F(CoinTemplatesTest, TheCoinTemplateIsATaggedFallingCoinWithAGameTimeFade) {
  GameObject* tmpl = Resources::Load("Coins/Common", "Coin");
  ASSERT_NE(tmpl, nullptr);
  EXPECT_TRUE(tmpl->CompareTag("Coins"));
  EXPECT_EQ(tmpl->Layer(), Halvorn::COINS_LAYER);
  auto* body = tmpl->GetComponent<Rigidbody2D>();
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(body->BodyType(), RigidbodyType2D::Dynamic);
  std::vector<CircleCollider2D*> circles;
  tmpl->GetComponents(circles);
  ASSERT_EQ(circles.size(), 2u);
  // Exactly one of the two circles is a trigger: the solid one rests on the floor and the other
  // detects the character.
  EXPECT_NE(circles[0]->IsTrigger(), circles[1]->IsTrigger());
  auto* fade = tmpl->GetComponent<TweenAlpha>();
  ASSERT_NE(fade, nullptr);
  // The fade is disabled on the template, so a fresh coin starts opaque, and it follows game time,
  // so it slows or stops with the time scale.
  EXPECT_FALSE(fade->Enabled());
  EXPECT_FALSE(fade->_ignoreTimeScale);
  EXPECT_FLOAT_EQ(fade->_from, 1.0f);
  EXPECT_FLOAT_EQ(fade->_to, 0.0f);
  EXPECT_FLOAT_EQ(fade->_duration, Tuned("/coin/fadeDuration"));
  auto* coin = tmpl->GetComponent<Halvorn::Coin>();
  ASSERT_NE(coin, nullptr);
  EXPECT_EQ(coin->_money, money);
  EXPECT_EQ(coin->_onPickUp, pickUp);
  EXPECT_EQ(coin->_onSessionFinish, sessionFinish);
  EXPECT_TRUE(SpriteRegistry::Instance().Contains(tmpl->GetComponent<SpriteRenderer>()->Sprite()));
}

TEST_F(CoinTemplatesTest, ACoinFallsThroughEnemiesAndRestsOnTheCoinFloorWhereTheCharacterCollectsIt) {
  {
    Engine::Construction build;
    GameObject* enemy = GameObject::Create("SolidThing");  // a solid shape on the default layer
    enemy->transform()->SetPosition({0.0f, 0.0f, 0.0f});
    // The box is centred at y = 0 and 0.1 high, between the coin's start at 0.5 and the floor at
    // -0.75, so a coin that reaches the floor has passed through it.
    enemy->AddComponent<BoxCollider2D>()->SetSize({3.0f, 0.1f});
  }
  Halvorn::Coin* coin = ObtainCoin();
  coin->Construct({0.0f, 0.5f, 0.0f}, 2);
  // Cancels the random throw given by Construct, so the coin drops straight down.
  coin->Rigidbody()->SetVelocity({0.0f, 0.0f});
  Host().RunSeconds(2.0);
  const float radius = Tuned("/coin/colliderRadius");
  // At rest the centre lies one collider radius above the floor.
  EXPECT_NEAR(coin->transform()->Position().y, -0.75f + radius, 0.01f);
  EXPECT_NEAR(coin->Rigidbody()->Velocity().y, 0.0f, 0.05f);
  // The character arrives only once the coin is lying still, so nothing is collected on the way
  // down.
  MakeCharacter({0.0f, -0.75f + 0.17f});
  Frames(2);
  EXPECT_EQ(money->Current(), 2);
  EXPECT_EQ(coinEnds, 1);
}

TEST_F(CoinTemplatesTest, ThePhysicCoinTemplateLandsOnTheFloorAndBurstsIntoOneCoin) {
  GameObject* tmpl = Resources::Load("Coins/Physic", "PhysicCoin");
  ASSERT_NE(tmpl, nullptr);
  EXPECT_TRUE(tmpl->CompareTag("Coins"));
  EXPECT_EQ(tmpl->Layer(), Halvorn::COINS_LAYER);
  auto* physic = tmpl->GetComponent<Halvorn::PhysicCoin>();
  ASSERT_NE(physic, nullptr);
  ASSERT_NE(physic->_collider, nullptr);
  ASSERT_NE(physic->_trigger, nullptr);
  EXPECT_FALSE(physic->_collider->IsTrigger());
  EXPECT_TRUE(physic->_trigger->IsTrigger());
  EXPECT_EQ(physic->_onBlast, blast);
  ASSERT_NE(tmpl->GetComponent<Halvorn::PhysicCoinVFX>()->_vfx, nullptr);

  // The stage is set before the physic coin is obtained; at stage 25 the coin it bursts into is
  // worth 3.
  stage->value = 25;
  Halvorn::PhysicCoin* coin = ObtainPhysicCoin();
  coin->Construct({-0.4f, 0.2f, 0.0f}, {0.35f, 0.0f});
  EXPECT_FLOAT_EQ(coin->_rigidbody->GravityScale(), Tuned("/physicCoin/gravityScale"));
  ASSERT_TRUE(Host().RunUntil([&] { return physicEnds == 1; }, 250));
  const auto coins = ActiveCoins();
  // The single coin is asserted first because the checks below index it.
  ASSERT_EQ(coins.size(), 1u);
  EXPECT_EQ(coins[0]->Worth(), 3);
  EXPECT_EQ(blasts.raises, 1);
  // The burst coin comes from the same floor and lands on it.
  Host().RunSeconds(1.5);
  EXPECT_NEAR(coins[0]->transform()->Position().y, -0.75f + Tuned("/coin/colliderRadius"), 0.01f);
}

}  // namespace
