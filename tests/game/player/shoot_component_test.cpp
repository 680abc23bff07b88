/*
 * Checks when the shooter fires, how many projectiles leave at once, where they head and what
 * damage they carry. A press starts the fire; each volley takes projectiles from the pool, reports
 * them through OnShoot and raises the shot event once. VolleyLog keeps the frame and the
 * projectiles, so timing is compared in exact frame numbers. SetUp prepares the template and the
 * pool, but a test creates the shooter itself, because some need a finger down or the pool
 * inactive beforehand. Projectiles return to the pool and are reused, so a logged pointer shows
 * the projectile's latest shot.
 */
#include "game/player/shoot_component.h"

#include <gtest/gtest.h>

#include <span>

#include "platform/core/log.h"
#include "platform/core/time.h"
#include "tests/game/player/player_fixture.h"

using namespace player_test;
using Halvorn::AbstractProjectile;
using Halvorn::ShootComponent;
using States = ShootComponent::States;

namespace {

struct VolleyLog {
  struct Volley {
    int frame;
    std::vector<AbstractProjectile*> projectiles;
  };
  std::vector<Volley> volleys;
  // Stores the projectile components and the current frame. The span is copied, not kept.
  void On(std::span<GameObject* const> objects) {
    Volley v{platform::Time::FrameCount(), {}};
    for (GameObject* go : objects) v.projectiles.push_back(go->GetComponent<AbstractProjectile>());
    volleys.push_back(std::move(v));
  }
  std::vector<int> Frames() const {
    std::vector<int> out;
    for (const auto& v : volleys) out.push_back(v.frame);
    return out;
  }
};

struct StateLog {
  std::vector<States> states;
  void On(States s) { states.push_back(s); }
};

struct ShotCounter {
  int count = 0;
  void On(platform::Object*, const Orvelkit::EventSystem::EventArgs*) { ++count; }
};

class ShootTest : public PlayerTest {
 protected:
  void SetUp() override {
    PlayerTest::SetUp();
    // The template must exist before the pool that collects it.
    RegisterProjectileTemplate();
    pool = MakePlayerPool();
    shot->Subscribe<&ShotCounter::On>(&shots);
  }

  ShootComponent* MakeShooter(float x = 0.0f) {
    // Listeners and references are attached after AddComponent but inside this scope, so the
    // shooter comes alive fully wired. This is how a state reported on enabling still reaches
    // stateLog.
    platform::Engine::Construction build;
    GameObject* go = GameObject::Create("Character");
    go->transform()->SetPosition({x, -0.75f, 0.0f});
    auto* s = go->AddComponent<ShootComponent>();
    s->_shootingSpeed = shootingSpeed;
    s->_damage = damage;
    s->_critChance = critChance;
    s->_critDamage = critDamage;
    // The start height is used as it stands and not added to the character's y of -0.75; the
    // character contributes only its x.
    s->_from = {0.0f, -0.4f, 0.0f};
    s->_desination = {0.0f, 2.0f, 0.0f};
    s->projectilesPool = pool;
    s->_onShoot = shot;
    s->_onStageStart = stageStart;
    s->_onStageFinish = stageFinish;
    s->_onSessionFinish = sessionFinish;
    s->OnShoot.Add(platform::Delegate<void(std::span<GameObject* const>)>::Bind<&VolleyLog::On>(&log));
    s->OnChangeState.Add(platform::Delegate<void(States)>::Bind<&StateLog::On>(&stateLog));
    return s;
  }
  // Swaps in a new characteristic on the shooter, so MakeShooter has to be called first.
  void SetSpeed(int v) { shooter->_shootingSpeed = MakeCharacteristic("speed" + std::to_string(v), v); }
  // Runs the frame in which the touch lands, so with no cooldown left the first volley has been
  // fired when this returns.
  void Press(float x = 0.0f) {
    Down(0, x);
    Frames(1);
  }
  void Release() {
    Up(0);
    Frames(1);
  }

