/*
 * Pins down when an effect reports its end: after the longest duration among its own and its child
 * particles, at once on Stop, and not at all if it is deactivated first. Effects are built by hand
 * with chosen durations, and a handler on OnFinish stores the game time of each report. The tests
 * can so check both how many reports came and when.
 */
#include "game/effects/visual_fx.h"

#include <gtest/gtest.h>

#include "tests/support/headless_fixture.h"

using namespace platform;
using Halvorn::VisualFX;

namespace {

struct FinishCounter {
  std::vector<double>* times;
  void On(Object*, const Orvelkit::EventSystem::EventArgs*) { times->push_back(Time::GameTimeExact()); }
};

class VisualFXTest : public halvorn_test::HeadlessTest {
 protected:
  // An effect whose own system lasts `main` seconds and whose child lasts `child`.
  VisualFX* MakeEffect(float main, float child, bool playOnAwake = false) {
    // The guard spans the whole build, so the durations, the children and the finish handler are
    // all set before it ends.
    Engine::Construction build;
    GameObject* go = GameObject::Create("Burst");
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->SetDuration(main);
    ps->SetPlayOnAwake(playOnAwake);
    GameObject* sub = GameObject::Create("Sparks", go->transform());
    sub->AddComponent<ParticleSystem>()->SetDuration(child);
    // A child without a particle system has to be passed over; the first test expects exactly one
    // child system.
    GameObject::Create("NoParticles", go->transform());
    auto* fx = go->AddComponent<VisualFX>();
    fx->OnFinish.Add(Orvelkit::EventSystem::SenderHandler::Bind<&FinishCounter::On>(&counter));
    return fx;
  }
  std::vector<double> finishes;
  FinishCounter counter{&finishes};
};

TEST_F(VisualFXTest, ReportsAfterTheLongestOfTheMainAndChildDurations) {
  VisualFX* fx = MakeEffect(1.0f, 2.5f);
  EXPECT_EQ(fx->ChildParticles().size(), 1u);
  EXPECT_FLOAT_EQ(fx->LongestParticleDuration(), 2.5f);
  fx->Play();
  // 2.4 s is well past the main system's 1.0 s but short of the child's 2.5 s, which the next 0.2
  // s crosses.
  Host().RunSeconds(2.4);
  EXPECT_TRUE(finishes.empty());
  Host().RunSeconds(0.2);
  ASSERT_EQ(finishes.size(), 1u);
  EXPECT_NEAR(finishes[0], 2.5, 1.0 / 60.0);
}

TEST_F(VisualFXTest, PlayingAgainRestartsAndReportsOnceFromTheSecondCall) {
  VisualFX* fx = MakeEffect(1.0f, 0.5f);
  fx->Play();
  Host().RunSeconds(0.5);
  fx->Play();
  Host().RunSeconds(2.0);
  ASSERT_EQ(finishes.size(), 1u);
  // The second Play came at 0.5 s and the effect lasts 1.0 s, hence 1.5. Had the first wait
  // survived, there would be another report at 1.0.
  EXPECT_NEAR(finishes[0], 1.5, 1.0 / 60.0);
}

TEST_F(VisualFXTest, StopReportsAtOnceAndThePendingWaitNeverFires) {
  VisualFX* fx = MakeEffect(1.0f, 0.0f);
  fx->Play();
  Frames(3);
  fx->Stop();
  EXPECT_EQ(finishes.size(), 1u);
  EXPECT_FALSE(fx->Particles()->IsPlaying());
  // Twice the effect's length, enough for a wait that was still running to show itself.
  Host().RunSeconds(2.0);
  EXPECT_EQ(finishes.size(), 1u);
}

TEST_F(VisualFXTest, ADeactivatedEffectNeverReports) {
  VisualFX* fx = MakeEffect(0.5f, 0.0f);
  fx->Play();
  fx->gameObject()->SetActive(false);
  Host().RunSeconds(1.0);
  EXPECT_TRUE(finishes.empty());
}

TEST_F(VisualFXTest, PlayOnAwakeEffectsScheduleTheirEndWhenActivated) {
  VisualFX* fx = MakeEffect(0.5f, 0.0f, /*playOnAwake=*/true);
  // Play is not called in this test. Activation alone has to start the 0.5 s wait, both the first
  // time and after the object is switched off and on.
  Host().RunSeconds(0.6);
  EXPECT_EQ(finishes.size(), 1u);
  fx->gameObject()->SetActive(false);
  fx->gameObject()->SetActive(true);
  Host().RunSeconds(0.6);
  EXPECT_EQ(finishes.size(), 2u);
}

}  // namespace
