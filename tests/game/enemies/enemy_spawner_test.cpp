/*
 * Exercises the spawner together with real pools, coins and events. Create takes an enemy from its
 * pool and announces it; a death or removal raises the destroy event, which the spawner queues and
 * handles once the outermost raise has ended. Handling releases the enemy first and then, for a
 * kill, either splits it into two smaller enemies or drops a coin. Because released objects are
 * reused at once, the tests copy what they need while an event is being raised instead of reading
 * the enemy later.
 */
#include "game/enemies/enemy_spawner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <stdexcept>

#include "game/coins/coins_pool.h"
#include "game/enemies/destroy_raise.h"
#include "game/enemies/enemies_pool.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/resources.h"
#include "tests/game/enemies/enemies_fixture.h"

using namespace enemies_test;
using Halvorn::AbstractEnemy;
using Halvorn::Coin;
using Halvorn::EnemySpawner;
using Halvorn::PhysicCoin;

namespace {

// What an enemy looked like when its creation was announced.
struct Created {
  AbstractEnemy* enemy;
  bool isChild;
  Vector2 position;
  Vector2 velocity;
  int health;
  Sizes size;
  // False for an enemy that is not the common type, since the cast in OnCreate then gives null.
  bool onField;
};

// What a destroy-event subscriber that comes after the spawner sees.
struct Seen {
  AbstractEnemy* enemy;
  Vector2 position;
  int health;
  int maxHealth;
  bool destroyed;
  bool active;
};

class SpawnerTest : public EnemiesTest {
 public:
  // Copies the values during the raise, because the same pooled object may stand for another enemy
  // a moment later.
  void OnCreate(platform::Object*, const Events::EnemyCreateData& d) {
    AbstractEnemy* e = d.Enemy();
    auto* common = dynamic_cast<Enemy*>(e);
    created.push_back({e, d.IsChild(), e->Position(), Body(e)->Velocity(), e->Characteristics()->Health(),
                       e->Characteristics()->Size(), common && common->OnField()});
  }
  // Records the enemy as it is at this point of the raise, which shows whether the spawner has
  // already touched it.
  void OnDestroySeen(platform::Object*, const Events::EnemyDestroyData& d) {
    AbstractEnemy* e = d.Enemy();
    seen.push_back({e, e->Position(), e->Characteristics()->Health(), e->Characteristics()->MaxHealth(),
                    e->Destroyed(), e->gameObject()->ActiveSelf()});
  }

 protected:
  void SetUp() override {
    EnemiesTest::SetUp();
    // Templates are registered under the folder and name that the pools later load from, so this
    // comes before any enemy or coin is requested.
    platform::Resources::Register("Enemies/Common", "Enemy", [this](GameObject& go) { BuildEnemy(go, 0.0f); });
    platform::Resources::Register("Enemies/Bosses/Ice", "BossIce", [this](GameObject& go) { BuildBoss(go); });
    platform::Resources::Register("Coins/Common", "Coin", [](GameObject& go) {
      go.AddComponent<platform::Rigidbody2D>()->SetGravityScale(0.0f);
      go.AddComponent<platform::SpriteRenderer>();
      go.AddComponent<Coin>();
    });
    platform::Resources::Register("Coins/Physic", "PhysicCoin", [](GameObject& go) {
      auto* coin = go.AddComponent<PhysicCoin>();
      coin->_rigidbody = go.AddComponent<platform::Rigidbody2D>();
      coin->_rigidbody->SetGravityScale(0.0f);
      coin->_spriteRenderer = go.AddComponent<platform::SpriteRenderer>();
      coin->_collider = go.AddComponent<platform::CircleCollider2D>();
      coin->_trigger = go.AddComponent<platform::CircleCollider2D>();
      coin->_trigger->SetIsTrigger(true);
    });
    enemyCreate->Subscribe<&SpawnerTest::OnCreate>(this);
    // Kept apart from enemyCreate, so a boss creation can be told from a common one by which event
    // it arrives on.
    bossCreate = Engine().CreateAsset<Events::OnEnemyCreate>();

    // Pools and spawner are created and wired inside this guard, which ends with SetUp; a test
    // therefore starts with a spawner that has all its references.
    platform::Engine::Construction build;
    GameObject* pools = GameObject::Create("Pools");
    enemies = GameObject::Create("Enemies", pools->transform())->AddComponent<Halvorn::CommonEnemiesPool>();
    bosses = GameObject::Create("Bosses", pools->transform())->AddComponent<Halvorn::BossesPool>();
    coins = GameObject::Create("Coins", pools->transform())->AddComponent<Halvorn::CoinsPool>();
    physicCoins = GameObject::Create("PhysicCoins", pools->transform())->AddComponent<Halvorn::PhysicCoinsPool>();
    spawner = GameObject::Create("Spawner")->AddComponent<EnemySpawner>();
    spawner->_enemiesPool = enemies;
    spawner->_bossesPool = bosses;
    spawner->_coinsPool = coins;
    spawner->_physicCoinsPool = physicCoins;
    spawner->_onEnemyCreate = enemyCreate;
    spawner->_onEnemyDestroy = enemyDestroy;
    spawner->_onBossCreate = bossCreate;
    spawner->_onBossDestroy = bossDestroy;
    // Spawn points lie at x = 1.4 or -1.4 with a height between 0.2 and 0.9; the test of Create
    // without a position checks these same numbers.
    spawner->_xOffset = 1.4f;
    spawner->_yMin = 0.2f;
    spawner->_yMax = 0.9f;
  }