  Halvorn::PlayerProjectilesPool* pool = nullptr;
  ShootComponent* shooter = nullptr;
  VolleyLog log;
  StateLog stateLog;
  ShotCounter shots;
};

// The delay is the volley size divided by the speed, which keeps the projectiles per second at the
// characteristic's value. Speed 20 is the last with one projectile, 1 / 20 = 0.05 s; at 21 two
// leave together, every 2 / 21 s.
TEST_F(ShootTest, VolleySizeAndDelayFollowTheShootingSpeed) {
  struct Case {
    int speed;
    int count;
    float delay;
  };
  const Case cases[] = {{10, 1, 0.1f}, {20, 1, 0.05f}, {21, 2, 2.0f / 21.0f}, {40, 3, 0.075f}, {70, 4, 4.0f / 70.0f}};
  shooter = MakeShooter();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.speed);
    SetSpeed(c.speed);
    log.volleys.clear();
    Press();
    EXPECT_EQ(shooter->ProjectilesCount(), c.count);
    EXPECT_FLOAT_EQ(shooter->Delay(), c.delay);
    ASSERT_EQ(log.volleys.size(), 1u);
    EXPECT_EQ(log.volleys[0].projectiles.size(), static_cast<size_t>(c.count));
    Release();
    Host().RunSeconds(0.2);  // the cooldown runs out between cases
  }
}

// Neighbouring lanes are 0.065 apart. An odd volley has a lane on the character itself, an even
// one straddles it at half that distance. The order counts too: inner lanes come first in the
// volley.
TEST_F(ShootTest, LanesAreCentredOnTheCharacter) {
  struct Case {
    int speed;
    std::vector<float> offsets;  // lane x minus character x, in volley order
  };
  const Case cases[] = {{10, {0.0f}},
                        {21, {0.0325f, -0.0325f}},
                        {40, {0.0f, -0.065f, 0.065f}},
                        {70, {0.0325f, -0.0325f, 0.0975f, -0.0975f}}};
  shooter = MakeShooter(0.3f);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.speed);
    SetSpeed(c.speed);
    log.volleys.clear();
    Press();
    ASSERT_EQ(log.volleys.size(), 1u);
    const auto& projectiles = log.volleys[0].projectiles;
    ASSERT_EQ(projectiles.size(), c.offsets.size());
    for (size_t i = 0; i < projectiles.size(); ++i) {
      EXPECT_NEAR(projectiles[i]->Destination().x - 0.3f, c.offsets[i], 1e-6f) << "lane " << i;
      EXPECT_FLOAT_EQ(projectiles[i]->Destination().y, 2.0f);
      // The projectiles of a volley share one starting point. The lanes differ in their
      // destination, so the volley fans out on its way up.
      EXPECT_EQ(projectiles[i]->From(), Vector3(0.3f, -0.4f, 0.0f));
    }
    Release();
    Host().RunSeconds(0.2);
  }
}

// Damage is held in hundredths, and a critical hit scales it by a percentage before the rounding:
// 250 * 150 / 100 = 375, which is 3.75 and becomes 4. Exact halves go to the even neighbour, so
// both 1.5 and 2.5 become 2. In the last case 4,000,000,000 is capped at 2,147,483,647 before the
// division by 100.
TEST_F(ShootTest, CriticalRollsAndDamageRoundToEven) {
  struct Case {
    int damage, critChance, critDamage;
    int expected;
    bool critical;
  };
  const Case cases[] = {
      {150, 0, 200, 2, false},  // 1.5 rounds to 2
      {250, 0, 200, 2, false},  // 2.5 rounds to 2
      {150, 100, 200, 3, true},
      {100, 100, 250, 2, true},  // 250 hundredths: 2.5 rounds to 2
      {250, 100, 150, 4, true},  // 375 hundredths: 3.75
      {2000000000, 100, 200, 21474836, true},  // a doubled damage past the int range saturates
  };
  shooter = MakeShooter();
  // Three projectiles every four frames give plenty of rolls in the one second the finger is held.
  SetSpeed(40);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.damage) + " " + std::to_string(c.critChance) + " " + std::to_string(c.critDamage));
    shooter->_damage = MakeCharacteristic("d" + std::to_string(c.damage), c.damage);
    shooter->_critChance = MakeCharacteristic("c" + std::to_string(c.critChance), c.critChance);
    shooter->_critDamage = MakeCharacteristic("cd" + std::to_string(c.critDamage), c.critDamage);
    log.volleys.clear();
    Press();
    Host().RunSeconds(1.0);
    Release();
    ASSERT_GE(log.volleys.size(), 5u);
    for (const auto& v : log.volleys)
      for (const AbstractProjectile* p : v.projectiles) {
        EXPECT_EQ(p->Damage(), c.expected);
        EXPECT_EQ(p->IsCricital(), c.critical);
      }
    Host().RunSeconds(0.2);
  }
}

