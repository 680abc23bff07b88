/*
 * Lets enemy tests run real enemies and bosses against a physics world and see what they raise.
 * The builders assemble the components and wire them to event assets made in SetUp, so they can be
 * used only after it has run. Common enemies and bosses have separate assets for destruction,
 * damage and arrival on the field, yet both feed the same recorder lists, so a test reads one
 * place whatever it built. The enemyCreate asset is not recorded; tests raise it themselves to
 * reach the boss.
 */
#pragma once
// A headless host at the game's 30 frames per second with a PhysicsWorld2D
// (default gravity), the event assets enemies talk through, recorders of
// what they raise, and builders for enemies, the boss, the scene's "Ground",
// "Wall" and "Player" triggers and test projectiles.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/events/orvel_event.h"
#include "game/enemies/boss.h"
#include "game/enemies/enemy.h"
#include "game/player/abstract_projectile.h"
#include "game/stage/events/game_events.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/physics_world_2d.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/render/sprite_renderer.h"
#include "tests/support/headless_fixture.h"

namespace enemies_test {

using Halvorn::Boss;
using Halvorn::Enemy;
using Halvorn::EnemyCharacteristics;
using Halvorn::Sizes;
using platform::GameObject;
using platform::Vector2;
using platform::Vector3;
namespace Events = Halvorn::Events;

struct DestroyRecord {
  // Not owned; it serves to tell which enemy reported.
  Halvorn::AbstractEnemy* enemy;
  // True for a kill, false for a removal.
  bool destroyed;
  double time;
};

struct DamageRecord {
  int damage;
  // Health left after the hit. It can be negative, such as -2 when 5 damage meets 3 health.
  int health;
  int maxHealth;
};

// Everything the enemies raise, in order.
struct Recorder {
  std::vector<DestroyRecord> destroys;
  std::vector<DamageRecord> damages;
  // Filled together with onFieldTimes, so the same index in both gives an enemy and the game time
  // of its arrival.
  std::vector<Halvorn::AbstractEnemy*> onField;
  std::vector<double> onFieldTimes;
  // The sum of the amounts, not the number of hits: two hits of 1 and one hit of 2 look the same
  // here.
  int playerDamage = 0;

  void Destroy(platform::Object*, const Events::EnemyDestroyData& d) {
    destroys.push_back({d.Enemy(), d.Destroyed(), platform::Time::GameTimeExact()});
  }
  void Damage(platform::Object*, const Events::DamageData& d) { damages.push_back({d.Damage, d.Health, d.MaxHealth}); }
  void OnField(platform::Object*, const Events::EnemyCreateData& d) {
    onField.push_back(d.Enemy());
    onFieldTimes.push_back(platform::Time::GameTimeExact());
  }
  void Player(platform::Object*, const int& amount) { playerDamage += amount; }
};

class EnemiesTest : public halvorn_test::HeadlessTest {
 protected:
  static constexpr float GROUND_LINE = -0.75f;

  void SetUp() override {
    HeadlessTest::SetUp();
    // Set before any frame runs, as tests count their tolerances in frames of 1/30 s.
    Engine().App().targetFrameRate = 30;
    // Needs the running engine, and has to exist before a builder adds the first body or collider.
    world = std::make_unique<platform::PhysicsWorld2D>(Engine());
    stageStart = Engine().CreateAsset<Events::OnStageStart>();
    stageFinish = Engine().CreateAsset<Events::OnStageFinish>();
    enemyDestroy = Engine().CreateAsset<Events::OnEnemyDestroy>();
    bossDestroy = Engine().CreateAsset<Events::OnEnemyDestroy>();
    enemyDamage = Engine().CreateAsset<Events::OnEnemyGetDamage>();
    bossDamage = Engine().CreateAsset<Events::OnEnemyGetDamage>();
    playerDamage = Engine().CreateAsset<Events::OnPlayerGetDamage>();
    enemyOnField = Engine().CreateAsset<Events::OnEnemyCreate>();
    bossOnField = Engine().CreateAsset<Events::OnEnemyCreate>();
    enemyCreate = Engine().CreateAsset<Events::OnEnemyCreate>();
    // The assets keep a pointer to rec. It is a member of the fixture, so it is still alive while
    // TearDown takes the engine down.
    enemyDestroy->Subscribe<&Recorder::Destroy>(&rec);
    bossDestroy->Subscribe<&Recorder::Destroy>(&rec);
    enemyDamage->Subscribe<&Recorder::Damage>(&rec);
    bossDamage->Subscribe<&Recorder::Damage>(&rec);
    playerDamage->Subscribe<&Recorder::Player>(&rec);
    enemyOnField->Subscribe<&Recorder::OnField>(&rec);
    bossOnField->Subscribe<&Recorder::OnField>(&rec);
  }
  // The world goes before the engine it is installed in.
  void TearDown() override {
    world.reset();
    HeadlessTest::TearDown();
  }