  // An enemy of the pool in play at `position`, at rest.
  Enemy* Spawned(int health, Sizes size, Vector2 position) {
    Enemy* e = spawner->Create(health, size, position);
    // Create starts the enemy sideways at 0.35, so it is stopped here to keep it at the position
    // the test asked for.
    Body(e)->SetVelocity(Vector2::Zero());
    // Drops the record of this creation, and of earlier ones, so that a test counts only what
    // follows its last Spawned call.
    created.clear();
    return e;
  }
  template <class T>
  std::vector<T*> Active(platform::Component* pool) {
    // Passing false leaves out inactive objects, so items waiting in the pool are not counted.
    std::vector<T*> out;
    for (T* item : pool->gameObject()->GetComponentsInChildren<T>(false)) out.push_back(item);
    return out;
  }

  Halvorn::CommonEnemiesPool* enemies = nullptr;
  Halvorn::BossesPool* bosses = nullptr;
  Halvorn::CoinsPool* coins = nullptr;
  Halvorn::PhysicCoinsPool* physicCoins = nullptr;
  EnemySpawner* spawner = nullptr;
  Events::OnEnemyCreate* bossCreate = nullptr;
  std::vector<Created> created;
  std::vector<Seen> seen;
};

struct ChildCase {
  Sizes parentSize;
  int parentHealth;
  Sizes childSize;
  int childHealth;
};

// Runs the split for several sizes, with the same child offsets and launch speeds expected for
// each.
class SpawnerChildrenTest : public SpawnerTest, public ::testing::WithParamInterface<ChildCase> {};

TEST_P(SpawnerChildrenTest, AKilledEnemySplitsIntoTwoSmallerOnesRightChildFirst) {
  const ChildCase c = GetParam();
  Enemy* parent = Spawned(c.parentHealth, c.parentSize, {0.3f, 0.4f});
  // No raise is in progress around this call, so the split is finished by the time Destroy returns
  // and no frame has to run.
  parent->Destroy();

  ASSERT_EQ(created.size(), 2u);
  const Vector2 offsets[] = {{0.125f, 0.025f}, {-0.125f, 0.025f}};
  const Vector2 launches[] = {{0.35f, 0.5f}, {-0.35f, 0.5f}};
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_TRUE(created[i].isChild);
    EXPECT_TRUE(created[i].onField);
    // Positions are those noted at the announcement: the right child at 0.3 + 0.125 = 0.425, the
    // left one at 0.3 - 0.125 = 0.175, both at height 0.425.
    EXPECT_NEAR(created[i].position.x, 0.3f + offsets[i].x, 1e-6f);
    EXPECT_NEAR(created[i].position.y, 0.4f + offsets[i].y, 1e-6f);
    EXPECT_EQ(created[i].velocity, launches[i]);
    EXPECT_EQ(created[i].health, c.childHealth);
    EXPECT_EQ(created[i].size, c.childSize);
  }
  // The pool was empty: the parent's own object is the first child.
  EXPECT_EQ(created[0].enemy, parent);
  EXPECT_NE(created[1].enemy, parent);
  // A kill gives children or a coin, not both; a coin comes only from the smallest size.
  EXPECT_TRUE(Active<Coin>(coins).empty());
  EXPECT_EQ(spawner->PendingCount(), 0u);
}

// Children are one size smaller and get half the parent's maximum health, rounded down but at
// least 1: 5 gives 2, 9 gives 4, and 1 stays 1.
INSTANTIATE_TEST_SUITE_P(Splits, SpawnerChildrenTest,
                         ::testing::Values(ChildCase{Sizes::Medium, 5, Sizes::Small, 2},
                                           ChildCase{Sizes::Huge, 1, Sizes::Large, 1},
                                           ChildCase{Sizes::Large, 9, Sizes::Medium, 4}));