// With damage 200 and 300 percent, a normal hit deals 2 and a critical one 6. Damage and flag are
// compared on the same projectile, so a critical flag with normal damage, or the reverse, is
// caught.
TEST_F(ShootTest, AnEvenCriticalChanceMixesBothKindsEachWithItsOwnDamage) {
  shooter = MakeShooter();
  SetSpeed(40);
  shooter->_damage = MakeCharacteristic("d", 200);
  shooter->_critChance = MakeCharacteristic("c", 50);
  shooter->_critDamage = MakeCharacteristic("cd", 300);
  Press();
  Host().RunSeconds(2.0);
  int criticals = 0, total = 0;
  for (const auto& v : log.volleys)
    for (const AbstractProjectile* p : v.projectiles) {
      ++total;
      criticals += p->IsCricital();
      EXPECT_EQ(p->Damage(), p->IsCricital() ? 6 : 2);
    }
  EXPECT_GT(criticals, 0);
  EXPECT_LT(criticals, total);
}

// The cooldown is rounded up to whole frames and one more passes before the next volley. Speed 20
// waits 0.05 s, or 1.5 frames, which gives 2 + 1 = 3. Speed 7 waits 0.143 s, or 4.3 frames, which
// gives 5 + 1 = 6.
TEST_F(ShootTest, TheFirstVolleyFiresOnThePressFrameAndTheNextAfterTheDelayInWholeFramesPlusOne) {
  struct Case {
    int speed;
    int gap;  // frames at 30 fps
  };
  const Case cases[] = {{20, 3}, {21, 4}, {40, 4}, {7, 6}};
  shooter = MakeShooter();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.speed);
    SetSpeed(c.speed);
    log.volleys.clear();
    const int first = Host().NextFrame();
    Press();
    Frames(3 * c.gap);
    EXPECT_EQ(log.Frames(), (std::vector<int>{first, first + c.gap, first + 2 * c.gap, first + 3 * c.gap}));
    Release();
    Host().RunSeconds(0.5);
  }
  // Four cases of four volleys each.
  EXPECT_EQ(shots.count, 16);  // the shot event once per volley
}

// Releasing does not reset the cooldown. The second press at first + 3 waits until first + 6, when
// the volley was due anyway. It is released at first + 9, before another one at first + 12, so the
// next comes with the press at first + 20.
TEST_F(ShootTest, PressingAgainWithinTheCooldownWaitsForItToRunOut) {
  shooter = MakeShooter();
  SetSpeed(7);  // a volley every 6 frames
  const int first = Host().NextFrame();
  Press();
  Release();
  Frames(1);
  Press();  // at first + 3
  Frames(5);
  Release();  // at first + 9
  Frames(10);
  Press();  // at first + 20: the cooldown is long over
  EXPECT_EQ(log.Frames(), (std::vector<int>{first, first + 6, first + 20}));
}

TEST_F(ShootTest, StatesFollowPressReleaseAndTheStageEvents) {
  shooter = MakeShooter();
  EXPECT_EQ(shooter->CurrentState(), States::Idle);
  Press();
  EXPECT_EQ(shooter->CurrentState(), States::Shooting);
  RaiseStageFinish();
  EXPECT_EQ(shooter->CurrentState(), States::Idle);
  // Back in Idle, the delay returns to its resting value of one second.
  EXPECT_FLOAT_EQ(shooter->Delay(), 1.0f);
  log.volleys.clear();
  Host().RunSeconds(0.5);
  EXPECT_TRUE(log.volleys.empty()) << "a stage finish stops the fire under a held finger";
  // The finger has been down since the first press, so the stage start alone resumes the fire.
  RaiseStageStart();
  EXPECT_EQ(shooter->CurrentState(), States::Shooting);
  Frames(1);
  EXPECT_EQ(log.volleys.size(), 1u);
  sessionFinish->Invoke(nullptr);
  Release();
  // The last Idle comes from the release, which reports it even though the session finish has
  // already set that state.
  EXPECT_EQ(stateLog.states, (std::vector<States>{States::Shooting, States::Idle, States::Shooting, States::Idle,
                                                  States::Idle}));
}

// A shooter created under a held finger reports Shooting at once. In the second half the release
// happens while it is disabled and cannot hear it, so it must not go on firing from the old press
// when enabled again.
TEST_F(ShootTest, EnablingDuringAPressShowsShootingButAReleaseMissedWhileDisabledStopsTheFire) {
  Press();
  shooter = MakeShooter();
  EXPECT_EQ(shooter->CurrentState(), States::Shooting);
  EXPECT_EQ(stateLog.states, (std::vector<States>{States::Shooting}));
  // The finger goes up and down again: a press the shooter sees.
  Up(0);
  Frames(1);
  Down(0, 0.0f);
  Frames(1);
  ASSERT_FALSE(log.volleys.empty());
  shooter->SetEnabled(false);
  Release();
  shooter->SetEnabled(true);
  log.volleys.clear();
  Host().RunSeconds(1.0);
  EXPECT_TRUE(log.volleys.empty());
}