  // A common enemy as the game's template builds it, without art, on `go`.
  Enemy* BuildEnemy(GameObject& go, float gravityScale = 0.5f, float mass = 1.0f) {
    go.SetTag("Enemy");
    auto* rb = go.AddComponent<platform::Rigidbody2D>();
    rb->SetGravityScale(gravityScale);
    rb->SetMass(mass);
    rb->SetFreezeRotation(true);
    auto* collider = go.AddComponent<platform::CircleCollider2D>();
    // A trigger reports its contacts without the physics pushing the bodies apart, so hits do not
    // disturb the movement.
    collider->SetIsTrigger(true);
    collider->SetRadius(0.175f);
    auto* body = go.AddComponent<platform::SpriteRenderer>();
    GameObject* shadow = GameObject::Create("Shadow", go.transform());
    shadow->AddComponent<platform::SpriteRenderer>();
    auto* enemy = go.AddComponent<Enemy>();
    enemy->_characteristics = go.AddComponent<EnemyCharacteristics>();
    enemy->_rigidbody = rb;
    enemy->_spriteRenderer = body;
    enemy->_onEnemyGetDamage = enemyDamage;
    enemy->_onStageStart = stageStart;
    enemy->_onStageFinish = stageFinish;
    enemy->_onEnemyDestroy = enemyDestroy;
    enemy->_onPlayerGetDamage = playerDamage;
    enemy->_onEnemyOnField = enemyOnField;
    return enemy;
  }
  Enemy* MakeEnemy(float gravityScale = 0.5f, float mass = 1.0f, const std::string& name = "Enemy") {
    platform::Engine::Construction build;
    return BuildEnemy(*GameObject::Create(name), gravityScale, mass);
  }

  // An enemy in play at `position`, at rest and weightless unless told.
  Enemy* EnemyAt(Vector2 position, int health = 5, Sizes size = Sizes::Small, Vector2 direction = {},
                 float gravityScale = 0.0f) {
    Enemy* e = MakeEnemy(gravityScale);
    // Runs after the guard inside MakeEnemy has closed, with every field already wired.
    e->Construct(health, size, position, direction, true);
    return e;
  }

  // The ice boss as its template builds it: body sprite first child, shadow second.
  Boss* BuildBoss(GameObject& go, float gravityScale = 1.0f) {
    go.SetTag("Boss");
    auto* rb = go.AddComponent<platform::Rigidbody2D>();
    rb->SetBodyType(platform::RigidbodyType2D::Kinematic);
    // Allows contacts between this kinematic body and other kinematic or static ones. The test
    // shots are kinematic, and the scene's triggers have no body at all.
    rb->SetUseFullKinematicContacts(true);
    rb->SetGravityScale(gravityScale);
    rb->SetFreezeRotation(true);
    auto* collider = go.AddComponent<platform::CircleCollider2D>();
    collider->SetIsTrigger(true);
    collider->SetRadius(0.18f);
    // Has to be created before the shadow: a boss test reads the shadow as child 1.
    GameObject* sprite = GameObject::Create("Sprite", go.transform());
    sprite->AddComponent<platform::SpriteRenderer>()->SetSize({0.42f, 0.36f});
    GameObject::Create("Shadow", go.transform())->AddComponent<platform::SpriteRenderer>();
    auto* boss = go.AddComponent<Boss>();
    boss->_characteristics = go.AddComponent<EnemyCharacteristics>();
    // Points to the child and not the root, so the warning shake can shift the sprite while the
    // root keeps to the path of the patrol.
    boss->_sprite = sprite->transform();
    boss->_rigidbody = rb;
    boss->_onPlayerGetDamage = playerDamage;
    boss->_onEnemyCreate = enemyCreate;
    boss->_onBossDestroy = bossDestroy;
    boss->_onBossGetDamage = bossDamage;
    boss->_onBossOnField = bossOnField;
    return boss;
  }
  Boss* MakeBoss(float gravityScale = 1.0f) {
    // Covers the wiring done in BuildBoss, and ends before the caller gets the boss and can call
    // Construct.
    platform::Engine::Construction build;
    return BuildBoss(*GameObject::Create("BossIce"), gravityScale);
  }

