/*
 * Builds the world the coin tests run in and cleans it up afterwards. SetUp works in dependency
 * order: the physics world, the event and counter assets, the templates that copy those asset
 * pointers, then the floor, pools and fountain, and last one frame. Tests take coins through the
 * Obtain helpers, which hook the coin's end event; the matching Release helper counts the end,
 * unhooks and returns the coin to its pool. The pointer members are filled by SetUp, so they are
 * null until it has run.
 */
#pragma once
// A small coin world: a headless host at 50 frames per second (one physics
// step a frame) with a PhysicsWorld2D under normal gravity, the event assets
// and counters coins use, a "GroundCoins" floor whose top is y = -0.75, the
// two coin pools, a fountain, and minimal coin templates built here (the
// game's own templates have their own test).

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/events/event_types.h"
#include "game/coins/coin.h"
#include "game/coins/coins_pool.h"
#include "game/coins/fountain_spawner.h"
#include "game/coins/physic_coin.h"
#include "game/coins/physic_coin_vfx.h"
#include "game/effects/visual_fx.h"
#include "game/player/abstract_projectile.h"
#include "game/progress/currency.h"
#include "game/progress/player_stage_number.h"
#include "game/stage/events/game_events.h"
#include "platform/core/resources.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/physics_world_2d.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/render/particle_system.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/tween_alpha.h"
#include "tests/support/headless_fixture.h"

namespace coins_test {

using Orvelkit::EventSystem::EventArgs;
using platform::GameObject;
using platform::Vector2;
using platform::Vector3;

// Both layers must lie in 0 to 31, the range the collision loop in SetUp walks through.
inline constexpr int COIN_LAYER = 8;
inline constexpr int FLOOR_LAYER = 9;

// The stage number as a test sets it.
class FixedStageNumber : public Halvorn::PlayerStageNumber {
 public:
  using PlayerStageNumber::PlayerStageNumber;
  // Read again on each Current() call, so a test can change the stage after the coin has been
  // built.
  int value = 1;
  int Current() const override { return value; }
};

// Counts raises of a sender event and of the pick-up event.
struct Counter {
  // Raised by OnSender and OnEmpty only. OnValue records into values instead, so for pickUps look
  // at values.size(), not at raises.
  int raises = 0;
  std::vector<int> values;
  void OnSender(platform::Object*, const EventArgs*) { ++raises; }
  void OnValue(platform::Object*, const int& v) { values.push_back(v); }
  void OnEmpty(platform::Object*, const EventArgs*) { ++raises; }
};

class CoinsTest : public halvorn_test::HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    // Gives frames of 0.02 s. Tests convert between seconds and frame counts with this rate, so
    // changing it breaks their timing.
    Engine().App().targetFrameRate = 50;
    world = std::make_unique<platform::PhysicsWorld2D>(Engine());
    // Each pair is set from both sides. Of the pairs that involve either layer, only coin with
    // floor ends up on: coin with coin (8, 8) and floor with floor (9, 9) are off, so coins never
    // push one another.
    for (int layer = 0; layer < 32; ++layer) {
      world->SetLayerCollision(COIN_LAYER, layer, layer == FLOOR_LAYER);
      world->SetLayerCollision(FLOOR_LAYER, layer, layer == COIN_LAYER);
    }

    stageStart = Engine().CreateAsset<Halvorn::Events::OnStageStart>("OnStageStart");
    stageFinish = Engine().CreateAsset<Halvorn::Events::OnStageFinish>("OnStageFinish");
    sessionFinish = Engine().CreateAsset<Orvelkit::EventSystem::EmptyEvent>("OnSessionFinish");
    pickUp = Engine().CreateAsset<Orvelkit::EventSystem::IntEvent>("OnPickUpCoin");
    blast = Engine().CreateAsset<Orvelkit::EventSystem::EmptyEvent>("OnCoinBlast");
    money = Engine().CreateAsset<Halvorn::Currency>("Money");
    money->_key = "money";
    money->_initialValue = 0;
    stage = Engine().CreateAsset<FixedStageNumber>("Stage");
    // The events keep a pointer to the fixture's own counters, so these must be members and not
    // locals of SetUp.
    pickUp->Subscribe<&Counter::OnValue>(&pickUps);
    blast->Subscribe<&Counter::OnEmpty>(&blasts);

