/*
 * Drives a ParticleSystem frame by frame in a headless engine and checks what it reports: particle
 * count, playing and emitting state, playback time and settings. Tests get their system from Make,
 * which applies the settings before the object can become active, and then move time on with
 * Host().RunSeconds or Frames. At 50 frames per second, Frames(5) is 0.1 s. Flight and fading are
 * checked through RenderSystem and a recording canvas instead, from what is drawn.
 */
#include "platform/render/particle_system.h"

#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/render/camera.h"
#include "platform/render/render_system.h"
#include "platform/render/sprite.h"
#include "tests/platform/render/recording_canvas.h"
#include "tests/support/headless_fixture.h"

using namespace platform;

namespace {

// 50 frames per second: 0.02 s steps keep the arithmetic exact enough.
class ParticleSystemTest : public halvorn_test::HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    Application::SetTargetFrameRate(50);
  }
  // Configured before it wakes, as a scene builder does.
  ParticleSystem* Make(ParticleSettings s, bool active = true) {
    GameObject* go = GameObject::Create("Effect");
    // The object is inactive while the component is added and set up, so the component first
    // becomes active with its final settings. Otherwise playOnAwake and burstCount could act on
    // the defaults. With active false the object stays asleep until the test activates it.
    go->SetActive(false);
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->SetSettings(s);
    go->SetActive(active);
    return ps;
  }
};

// IsEmitting and IsPlaying end at different times: emission stops after the duration, playing only
// when the last particle is gone. With 1.0 s of emission and 0.5 s of life that is about 1.5 s, so
// the checks at 1.1 s and 1.6 s fall on either side.
TEST_F(ParticleSystemTest, ANonLoopingSystemPlaysItsDurationThenUntilTheLastParticleDies) {
  ParticleSystem* ps = Make({.duration = 1.0f, .looping = false, .playOnAwake = false, .rateOverTime = 10.0f,
                             .burstCount = 5, .startLifetime = 0.5f});
  EXPECT_FALSE(ps->IsPlaying());
  ps->Play();
  EXPECT_TRUE(ps->IsPlaying());
  EXPECT_EQ(ps->ParticleCount(), 5) << "the burst comes at the start";
  Host().RunSeconds(0.5);
  EXPECT_TRUE(ps->IsEmitting());
  Host().RunSeconds(0.6);  // 1.1 s: emission over, particles from 0.6 .. 1.0 s alive
  EXPECT_FALSE(ps->IsEmitting());
  EXPECT_TRUE(ps->IsPlaying());
  EXPECT_GT(ps->ParticleCount(), 0);
  Host().RunSeconds(0.5);  // 1.6 s: the last one, born at 1.0 s, is gone
  EXPECT_EQ(ps->ParticleCount(), 0);
  EXPECT_FALSE(ps->IsPlaying());
}

// The 10 s lifetime outlasts the first second, so nothing dies and the count equals everything
// emitted so far: 29, with one particle of slack for frame rounding.
TEST_F(ParticleSystemTest, RateOverTimeEmitsThatManyPerSecondAndLoopingRepeatsTheBurst) {
  ParticleSystem* ps = Make({.duration = 0.5f, .looping = true, .playOnAwake = false, .rateOverTime = 20.0f,
                             .burstCount = 3, .startLifetime = 10.0f});
  ps->Play();
  Host().RunSeconds(1.0);
  // Two cycles of 0.5 s: 3 at the start, 20 per second, 3 more at 0.5 s and at 1.0 s.
  EXPECT_NEAR(ps->ParticleCount(), 3 + 20 + 3 + 3, 1);
  EXPECT_TRUE(ps->IsPlaying());
  Host().RunSeconds(10.0);
  EXPECT_TRUE(ps->IsPlaying()) << "a looping system plays until stopped";
}