TEST_F(SpawnerTest, LaterDestroySubscribersSeeTheDestroyedEnemyAsItWas) {
  enemyDestroy->Subscribe<&SpawnerTest::OnDestroySeen>(this);  // after the spawner
  Enemy* parent = Spawned(6, Sizes::Medium, {-0.2f, 0.1f});
  // Nine damage on six health leaves -3, which the later subscriber must still see.
  Projectile({-0.2f, 0.1f}, 9);
  Frames(1);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].enemy, parent);
  EXPECT_EQ(seen[0].position, Vector2(-0.2f, 0.1f));
  EXPECT_EQ(seen[0].health, -3);
  EXPECT_EQ(seen[0].maxHealth, 6);
  EXPECT_TRUE(seen[0].destroyed);
  EXPECT_TRUE(seen[0].active);
  // ...and only then does the same object come back as a child.
  ASSERT_EQ(created.size(), 2u);
  EXPECT_EQ(created[0].enemy, parent);
  // Half of the maximum of 6, not anything derived from the -3 left after the hit. The object is
  // the same one, now in its next life.
  EXPECT_EQ(parent->Characteristics()->Health(), 3);
  EXPECT_FALSE(parent->Destroyed());
}

TEST_F(SpawnerTest, ASmallEnemyDropsOneCoinWorthOneAndTheCoinGoesBackToItsPool) {
  // The smallest size has nothing to split into, so its object goes back to the pool and stays
  // there, unlike a parent that is reused as a child.
  Spawned(1, Sizes::Small, {0.5f, -0.2f})->Destroy();
  EXPECT_TRUE(created.empty());
  const std::vector<Coin*> dropped = Active<Coin>(coins);
  ASSERT_EQ(dropped.size(), 1u);
  EXPECT_EQ(dropped[0]->Worth(), 1);
  EXPECT_EQ(dropped[0]->transform()->Position(), Vector3(0.5f, -0.2f, 0.0f));
  EXPECT_TRUE(Active<PhysicCoin>(physicCoins).empty());
  EXPECT_EQ(enemies->WaitingCount(), 1u);

  dropped[0]->Destroy();
  EXPECT_EQ(coins->WaitingCount(), 1u);
  EXPECT_FALSE(dropped[0]->gameObject()->ActiveSelf());
  // The handler must be gone once the coin is back. If it stayed, a reused coin would gather a
  // second one and be returned twice.
  EXPECT_EQ(dropped[0]->OnCoinDestroy.Count(), 0u);
}

TEST_F(SpawnerTest, WithPhysicsCoinsEnabledASmallEnemyDropsAPhysicsCoinInstead) {
  spawner->EnablePhysicCoin();
  Spawned(1, Sizes::Small, {0.0f, 0.3f})->Destroy();
  EXPECT_TRUE(Active<Coin>(coins).empty());
  const std::vector<PhysicCoin*> dropped = Active<PhysicCoin>(physicCoins);
  ASSERT_EQ(dropped.size(), 1u);
  EXPECT_EQ(dropped[0]->transform()->Position(), Vector3(0.0f, 0.3f, 0.0f));
  // The side is picked at random, so only the size of the horizontal speed is fixed.
  EXPECT_FLOAT_EQ(std::abs(dropped[0]->StartDirection().x), 0.35f);
  EXPECT_FLOAT_EQ(dropped[0]->StartDirection().y, 0.0f);
  dropped[0]->Destroy();
  EXPECT_EQ(physicCoins->WaitingCount(), 1u);
  EXPECT_EQ(dropped[0]->OnCoinDestroy.Count(), 0u);
}

TEST_F(SpawnerTest, ARemovedEnemyOnlyGoesBackToThePool) {
  // One enemy that would split and one that would drop a coin, so both outcomes of a kill are
  // shown to be absent after a removal.
  Enemy* big = Spawned(8, Sizes::Large, {0.0f, 0.0f});
  Enemy* small = Spawned(1, Sizes::Small, {0.2f, 0.0f});
  big->Remove();
  small->Remove();
  EXPECT_TRUE(created.empty());
  EXPECT_TRUE(Active<Coin>(coins).empty());
  EXPECT_EQ(enemies->WaitingCount(), 2u);
  EXPECT_FALSE(big->gameObject()->ActiveSelf());
}