TEST_F(ShootTest, TimeScaleZeroFreezesTheCooldownAndTheProjectiles) {
  shooter = MakeShooter();
  Press();
  ASSERT_EQ(log.volleys.size(), 1u);
  AbstractProjectile* p = log.volleys[0].projectiles[0];
  Frames(1);
  const float cooldown = shooter->Cooldown();
  const Vector3 at = p->transform()->Position();
  platform::Time::SetTimeScale(0.0f);
  Frames(60);
  EXPECT_EQ(log.volleys.size(), 1u);
  EXPECT_FLOAT_EQ(shooter->Cooldown(), cooldown);
  EXPECT_EQ(p->transform()->Position(), at);
  platform::Time::SetTimeScale(1.0f);
  Frames(5);
  EXPECT_EQ(log.volleys.size(), 2u);
  EXPECT_GT(p->transform()->Position().y, at.y);
}

TEST_F(ShootTest, ProjectilesComeBackToThePoolAndAreReused) {
  shooter = MakeShooter();
  SetSpeed(20);
  Press();
  Host().RunSeconds(1.0);
  Release();
  Host().RunSeconds(1.0);
  // 20 projectiles left in a second, each flying about 0.24 s: a handful were ever made.
  const size_t made = pool->transform()->ChildCount();
  // Speed 20 fires one projectile every three frames, so a second holds at least ten volleys. With
  // one projectile in each, fewer objects than volleys proves reuse.
  EXPECT_GE(log.volleys.size(), 10u);
  EXPECT_LT(made, log.volleys.size());
  EXPECT_EQ(pool->WaitingCount(), made);
}

// Volleys leave on the press frame and three frames later, so two projectiles are in the air when
// the shooter goes. The further second shows that neither is handed back twice.
TEST_F(ShootTest, ADestroyedShooterReturnsItsFlyingProjectiles) {
  shooter = MakeShooter();
  SetSpeed(20);
  Press();
  Frames(4);
  ASSERT_EQ(log.volleys.size(), 2u);
  platform::Object::Destroy(shooter->gameObject());
  Frames(1);
  EXPECT_EQ(pool->WaitingCount(), 2u);
  Host().RunSeconds(1.0);
  EXPECT_EQ(pool->WaitingCount(), 2u);
}

// The reference is cleared before the first press, so the volley has to find the pool in the
// scene. Its projectile being a child of that pool proves where it came from.
TEST_F(ShootTest, WithoutAPoolReferenceTheScenesPoolIsUsed) {
  shooter = MakeShooter();
  shooter->projectilesPool = nullptr;
  Press();
  ASSERT_EQ(log.volleys.size(), 1u);
  EXPECT_EQ(log.volleys[0].projectiles[0]->transform()->Parent(), pool->transform());
}

TEST_F(ShootTest, NoPoolAtAllIsLoggedOnceAndTheGameGoesOn) {
  // An inactive pool is not found by the scene search, so this stands for a scene without one. The
  // finger is held for half a second, several volleys' worth, and the error must still appear just
  // once.
  pool->gameObject()->SetActive(false);
  shooter = MakeShooter();
  shooter->projectilesPool = nullptr;
  platform::Log::Capture capture;
  Press();
  Host().RunSeconds(0.5);
  EXPECT_TRUE(log.volleys.empty());
  EXPECT_EQ(capture.Count(platform::LogLevel::Error, "no player projectiles pool"), 1);
}

// The delay cannot be worked out by dividing by a speed of zero, so it falls back to one second.
// One volley leaves on the press and one about 31 frames later; a third would not fit into 1.5 s.
// The error is logged once for both.
TEST_F(ShootTest, AShootingSpeedBelowOneIsLoggedAndFiresOncePerSecond) {
  shooter = MakeShooter();
  SetSpeed(0);
  platform::Log::Capture capture;
  Press();
  EXPECT_FLOAT_EQ(shooter->Delay(), 1.0f);
  Host().RunSeconds(1.5);
  EXPECT_EQ(log.volleys.size(), 2u);
  EXPECT_EQ(capture.Count(platform::LogLevel::Error, "shooting speed below 1"), 1);
}

}  // namespace