  // A static box trigger such as the scene's "Ground", "Wall" or "Player".
  GameObject* Trigger(const std::string& tag, Vector2 center, Vector2 size) {
    // The tag also names the object. No rigidbody is added, and that is what makes the collider
    // static.
    GameObject* go = GameObject::Create(tag);
    go->SetTag(tag);
    go->transform()->SetPosition(center);
    auto* box = go->AddComponent<platform::BoxCollider2D>();
    box->SetSize(size);
    box->SetIsTrigger(true);
    return go;
  }
  // The ground with its top face on the ground line.
  GameObject* Ground() { return Trigger("Ground", {0.0f, GROUND_LINE - 0.25f}, {4.0f, 0.5f}); }
  // A side wall whose inner face is at x = +-1.
  GameObject* Wall(float side) { return Trigger("Wall", {side * 1.1f, 0.5f}, {0.2f, 6.0f}); }

  // A projectile that stays where it is put (its destination is its start).
  Halvorn::AbstractProjectile* Projectile(Vector2 position, int damage) {
    GameObject* go = GameObject::Create("Shot");
    go->SetTag("PlayerProjectile");
    auto* rb = go->AddComponent<platform::Rigidbody2D>();
    // Kinematic, so gravity does not pull the shot away from its place.
    rb->SetBodyType(platform::RigidbodyType2D::Kinematic);
    auto* c = go->AddComponent<platform::CircleCollider2D>();
    c->SetRadius(0.03f);
    c->SetIsTrigger(true);
    auto* p = go->AddComponent<Halvorn::PlayerProjectile>();
    // The object's transform is not set above; the start given here is what puts the shot in
    // place.
    p->Construct(position, position, damage, false);
    return p;
  }

  static platform::Rigidbody2D* Body(platform::Component* c) { return c->GetComponent<platform::Rigidbody2D>(); }
  double Now() const { return platform::Time::GameTimeExact(); }

  // Held by pointer so that TearDown can end it early. A plain member would be destroyed only
  // after the engine was gone.
  std::unique_ptr<platform::PhysicsWorld2D> world;
  Events::OnStageStart* stageStart = nullptr;
  Events::OnStageFinish* stageFinish = nullptr;
  Events::OnEnemyDestroy* enemyDestroy = nullptr;
  Events::OnEnemyDestroy* bossDestroy = nullptr;
  Events::OnEnemyGetDamage* enemyDamage = nullptr;
  Events::OnEnemyGetDamage* bossDamage = nullptr;
  Events::OnPlayerGetDamage* playerDamage = nullptr;
  Events::OnEnemyCreate* enemyOnField = nullptr;
  Events::OnEnemyCreate* bossOnField = nullptr;
  Events::OnEnemyCreate* enemyCreate = nullptr;
  Recorder rec;
};

// For tests that need a stage to finish but do not care about its figures; the result is fixed as
// a victory.
inline void RaiseStageFinish(Events::OnStageFinish* e) {
  e->Invoke(nullptr, Events::StageFinishData(StageResult::Victory, 1, 1.0f, 0, 0, 0.0f));
}

}  // namespace enemies_test
