/*
 * Covers the life of a common enemy: hits, the walk-in, bounces, wall pushes, stage changes,
 * removal and reuse, together with the gradient that tints it. Most tests place an enemy on top of
 * a trigger, so that contact begins within a frame or two, and then read the recorded events and
 * the body's velocity. Tables of cases carry the numbers for damage, size, wall pushes and tint.
 */
#include "game/enemies/enemy.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "game/enemies/gradient.h"
#include "tests/game/enemies/enemies_fixture.h"

using namespace enemies_test;
using platform::Color;

namespace {

// Records the body's vertical speed just after the enemy handled a ground
// contact (components hear contacts in order, and this one comes after it).
class GroundProbe : public platform::Behaviour {
 public:
  // Not a number until a contact arrives, so a comparison made without one fails.
  float verticalSpeed = std::numeric_limits<float>::quiet_NaN();
  int contacts = 0;

 protected:
  void OnTriggerEnter2D(platform::Collider2D* other) override {
    if (!other->gameObject()->CompareTag("Ground")) return;
    verticalSpeed = GetComponent<platform::Rigidbody2D>()->Velocity().y;
    ++contacts;
  }
};

// The reported damage is capped at the health that was left, while the health itself takes the
// full hit.
struct HitCase {
  int health;
  int damage;
  int reported;
  int after;
  bool destroyed;
};

class EnemyHitTest : public EnemiesTest, public ::testing::WithParamInterface<HitCase> {};

TEST_P(EnemyHitTest, ReportsOnlyTheHealthTheHitTookAndDiesAtZero) {
  const HitCase c = GetParam();
  // Enemy and projectile share one spot, so a single frame is enough for the hit.
  Enemy* enemy = EnemyAt({0.0f, 0.0f}, c.health);
  Halvorn::AbstractProjectile* shot = Projectile({0.0f, 0.0f}, c.damage);
  Frames(1);

  ASSERT_EQ(rec.damages.size(), 1u);
  EXPECT_EQ(rec.damages[0].damage, c.reported);
  EXPECT_EQ(rec.damages[0].health, c.after);
  EXPECT_EQ(rec.damages[0].maxHealth, c.health);
  EXPECT_EQ(enemy->Characteristics()->Health(), c.after);
  EXPECT_TRUE(shot->Hit());
  EXPECT_EQ(enemy->Destroyed(), c.destroyed);
  auto* body = enemy->GetComponent<platform::SpriteRenderer>();
  if (c.destroyed) {
    ASSERT_EQ(rec.destroys.size(), 1u);
    EXPECT_EQ(rec.destroys[0].enemy, enemy);
    EXPECT_TRUE(rec.destroys[0].destroyed);
    // A dead enemy is taken off the field and made kinematic, so physics no longer drives it.
    EXPECT_TRUE(Body(enemy)->IsKinematic());
    EXPECT_FALSE(enemy->OnField());
  } else {
    EXPECT_TRUE(rec.destroys.empty());
    // The hit flash: drawn 10% larger for 0.05 s.
    EXPECT_EQ(body->Size(), enemy->DamagedSize());
    Host().RunSeconds(0.1);
    EXPECT_EQ(body->Size(), enemy->TargetSize());
  }
}

// Three health against five damage reports 3 and leaves -2; ten against four reports 4 and leaves
// 6. Exactly zero already counts as dead.
INSTANTIATE_TEST_SUITE_P(Hits, EnemyHitTest,
                         ::testing::Values(HitCase{3, 5, 3, -2, true}, HitCase{4, 10, 4, -6, true},
                                           HitCase{5, 5, 5, 0, true}, HitCase{10, 4, 4, 6, false}));

TEST_F(EnemiesTest, OneProjectileTouchingTwoEnemiesInOneStepDamagesOnlyOne) {
  Enemy* a = EnemyAt({-0.05f, 0.0f});
  Enemy* b = EnemyAt({0.05f, 0.0f});
  Halvorn::AbstractProjectile* shot = Projectile({0.0f, 0.0f}, 1);
  Frames(2);
  EXPECT_EQ(rec.damages.size(), 1u);
  // Five each at the start and one damage in total leaves 9. The projectile's hit flag is what
  // shuts out the second enemy.
  EXPECT_EQ(a->Characteristics()->Health() + b->Characteristics()->Health(), 9);
  EXPECT_TRUE(shot->Hit());
}

TEST_F(EnemiesTest, WalkingInItIsHurtByProjectilesButHurtsNobodyAndTheWallDoesNotPushIt) {
  Wall(1.0f);
  Trigger("Player", {1.25f, 0.0f}, {0.1f, 0.5f});
  Enemy* enemy = MakeEnemy(0.5f);
  // With a radius of 0.175 the left edge is at 1.225, already inside the Player trigger that spans
  // 1.2 to 1.3, so a missing hit cannot be due to distance.
  enemy->Construct(5, Sizes::Small, {1.4f, 0.0f}, {-0.35f, 0.0f}, false);
  Projectile({1.3f, 0.0f}, 1);
  const double start = Now();

  Host().RunSeconds(1.0);
  EXPECT_EQ(rec.damages.size(), 1u);
  EXPECT_EQ(rec.playerDamage, 0);
  EXPECT_FALSE(enemy->OnField());
  EXPECT_TRUE(Body(enemy)->IsKinematic());
  // Straight on at 0.35 units per second, neither stopped nor pushed back.
  EXPECT_NEAR(enemy->Position().x, 1.4f - 0.35f * static_cast<float>(Now() - start), 0.35f / 30.0f);
  EXPECT_FLOAT_EQ(enemy->Position().y, 0.0f);

  // On the field once wholly past the wall's inner face (x < 1 - radius):
  // seen by the next physics step, announced at the end of that frame.
  ASSERT_TRUE(Host().RunUntil([&] { return !rec.onField.empty(); }, 60));
  EXPECT_EQ(rec.onField, (std::vector<Halvorn::AbstractEnemy*>{enemy}));
  // The small radius of 0.175 puts the threshold at 0.825, reached after 0.575 / 0.35, about 1.64
  // s; two frames of delay are allowed.
  EXPECT_NEAR(rec.onFieldTimes[0] - start, (1.4 - 0.825) / 0.35, 2.0 / 30.0);
  EXPECT_TRUE(enemy->OnField());
  // Reaching the field does not start gravity at once: the body is still kinematic 0.1 s later and
  // falls by 0.2 s.
  Host().RunSeconds(0.1);
  EXPECT_TRUE(Body(enemy)->IsKinematic());
  Host().RunSeconds(0.1);
  EXPECT_FALSE(Body(enemy)->IsKinematic());
  EXPECT_FLOAT_EQ(Body(enemy)->Velocity().x, -0.35f);
  EXPECT_LT(Body(enemy)->Velocity().y, 0.0f);
  EXPECT_EQ(rec.onField.size(), 1u);
}

TEST_F(EnemiesTest, AfterTheStageFinishesOnlyGroundAndWallsStillAct) {
  Ground();
  Wall(1.0f);
  Enemy* target = EnemyAt({0.0f, 0.0f});
  // Both this enemy and the next overlap their surface from the start: 0.1 above the ground and
  // 0.1 from the wall, with a radius of 0.175.
  Enemy* bouncer = EnemyAt({0.0f, GROUND_LINE + 0.1f});
  Enemy* pushed = EnemyAt({0.9f, 0.0f});
  RaiseStageFinish(stageFinish);
  EXPECT_FALSE(target->HasStage());
  Halvorn::AbstractProjectile* shot = Projectile({0.0f, 0.0f}, 3);
  Trigger("Player", {0.0f, 0.0f}, {0.2f, 0.2f});
  Frames(2);

  EXPECT_TRUE(rec.damages.empty());
  EXPECT_FALSE(shot->Hit());
  EXPECT_EQ(target->Characteristics()->Health(), 5);
  EXPECT_EQ(rec.playerDamage, 0);
  EXPECT_FLOAT_EQ(Body(bouncer)->Velocity().y, Enemy::DEFAULT_JUMP_FORCE);
  EXPECT_LT(Body(pushed)->Velocity().x, 0.0f);

  // The next stage brings contacts back.
  stageStart->Invoke(nullptr);
  Projectile({0.0f, 0.0f}, 2);
  Frames(2);
  // Five less the new shot's two. The earlier shot's three, met while the stage was over, are not
  // made up afterwards.
  EXPECT_EQ(target->Characteristics()->Health(), 3);
}

struct SizeCase {
  Sizes size;
  float bounce;
  float radius;
};

class EnemySizeTest : public EnemiesTest, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(EnemySizeTest, SizeSetsTheBounceSpeedTheColliderAndTheDrawnSize) {
  const SizeCase c = GetParam();
  Ground();
  Enemy* enemy = MakeEnemy(0.5f);
  auto* probe = enemy->gameObject()->AddComponent<GroundProbe>();
  enemy->Construct(5, c.size, {0.0f, 0.2f}, {}, true);
  // The speed is taken by the probe at the moment of contact, because gravity starts to reduce it
  // right after.
  ASSERT_TRUE(Host().RunUntil([&] { return probe->contacts > 0; }, 90));
  EXPECT_FLOAT_EQ(probe->verticalSpeed, c.bounce);
  EXPECT_FLOAT_EQ(enemy->JumpForce(), c.bounce);
  EXPECT_FLOAT_EQ(enemy->GetComponent<platform::CircleCollider2D>()->Radius(), c.radius);
  EXPECT_FLOAT_EQ(enemy->GetComponent<platform::SpriteRenderer>()->Size().x, 2.0f * c.radius);
  // The flash size is 10% above the drawn width: 2.2 times the radius instead of 2.
  EXPECT_FLOAT_EQ(enemy->DamagedSize().x, 2.2f * c.radius);
  // A ground contact never moves it sideways.
  EXPECT_FLOAT_EQ(Body(enemy)->Velocity().x, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Sizes, EnemySizeTest,
                         ::testing::Values(SizeCase{Sizes::Small, 2.5f, 0.175f}, SizeCase{Sizes::Medium, 2.85f, 0.225f},
                                           SizeCase{Sizes::Large, 3.2f, 0.275f}, SizeCase{Sizes::Huge, 3.55f, 0.325f}));

struct PushCase {
  float x;
  float startVx;
  float pushedVx;  // 25 for one 0.02 s step on a mass of 1
};

class EnemyWallTest : public EnemiesTest, public ::testing::WithParamInterface<PushCase> {};

TEST_P(EnemyWallTest, AWallStopsItSidewaysAndPushesItTowardTheOtherSideOfTheCentre) {
  const PushCase c = GetParam();
  // The wall is centred on the enemy itself, so the push direction follows from the enemy's side
  // of the centre and not from the side of the wall it touched.
  Trigger("Wall", {c.x, 0.0f}, {0.1f, 1.0f});
  Enemy* enemy = EnemyAt({c.x, 0.0f}, 5, Sizes::Small, {c.startVx, 0.3f});
  Frames(3);
  EXPECT_NEAR(Body(enemy)->Velocity().x, c.pushedVx, 1e-4f);
  EXPECT_FLOAT_EQ(Body(enemy)->Velocity().y, 0.3f);
}

// The sideways speed is cleared before the push: 0.35 becomes -0.5, not -0.15. An enemy exactly at
// the centre is pushed to the right.
INSTANTIATE_TEST_SUITE_P(Walls, EnemyWallTest,
                         ::testing::Values(PushCase{0.0f, 0.0f, 0.5f}, PushCase{0.5f, 0.35f, -0.5f},
                                           PushCase{-0.5f, -0.35f, 0.5f}));

TEST_F(EnemiesTest, RemoveReportsAnUnkilledEnemyAndStopsIt) {
  Enemy* enemy = EnemyAt({0.0f, 0.0f}, 5, Sizes::Medium, {0.35f, 0.5f});
  enemy->Remove();
  ASSERT_EQ(rec.destroys.size(), 1u);
  EXPECT_EQ(rec.destroys[0].enemy, enemy);
  // This flag is what separates a removal from a kill for those who listen to the event.
  EXPECT_FALSE(rec.destroys[0].destroyed);
  EXPECT_FALSE(enemy->Destroyed());
  EXPECT_FALSE(enemy->OnField());
  EXPECT_TRUE(Body(enemy)->IsKinematic());
  // It was moving at (0.35, 0.5), so an unchanged position after three frames shows that the
  // velocity is gone.
  const Vector2 at = enemy->Position();
  Frames(3);
  EXPECT_EQ(enemy->Position(), at);
}

TEST_F(EnemiesTest, TheCharacterIsHurtOncePerContactOnlyOnTheField) {
  Trigger("Player", {0.0f, 0.0f}, {0.2f, 0.2f});
  EnemyAt({0.0f, 0.0f});
  // The overlap lasts through all five frames, but damage comes from the start of a contact, not
  // from its duration.
  Frames(5);
  EXPECT_EQ(rec.playerDamage, 1);
}

struct ColourCase {
  int maxHealth;
  int damage;
  float t;
};

class EnemyColourTest : public EnemiesTest, public ::testing::WithParamInterface<ColourCase> {};

TEST_P(EnemyColourTest, TheTintShowsStrengthScaledByMaximumHealthUpToTen) {
  const ColourCase c = GetParam();
  Enemy* enemy = MakeEnemy(0.0f);
  // On a black to white gradient the red channel equals the gradient position, so the position can
  // be read from the tint.
  enemy->_colorByHealth = Halvorn::Gradient({{0.0f, Color::Black()}, {1.0f, Color::White()}});
  enemy->Construct(c.maxHealth, Sizes::Small, {0.0f, 0.0f}, {}, true);
  if (c.damage > 0) {
    Projectile({0.0f, 0.0f}, c.damage);
    Frames(1);
  }
  const Color tint = enemy->GetComponent<platform::SpriteRenderer>()->GetColor();
  EXPECT_FALSE(std::isnan(tint.r));
  EXPECT_NEAR(tint.r, c.t, 1e-5f);
}

// The position is the share of health left times the maximum over ten, capped at one. Five of 20
// gives 0.25 x 1; one of 5 gives 0.2 x 0.5 = 0.1. A maximum of zero has to give 0 and not the
// result of 0 / 0.
INSTANTIATE_TEST_SUITE_P(Strength, EnemyColourTest,
                         ::testing::Values(ColourCase{20, 0, 1.0f}, ColourCase{20, 15, 0.25f}, ColourCase{5, 0, 0.5f},
                                           ColourCase{5, 4, 0.1f}, ColourCase{0, 0, 0.0f}));

TEST_F(EnemiesTest, ConstructGivesAKilledEnemyAFreshLife) {
  Enemy* enemy = EnemyAt({0.0f, 0.0f}, 10);
  Projectile({0.0f, 0.0f}, 4);
  Frames(1);  // a flash is running
  enemy->Destroy();
  enemy->Construct(2, Sizes::Large, {1.4f, 0.5f}, {-0.35f, 0.0f}, false);
  EXPECT_FALSE(enemy->Destroyed());
  EXPECT_TRUE(enemy->HasStage());
  EXPECT_FALSE(enemy->OnField());
  EXPECT_EQ(enemy->Characteristics()->MaxHealth(), 2);
  EXPECT_EQ(enemy->Characteristics()->Size(), Sizes::Large);
  EXPECT_TRUE(Body(enemy)->IsKinematic());
  // Longer than the flash, so a flash left over from the earlier life would have had time to put
  // the old size back. Large is drawn at 2 x 0.275 = 0.55 for body and shadow.
  Host().RunSeconds(0.2);
  EXPECT_EQ(enemy->GetComponent<platform::SpriteRenderer>()->Size(), Vector2(0.55f, 0.55f));
  EXPECT_EQ(enemy->transform()->GetChild(0)->GetComponent<platform::SpriteRenderer>()->Size(), Vector2(0.55f, 0.55f));
  EXPECT_LT(enemy->Position().x, 1.4f);
}

TEST_F(EnemiesTest, ADestroyedEnemyLeavesTheStageEventsItListenedTo) {
  // Counts are compared with those before the enemy was made, since the fixture may have handlers
  // of its own.
  const size_t starts = stageStart->HandlerCount();
  const size_t finishes = stageFinish->HandlerCount();
  Enemy* enemy = MakeEnemy();
  EXPECT_EQ(stageStart->HandlerCount(), starts + 1);
  EXPECT_EQ(stageFinish->HandlerCount(), finishes + 1);
  platform::Object::Destroy(enemy->gameObject());
  // Destruction of the object takes effect as the frame runs, and the handlers are gone after it.
  Frames(1);
  EXPECT_EQ(stageStart->HandlerCount(), starts);
  EXPECT_EQ(stageFinish->HandlerCount(), finishes);
  // Raising both events afterwards shows that nothing still calls into the destroyed enemy.
  stageStart->Invoke(nullptr);
  RaiseStageFinish(stageFinish);
}

TEST(GradientTest, BlendsBetweenSortedKeysAndHoldsTheEnds) {
  // The keys are given out of order, and the one at -3 acts as if it were at 0: at 0.25 the colour
  // is exactly half way from black to red. A position that is not a number gives the first key's
  // colour.
  const Halvorn::Gradient g({{1.0f, Color::White()}, {0.5f, Color::Red()}, {-3.0f, Color::Black()}});
  struct Case {
    float t;
    Color expected;
  } cases[] = {{-1.0f, Color::Black()}, {0.0f, Color::Black()}, {0.25f, {0.5f, 0.0f, 0.0f, 1.0f}},
               {0.5f, Color::Red()},    {0.75f, {1.0f, 0.5f, 0.5f, 1.0f}}, {2.0f, Color::White()},
               {std::numeric_limits<float>::quiet_NaN(), Color::Black()}};
  for (const Case& c : cases) {
    const Color got = g.Evaluate(c.t);
    EXPECT_NEAR(got.r, c.expected.r, 1e-6f) << c.t;
    EXPECT_NEAR(got.g, c.expected.g, 1e-6f) << c.t;
    EXPECT_NEAR(got.b, c.expected.b, 1e-6f) << c.t;
  }
  // A gradient without keys gives white, so an enemy with none set is left untinted.
  EXPECT_EQ(Halvorn::Gradient().Evaluate(0.3f), Color::White());
}

}  // namespace