TEST_F(ParticleSystemTest, StopEndsPlayingAtOnceAndLeavesOrClearsTheParticles) {
  // A rate of 50 at 50 frames per second gives about one particle a frame, so five frames leave a
  // handful alive, none older than 0.1 s.
  ParticleSystem* ps = Make({.looping = true, .rateOverTime = 50.0f, .startLifetime = 0.3f});
  Frames(5);
  const int alive = ps->ParticleCount();
  ASSERT_GT(alive, 0);
  ps->Stop();
  EXPECT_FALSE(ps->IsPlaying());
  EXPECT_EQ(ps->ParticleCount(), alive);
  Frames(1);
  EXPECT_LE(ps->ParticleCount(), alive) << "no new particles after Stop";
  // 0.4 s exceeds the 0.3 s lifetime, so the particles left by Stop() die out by themselves;
  // Stop(true) below removes them at once.
  Host().RunSeconds(0.4);
  EXPECT_EQ(ps->ParticleCount(), 0);
  ps->Play();
  Frames(5);
  ASSERT_GT(ps->ParticleCount(), 0);
  ps->Stop(true);
  EXPECT_EQ(ps->ParticleCount(), 0);
}

// Deactivating drops the particles despite their 5 s lifetime, so reactivating shows 4 again from
// a fresh burst rather than 8.
TEST_F(ParticleSystemTest, PlayOnAwakePlaysWhenTheObjectBecomesActiveEachTime) {
  ParticleSystem* ps = Make({.playOnAwake = true, .burstCount = 4, .startLifetime = 5.0f}, false);
  EXPECT_FALSE(ps->IsPlaying());
  ps->gameObject()->SetActive(true);
  EXPECT_TRUE(ps->IsPlaying());
  EXPECT_EQ(ps->ParticleCount(), 4);
  ps->gameObject()->SetActive(false);
  EXPECT_FALSE(ps->IsPlaying());
  EXPECT_EQ(ps->ParticleCount(), 0) << "a pooled effect comes back clean";
  ps->gameObject()->SetActive(true);
  EXPECT_TRUE(ps->IsPlaying());
  EXPECT_EQ(ps->ParticleCount(), 4);

  ParticleSystem* manual = Make({.playOnAwake = false, .burstCount = 4}, false);
  manual->gameObject()->SetActive(true);
  EXPECT_FALSE(manual->IsPlaying());
  EXPECT_EQ(manual->ParticleCount(), 0);
}

TEST_F(ParticleSystemTest, GameTimeDrivesItAndATimeScaleOfZeroFreezesIt) {
  ParticleSystem* ps = Make({.duration = 1.0f, .looping = false, .rateOverTime = 10.0f, .startLifetime = 2.0f});
  Host().RunSeconds(0.5);
  const int count = ps->ParticleCount();
  const float time = ps->PlaybackTime();
  Time::SetTimeScale(0.0f);
  // RunSeconds counts unscaled time: 3 s at scale 0 add no game time, and 0.25 s at scale 2 add
  // 0.5 s. With the first 0.5 s this brings playback to the 1.0 s duration, where emission ends.
  Host().RunSeconds(3.0);
  EXPECT_EQ(ps->ParticleCount(), count);
  EXPECT_EQ(ps->PlaybackTime(), time);
  EXPECT_TRUE(ps->IsPlaying());
  Time::SetTimeScale(2.0f);
  Host().RunSeconds(0.25);  // 0.5 s of game time
  EXPECT_NEAR(ps->PlaybackTime(), 1.0f, 1e-4f);
  EXPECT_FALSE(ps->IsEmitting());
}

TEST_F(ParticleSystemTest, MaxParticlesCapsEmissionWithoutGrowingStorage) {
  // The burst of 50 is cut to 20 at once. The rate then asks for 1000 x 0.02 = 20 more per frame,
  // but nothing dies within 0.2 s, so no place comes free for them.
  ParticleSystem* ps = Make({.rateOverTime = 1000.0f, .burstCount = 50, .startLifetime = 5.0f, .maxParticles = 20});
  EXPECT_EQ(ps->ParticleCount(), 20);
  Frames(10);
  EXPECT_EQ(ps->ParticleCount(), 20);
}

