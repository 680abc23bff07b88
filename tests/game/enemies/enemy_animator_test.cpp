/*
 * Checks how the animators of a common enemy and of a boss follow what happens to their owner.
 * Each test builds an enemy with a driver that is handed the enemy and separate body and shadow
 * animators, then takes it through a walk-in, a ground contact, a death or a spawn event.
 * Parameters can be read straight after Construct, but animator states are read only once at least
 * one frame has run.
 */
#include "game/enemies/enemy_animator.h"

#include <gtest/gtest.h>

#include "game/effects/visual_fx.h"
#include "game/enemies/boss_animator.h"
#include "platform/render/animator.h"
#include "platform/render/particle_system.h"
#include "tests/game/enemies/enemies_fixture.h"

using namespace enemies_test;
using platform::Animator;

namespace {

class EnemyAnimatorTest : public EnemiesTest {
 protected:
  // The stun stars as the template makes them: hidden, played by the animator.
  static Halvorn::VisualFX* Stun(platform::Transform* parent) {
    GameObject* go = GameObject::Create("StunFX", parent);
    auto* ps = go->AddComponent<platform::ParticleSystem>();
    ps->SetPlayOnAwake(false);
    ps->SetDuration(0.45f);
    auto* fx = go->AddComponent<Halvorn::VisualFX>();
    go->SetActive(false);
    return fx;
  }

  Enemy* AnimatedEnemy() {
    // The guard lives until the return, so the driver's references are all filled in while
    // construction is still open.
    platform::Engine::Construction build;
    Enemy* enemy = MakeEnemy(0.5f);
    GameObject* go = enemy->gameObject();
    auto* body = go->AddComponent<Animator>();
    body->SetController("CommonEnemyBody");
    auto* shadow = go->transform()->GetChild(0)->gameObject()->AddComponent<Animator>();
    shadow->SetController("CommonEnemyShadow");
    auto* driver = go->AddComponent<Halvorn::EnemyAnimator>();
    driver->_enemy = enemy;
    driver->_animator = body;
    driver->_shadowAnimator = shadow;
    // Child order matters: the shadow is already child 0, so the stun object created here becomes
    // child 1, which is where StunObject looks for it.
    driver->_stunFX = Stun(go->transform());
    return enemy;
  }
  static Animator* BodyAnimator(Enemy* e) { return e->GetComponent<Animator>(); }
  static Animator* ShadowAnimator(Enemy* e) { return e->transform()->GetChild(0)->GetComponent<Animator>(); }
  static GameObject* StunObject(Enemy* e) { return e->transform()->GetChild(1)->gameObject(); }
};

TEST_F(EnemyAnimatorTest, ANewEnemyShowsItsWalkInFromTheFirstFrame) {
  Enemy* enemy = AnimatedEnemy();
  // The sideways start of -0.35 selects the side walk on body and shadow before any frame has run.
  enemy->Construct(5, Sizes::Small, {1.4f, 0.0f}, {-0.35f, 0.0f}, false);
  for (Animator* a : {BodyAnimator(enemy), ShadowAnimator(enemy)}) {
    EXPECT_TRUE(a->GetBool("WalkSide"));
    EXPECT_FALSE(a->GetBool("WalkForward"));
  }
  Frames(1);
  EXPECT_EQ(BodyAnimator(enemy)->CurrentState(), "WalkSide");
}

TEST_F(EnemyAnimatorTest, AGroundContactStunsUntilTheBounceStartsFalling) {
  Ground();
  Enemy* enemy = AnimatedEnemy();
  // At 0.2 above the ground line with a medium radius of 0.225 the enemy overlaps the ground from
  // the start, so two frames are enough for the contact.
  enemy->Construct(5, Sizes::Medium, {0.0f, GROUND_LINE + 0.2f}, {}, true);
  EXPECT_TRUE(BodyAnimator(enemy)->GetBool("WalkForward"));
  Frames(2);
  GameObject* stun = StunObject(enemy);
  ASSERT_TRUE(stun->ActiveSelf());
  EXPECT_TRUE(stun->GetComponent<platform::ParticleSystem>()->IsPlaying());
  // 0.45 is also the medium enemy's drawn width, twice its 0.225 radius.
  EXPECT_EQ(stun->transform()->LocalScale(), Vector3(0.45f, 0.45f, 0.45f));
  EXPECT_FALSE(BodyAnimator(enemy)->GetBool("WalkForward"));
  EXPECT_EQ(BodyAnimator(enemy)->CurrentState(), "Collision");

  // Rising at 2.85 against half gravity: the top comes after about 0.58 s.
  Host().RunSeconds(0.4);
  EXPECT_TRUE(stun->ActiveSelf());
  Host().RunSeconds(0.3);
  EXPECT_FALSE(stun->ActiveSelf());
  EXPECT_TRUE(BodyAnimator(enemy)->GetBool("WalkForward"));
  EXPECT_TRUE(ShadowAnimator(enemy)->GetBool("WalkForward"));
}

TEST_F(EnemyAnimatorTest, DestroyShowsTheDeathOnBodyAndShadow) {
  Enemy* enemy = AnimatedEnemy();
  enemy->Construct(5, Sizes::Small, {0.0f, 0.0f}, {}, true);
  Frames(1);
  enemy->Destroy();
  Frames(1);
  EXPECT_EQ(BodyAnimator(enemy)->CurrentState(), "Dead");
  EXPECT_EQ(ShadowAnimator(enemy)->CurrentState(), "Dead");
  EXPECT_FALSE(BodyAnimator(enemy)->GetBool("WalkForward"));
}

TEST_F(EnemyAnimatorTest, TheBossSpawnTriggerReachesTheBodyOnly) {
  Boss* boss = nullptr;
  Animator* body = nullptr;
  Animator* shadow = nullptr;
  {
    platform::Engine::Construction build;
    boss = MakeBoss();
    GameObject* go = boss->gameObject();
    // A common enemy has its body animator on the root, while the boss keeps body and shadow on
    // children 0 and 1.
    body = go->transform()->GetChild(0)->gameObject()->AddComponent<Animator>();
    body->SetController("IceBossBody");
    shadow = go->transform()->GetChild(1)->gameObject()->AddComponent<Animator>();
    shadow->SetController("IceBossShadow");
    auto* driver = go->AddComponent<Halvorn::BossAnimator>();
    driver->_enemy = boss;
    driver->_animator = body;
    driver->_shadowAnimator = shadow;
  }
  boss->Construct(10, Sizes::Small, {}, {}, false);
  EXPECT_TRUE(body->GetBool("WalkForward"));
  Frames(1);
  // The event carries no enemy, so the spawn animation has to start from the raise itself and not
  // from its data.
  enemyCreate->Invoke(nullptr, Events::EnemyCreateData(nullptr, false));
  Frames(1);
  EXPECT_EQ(body->CurrentState(), "Spawn");
  EXPECT_EQ(shadow->CurrentState(), "Idle");
  Host().RunSeconds(2.5);
  EXPECT_TRUE(body->GetBool("WalkSide"));
}

}  // namespace
