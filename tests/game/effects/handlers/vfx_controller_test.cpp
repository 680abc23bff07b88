#include "game/effects/handlers/vfx_controller.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/enemies/boss.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "platform/render/particle_system.h"
#include "tests/support/headless_fixture.h"

using namespace Halvorn;
using Halvorn::Events::EnemyDestroyData;
using platform::GameObject;
using platform::Vector3;

namespace {

// Stands in for a real enemy, with no health or movement, just the two ways out of play. Destroy
// and Remove raise the same event and differ in the flag they send: true for a kill, false for a
// removal.
class TestEnemy : public AbstractEnemy {
 public:
  platform::Ref<Events::OnEnemyDestroy> onDestroy;
  void Construct(int, Sizes, platform::Vector2, platform::Vector2, bool) override {}
  void Destroy() override {
    // Set before the raise, so a handler that asks the sender already sees it as destroyed.
    SetDestroyed(true);
    onDestroy->Invoke(this, EnemyDestroyData(this, true));
  }
  void Remove() override { onDestroy->Invoke(this, EnemyDestroyData(this, false)); }
};

class VFXControllerTest : public halvorn_test::HeadlessTest {
 protected:
  static constexpr float LENGTH = 0.5f;  // seconds every burst lasts

  void SetUp() override {
    HeadlessTest::SetUp();
    // Registers a template in the pool's folder and returns its VisualFX, which the controller's
    // fields take as the effect to play.
    auto registerBurst = [](const char* name) {
      GameObject* tmpl = platform::Resources::Register(std::string(VFXPool::VFX_FOLDER), name, [](GameObject& go) {
        go.AddComponent<platform::ParticleSystem>()->SetDuration(LENGTH);
        go.AddComponent<VisualFX>();
      });
      return tmpl->GetComponent<VisualFX>();
    };
    enemyBurst = registerBurst("EnemyBurst");
    iceBurst = registerBurst("IceBossBurst");
    coinBurst = registerBurst("CoinBlast");
    enemyDestroy = Engine().CreateAsset<Events::OnEnemyDestroy>();
    bossDestroy = Engine().CreateAsset<Events::OnEnemyDestroy>();
    coinBlast = Engine().CreateAsset<Orvelkit::EventSystem::EmptyEvent>();

    // Stays alive until SetUp returns, so the pool and the controller are added and all the
    // controller's fields are filled within its scope.
    platform::Engine::Construction build;
    pool = GameObject::Create("VFX")->AddComponent<VFXPool>();
    controller = GameObject::Create("Effects")->AddComponent<VFXController>();
    controller->_pool = pool;
    controller->_onEnemyDestroy = enemyDestroy;
    controller->_enemyBurstFX = enemyBurst;
    controller->_onBossDestroy = bossDestroy;
    controller->_iceBossBurstFX = iceBurst;
    controller->_onCoinBlast = coinBlast;
    controller->_coinBlastFX = coinBurst;
  }

  // Wired to the asset the controller knows as the enemy one. Bosses report through a separate
  // asset, which is what leads to a different burst.
  TestEnemy* MakeEnemy(Vector3 at) {
    GameObject* go = GameObject::Create("Enemy");
    go->transform()->SetPosition(at);
    auto* e = go->AddComponent<TestEnemy>();
    e->onDestroy = enemyDestroy;
    return e;
  }
  Boss* MakeBoss(Vector3 at) {
    GameObject* go = GameObject::Create("BossIce");
    go->transform()->SetPosition(at);
    auto* boss = go->AddComponent<Boss>();
    // Only the destroy event is wired and Construct is not called, because these tests need
    // nothing from the boss but its Destroy and Remove reports.
    boss->_onBossDestroy = bossDestroy;
    return boss;
  }
  // Effects out on the field, by template.
  std::vector<VisualFX*> Playing(const char* name) {
    std::vector<VisualFX*> out;
    for (int i = 0; i < pool->transform()->ChildCount(); ++i) {
      GameObject* go = pool->transform()->GetChild(i)->gameObject();
      // Released copies remain children of the pool but are inactive, and copies of every template
      // share that parent, so both the state and the name have to match.
      if (go->ActiveSelf() && go->Name() == std::string(name) + "(Clone)") out.push_back(go->GetComponent<VisualFX>());
    }
    return out;
  }