// Particles are read back the way a player sees them: drawn through a camera
// of size 1 at the origin on the default 1080 x 1920 screen (960 px a unit).
TEST_F(ParticleSystemTest, ParticlesFlyInWorldSpaceUnderGravityAndFadeOut) {
  SpriteRegistry::Instance().Register({.name = "test_dot", .shape = SpriteShape::Circle});
  // Declared before the system, which is given a pointer to it, so that the canvas is destroyed
  // last.
  halvorn_test::RecordingCanvas canvas;
  RenderSystem system(Engine(), &canvas);
  GameObject::Create("Camera")->AddComponent<Camera>()->SetOrthographicSize(1.0f);
  // Equal minimum and maximum speeds and no spread leave nothing to chance: the particle goes
  // straight up at 1 unit per second.
  const ParticleSettings straightUp{.playOnAwake = false, .rateOverTime = 0.0f, .burstCount = 1,
                                    .startLifetime = 1.0f, .startSpeedMin = 1.0f, .startSpeedMax = 1.0f,
                                    .startColor = Color::Green(), .spreadAngle = 0.0f, .sprite = "test_dot"};
  ParticleSystem* floating = Make(straightUp);
  ParticleSettings heavy = straightUp;
  heavy.gravityModifier = 1.0f;
  ParticleSystem* falling = Make(heavy);
  floating->Play();
  falling->Play();
  // The emitters move away after emitting: their particles stay in the world.
  floating->transform()->SetPosition({0.5f, 0.0f, 0.0f});
  Host().RunSeconds(0.5);
  ASSERT_TRUE(system.RenderToPng("particles.png"));
  ASSERT_EQ(canvas.calls.size(), 2u);
  // World y 0 is the middle of the 1920 px height and pixel y grows downwards, so pixel 480 gives
  // (960 - 480) / 960 = 0.5.
  const auto worldY = [](const halvorn_test::RecordingCanvas::Call& c) { return (960.0f - c.Center().y) / 960.0f; };
  const auto worldX = [](const halvorn_test::RecordingCanvas::Call& c) { return (c.Center().x - 540.0f) / 960.0f; };
  EXPECT_NEAR(worldX(canvas.calls[0]), 0.0f, 1e-3f);
  EXPECT_NEAR(worldY(canvas.calls[0]), 0.5f, 1e-3f) << "1 unit per second for half a second";
  // v t - g t^2 / 2 = 0.5 - 1.23, give or take the frame steps.
  EXPECT_NEAR(worldY(canvas.calls[1]), 0.5f - 0.5f * 9.81f * 0.25f, 0.06f);
  EXPECT_EQ(canvas.calls[0].shape, halvorn_test::RecordingCanvas::Shape::Circle);
  // One frame is 0.02 of the 1 s life, so a tolerance of 0.03 allows for being one step off.
  EXPECT_NEAR(canvas.calls[0].color.a, 0.5f, 0.03f) << "half its life gone, half its alpha";
  EXPECT_NEAR(canvas.calls[0].quad.axisX.x, 0.05f * 960.0f, 1e-2f) << "start size in world units";
}

TEST_F(ParticleSystemTest, OutOfRangeSettingsAreClampedWithALogLine) {
  // The capture has to exist before Make, because the settings are applied in there. Each of the
  // five bad values gives its own line. Rate, burst and maximum may be zero, while duration and
  // lifetime must end up above it.
  Log::Capture log;
  ParticleSystem* ps = Make({.duration = -1.0f, .playOnAwake = false, .rateOverTime = -5.0f, .burstCount = -2,
                             .startLifetime = 0.0f, .maxParticles = -1});
  EXPECT_GT(ps->Duration(), 0.0f);
  EXPECT_EQ(ps->Settings().rateOverTime, 0.0f);
  EXPECT_EQ(ps->Settings().burstCount, 0);
  EXPECT_GT(ps->Settings().startLifetime, 0.0f);
  EXPECT_EQ(ps->Settings().maxParticles, 0);
  EXPECT_EQ(log.Count(LogLevel::Warning, "out of range"), 5);
  ps->Play();
  Frames(3);
  EXPECT_EQ(ps->ParticleCount(), 0);
}

}  // namespace
