#include "game/player/towers/tower_shoot_component.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/render/camera.h"
#include "tests/game/player/towers/tower_fixture.h"

using namespace Halvorn;
using halvorn_test::TestEnemy;
using platform::GameObject;
using platform::Vector2;
using platform::Vector3;

namespace {

// Keeps what each volley carried.
struct VolleyLog {
  struct Shot {
    Vector3 position;
    Vector3 destination;
    float rotationZ;
    int damage;
  };
  std::vector<std::vector<Shot>> volleys;
  void Handle(std::span<GameObject* const> objects) {
    auto& v = volleys.emplace_back();
    for (GameObject* go : objects) {
      auto* p = go->GetComponent<TowerProjectile>();
      v.push_back({go->transform()->Position(), p->Destination(), go->transform()->EulerAngles().z, p->Damage()});
    }
  }
};

class TowerVolleyTest : public halvorn_test::TowerTest {
 protected:
  void Start() {
    TowerTest::SetUp();
    shooter->OnShoot.Add(platform::Delegate<void(std::span<GameObject* const>)>::Bind<&VolleyLog::Handle>(&log));
    Frames(1);
    StartStage();
  }
  void SetUp() override {}  // each test picks its tower first, then calls Start()
  VolleyLog log;
};

TEST_F(TowerVolleyTest, AttackSpeedGivesTheVolleySizeAndDelay) {
  struct Case {
    int speed;
    int count;
    float delay;
  } cases[] = {{1, 1, 1.0f}, {10, 1, 0.1f}, {20, 1, 0.05f}, {21, 2, 2.0f / 21.0f}, {40, 3, 0.075f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.speed);
    TearDown();
    attackSpeed = c.speed;
    log.volleys.clear();
    Start();
    Enter({0.8f, 1.0f});
    EXPECT_EQ(shooter->CurrentState(), TowerShootComponent::States::Shooting);
    EXPECT_EQ(shooter->ProjectilesCount(), c.count);
    EXPECT_NEAR(shooter->Delay(), c.delay, 1e-6f);
    Frames(1);
    ASSERT_EQ(log.volleys.size(), 1u);  // the first volley fires in the next LateUpdate
    EXPECT_EQ(log.volleys[0].size(), static_cast<size_t>(c.count));
  }
}

TEST_F(TowerVolleyTest, DamageIsTheTowersHundredthsRoundedHalvesToEven) {
  struct Case {
    int hundredths;
    int damage;
  } cases[] = {{500, 5}, {150, 2}, {250, 2}, {349, 3}, {351, 4}, {49, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hundredths);
    TearDown();
    damageHundredths = c.hundredths;
    log.volleys.clear();
    Start();
    Enter({0.0f, 0.5f});
    Frames(1);
    ASSERT_EQ(log.volleys.size(), 1u);
    EXPECT_EQ(log.volleys[0][0].damage, c.damage);
  }
}

TEST_F(TowerVolleyTest, AVolleyLeavesTheMuzzleAlongTheBarrelTowardsFiveDirectionsAway) {
  attackSpeed = 21;  // pairs
  Start();
  Enter({-0.2f, 0.6f});
  Frames(1);
  ASSERT_EQ(log.volleys.size(), 1u);
  const auto& v = log.volleys[0];
  ASSERT_EQ(v.size(), 2u);
  const Vector2 start = tower->StartPosition();
  const Vector2 d = tower->Direction();
  for (const auto& shot : v) {
    EXPECT_NEAR(shot.position.x, start.x, 1e-5f);
    EXPECT_NEAR(shot.position.y, start.y, 1e-5f);
    EXPECT_NEAR(shot.rotationZ, tower->Rotation().z, 1e-3f);
    // From the muzzle, not from the origin; an even volley shifts 0.03 in x.
    EXPECT_NEAR(shot.destination.x, start.x + 5.0f * d.x + 0.03f, 1e-4f);
    EXPECT_NEAR(shot.destination.y, start.y + 5.0f * d.y, 1e-4f);
  }
}

TEST_F(TowerVolleyTest, VolleysFollowTheDelayInWholeFramesAndStopWithTheTarget) {
  attackSpeed = 10;  // every 0.1 s: a volley, then six frames of cooldown at 60 per second
  Start();
  TestEnemy* enemy = Enter({0.0f, 0.5f});
  Host().RunSeconds(1.0);
  const size_t fired = log.volleys.size();
  EXPECT_GE(fired, 8u);
  EXPECT_LE(fired, 9u);
  Kill(enemy);
  EXPECT_EQ(shooter->CurrentState(), TowerShootComponent::States::Idle);
  Host().RunSeconds(1.0);
  EXPECT_EQ(log.volleys.size(), fired);
}

TEST_F(TowerVolleyTest, MissedKernelsEndTheirFlightAndReturnToThePool) {
  struct Case {
    const char* what;
    Vector2 target;
    bool camera;
  } cases[] = {
      // Above the tower's horizon the kernels pass their destination, five Directions out.
      {"above: ended at the destination", {-0.6f, 0.9f}, false},
      // Below it the barrel aims mirrored above, away from the destination: the view ends them.
      {"below: ended by the view", {-0.6f, -1.5f}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    attackSpeed = 20;
    log.volleys.clear();
    Start();
    if (c.camera) {
      GameObject* view = GameObject::Create("Camera");
      view->SetTag(platform::Camera::MAIN_CAMERA_TAG);
      view->transform()->SetPosition({0.0f, -0.3f, -10.0f});
      auto* camera = view->AddComponent<platform::Camera>();
      camera->SetOrthographicSize(1.78f);
      camera->SetAspect(9.0f / 16.0f);
    }
    Enter(c.target);  // nothing ever hits it: every kernel misses
    Host().RunSeconds(5.0);
    const int made = KernelsMade();
    EXPECT_GE(log.volleys.size(), 60u);  // a volley every four frames: 0.05 s rounded up to whole frames, plus one
    // A kernel is out for about a second at most: some twenty in flight at a time.
    EXPECT_LT(made, 30);
    Host().RunSeconds(5.0);
    EXPECT_EQ(KernelsMade(), made);  // nothing more is made once the pool is warm
    FinishStage();
    Host().RunSeconds(2.0);
    EXPECT_EQ(static_cast<int>(pool->WaitingCount()), made);  // every one came back
  }
}

TEST_F(TowerVolleyTest, EachVolleyTriggersTheRecoilAndShowsTheMuzzleFlashUntilItEnds) {
  Start();
  Enter({0.0f, 0.5f});
  Frames(1);
  ASSERT_EQ(log.volleys.size(), 1u);
  EXPECT_TRUE(muzzleFX->gameObject()->ActiveSelf());
  EXPECT_TRUE(muzzleFX->Particles()->IsPlaying());
  Host().RunSeconds(0.2);  // the flash lasts 0.1 s; the next volley is 1 s away
  EXPECT_FALSE(muzzleFX->gameObject()->ActiveSelf());
  EXPECT_EQ(muzzleFX->OnFinish.Count(), 0u);
}

}  // namespace