    // Must follow the asset creation above, because the builders copy money, pickUp, stage and the
    // other pointers into the components.
    RegisterTemplates();
    {
      // The inner braces end this scope before the first frame runs, by which time the fountain
      // already has its pool.
      platform::Engine::Construction build;
      MakeFloor();
      GameObject* pools = GameObject::Create("Pools");
      coinsPool = GameObject::Create("CoinsPool", pools->transform())->AddComponent<Halvorn::CoinsPool>();
      physicPool = GameObject::Create("PhysicCoinsPool", pools->transform())->AddComponent<Halvorn::PhysicCoinsPool>();
      fountain = GameObject::Create("Fountain")->AddComponent<Halvorn::FountainSpawner>();
      fountain->_coinsPool = coinsPool;
    }
    Frames(1);
  }
  void TearDown() override {
    // The world was constructed from Engine(), so it has to go before the base class tears down.
    world.reset();
    HeadlessTest::TearDown();
  }

  // Virtual so that a derived fixture can register other templates. SetUp calls it once the assets
  // exist and before the pools are created. The names "Coin" and "PhysicCoin" are the ones the
  // Obtain helpers ask for.
  virtual void RegisterTemplates() {
    platform::Resources::Register("Coins/Common", "Coin", [this](GameObject& go) { BuildCoin(go); });
    platform::Resources::Register("Coins/Physic", "PhysicCoin", [this](GameObject& go) { BuildPhysicCoin(go); });
  }

  // Two circles share the body: a solid one of radius 0.07 that rests on the floor, and a trigger
  // of 0.09 that reaches 0.02 further out.
  void BuildCoin(GameObject& go) {
    go.SetTag("Coins");
    go.SetLayer(COIN_LAYER);
    go.AddComponent<platform::Rigidbody2D>()->SetGravityScale(coinGravityScale);
    go.AddComponent<platform::CircleCollider2D>()->SetRadius(0.07f);
    auto* trigger = go.AddComponent<platform::CircleCollider2D>();
    trigger->SetRadius(0.09f);
    trigger->SetIsTrigger(true);
    go.AddComponent<platform::SpriteRenderer>();
    auto* fade = go.AddComponent<platform::TweenAlpha>();
    fade->_from = 1.0f;
    fade->_to = 0.0f;
    fade->_duration = 3.0f;
    fade->_ignoreTimeScale = false;
    // The fade starts switched off, so a new coin does not begin its 3 second fade by itself.
    fade->SetEnabled(false);
    auto* coin = go.AddComponent<Halvorn::Coin>();
    coin->_money = money;
    coin->_onPickUp = pickUp;
    coin->_onStageFinish = stageFinish;
    coin->_onStageStart = stageStart;
    coin->_onSessionFinish = sessionFinish;
  }

  // The solid circle starts disabled and the trigger enabled, so a flying coin can be hit but does
  // not land as a solid body. Both radii are 0.1, half of the 0.2 sprite size, and the tests
  // expect that ratio to hold as the coin grows.
  void BuildPhysicCoin(GameObject& go) {
    go.SetTag("Coins");
    go.SetLayer(COIN_LAYER);
    auto* body = go.AddComponent<platform::Rigidbody2D>();
    // A reused coin is expected to return to this scale after hits have raised it.
    body->SetGravityScale(0.4f);
    auto* solid = go.AddComponent<platform::CircleCollider2D>();
    solid->SetRadius(0.1f);
    solid->SetEnabled(false);
    auto* trigger = go.AddComponent<platform::CircleCollider2D>();
    trigger->SetRadius(0.1f);
    trigger->SetIsTrigger(true);
    auto* sprite = go.AddComponent<platform::SpriteRenderer>();
    sprite->SetSize({0.2f, 0.2f});
    auto* coin = go.AddComponent<Halvorn::PhysicCoin>();
    coin->_rigidbody = body;
    coin->_spriteRenderer = sprite;
    coin->_collider = solid;
    coin->_trigger = trigger;
    coin->_onBlast = blast;
    coin->_playerStageNumber = stage;
    GameObject* sparkle = GameObject::Create("Sparkle", go.transform());
    auto* particles = sparkle->AddComponent<platform::ParticleSystem>();
    platform::ParticleSettings s;
    s.duration = 0.3f;
    // Neither looping nor playing on awake, so a playing sparkle in a test can only come from
    // something that started it.
    s.looping = false;
    s.playOnAwake = false;
    particles->SetSettings(s);
    go.AddComponent<Halvorn::PhysicCoinVFX>()->_vfx = sparkle->AddComponent<Halvorn::VisualFX>();
  }

  // A solid static box tagged "GroundCoins" on the floor layer, top at y = -0.75.
  GameObject* MakeFloor() {
    GameObject* floor = GameObject::Create("GroundCoins");
    floor->SetTag("GroundCoins");
    floor->SetLayer(FLOOR_LAYER);
    // The box is 0.5 high, so its top is -1.0 + 0.25 = -0.75. A physics coin of radius 0.1
    // therefore rests with its centre at y = -0.65.
    floor->transform()->SetPosition({0.0f, -1.0f, 0.0f});
    floor->AddComponent<platform::BoxCollider2D>()->SetSize({6.0f, 0.5f});
    return floor;
  }

  // A coin from the pool, released back when it ends (as the enemy spawner does).
  Halvorn::Coin* ObtainCoin() {
    Halvorn::Coin* coin = coinsPool->Obtain("Coin");
    coin->OnCoinDestroy.Add(Orvelkit::EventSystem::SenderHandler::Bind<&CoinsTest::ReleaseCoin>(this));
    return coin;
  }
  // The handler is removed before the coin goes back, because ObtainCoin adds one on each call.
  // Left in place, a reused coin would carry two handlers, and one end would be counted and
  // released twice.
  void ReleaseCoin(platform::Object* sender, const EventArgs*) {
    auto* coin = dynamic_cast<Halvorn::Coin*>(sender);
    coin->OnCoinDestroy.Remove(Orvelkit::EventSystem::SenderHandler::Bind<&CoinsTest::ReleaseCoin>(this));
    ++coinEnds;
    coinsPool->Release(coin);
  }
  // Only coins taken through this helper are counted in physicEnds and returned to the pool. A
  // coin taken straight from physicPool stays active after its end.
  Halvorn::PhysicCoin* ObtainPhysicCoin() {
    Halvorn::PhysicCoin* coin = physicPool->Obtain("PhysicCoin");
    coin->OnCoinDestroy.Add(Orvelkit::EventSystem::SenderHandler::Bind<&CoinsTest::ReleasePhysicCoin>(this));
    return coin;
  }
  // Unhooks before releasing, for the same reason as ReleaseCoin.
  void ReleasePhysicCoin(platform::Object* sender, const EventArgs*) {
    auto* coin = dynamic_cast<Halvorn::PhysicCoin*>(sender);
    coin->OnCoinDestroy.Remove(Orvelkit::EventSystem::SenderHandler::Bind<&CoinsTest::ReleasePhysicCoin>(this));
    ++physicEnds;
    physicPool->Release(coin);
  }

  // The character: a trigger box tagged "Player" (or another tag), here or later moved.
  GameObject* MakeCharacter(Vector2 at, const std::string& tag = "Player") {
    platform::Engine::Construction build;
    GameObject* go = GameObject::Create("Character");
    go->SetTag(tag);
    go->transform()->SetPosition(at);
    auto* box = go->AddComponent<platform::BoxCollider2D>();
    box->SetSize({0.2f, 0.34f});
    box->SetIsTrigger(true);
    return go;
  }

  // A projectile sitting at `at` (its flight switched off): the next physics
  // step meets whatever it overlaps.
  Halvorn::AbstractProjectile* MakeProjectile(Vector2 at) {
    platform::Engine::Construction build;
    GameObject* go = GameObject::Create("Shot");
    go->SetTag("PlayerProjectile");
    go->transform()->SetPosition(at);
    auto* box = go->AddComponent<platform::BoxCollider2D>();
    box->SetSize({0.05f, 0.12f});
    box->SetIsTrigger(true);
    auto* p = go->AddComponent<Halvorn::PlayerProjectile>();
    p->SetEnabled(false);
    return p;
  }

  // Coins waiting in the pool are not in this list, so its size is the number of coins currently
  // in play.
  std::vector<Halvorn::Coin*> ActiveCoins() const { return platform::Scene::FindObjectsOfType<Halvorn::Coin>(); }

  void RaiseStageFinish() { stageFinish->Invoke(nullptr, {StageResult::Victory, 1, 1.0f, 0, 0, 0.0f}); }

  std::unique_ptr<platform::PhysicsWorld2D> world;
  Halvorn::Events::OnStageStart* stageStart = nullptr;
  Halvorn::Events::OnStageFinish* stageFinish = nullptr;
  Orvelkit::EventSystem::EmptyEvent* sessionFinish = nullptr;
  Orvelkit::EventSystem::IntEvent* pickUp = nullptr;
  Orvelkit::EventSystem::EmptyEvent* blast = nullptr;
  Halvorn::Currency* money = nullptr;
  FixedStageNumber* stage = nullptr;
  Halvorn::CoinsPool* coinsPool = nullptr;
  Halvorn::PhysicCoinsPool* physicPool = nullptr;
  Halvorn::FountainSpawner* fountain = nullptr;
  float coinGravityScale = 0.0f;  // ordinary coins float where thrown unless a test wants them to fall
  Counter pickUps;
  Counter blasts;
  int coinEnds = 0;
  int physicEnds = 0;
};

}  // namespace coins_test
