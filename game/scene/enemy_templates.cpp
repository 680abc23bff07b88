/*
 * Registers builders for the common enemy and the ice boss. Each kind's tuning is read once, with
 * the values written here as fallbacks, and captured by its builder. The builder adds a kinematic
 * body, a trigger circle, sprites with animators and a hidden stun effect, then hands these parts
 * and the event assets to the behaviour components. Order matters twice: parts must exist before
 * pointers to them are stored, and the shadow must be the enemy's first child. The layouts differ:
 * the enemy draws its body on the root, the boss on a child.
 */
#include "game/scene/enemy_templates.h"

#include <string>
#include <vector>

#include "game/effects/visual_fx.h"
#include "game/enemies/boss.h"
#include "game/enemies/boss_animator.h"
#include "game/enemies/enemies_pool.h"
#include "game/enemies/enemy.h"
#include "game/enemies/enemy_animator.h"
#include "game/scene/game_assets.h"
#include "game/scene/tuning.h"
#include "game/stage/events/game_events.h"
#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "platform/core/transform.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/render/animator.h"
#include "platform/render/particle_system.h"
#include "platform/render/sprite_renderer.h"

namespace Halvorn {

using platform::GameObject;
using platform::Vector2;

namespace {
constexpr std::string_view TUNING = "enemies.json";
constexpr const char* COMMON_ENEMY_TEMPLATE = "Enemy";
constexpr const char* ICE_BOSS_TEMPLATE = "BossIce";
constexpr const char* ENEMY_TAG = "Enemy";
constexpr const char* BOSS_TAG = "Boss";

// ReadEnemyTuning and ReadBossTuning each pass a full fallback, so changing the defaults here
// changes neither kind.
struct BodyTuning {
  float gravityScale = 1.0f;
  float mass = 1.0f;
  int sortingOrder = 0;
  Vector2 shadowOffset;
};

// The stars after a ground contact, before tuning.
platform::ParticleSettings StunDefaults() {
  platform::ParticleSettings d;
  d.duration = 0.45f;
  d.burstCount = 6;
  d.startLifetime = 0.4f;
  d.startSpeedMin = 0.4f;
  d.startSpeedMax = 0.8f;
  d.startSize = 0.05f;
  d.spreadAngle = 160.0f;
  d.startColor = {1.0f, 0.9f, 0.36f, 1.0f};
  d.sprite = "enemy_stun_star";
  d.maxParticles = d.burstCount;
  return d;
}

struct EnemyTuning {
  BodyTuning body;
  Gradient colorByHealth;
  platform::ParticleSettings stun;
};

// The default circle is 0.36 across, the height of the 0.42 x 0.36 sprite. Size and radius are
// read separately, so changing one does not move the other.
struct BossTuning {
  BodyTuning body;
  Vector2 bodySize{0.42f, 0.36f};
  float colliderRadius = 0.18f;
  Vector2 startPosition{0.0f, 2.5f};
  float speedFactor = 2.0f;
};

// Joins base and field name into one path, so "/boss" reads "/boss/mass". The initializers must
// keep the order in which BodyTuning declares its members.
BodyTuning ReadBody(const std::string& base, BodyTuning fallback) {
  return {.gravityScale = Tuning::Number(TUNING, base + "/gravityScale", fallback.gravityScale),
          .mass = Tuning::Number(TUNING, base + "/mass", fallback.mass),
          .sortingOrder = Tuning::Integer(TUNING, base + "/sortingOrder", fallback.sortingOrder),
          .shadowOffset = Tuning::Vector(TUNING, base + "/shadowOffset", fallback.shadowOffset)};
}

// [[t, r, g, b], ...]; a malformed list is logged and the fallback is used.
Gradient ReadGradient(const std::string& path, const Gradient& fallback) {
  const nlohmann::json& root = Tuning::Get(TUNING);
  const nlohmann::json::json_pointer pointer{path};
  // A missing entry is normal and returns quietly; only a present but malformed one reaches the
  // warning. The test also guards at(), which throws on a missing path.
  if (!root.contains(pointer)) return fallback;
  const nlohmann::json& list = root.at(pointer);
  std::vector<GradientKey> keys;
  if (list.is_array()) {
    for (const nlohmann::json& key : list) {
      // Stopping early leaves keys shorter than the list, and the size comparison below turns that
      // into a failure. Of three entries with a bad second one, only one key is stored, 1 is not
      // 3, and the fallback is used instead of part of a gradient.
      if (!key.is_array() || key.size() < 4 || key.size() > 5) break;
      bool numbers = true;
      // Converting a value that is not a number to float throws, so all of a key's values are
      // checked before one is converted.
      for (const nlohmann::json& v : key) numbers = numbers && v.is_number();
      if (!numbers) break;
      // The optional fifth number is alpha; four numbers give an opaque key.
      const float a = key.size() == 5 ? key[4].get<float>() : 1.0f;
      keys.push_back({key[0].get<float>(), {key[1].get<float>(), key[2].get<float>(), key[3].get<float>(), a}});
    }
    // An empty list has equal sizes too, 0 and 0, so it is ruled out separately.
    if (!keys.empty() && keys.size() == list.size()) return Gradient(std::move(keys));
  }
  platform::Log::Warning("Tuning enemies.json" + path + " is not a list of [t, r, g, b]; the default is used.");
  return fallback;
}

EnemyTuning ReadEnemyTuning() {
  EnemyTuning t;
  t.body = ReadBody("/enemy", {.gravityScale = 0.5f, .mass = 1.0f, .sortingOrder = 30, .shadowOffset = {0.025f, -0.035f}});
  // By default green at 0, amber at 0.5 and red at 1.
  t.colorByHealth = ReadGradient("/enemy/colorByHealth", Gradient({{0.0f, {0.55f, 0.86f, 0.45f}},
                                                                   {0.5f, {1.0f, 0.78f, 0.25f}},
                                                                   {1.0f, {0.92f, 0.26f, 0.32f}}}));
  t.stun = Tuning::Burst(TUNING, "/enemy/stun", StunDefaults());
  // The cap follows the tuned burst rather than the 6 set in StunDefaults, which would hold back a
  // larger burst, and is at least 1.
  t.stun.maxParticles = t.stun.burstCount > 0 ? t.stun.burstCount : 1;
  return t;
}

BossTuning ReadBossTuning() {
  BossTuning t;
  t.body = ReadBody("/boss", {.gravityScale = 1.0f, .mass = 5.0f, .sortingOrder = 25, .shadowOffset = {0.03f, -0.04f}});
  t.bodySize = Tuning::Vector(TUNING, "/boss/bodySize", t.bodySize);
  t.colliderRadius = Tuning::Number(TUNING, "/boss/colliderRadius", t.colliderRadius);
  t.startPosition = Tuning::Vector(TUNING, "/boss/startPosition", t.startPosition);
  t.speedFactor = Tuning::Number(TUNING, "/boss/speedFactor", t.speedFactor);
  return t;
}

// Kinematic with full kinematic contacts until code switches it: walls and
// projectiles must be met while it is moved by code.
platform::Rigidbody2D* AddBody(GameObject& go, const BodyTuning& t) {
  auto* body = go.AddComponent<platform::Rigidbody2D>();
  body->SetBodyType(platform::RigidbodyType2D::Kinematic);
  body->SetUseFullKinematicContacts(true);
  body->SetGravityScale(t.gravityScale);
  body->SetMass(t.mass);
  body->SetFreezeRotation(true);
  return body;
}

// Returns the renderer alone; callers that need the Animator fetch it with GetComponent from the
// same object.
platform::SpriteRenderer* AddSprite(GameObject& go, const char* sprite, const char* controller, int sortingOrder,
                                    Vector2 size) {
  auto* renderer = go.AddComponent<platform::SpriteRenderer>();
  renderer->SetSprite(sprite);
  renderer->SetSortingOrder(sortingOrder);
  renderer->SetSize(size);
  go.AddComponent<platform::Animator>()->SetController(controller);
  return renderer;
}

// The stars of a stun: hidden until a ground contact shows and plays them.
VisualFX* AddStunEffect(platform::Transform* parent, const platform::ParticleSettings& settings, int sortingOrder) {
  GameObject* go = GameObject::Create("StunFX", parent);
  auto* particles = go->AddComponent<platform::ParticleSystem>();
  particles->SetSettings(settings);
  particles->SetSortingOrder(sortingOrder);
  auto* fx = go->AddComponent<VisualFX>();
  go->SetActive(false);
  return fx;
}

void BuildCommonEnemy(GameObject& go, const GameAssets& assets, const EnemyTuning& t) {
  go.SetTag(ENEMY_TAG);
  // One size serves body, shadow and circle, so a radius of half of it matches the picture.
  const float small = Enemy::MIN_SIZE;
  auto* rigidbody = AddBody(go, t.body);
  auto* collider = go.AddComponent<platform::CircleCollider2D>();
  // As a trigger, the circle reports overlaps without pushing other bodies away.
  collider->SetIsTrigger(true);
  collider->SetRadius(small * 0.5f);
  auto* body = AddSprite(go, "enemy_common_body", "CommonEnemyBody", t.body.sortingOrder, {small, small});

  // The first child is the shadow: Enemy looks it up by position.
  GameObject* shadow = GameObject::Create("Shadow", go.transform());
  shadow->transform()->SetLocalPosition(t.body.shadowOffset);
  // The default orders are shadow 29, body 30 and stars 31, from back to front.
  AddSprite(*shadow, "enemy_common_shadow", "CommonEnemyShadow", t.body.sortingOrder - 1, {small, small});
  // Created after the shadow, which must stay the first child.
  VisualFX* stun = AddStunEffect(go.transform(), t.stun, t.body.sortingOrder + 1);

  auto* characteristics = go.AddComponent<EnemyCharacteristics>();
  auto* enemy = go.AddComponent<Enemy>();
  enemy->_characteristics = characteristics;
  enemy->_colorByHealth = t.colorByHealth;
  enemy->_rigidbody = rigidbody;
  enemy->_spriteRenderer = body;
  enemy->_onEnemyGetDamage = assets.enemyGetDamage;
  enemy->_onStageStart = assets.stageStart;
  enemy->_onStageFinish = assets.stageFinish;
  enemy->_onEnemyDestroy = assets.enemyDestroy;
  enemy->_onPlayerGetDamage = assets.playerGetDamage;
  enemy->_onEnemyOnField = assets.enemyOnField;

  auto* animator = go.AddComponent<EnemyAnimator>();
  animator->_enemy = enemy;
  animator->_animator = go.GetComponent<platform::Animator>();
  animator->_shadowAnimator = shadow->GetComponent<platform::Animator>();
  animator->_stunFX = stun;
}

void BuildIceBoss(GameObject& go, const GameAssets& assets, const BossTuning& t) {
  go.SetTag(BOSS_TAG);
  auto* rigidbody = AddBody(go, t.body);
  auto* collider = go.AddComponent<platform::CircleCollider2D>();
  collider->SetIsTrigger(true);
  collider->SetRadius(t.colliderRadius);

  // The body is the first child (shaken on its own), the shadow the second.
  GameObject* sprite = GameObject::Create("Sprite", go.transform());
  AddSprite(*sprite, "boss_ice_body", "IceBossBody", t.body.sortingOrder, t.bodySize);
  GameObject* shadow = GameObject::Create("Shadow", go.transform());
  shadow->transform()->SetLocalPosition(t.body.shadowOffset);
  AddSprite(*shadow, "boss_ice_shadow", "IceBossShadow", t.body.sortingOrder - 1, t.bodySize);
  // The boss takes StunDefaults unchanged; the tuned "/enemy/stun" entry does not reach it.
  VisualFX* stun = AddStunEffect(go.transform(), StunDefaults(), t.body.sortingOrder + 1);

  auto* characteristics = go.AddComponent<EnemyCharacteristics>();
  auto* boss = go.AddComponent<Boss>();
  boss->_characteristics = characteristics;
  boss->startPosition = t.startPosition;
  boss->speedFactor = t.speedFactor;
  // The child's transform, not the root's: moving it shifts the picture and leaves the collider in
  // place.
  boss->_sprite = sprite->transform();
  boss->_rigidbody = rigidbody;
  boss->_onPlayerGetDamage = assets.playerGetDamage;
  boss->_onEnemyCreate = assets.enemyCreate;
  boss->_onBossDestroy = assets.bossDestroy;
  boss->_onBossGetDamage = assets.bossGetDamage;
  boss->_onBossOnField = assets.bossOnField;

  auto* animator = go.AddComponent<BossAnimator>();
  animator->_enemy = boss;
  // The body's Animator sits on the Sprite child here, not on the root as for the common enemy.
  animator->_animator = sprite->GetComponent<platform::Animator>();
  animator->_shadowAnimator = shadow->GetComponent<platform::Animator>();
  animator->_stunFX = stun;
}
}  // namespace

void RegisterEnemyTemplates(const GameAssets& assets) {
  const EnemyTuning enemy = ReadEnemyTuning();
  // Assets and tuning are copied into the builder, because it can run after this function has
  // returned and its locals are gone.
  platform::Resources::Register(std::string(CommonEnemiesPool::COMMON_ENEMIES_FLODER), COMMON_ENEMY_TEMPLATE,
                                [assets, enemy](GameObject& go) { BuildCommonEnemy(go, assets, enemy); });
  const BossTuning boss = ReadBossTuning();
  platform::Resources::Register(std::string(BossesPool::BOSSES_FLODER), ICE_BOSS_TEMPLATE,
                                [assets, boss](GameObject& go) { BuildIceBoss(go, assets, boss); });
}

}  // namespace Halvorn