TEST_F(SpawnerTest, AWholeFamilyYieldsTwoToTheSizePlusOneMinusOneEnemiesAndTwoToTheSizeCoins) {
  // Calls Create directly, not through Spawned, so the first enemy stays in the record and counts
  // among the seven.
  spawner->Create(16, Sizes::Large, {0.0f, 0.5f});
  int kills = 0;
  size_t mostAlive = 0;
  while (true) {
    // The list is fetched anew on each pass because a kill releases one object and may bring that
    // same object back as a child.
    const std::vector<Enemy*> alive = Active<Enemy>(enemies);
    mostAlive = std::max(mostAlive, alive.size());
    if (alive.empty()) break;
    alive.front()->Destroy();
    ++kills;
  }
  // One large, two medium and four small enemies make 7 kills, and the four small ones leave 4
  // coins.
  EXPECT_EQ(kills, 7);
  EXPECT_EQ(created.size(), 7u);
  EXPECT_EQ(Active<Coin>(coins).size(), 4u);
  // Released enemies are reused before new copies are made: the pool holds
  // only as many as were ever in play together.
  EXPECT_EQ(static_cast<size_t>(enemies->transform()->ChildCount()), mostAlive);
}

TEST_F(SpawnerTest, CreatePutsEnemiesOutsideTheWallsHeadingForTheCentre) {
  // The side is random; forty draws make it practically certain that both turn up.
  std::set<int> sides;
  for (int i = 0; i < 40; ++i) {
    Enemy* e = spawner->Create(3, Sizes::Medium);
    const Created& c = created.back();
    EXPECT_EQ(c.enemy, e);
    EXPECT_FALSE(c.isChild);
    EXPECT_FALSE(c.onField);
    const Vector2 p = e->Position();
    ASSERT_EQ(std::abs(p.x), 1.4f);
    const int s = p.x > 0.0f ? 1 : -1;
    sides.insert(s);
    // The direction is opposite to the sign of the side: from x = 1.4 the enemy heads left at
    // -0.35.
    EXPECT_EQ(e->StartDirection(), Vector2(-0.35f * static_cast<float>(s), 0.0f));
    EXPECT_GE(p.y, 0.2f);
    EXPECT_LE(p.y, 0.9f);
    // It stays kinematic while outside, so neither gravity nor the wall disturbs the walk-in.
    EXPECT_TRUE(Body(e)->IsKinematic());
    // Returned before the next round, so the loop does not pile up enemies in play.
    e->Remove();
  }
  EXPECT_EQ(sides.size(), 2u);
}

TEST_F(SpawnerTest, CreateAtAPositionPutsTheEnemyInPlayAtOnce) {
  std::set<float> directions;
  for (int i = 0; i < 20; ++i) {
    Enemy* e = spawner->Create(4, Sizes::Small, {0.1f, 1.0f});
    EXPECT_EQ(e->Position(), Vector2(0.1f, 1.0f));
    EXPECT_TRUE(e->OnField());
    EXPECT_FALSE(Body(e)->IsKinematic());
    EXPECT_FLOAT_EQ(std::abs(e->StartDirection().x), 0.35f);
    // An enemy placed in play moves at its start velocity at once, with no walk-in first.
    EXPECT_EQ(Body(e)->Velocity(), e->StartDirection());
    EXPECT_FALSE(created.back().isChild);
    directions.insert(e->StartDirection().x);
    e->Remove();
  }
  EXPECT_EQ(directions.size(), 2u);
}

TEST_F(SpawnerTest, TheBossComesFromItsPoolAndGoesBackWhenItsDeathIsReported) {
  // Keeps copies of the event data, so they can be examined after the raise is over.
  struct BossCreates {
    std::vector<Events::EnemyCreateData> records;
    void On(platform::Object*, const Events::EnemyCreateData& d) { records.push_back(d); }
  } bossCreates;
  bossCreate->Subscribe<&BossCreates::On>(&bossCreates);
  Boss* boss = spawner->CreateBoss("BossIce", 40);
  ASSERT_EQ(bossCreates.records.size(), 1u);
  EXPECT_EQ(bossCreates.records[0].Enemy(), boss);
  EXPECT_FALSE(bossCreates.records[0].IsChild());
  EXPECT_EQ(boss->Characteristics()->Health(), 40);
  EXPECT_EQ(boss->transform()->Parent(), bosses->transform());
  EXPECT_TRUE(created.empty());

  boss->Destroy();
  // A boss reports its death some time after Destroy, so time has to pass before it can be found
  // back in its pool.
  Host().RunSeconds(0.5);
  EXPECT_FALSE(boss->gameObject()->ActiveSelf());
  EXPECT_EQ(bosses->WaitingCount(), 1u);
  // The waiting boss is found under its instance name too, so a name with the (Clone) suffix does
  // not lead to a second copy.
  EXPECT_EQ(spawner->CreateBoss("BossIce(Clone)", 10), boss);
}