  VisualFX* enemyBurst = nullptr;
  VisualFX* iceBurst = nullptr;
  VisualFX* coinBurst = nullptr;
  Events::OnEnemyDestroy* enemyDestroy = nullptr;
  Events::OnEnemyDestroy* bossDestroy = nullptr;
  Orvelkit::EventSystem::EmptyEvent* coinBlast = nullptr;
  VFXPool* pool = nullptr;
  VFXController* controller = nullptr;
};

// Each case raises through the sender's own method, and the pool keeps its copies from case to
// case. The second boss and the second enemy therefore get the copy that the first one used.
TEST_F(VFXControllerTest, TheSenderDecidesTheBurstAndItsPlace) {
  struct Case {
    const char* what;
    const char* burst;
    Vector3 at;
    bool boss;
    bool killed;
  } cases[] = {
      {"boss killed", "IceBossBurst", {0.3f, 1.0f, 0.0f}, true, true},
      {"boss removed", "IceBossBurst", {-0.4f, 0.8f, 0.0f}, true, false},
      {"enemy killed", "EnemyBurst", {0.5f, -0.2f, 0.0f}, false, true},
      {"enemy removed", "EnemyBurst", {-0.7f, 0.1f, 0.0f}, false, false},
  };
  Frames(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.boss) {
      Boss* boss = MakeBoss(c.at);
      if (c.killed) {
        boss->Destroy();
        Host().RunSeconds(Boss::DEATH_DELAY + 0.05);  // the boss reports its death late
      } else {
        boss->Remove();
      }
    } else {
      TestEnemy* enemy = MakeEnemy(c.at);
      if (c.killed) enemy->Destroy(); else enemy->Remove();
    }
    const auto placed = Playing(c.burst);
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_EQ(placed[0]->transform()->Position(), c.at);
    EXPECT_TRUE(placed[0]->Particles()->IsPlaying());
    EXPECT_TRUE(Playing(c.boss ? "EnemyBurst" : "IceBossBurst").empty());
    // The burst ends at 0.5 s; the extra 0.05 s leaves room for the frame in which the end is
    // noticed.
    Host().RunSeconds(LENGTH + 0.05);
    EXPECT_TRUE(Playing(c.burst).empty());  // back in the pool
    // A returned burst must hold no finish handlers. If they stayed, each reuse would add another
    // and one ending would be handled several times.
    EXPECT_EQ(placed[0]->OnFinish.Count(), 0u);
  }
  EXPECT_EQ(pool->WaitingCount(), 2u);  // one of each, reused
}

TEST_F(VFXControllerTest, FiveRemovalsPlaceFiveEnemyBurstsThatAllComeBack) {
  Frames(1);
  // The places are x = -0.8, -0.4, 0, 0.4 and 0.8. No time passes between the removals, so no
  // burst has come back yet and five separate copies are needed.
  for (int i = 0; i < 5; ++i) MakeEnemy({-0.8f + 0.4f * static_cast<float>(i), 0.0f, 0.0f})->Remove();
  EXPECT_EQ(Playing("EnemyBurst").size(), 5u);
  Host().RunSeconds(LENGTH + 0.05);
  EXPECT_TRUE(Playing("EnemyBurst").empty());
  EXPECT_EQ(pool->WaitingCount(), 5u);
  for (int i = 0; i < 5; ++i) MakeEnemy({0.0f, 0.0f, 0.0f})->Remove();
  EXPECT_EQ(pool->transform()->ChildCount(), 5);  // warm: nothing new is made
}

TEST_F(VFXControllerTest, ABurstingCoinGetsTheCoinBurstWhereItWas) {
  Frames(1);
  GameObject* coin = GameObject::Create("PhysicCoin");
  coin->transform()->SetPosition({0.2f, -0.6f, 0.0f});
  auto* coinBody = coin->AddComponent<TestEnemy>();  // any component of the coin's object
  // This event carries no data about a place, so the position can only come from the sender's
  // object.
  coinBlast->Invoke(coinBody);
  const auto placed = Playing("CoinBlast");
  ASSERT_EQ(placed.size(), 1u);
  EXPECT_EQ(placed[0]->transform()->Position(), Vector3(0.2f, -0.6f, 0.0f));
}

TEST_F(VFXControllerTest, AnEffectThatCannotBePlacedIsLoggedAndTheRaiseGoesOn) {
  // An object of the scene that was not registered as a resource, so the pool has no template
  // called Smoke and refuses it. That has to end as an error in the log, not as an exception
  // leaving Invoke.
  GameObject* stray = GameObject::Create("Smoke");
  stray->AddComponent<platform::ParticleSystem>();
  controller->_enemyBurstFX = stray->AddComponent<VisualFX>();  // not an effect of the pool's folder
  Frames(1);
  struct Later {
    int calls = 0;
    void Handle(platform::Object*, const EnemyDestroyData&) { ++calls; }
  } later;
  // A second handler on the same asset; its count shows that the failure did not cut the raise
  // short.
  enemyDestroy->Subscribe<&Later::Handle>(&later);
  platform::Log::Capture log;
  MakeEnemy({0.0f, 0.0f, 0.0f})->Remove();
  // The handler object lives on the stack, so it has to leave the asset before the test returns.
  enemyDestroy->Unsubscribe<&Later::Handle>(&later);
  EXPECT_EQ(later.calls, 1);
  EXPECT_TRUE(log.Has(platform::LogLevel::Error, "Pool does not support Smoke as Halvorn.VisualFX"));
}

TEST_F(VFXControllerTest, ADisabledControllerPlacesNothing) {
  Frames(1);
  controller->SetEnabled(false);
  MakeEnemy({0.0f, 0.0f, 0.0f})->Remove();
  coinBlast->Invoke(controller);
  // Counts every child and not just the active ones, so a copy that was made and put back at once
  // would show up too.
  EXPECT_EQ(pool->transform()->ChildCount(), 0);
  controller->SetEnabled(true);
  MakeEnemy({0.0f, 0.0f, 0.0f})->Remove();
  EXPECT_EQ(Playing("EnemyBurst").size(), 1u);
}

}  // namespace
