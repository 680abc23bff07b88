/*
 * Registers two builders that turn an empty object into a finished coin. Tuning is read once at
 * registration, starting from the defaults in the structs, and is captured together with the event
 * assets, so the builders do not go through Tuning again. BuildCoin makes a coin with its solid
 * circle in use from the start; BuildPhysicCoin makes one whose solid circle begins disabled.
 * ApplyCoinLayerCollisions is a separate step, needed on each world where coins should rest on the
 * coin floor alone.
 */
#include "game/scene/coin_templates.h"

#include <string>

#include "game/coins/coin.h"
#include "game/coins/coins_pool.h"
#include "game/coins/physic_coin.h"
#include "game/coins/physic_coin_vfx.h"
#include "game/effects/visual_fx.h"
#include "game/scene/game_assets.h"
#include "game/scene/tuning.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "platform/core/transform.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/physics_world_2d.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/render/animator.h"
#include "platform/render/animator_controller.h"
#include "platform/render/particle_system.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/tween_alpha.h"

namespace Halvorn {

using platform::GameObject;

namespace {
constexpr std::string_view TUNING = "coins.json";
constexpr const char* COIN_TEMPLATE = "Coin";
constexpr const char* PHYSIC_COIN_TEMPLATE = "PhysicCoin";
constexpr const char* COINS_TAG = "Coins";
constexpr const char* COIN_SPRITE = "coin_common";
constexpr const char* COIN_ANIMATOR = "CommonCoin";
constexpr const char* PHYSIC_COIN_SPRITE = "coin_physic";
constexpr const char* SPARKLE_SPRITE = "coin_sparkle";

// The default trigger radius, 0.09, exceeds the solid 0.07, so an overlap is noticed 0.02 before
// the solid edge is reached.
struct CoinTuning {
  float size = 0.14f;
  float colliderRadius = 0.07f;
  float triggerRadius = 0.09f;
  float gravityScale = 1.0f;
  float mass = 0.05f;
  float fadeDuration = 3.0f;
  int sortingOrder = 22;
};

// The sparkle of a counted hit, before tuning.
platform::ParticleSettings SparkleDefaults() {
  platform::ParticleSettings d;
  d.duration = 0.3f;
  d.burstCount = 8;
  d.startLifetime = 0.3f;
  d.startSpeedMin = 0.4f;
  d.startSpeedMax = 0.9f;
  d.startSize = 0.04f;
  d.sprite = SPARKLE_SPRITE;
  return d;
}

// There is no size here: this coin is built at PhysicCoin::MIN_SIZE.
struct PhysicCoinTuning {
  float gravityScale = 0.4f;
  float mass = 1.0f;
  int sortingOrder = 24;
  platform::ParticleSettings sparkle = SparkleDefaults();
};

float Positive(std::string_view path, float fallback) { return Tuning::Positive(TUNING, path, fallback); }

// Each default serves as its own fallback. Sizes, mass and duration go through Positive; gravity
// scale and sorting order do not, since zero and negative values are meaningful for them.
CoinTuning ReadCoinTuning() {
  CoinTuning t;
  t.size = Positive("/coin/size", t.size);
  t.colliderRadius = Positive("/coin/colliderRadius", t.colliderRadius);
  t.triggerRadius = Positive("/coin/triggerRadius", t.triggerRadius);
  t.gravityScale = Tuning::Number(TUNING, "/coin/gravityScale", t.gravityScale);
  t.mass = Positive("/coin/mass", t.mass);
  t.fadeDuration = Positive("/coin/fadeDuration", t.fadeDuration);
  t.sortingOrder = Tuning::Integer(TUNING, "/coin/sortingOrder", t.sortingOrder);
  return t;
}

PhysicCoinTuning ReadPhysicCoinTuning() {
  PhysicCoinTuning t;
  t.gravityScale = Tuning::Number(TUNING, "/physicCoin/gravityScale", t.gravityScale);
  t.mass = Positive("/physicCoin/mass", t.mass);
  t.sortingOrder = Tuning::Integer(TUNING, "/physicCoin/sortingOrder", t.sortingOrder);
  t.sparkle = Tuning::Burst(TUNING, "/physicCoin/sparkle", SparkleDefaults());
  // The cap leaves room for two bursts at once: 8 per burst gives 16. With a burst count of 0 or
  // less it is 1, not 0 or a negative number.
  t.sparkle.maxParticles = t.sparkle.burstCount > 0 ? t.sparkle.burstCount * 2 : 1;
  return t;
}

// The registries read assets/sprites/coins.json and assets/animators/coins.json
// with the rest of the art; both calls do nothing once loaded.
void LoadCoinArt() {
  platform::SpriteRegistry::Instance().EnsureDefaultLoaded();
  platform::AnimatorControllerRegistry::Instance().EnsureDefaultLoaded();
}

platform::Rigidbody2D* AddBody(GameObject& go, float gravityScale, float mass) {
  auto* body = go.AddComponent<platform::Rigidbody2D>();
  body->SetBodyType(platform::RigidbodyType2D::Dynamic);
  body->SetGravityScale(gravityScale);
  body->SetMass(mass);
  return body;
}

platform::CircleCollider2D* AddCircle(GameObject& go, float radius, bool trigger) {
  auto* c = go.AddComponent<platform::CircleCollider2D>();
  c->SetRadius(radius);
  c->SetIsTrigger(trigger);
  return c;
}

void BuildCoin(GameObject& go, const GameAssets& assets, const CoinTuning& t) {
  go.SetTag(COINS_TAG);
  go.SetLayer(COINS_LAYER);
  auto* body = AddBody(go, t.gravityScale, t.mass);
  // Coins slide to rest on the floor instead of rolling off it.
  body->SetFreezeRotation(true);
  AddCircle(go, t.colliderRadius, false);
  // A second circle, since one collider cannot be both solid and trigger: the first lets the coin
  // rest on the floor, this one reports overlaps without blocking anything.
  AddCircle(go, t.triggerRadius, true);

  auto* sprite = go.AddComponent<platform::SpriteRenderer>();
  sprite->SetSprite(COIN_SPRITE);
  sprite->SetSize({t.size, t.size});
  sprite->SetSortingOrder(t.sortingOrder);
  go.AddComponent<platform::Animator>()->SetController(COIN_ANIMATOR);

  // Set up but left disabled, so a new coin does not start fading at once; when enabled, it goes
  // from alpha 1 to 0 over fadeDuration.
  auto* fade = go.AddComponent<platform::TweenAlpha>();
  fade->_from = 1.0f;
  fade->_to = 0.0f;
  fade->_duration = t.fadeDuration;
  // A paused game holds the fade, as it holds the coin's expiry.
  fade->_ignoreTimeScale = false;
  fade->SetEnabled(false);

  auto* coin = go.AddComponent<Coin>();
  coin->_money = assets.money;
  coin->_onPickUp = assets.coinPickUp;
  coin->_onStageFinish = assets.stageFinish;
  coin->_onStageStart = assets.stageStart;
  coin->_onSessionFinish = assets.sessionFinish;
}

// Puts the particles on a child, so they move with the coin, and returns the component that
// PhysicCoinVFX is given.
VisualFX* AddSparkle(GameObject& parent, const platform::ParticleSettings& settings, int sortingOrder) {
  GameObject* go = GameObject::Create("Sparkle", parent.transform());
  auto* particles = go->AddComponent<platform::ParticleSystem>();
  particles->SetSettings(settings);
  particles->SetSortingOrder(sortingOrder);
  return go->AddComponent<VisualFX>();
}

void BuildPhysicCoin(GameObject& go, const GameAssets& assets, const PhysicCoinTuning& t) {
  go.SetTag(COINS_TAG);
  go.SetLayer(COINS_LAYER);
  // Half the sprite's side, so both circles just fit the picture; change them together.
  const float radius = PhysicCoin::MIN_SIZE * 0.5f;
  auto* body = AddBody(go, t.gravityScale, t.mass);
  auto* solid = AddCircle(go, radius, false);
  solid->SetEnabled(false);  // on only once it has settled
  // Not switched off like the solid circle, so overlaps can be reported before the coin has
  // settled.
  auto* trigger = AddCircle(go, radius, true);

  auto* sprite = go.AddComponent<platform::SpriteRenderer>();
  sprite->SetSprite(PHYSIC_COIN_SPRITE);
  sprite->SetSize({PhysicCoin::MIN_SIZE, PhysicCoin::MIN_SIZE});
  sprite->SetSortingOrder(t.sortingOrder);

  auto* coin = go.AddComponent<PhysicCoin>();
  coin->_rigidbody = body;
  coin->_spriteRenderer = sprite;
  coin->_collider = solid;
  coin->_trigger = trigger;
  coin->_onBlast = assets.coinBlast;
  coin->_playerStageNumber = assets.stageNumber;

  auto* vfx = go.AddComponent<PhysicCoinVFX>();
  // One above the coin's own order, 25 over 24 by default, so the sparkle is drawn in front.
  vfx->_vfx = AddSparkle(go, t.sparkle, t.sortingOrder + 1);
}
}  // namespace

void RegisterCoinTemplates(const GameAssets& assets) {
  LoadCoinArt();
  // Captured by value below, since the builder can run after this function has returned and the
  // local is gone.
  const CoinTuning coin = ReadCoinTuning();
  platform::Resources::Register(std::string(CoinsPool::COMMON_COINS_FLODER), COIN_TEMPLATE,
                                [assets, coin](GameObject& go) { BuildCoin(go, assets, coin); });
  const PhysicCoinTuning physic = ReadPhysicCoinTuning();
  platform::Resources::Register(std::string(PhysicCoinsPool::COMMON_COINS_FLODER), PHYSIC_COIN_TEMPLATE,
                                [assets, physic](GameObject& go) { BuildPhysicCoin(go, assets, physic); });
}

void ApplyCoinLayerCollisions(platform::PhysicsWorld2D& world) {
  // All 32 layers are set for both coin layers, so earlier settings for these two are overwritten.
  // With coins on 8 and the floor on 9, pass 8 turns 8-8 off and 9-8 on, pass 9 turns 8-9 on and
  // 9-9 off, and the other passes turn both off.
  for (int layer = 0; layer < 32; ++layer) {
    world.SetLayerCollision(COINS_LAYER, layer, layer == GROUND_COINS_LAYER);
    world.SetLayerCollision(GROUND_COINS_LAYER, layer, layer == COINS_LAYER);
  }
}

}  // namespace Halvorn