TEST_F(SpawnerTest, ARaiseFromOutsideAnEnemyIsHandledAtTheEndOfTheFrame) {
  Enemy* e = Spawned(4, Sizes::Medium, {0.0f, 0.0f});
  // Raised directly, with no enemy method around it whose end would trigger the handling, so the
  // entry waits in the queue for the end of the frame.
  enemyDestroy->Invoke(nullptr, Events::EnemyDestroyData(e, true));
  EXPECT_EQ(spawner->PendingCount(), 1u);
  EXPECT_TRUE(e->gameObject()->ActiveSelf());
  EXPECT_TRUE(created.empty());
  Frames(1);
  EXPECT_EQ(spawner->PendingCount(), 0u);
  EXPECT_EQ(created.size(), 2u);
}

// Removes every enemy it is given when the first destroy arrives, as a stage
// interrupt inside a kill's handlers would.
struct Interrupter {
  std::vector<Enemy*> others;
  void On(platform::Object*, const Events::EnemyDestroyData&) {
    std::vector<Enemy*> now;
    // The list is emptied before the loop because Remove raises the same event and comes back into
    // this method. Without the swap the nested call would go through the same enemies again.
    now.swap(others);
    for (Enemy* e : now) e->Remove();
  }
};

TEST_F(SpawnerTest, DestructionsInsideADestroyRaiseAreHandledInOrderWhenTheOutermostEnds) {
  Enemy* first = Spawned(2, Sizes::Medium, {0.0f, 0.0f});
  Enemy* second = Spawned(2, Sizes::Small, {0.5f, 0.0f});
  Interrupter interrupter{{second}};
  enemyDestroy->Subscribe<&Interrupter::On>(&interrupter);
  // Subscribed after the interrupter, so the nested raise for the second enemy is noted before the
  // outer raise for the first gets this far.
  enemyDestroy->Subscribe<&SpawnerTest::OnDestroySeen>(this);
  first->Destroy();
  // The nested removal reached every subscriber while both enemies were untouched.
  ASSERT_EQ(seen.size(), 2u);
  // What subscribers see runs inner raise first, while the spawner's queue keeps the order in
  // which the raises began: first, then second.
  EXPECT_EQ(seen[0].enemy, second);
  EXPECT_TRUE(seen[0].active);
  EXPECT_EQ(seen[1].enemy, first);
  EXPECT_TRUE(seen[1].active);
  // Then, in raise order: first released and split (its own object is the
  // first child, the second child a new copy), then second released.
  ASSERT_EQ(created.size(), 2u);
  EXPECT_EQ(created[0].enemy, first);
  // The first enemy is dealt with completely before the second is released, so the second object
  // is not yet available to become a child.
  EXPECT_NE(created[1].enemy, second);
  EXPECT_EQ(enemies->WaitingCount(), 1u);
  EXPECT_FALSE(second->gameObject()->ActiveSelf());
}

TEST(DestroyRaiseScopeTest, FlushesOnceWhenTheOutermostScopeEndsAndSurvivesAThrow) {
  struct Counter {
    int flushes = 0;
    bool throwing = false;
    void Flush() {
      ++flushes;
      if (throwing) throw std::runtime_error("broken");
    }
  } counter;
  // The delegate points at the local counter, and the list of flushes is shared by all scopes, so
  // it has to be taken out again before this test ends.
  const auto flush = Halvorn::DestroyRaiseScope::Flush::Bind<&Counter::Flush>(&counter);
  Halvorn::DestroyRaiseScope::AddFlush(flush);
  {
    Halvorn::DestroyRaiseScope outer;
    {
      Halvorn::DestroyRaiseScope inner;
      EXPECT_TRUE(Halvorn::DestroyRaiseScope::Active());
    }
    // Ending the inner scope must not flush, since the outer raise is still running.
    EXPECT_EQ(counter.flushes, 0);
  }
  EXPECT_EQ(counter.flushes, 1);
  EXPECT_FALSE(Halvorn::DestroyRaiseScope::Active());
  // The flush runs as a scope ends, where an escaping exception would by default end the program;
  // it is expected in the log instead.
  counter.throwing = true;
  platform::Log::Capture log;
  { Halvorn::DestroyRaiseScope scope; }
  EXPECT_EQ(counter.flushes, 2);
  EXPECT_TRUE(log.Has(platform::LogLevel::Error, "broken"));
  Halvorn::DestroyRaiseScope::RemoveFlush(flush);
  { Halvorn::DestroyRaiseScope scope; }
  EXPECT_EQ(counter.flushes, 2);
}

}  // namespace
