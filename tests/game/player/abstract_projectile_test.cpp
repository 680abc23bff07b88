/*
 * Tests projectiles in flight and how a flight ends: on arrival, outside the view, or on touching
 * a target with one of the enemy tags. Construct starts a flight and clears what the last one left
 * behind, and OnHide reports its end. The first tests use loose projectiles and log the hides; the
 * pooled ones fire through ShootComponent, where the end of a flight also returns the projectile
 * to the pool. Target stands in for enemies and coins and shares the projectile's hit flag with
 * other targets.
 */
#include "game/player/abstract_projectile.h"

#include <gtest/gtest.h>

#include <span>

#include "game/player/shoot_component.h"
#include "platform/core/log.h"
#include "platform/core/text.h"
#include "tests/game/player/player_fixture.h"

using namespace player_test;
using Halvorn::AbstractProjectile;
using Halvorn::PlayerProjectile;
using Halvorn::TowerProjectile;

namespace {

// A target as enemies and coins are: it takes a projectile's damage unless
// another target already did.
class Target : public platform::Behaviour {
 public:
  int damageTaken = 0;
  // Counts every projectile that touched this target, including those already spent on another
  // one.
  int projectilesSeen = 0;

 protected:
  void OnTriggerEnter2D(platform::Collider2D* other) override {
    if (!platform::Contains(other->gameObject()->Tag(), "Projectile")) return;
    auto* projectile = other->gameObject()->GetComponent<AbstractProjectile>();
    ++projectilesSeen;
    // The flag is tested and set in the same callback, so of two targets touched in one step the
    // second finds it set and takes no damage.
    if (projectile->Hit()) return;
    projectile->SetHit(true);
    damageTaken += projectile->Damage();
  }
};

// Notes the frame number of each hide, so a test can check both how often and when a flight ended.
struct HideLog {
  std::vector<int> frames;
  void On(platform::Object*, const Orvelkit::EventSystem::EventArgs*) { frames.push_back(platform::Time::FrameCount()); }
};

class ProjectileTest : public PlayerTest {
 protected:
  Target* MakeTarget(const char* tag, Vector2 at, float radius = 0.1f) {
    GameObject* go = GameObject::Create(std::string(tag) + " target");
    go->SetTag(tag);
    go->transform()->SetPosition(at);
    auto* body = go->AddComponent<platform::Rigidbody2D>();
    body->SetGravityScale(0.0f);
    auto* circle = go->AddComponent<platform::CircleCollider2D>();
    circle->SetRadius(radius);
    circle->SetIsTrigger(true);
    return go->AddComponent<Target>();
  }
  // A loose projectile of kind T, outside any pool.
  template <class T>
  T* MakeProjectile() {
    GameObject* go = GameObject::Create("Loose projectile");
    go->SetTag("PlayerProjectile");
    // Kinematic, so gravity leaves it alone and the projectile's own steps decide where it is.
    go->AddComponent<platform::Rigidbody2D>()->SetBodyType(platform::RigidbodyType2D::Kinematic);
    auto* box = go->AddComponent<platform::BoxCollider2D>();
    box->SetSize({0.05f, 0.12f});
    box->SetIsTrigger(true);
    T* p = go->AddComponent<T>();
    p->OnHide.Add(Orvelkit::EventSystem::SenderHandler::Bind<&HideLog::On>(&hides));
    return p;
  }
  HideLog hides;
};

TEST_F(ProjectileTest, ThePlayersProjectileRisesAtFullSpeedAndDriftsIntoItsLaneAtATenth) {
  auto* p = MakeProjectile<PlayerProjectile>();
  p->Construct({0.0f, 0.0f, 0.0f}, {0.1f, 1.0f, 0.0f}, 3, true);
  EXPECT_EQ(p->Damage(), 3);
  EXPECT_TRUE(p->IsCricital());
  EXPECT_FALSE(p->Hit());
  // The number of the next frame to run. The four frames below are first to first + 3, so the hide
  // belongs to the fourth step.
  const int first = Host().NextFrame();
  Frames(1);
  EXPECT_NEAR(p->transform()->Position().y, 10.0f * FRAME, 1e-5f);
  EXPECT_NEAR(p->transform()->Position().x, 1.0f * FRAME, 1e-5f);
  Frames(2);
  EXPECT_NEAR(p->transform()->Position().x, 0.1f, 1e-5f);
  EXPECT_TRUE(hides.frames.empty());
  Frames(1);
  // Within reach of the destination: the flight ends in the next step.
  EXPECT_EQ(hides.frames, (std::vector<int>{first + 3}));
}

TEST_F(ProjectileTest, ArrivalIgnoresDepth) {
  auto* p = MakeProjectile<PlayerProjectile>();
  // The destination is 3 units away in depth, a distance the flight never closes; only x and y may
  // count.
  p->Construct({0.0f, 0.0f, 0.0f}, {0.0f, 0.5f, 3.0f}, 1, false);
  Frames(3);
  EXPECT_EQ(hides.frames.size(), 1u);
}

TEST_F(ProjectileTest, TheTowersProjectileFliesAlongItsUpDirectionAndEndsOutsideTheView) {
  auto* p = MakeProjectile<TowerProjectile>();
  // Leftovers of an earlier flight, a rotation and a set hit flag, which Construct has to
  // overwrite.
  p->transform()->SetLocalEulerAngles({0.0f, 0.0f, 30.0f});
  p->SetHit(true);
  // Aimed to the right; the destination lies elsewhere and is never reached.
  p->Construct({0.0f, 0.0f, 0.0f}, {0.0f, 5.0f, 0.0f}, {0.0f, 0.0f, -90.0f}, 7);
  EXPECT_FALSE(p->Hit());
  EXPECT_FALSE(p->IsCricital());
  EXPECT_EQ(p->Damage(), 7);
  Frames(1);
  EXPECT_NEAR(p->transform()->Position().x, 10.0f * FRAME, 1e-4f);
  EXPECT_NEAR(p->transform()->Position().y, 0.0f, 1e-4f);
  Frames(4);
  // The view's right edge is at 1, plus the 0.5 margin: passed on the fifth step.
  ASSERT_EQ(hides.frames.size(), 1u) << "x = " << p->transform()->Position().x;
  // This is an absolute frame number, so any frame run before Construct would shift it.
  EXPECT_EQ(hides.frames[0], 5);
}

// The form with a crit flag resets the rotation, the one with angles applies them. The 45 degrees
// come first so that the reset has something to undo.
TEST_F(ProjectileTest, TheFirstFormResetsTheRotationTheSecondSetsIt) {
  auto* p = MakeProjectile<TowerProjectile>();
  p->Construct({0.2f, 0.3f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 45.0f}, 1);
  EXPECT_NEAR(p->transform()->EulerAngles().z, 45.0f, 1e-4f);
  EXPECT_EQ(p->From(), Vector3(0.2f, 0.3f, 0.0f));
  p->Construct({0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, 2, false);
  EXPECT_NEAR(p->transform()->LocalEulerAngles().z, 0.0f, 1e-4f);
  EXPECT_EQ(p->transform()->Position(), Vector3(0.0f, 0.0f, 0.0f));
}

TEST_F(ProjectileTest, OnlyEnemyTagsEndTheFlight) {
  struct Case {
    const char* tag;
    bool ends;
  };
  // Tags are compared whole: "Enemy " with a trailing space does not end a flight, and "Enemy
  // Special" does so as a tag of its own.
  const Case cases[] = {{"Enemy", true},  {"Enemy Special", true}, {"Boss", true},     {"Coins", true},
                        {"Wall", false},  {"Player", false},       {"Untagged", false}, {"Enemy ", false}};
  float x = -0.9f;
  // Sized before the loop because the handlers keep pointers to its elements; growing it later
  // would leave them dangling.
  std::vector<HideLog> logs(std::size(cases));
  // Lanes lie 0.25 apart while a target reaches 0.05 and a projectile 0.025 to each side, so no
  // projectile touches its neighbour's target.
  for (size_t i = 0; i < std::size(cases); ++i, x += 0.25f) {
    MakeTarget(cases[i].tag, {x, 0.0f}, 0.05f);
    auto* p = MakeProjectile<PlayerProjectile>();
    p->OnHide.Add(Orvelkit::EventSystem::SenderHandler::Bind<&HideLog::On>(&logs[i]));
    p->Construct({x, 0.0f, 0.0f}, {x, 1.0f, 0.0f}, 1, false);
  }
  // One step leaves every projectile well short of its destination at y = 1, so a hide can only
  // come from the touch.
  Frames(1);
  for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(logs[i].frames.size(), cases[i].ends ? 1u : 0u) << cases[i].tag;
}

class PooledProjectileTest : public ProjectileTest {
 protected:
  void SetUp() override {
    ProjectileTest::SetUp();
    RegisterProjectileTemplate();
    pool = MakePlayerPool();
    platform::Engine::Construction build;
    GameObject* go = GameObject::Create("Character");
    go->transform()->SetPosition({0.0f, -0.75f, 0.0f});
    shooter = go->AddComponent<Halvorn::ShootComponent>();
    shooter->_shootingSpeed = shootingSpeed;
    shooter->_damage = damage;
    shooter->_critChance = critChance;
    shooter->_critDamage = critDamage;
    shooter->_from = {0.0f, -0.4f, 0.0f};
    shooter->_desination = {0.0f, 2.0f, 0.0f};
    shooter->projectilesPool = pool;
    shooter->OnShoot.Add(
        platform::Delegate<void(std::span<GameObject* const>)>::Bind<&PooledProjectileTest::OnShoot>(this));
  }
  // Keeps each projectile in firing order; one that the pool hands out again appears a second
  // time.
  void OnShoot(std::span<GameObject* const> volley) {
    for (GameObject* go : volley) fired.push_back(go->GetComponent<PlayerProjectile>());
  }
  Halvorn::PlayerProjectilesPool* pool = nullptr;
  Halvorn::ShootComponent* shooter = nullptr;
  std::vector<PlayerProjectile*> fired;
};

TEST_F(PooledProjectileTest, OneProjectileDamagesOneTargetEvenWhenItTouchesTwoInAStep) {
  // An enemy and a coin over the muzzle: the first volley's shot meets both in its first step.
  Target* enemy = MakeTarget("Enemy", {0.0f, -0.3f});
  Target* coin = MakeTarget("Coins", {0.0f, -0.3f});
  platform::Log::Capture capture;
  // Pressed for a single frame, so exactly one volley of one projectile is fired.
  Down(0, 0.0f);
  Frames(1);
  Up(0);
  Frames(2);
  ASSERT_EQ(fired.size(), 1u);
  // Which target is met first is left open; only the sum is fixed.
  EXPECT_EQ(enemy->damageTaken + coin->damageTaken, 1);
  // The projectile may be hidden before the second target is told of the touch, so one contact is
  // enough.
  EXPECT_GE(enemy->projectilesSeen + coin->projectilesSeen, 1);
  EXPECT_EQ(pool->WaitingCount(), 1u) << "released once";
  EXPECT_FALSE(fired[0]->gameObject()->ActiveSelf());
  EXPECT_EQ(capture.Count(platform::LogLevel::Warning), 0);
}

TEST_F(PooledProjectileTest, AMissThatLeavesTheViewIsReleasedLongBeforeItsDestination) {
  // Far outside the view, so arrival cannot be what ends this flight.
  shooter->_desination = {0.0f, 50.0f, 0.0f};
  Down(0, 0.0f);
  Frames(1);
  Up(0);
  ASSERT_EQ(fired.size(), 1u);
  PlayerProjectile* p = fired[0];
  float lastY = p->transform()->Position().y;
  for (int i = 0; i < 30 && p->gameObject()->ActiveSelf(); ++i) {
    // Taken before each step, so after the loop it holds the last height at which the projectile
    // was still flying.
    lastY = p->transform()->Position().y;
    Frames(1);
  }
  EXPECT_FALSE(p->gameObject()->ActiveSelf());
  EXPECT_EQ(pool->WaitingCount(), 1u);
  // The view's top is at 16/9, plus the 0.5 margin; it ends on the first step past that.
  const float top = 16.0f / 9.0f + 0.5f;
  EXPECT_LE(lastY, top);
  EXPECT_GT(p->transform()->Position().y, top);
}

TEST_F(PooledProjectileTest, AReusedProjectileStartsFreshFromTheMuzzle) {
  Target* enemy = MakeTarget("Enemy", {0.0f, -0.3f});
  Down(0, 0.0f);
  Frames(1);
  Up(0);
  Frames(2);
  // Out of the way, or the second shot would be spent on it as well.
  enemy->gameObject()->SetActive(false);
  // Waits out the delay between volleys, so that the next press fires at once.
  Host().RunSeconds(0.5);
  Down(0, 0.0f);
  Frames(1);
  ASSERT_EQ(fired.size(), 2u);
  EXPECT_EQ(fired[1], fired[0]);
  EXPECT_FALSE(fired[1]->Hit());
  EXPECT_TRUE(fired[1]->gameObject()->ActiveSelf());
  // The muzzle height is _from itself, not an offset from the character at y = -0.75.
  EXPECT_NEAR(fired[1]->From().y, -0.4f, 1e-6f);
  EXPECT_LT(fired[1]->transform()->Position().y, 0.0f);
}

}  // namespace
