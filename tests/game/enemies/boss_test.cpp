/*
 * Follows a boss through its fight: the descent, the patrol from side to side, the shake and drop,
 * hits, death, removal and reuse. Each test takes a boss from the shared fixture, runs simulated
 * frames, and reads either the boss's own state or the recorder, which holds the raised events.
 * Moments are compared with a slack of one and a half frames, because a change can only be seen
 * once a frame has ended.
 */
#include "game/enemies/boss.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/game/enemies/enemies_fixture.h"

using namespace enemies_test;

namespace {

// Has to match the frame rate the fixture sets, since tolerances and distances per frame are
// worked out from it.
constexpr double FRAME = 1.0 / 30.0;

struct SpawnCounter {
  int count = 0;
  void On() { ++count; }
};

class BossTest : public EnemiesTest {
 protected:
  // One sample after each frame.
  struct Sample {
    double time;
    Vector3 position;
    Vector3 spriteLocal;
    bool toBottom;
    float facing;
  };
  // Steps one frame at a time until the given game time has passed. The first sample is therefore
  // one frame after the call, not the state at the call.
  std::vector<Sample> Record(Boss* boss, double seconds) {
    std::vector<Sample> out;
    const double end = Now() + seconds;
    while (Now() < end) {
      Frames(1);
      out.push_back({Now(), boss->transform()->Position(), boss->_sprite->LocalPosition(), boss->ToBottom(),
                     boss->transform()->LocalScale().x});
    }
    return out;
  }
};

TEST_F(BossTest, DescendsInTwoSecondsThenPatrolsAtHeightOneBetweenTheTurns) {
  Boss* boss = MakeBoss();
  // Size, position and direction are given on purpose but must not count: the checks below expect
  // Small and x = 0, not Huge and 0.3. Only the health of 10 is taken over.
  boss->Construct(10, Sizes::Huge, {0.3f, 0.3f}, {1.0f, 0.0f}, false);
  const double start = Now();
  EXPECT_EQ(boss->Position().x, 0.0f);
  EXPECT_EQ(boss->Characteristics()->Size(), Sizes::Small);
  EXPECT_EQ(boss->Characteristics()->MaxHealth(), 10);

  ASSERT_TRUE(Host().RunUntil([&] { return !rec.onField.empty(); }, 120));
  EXPECT_NEAR(rec.onFieldTimes[0] - start, 2.0, 1.5 * FRAME);
  EXPECT_EQ(rec.onField[0], boss);
  // The descent ends half a unit below the patrol height of 1.0, so the patrol begins with a
  // climb.
  EXPECT_FLOAT_EQ(boss->Position().y, 0.5f);

  const std::vector<Sample> patrol = Record(boss, 3.0);
  float minX = 10.0f, maxX = -10.0f;
  for (const Sample& s : patrol) {
    minX = std::min(minX, s.position.x);
    maxX = std::max(maxX, s.position.x);
  }
  // 2 units per second, turning once past +-0.8.
  EXPECT_GT(maxX, 0.8f);
  // At 2 units per second one frame covers 2/30, about 0.067. A turn made in the first frame past
  // 0.8 can therefore overshoot to about 0.867 at most.
  EXPECT_LT(maxX, 0.8f + 2.0f * FRAME + 1e-4f);
  EXPECT_LT(minX, -0.8f);
  EXPECT_GT(minX, -0.8f - 2.0f * FRAME - 1e-4f);
  EXPECT_NEAR(patrol[2].position.x - patrol[1].position.x, 2.0 * FRAME, 1e-4);
  // The climb back takes half a second and ends exactly at the patrol height.
  for (const Sample& s : patrol) {
    // The climb may take 0.5 s plus the slack of 0.05 s, so samples from the first 0.55 s are left
    // out.
    if (s.time - rec.onFieldTimes[0] > 0.5 + 1.5 * FRAME) {
      EXPECT_FLOAT_EQ(s.position.y, 1.0f);
    }
  }
  // Always facing the way it goes next.
  for (size_t i = 0; i + 1 < patrol.size(); ++i)
    EXPECT_EQ(patrol[i].facing, patrol[i + 1].position.x > patrol[i].position.x ? 1.0f : -1.0f) << i;
}

TEST_F(BossTest, DropsFiveSecondsIntoThePatrolAfterAShakeThatEndsWhereItStarted) {
  Ground();
  // With its centre 0.17 above the line and a height of 0.34, the lower edge lies on the line. The
  // width of 4 covers the whole patrol, so it does not matter where the boss is when it drops.
  Trigger("Player", {0.0f, GROUND_LINE + 0.17f}, {4.0f, 0.34f});  // a character everywhere on the ground line
  Boss* boss = MakeBoss();
  const Vector3 home = boss->_sprite->LocalPosition();
  boss->Construct(10, Sizes::Small, {}, {}, false);
  ASSERT_TRUE(Host().RunUntil([&] { return !rec.onField.empty(); }, 120));
  const double patrolStart = rec.onFieldTimes[0];

  const std::vector<Sample> samples = Record(boss, 5.3);
  const auto drop = std::find_if(samples.begin(), samples.end(), [](const Sample& s) { return s.toBottom; });
  // Has to stop the test here if no drop was found, as the iterator is dereferenced next.
  ASSERT_NE(drop, samples.end());
  EXPECT_NEAR(drop->time - patrolStart, 5.0, 1.5 * FRAME);
  bool shook = false;
  for (const Sample& s : samples) {
    const double before = drop->time - s.time;
    // Samples more than 0.3 s before the drop, or from the drop onwards, must show the sprite
    // exactly at home. Only in between may the shake move it, by up to 0.015 on each axis.
    if (before > 0.25 + 1.5 * FRAME || s.time >= drop->time) {
      EXPECT_EQ(s.spriteLocal, home) << s.time - patrolStart;
    } else if (s.spriteLocal != home) {
      shook = true;
      EXPECT_LE(std::abs(s.spriteLocal.x - home.x), 0.015f);
      EXPECT_LE(std::abs(s.spriteLocal.y - home.y), 0.015f);
    }
  }
  EXPECT_TRUE(shook);
  // The drop ends on the ground, where it crushes the character, then it rises back.
  ASSERT_TRUE(Host().RunUntil([&] { return !boss->ToBottom(); }, 60));
  // Its collider (radius 0.18) reached the ground line.
  EXPECT_LT(boss->Position().y, GROUND_LINE + 0.18f + 0.02f);
  EXPECT_EQ(rec.playerDamage, 1);
  Frames(1);
  // The boss is built kinematic and has to be so again after landing, or gravity would keep
  // pulling at it during the climb.
  EXPECT_TRUE(Body(boss)->IsKinematic());
  Host().RunSeconds(2.0);
  EXPECT_FLOAT_EQ(boss->Position().y, 1.0f);
  EXPECT_FALSE(boss->ToBottom());
}

TEST_F(BossTest, DeathIsReportedAfterFourTenthsOfASecondAndContactsMeanwhileAreIgnored) {
  Boss* boss = MakeBoss();
  boss->Construct(3, Sizes::Small, {}, {}, false);
  Host().RunSeconds(2.5);  // on patrol at height 1
  const Vector2 at = boss->Position();
  Halvorn::AbstractProjectile* fatal = Projectile(at, 5);
  Frames(1);
  ASSERT_EQ(rec.damages.size(), 1u);
  // The shot does 5 damage to 3 health. The report limits the damage to 3, while the health in it
  // goes on down to -2.
  EXPECT_EQ(rec.damages[0].damage, 3);
  EXPECT_EQ(rec.damages[0].health, -2);
  EXPECT_EQ(rec.damages[0].maxHealth, 3);
  EXPECT_TRUE(fatal->Hit());
  EXPECT_TRUE(boss->Destroyed());
  const double death = Now();
  EXPECT_TRUE(rec.destroys.empty());

  // A second shot and a player are put right on the dying boss. Neither contact may count: the
  // shot stays unspent, no new damage is reported and the player is not hurt.
  Halvorn::AbstractProjectile* late = Projectile(boss->Position(), 5);
  Trigger("Player", boss->Position(), {0.5f, 0.5f});
  ASSERT_TRUE(Host().RunUntil([&] { return !rec.destroys.empty(); }, 30));
  EXPECT_NEAR(rec.destroys[0].time - death, 0.4, 1.5 * FRAME);
  EXPECT_EQ(rec.destroys[0].enemy, boss);
  EXPECT_TRUE(rec.destroys[0].destroyed);
  EXPECT_EQ(rec.damages.size(), 1u);
  EXPECT_FALSE(late->Hit());
  EXPECT_EQ(rec.playerDamage, 0);
  Host().RunSeconds(1.0);
  EXPECT_EQ(rec.destroys.size(), 1u);
}

TEST_F(BossTest, RemoveReportsAtOnceAndDropsAPendingDeathReport) {
  Boss* boss = MakeBoss();
  boss->Construct(3, Sizes::Small, {}, {}, false);
  boss->Remove();
  ASSERT_EQ(rec.destroys.size(), 1u);
  EXPECT_FALSE(rec.destroys[0].destroyed);
  EXPECT_FALSE(boss->Destroyed());

  boss->Destroy();
  // Three frames are 0.1 s, well within the 0.4 s delay, so the death report is still waiting when
  // Remove is called. The second that follows would bring it out if it had not been dropped.
  Frames(3);
  boss->Remove();
  Host().RunSeconds(1.0);
  ASSERT_EQ(rec.destroys.size(), 2u);
  EXPECT_FALSE(rec.destroys[1].destroyed);
}

TEST_F(BossTest, EveryEnemyCreatedWhileEnabledFiresTheSpawnTriggerOnce) {
  Boss* boss = MakeBoss();
  SpawnCounter spawns;
  boss->OnSpawn.Add(platform::Event<>::Handler::Bind<&SpawnCounter::On>(&spawns));
  boss->Construct(10, Sizes::Small, {}, {}, false);
  // Raised directly on the asset, with no enemy in the data, so it is the event itself that fires
  // the trigger.
  for (int i = 0; i < 3; ++i) enemyCreate->Invoke(nullptr, Events::EnemyCreateData(nullptr, false));
  EXPECT_EQ(spawns.count, 3);
  boss->SetEnabled(false);
  enemyCreate->Invoke(nullptr, Events::EnemyCreateData(nullptr, false));
  EXPECT_EQ(spawns.count, 3);
}

TEST_F(BossTest, HitsFlashOverlappingAndAReusedBossStartsAFreshFight) {
  Ground();
  Boss* boss = MakeBoss();
  auto* body = boss->_sprite->GetComponent<platform::SpriteRenderer>();
  const Vector3 home = boss->_sprite->LocalPosition();
  EXPECT_EQ(boss->TargetSize(), Vector2(0.42f, 0.36f));
  // Child 1 is the shadow. The fixture gives a size to the body sprite only, so the boss itself
  // has to pass it on to the shadow.
  EXPECT_EQ(boss->transform()->GetChild(1)->GetComponent<platform::SpriteRenderer>()->Size(), boss->TargetSize());
  boss->Construct(100, Sizes::Small, {}, {}, false);
  Host().RunSeconds(2.5);
  Projectile(boss->Position(), 1);
  Frames(1);
  EXPECT_EQ(body->Size(), boss->DamagedSize());
  // This hit lands one frame after the first, while its flash is still running. The body must
  // still settle at the target size, not at a size caught in mid-flash.
  Projectile(boss->Position(), 1);
  Frames(1);
  Host().RunSeconds(0.1);
  EXPECT_EQ(body->Size(), boss->TargetSize());
  EXPECT_EQ(rec.damages.size(), 2u);

  // Released by the pool in the middle of its warning shake, then taken again.
  ASSERT_TRUE(Host().RunUntil([&] { return boss->_sprite->LocalPosition() != home; }, 200));
  boss->gameObject()->SetActive(false);
  // Switching the object off cuts the shake short, so the sprite has to be put back at once, or
  // the next fight would begin with it out of place.
  EXPECT_EQ(boss->_sprite->LocalPosition(), home);
  boss->gameObject()->SetActive(true);
  // Reuse must bring back the starting state: timer at 0, no drop under way, new health, and the
  // start point at height 2.5, two units above the end of the descent.
  boss->Construct(50, Sizes::Small, {}, {}, false);
  EXPECT_FLOAT_EQ(boss->Timer(), 0.0f);
  EXPECT_FALSE(boss->ToBottom());
  EXPECT_EQ(boss->Position(), Vector2(0.0f, 2.5f));
  EXPECT_EQ(boss->Characteristics()->Health(), 50);
  EXPECT_FALSE(boss->Destroyed());
}

}  // namespace
