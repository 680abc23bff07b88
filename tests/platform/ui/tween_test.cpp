/*
 * Steps tweens through a headless engine and checks the position, scale or alpha they write, their
 * factor and whether they are still enabled. A test makes an object with one tween, sets the
 * tween's fields before the first frame, then runs a known number of frames. The factor moves
 * between 0 and 1 in the current direction, the curve shapes it, and the result picks a value
 * between _from and _to. Reaching the end disables a one-shot tween and calls OnFinished, whose
 * handlers point at objects local to the test.
 */
#include "platform/ui/tween.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/tween_alpha.h"
#include "platform/ui/tween_position.h"
#include "platform/ui/tween_scale.h"
#include "tests/support/headless_fixture.h"

using namespace platform;

namespace {

// 50 frames per second: one frame is 0.02 s, so a 1 s tween takes 50 frames.
class TweenTest : public halvorn_test::HeadlessTest {
 protected:
  void SetUp() override {
    // The base SetUp creates the host; Engine() dereferences it, so it must not be called earlier.
    HeadlessTest::SetUp();
    Engine().App().targetFrameRate = 50;
  }

  // The enabled flag is set inside the construction scope, so a tween made idle is idle before its
  // first frame. Callers set the remaining fields after the scope has ended, which works because
  // no frame has run yet.
  template <class T>
  T* Make(float duration, bool enabled = true) {
    Engine::Construction build;
    GameObject* go = GameObject::Create("Widget");
    auto* tween = go->AddComponent<T>();
    tween->_duration = duration;
    tween->SetEnabled(enabled);
    return tween;
  }
  TweenPosition* MakeMove(float duration, bool enabled = true) {
    auto* t = Make<TweenPosition>(duration, enabled);
    t->_from = {0.0f, 0.0f, 0.0f};
    t->_to = {2.0f, 0.0f, 0.0f};
    return t;
  }
  // Reads the object's transform, not the tween, so a check on it proves that the value was really
  // written.
  static float X(const UITweener* t) { return t->transform()->LocalPosition().x; }
};

// Appends its name to a shared log when called; may remove itself or add another.
struct Callback {
  std::string name;
  std::vector<std::string>* log;
  bool removeSelf = false;
  Callback* addOnCall = nullptr;
  // Both options change the list of handlers while that list is being called, which is the case
  // the ordering test is after.
  void On(UITweener* tween) {
    log->push_back(name);
    if (removeSelf) tween->OnFinished.Remove(Handler());
    if (addOnCall) tween->OnFinished.Add(addOnCall->Handler());
  }
  // Binds a new delegate to this same object each time, and Remove has to find the registered one
  // by equality. A Callback must therefore stay at its address while it is registered.
  Delegate<void(UITweener*)> Handler() { return Delegate<void(UITweener*)>::Bind<&Callback::On>(this); }
};

TEST_F(TweenTest, PlaysForwardOverItsDurationThenStopsAndDisablesItself) {
  TweenPosition* t = MakeMove(1.0f);
  // 25 frames of 0.02 s are half of the 1 s duration, so x is half of 2.
  Frames(25);
  EXPECT_NEAR(X(t), 1.0f, 1e-4f);
  EXPECT_TRUE(t->Enabled());
  // 52 frames in total, two more than the duration needs, so rounding in the summed frame times
  // cannot leave the tween short of its end.
  Frames(27);
  EXPECT_FLOAT_EQ(X(t), 2.0f);
  EXPECT_FLOAT_EQ(t->TweenFactor(), 1.0f);
  EXPECT_FALSE(t->Enabled());
  // A disabled tween leaves its object alone.
  t->transform()->SetLocalPosition({5.0f, 0.0f, 0.0f});
  Frames(5);
  EXPECT_FLOAT_EQ(X(t), 5.0f);
}

TEST_F(TweenTest, PlayReverseRunsBackFromWhereItIs) {
  TweenPosition* t = MakeMove(1.0f);
  Frames(60);
  ASSERT_FALSE(t->Enabled());
  t->PlayReverse();
  EXPECT_TRUE(t->Enabled());
  EXPECT_FALSE(t->IsForward());
  Frames(25);
  EXPECT_NEAR(X(t), 1.0f, 1e-4f);
  // Turning round mid-way continues from the same factor.
  t->PlayForward();
  // The factor goes on from 0.5 by 10 * 0.02 to 0.7, and 0.7 * 2 = 1.4. The way back from there
  // takes 35 frames, which the 40 below cover.
  Frames(10);
  EXPECT_NEAR(X(t), 1.4f, 1e-4f);
  t->PlayReverse();
  Frames(40);
  EXPECT_FLOAT_EQ(X(t), 0.0f);
  EXPECT_FALSE(t->Enabled());
}

TEST_F(TweenTest, ResetToBeginningAppliesTheStartOfTheCurrentDirectionAtOnce) {
  TweenPosition* t = MakeMove(1.0f);
  Frames(20);
  t->ResetToBeginning();
  EXPECT_FLOAT_EQ(t->TweenFactor(), 0.0f);
  EXPECT_FLOAT_EQ(X(t), 0.0f);
  t->PlayReverse();
  // A reversed tween starts at factor 1, so the reset puts the object at _to. No frame runs
  // between the call and the checks.
  t->ResetToBeginning();
  EXPECT_FLOAT_EQ(t->TweenFactor(), 1.0f);
  EXPECT_FLOAT_EQ(X(t), 2.0f);
  // Resetting does not start an idle tween.
  TweenPosition* idle = MakeMove(1.0f, /*enabled=*/false);
  idle->ResetToBeginning();
  Frames(5);
  EXPECT_FALSE(idle->Enabled());
  EXPECT_FLOAT_EQ(X(idle), 0.0f);
}

TEST_F(TweenTest, FinishedCallbacksRunInOrderAndMayRemoveThemselvesOrAddOthers) {
  std::vector<std::string> log;
  // Declared first because second needs its address.
  Callback late{"late", &log};
  Callback first{"first", &log, /*removeSelf=*/true};
  Callback second{"second", &log, false, &late};
  Callback third{"third", &log};
  TweenPosition* t = MakeMove(0.1f);
  t->OnFinished.Add(first.Handler());
  t->OnFinished.Add(second.Handler());
  t->OnFinished.Add(third.Handler());
  Frames(10);
  // All three ran in one pass; "late" joins from the next finish on.
  EXPECT_EQ(log, (std::vector<std::string>{"first", "second", "third"}));
  log.clear();
  // Otherwise second would add late once more at the next finish.
  second.addOnCall = nullptr;
  // The finished tween stands at factor 1; the reset takes it back to 0 so that PlayForward has a
  // way to go and a finish to report.
  t->ResetToBeginning();
  t->PlayForward();
  Frames(10);
  EXPECT_EQ(log, (std::vector<std::string>{"second", "third", "late"}));
  t->OnFinished.Remove(third.Handler());
  log.clear();
  // Running back to factor 0 counts as a finish too and calls the same handlers.
  t->PlayReverse();
  Frames(10);
  EXPECT_EQ(log, (std::vector<std::string>{"second", "late"}));
}

TEST_F(TweenTest, ACallbackCanPlayTheTweenAgain) {
  int finishes = 0;
  TweenPosition* t = MakeMove(0.1f);
  struct Bouncer {
    int* count;
    void On(UITweener* tween) {
      // Turns the tween round at the first finish only, so the second one ends it. The tween must
      // have disabled itself before it calls its handlers; doing so afterwards would undo the
      // restart made here.
      if (++*count == 1) tween->PlayReverse();
    }
  } bouncer{&finishes};
  t->OnFinished.Add(Delegate<void(UITweener*)>::Bind<&Bouncer::On>(&bouncer));
  Frames(20);
  EXPECT_EQ(finishes, 2);
  EXPECT_FLOAT_EQ(X(t), 0.0f);
  EXPECT_FALSE(t->Enabled());
}

struct ClockCase {
  bool ignoreTimeScale;
  bool moves;
};
// Takes WithParamInterface instead of TestWithParam, because TweenTest already derives from
// testing::Test and a second such base would be ambiguous.
class TweenClockTest : public TweenTest, public ::testing::WithParamInterface<ClockCase> {};

TEST_P(TweenClockTest, AtTimeScaleZeroOnlyTweensIgnoringItMove) {
  TweenPosition* t = MakeMove(1.0f);
  t->_ignoreTimeScale = GetParam().ignoreTimeScale;
  Time::SetTimeScale(0.0f);
  Frames(25);
  if (GetParam().moves) {
    EXPECT_NEAR(X(t), 1.0f, 1e-4f);
  } else {
    EXPECT_FLOAT_EQ(X(t), 0.0f);
    EXPECT_TRUE(t->Enabled());  // waiting, not finished
  }
  // The time scale is static state, not part of the tween. Back at 1, the waiting tween has its
  // full 50 frames to go, and 60 cover both cases.
  Time::SetTimeScale(1.0f);
  Frames(60);
  EXPECT_FLOAT_EQ(X(t), 2.0f);
}
INSTANTIATE_TEST_SUITE_P(Clocks, TweenClockTest,
                         ::testing::Values(ClockCase{true, true}, ClockCase{false, false}),
                         [](const auto& info) { return info.param.ignoreTimeScale ? "Unscaled" : "GameTime"; });

TEST_F(TweenTest, DelayHoldsTheStartAndRestartsWithEachNewPlay) {
  TweenPosition* t = MakeMove(0.5f);
  t->_delay = 0.5f;
  Frames(25);
  EXPECT_NEAR(X(t), 0.0f, 1e-4f);
  Frames(13);
  // The delay used up the first 25 frames. The duration of 0.5 s is another 25, so 13 of them give
  // 2 * 13 / 25 = 1.04.
  EXPECT_NEAR(X(t), 2.0f * 13.0f / 25.0f, 1e-4f);
  Frames(20);
  ASSERT_FALSE(t->Enabled());
  t->PlayReverse();
  // One frame short of the new 25-frame delay, so the object still stands at the start of the way
  // back.
  Frames(24);
  EXPECT_FLOAT_EQ(X(t), 2.0f);
  Frames(30);
  EXPECT_FLOAT_EQ(X(t), 0.0f);
}

TEST_F(TweenTest, OnUpdateReportsTheFactorEveryUpdateAndFlagsTheLast) {
  TweenPosition* t = MakeMove(0.1f);
  struct Recorder {
    std::vector<float> factors;
    int finishedFlags = 0;
    void On(float f, bool finished) {
      factors.push_back(f);
      finishedFlags += finished ? 1 : 0;
    }
  } rec;
  t->OnUpdate.Add(Delegate<void(float, bool)>::Bind<&Recorder::On>(&rec));
  Frames(10);
  // 0.1 s takes five frames, each adding 0.02 / 0.1 = 0.2. The lower bound leaves room for one
  // more update caused by rounding.
  ASSERT_GE(rec.factors.size(), 5u);
  EXPECT_NEAR(rec.factors[0], 0.2f, 1e-4f);
  EXPECT_FLOAT_EQ(rec.factors.back(), 1.0f);
  EXPECT_EQ(rec.finishedFlags, 1);
  // Strictly rising factors also show that no update follows the last one, since it would report 1
  // again.
  for (size_t i = 1; i < rec.factors.size(); ++i) EXPECT_GT(rec.factors[i], rec.factors[i - 1]);
}

TEST_F(TweenTest, LoopAndPingPongNeverFinishByThemselves) {
  TweenPosition* loop = MakeMove(1.0f);
  loop->_style = UITweener::Style::Loop;
  TweenPosition* pingPong = MakeMove(1.0f);
  pingPong->_style = UITweener::Style::PingPong;
  // 75 frames are 1.5 durations. The loop wraps from 1 to 0 and is at 0.5 going forward; the
  // ping-pong turns at 1 and is at 0.5 coming back.
  Frames(75);
  EXPECT_TRUE(loop->Enabled());
  EXPECT_TRUE(pingPong->Enabled());
  EXPECT_NEAR(loop->TweenFactor(), 0.5f, 1e-3f);
  EXPECT_NEAR(pingPong->TweenFactor(), 0.5f, 1e-3f);
  EXPECT_TRUE(loop->IsForward());
  EXPECT_FALSE(pingPong->IsForward());
}

TEST_F(TweenTest, NoDurationEndsAtTheFirstUpdate) {
  TweenPosition* t = MakeMove(0.0f);
  Frames(1);
  EXPECT_FLOAT_EQ(X(t), 2.0f);
  EXPECT_FALSE(t->Enabled());
}

TEST_F(TweenTest, TheCurveShapesTheValueBetweenFromAndTo) {
  TweenPosition* t = MakeMove(1.0f);
  t->_animationCurve = AnimationCurve::EaseIn();
  Frames(25);
  // EaseIn squares the factor, 0.5 * 0.5 = 0.25, so half the time covers a quarter of the way.
  EXPECT_NEAR(X(t), 2.0f * 0.25f, 1e-3f);
}

TEST_F(TweenTest, ScaleTweenScalesTheObject) {
  auto* t = Make<TweenScale>(1.0f);
  t->_from = {1.0f, 1.0f, 1.0f};
  t->_to = {3.0f, 2.0f, 1.0f};
  Frames(25);
  EXPECT_NEAR(t->Value().x, 2.0f, 1e-4f);
  EXPECT_NEAR(t->Value().y, 1.5f, 1e-4f);
}

TEST_F(TweenTest, AlphaTweenFadesASpriteRendererKeepingItsColour) {
  TweenAlpha* t = nullptr;
  SpriteRenderer* sprite = nullptr;
  {
    Engine::Construction build;
    GameObject* go = GameObject::Create("Coin");
    sprite = go->AddComponent<SpriteRenderer>();
    sprite->SetColor({1.0f, 0.5f, 0.25f, 1.0f});
    t = go->AddComponent<TweenAlpha>();
    t->_from = 1.0f;
    t->_to = 0.0f;
  }
  Frames(25);
  EXPECT_NEAR(sprite->GetColor().a, 0.5f, 1e-4f);
  EXPECT_FLOAT_EQ(sprite->GetColor().g, 0.5f);
  EXPECT_NEAR(t->Value(), 0.5f, 1e-4f);
  Frames(30);
  EXPECT_FLOAT_EQ(sprite->GetColor().a, 0.0f);
}

// A widget-like component with its own alpha.
class FakeWidget : public Behaviour, public AlphaTarget {
 public:
  float alpha = 1.0f;
  float Alpha() const override { return alpha; }
  // Stores what it is given without clamping, so a value above 1 from the tween would show in the
  // test.
  void SetAlpha(float a) override { alpha = a; }
};

TEST_F(TweenTest, AlphaTweenPrefersAWidgetOverTheSpriteAndClampsOvershoot) {
  FakeWidget* widget = nullptr;
  SpriteRenderer* sprite = nullptr;
  TweenAlpha* t = nullptr;
  {
    Engine::Construction build;
    GameObject* go = GameObject::Create("Label");
    // The sprite is added before the widget, so the widget is not chosen merely for being the
    // first component.
    sprite = go->AddComponent<SpriteRenderer>();
    widget = go->AddComponent<FakeWidget>();
    t = go->AddComponent<TweenAlpha>();
    t->_from = 0.0f;
    t->_to = 1.0f;
    // Overshoots to 1.5 at half time.
    t->_animationCurve = AnimationCurve{{0.0f, 0.0f, 0.0f, 0.0f}, {0.5f, 1.5f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f, 0.0f}};
  }
  // At factor 0.5 the curve gives 1.5, which must reach the widget as 1. Five frames later the
  // curve is still above 1, about 1.45.
  Frames(25);
  EXPECT_FLOAT_EQ(widget->alpha, 1.0f);
  EXPECT_FLOAT_EQ(sprite->GetColor().a, 1.0f);  // untouched
  Frames(5);
  EXPECT_FLOAT_EQ(widget->alpha, 1.0f);
  // When the widget goes, the sprite takes over.
  Object::Destroy(widget);
  Frames(1);
  // Applies the value at once, without a frame: the curve gives 0 at factor 0, which is _from. The
  // sprite's alpha was 1 until now, so the change shows that the tween has found its new target.
  t->SetTweenFactor(0.0f);
  EXPECT_FLOAT_EQ(sprite->GetColor().a, 0.0f);
}

TEST_F(TweenTest, AlphaTweenWithoutATargetLogsOnceAndMovesNothing) {
  Log::Capture capture;
  auto* t = Make<TweenAlpha>(0.2f);
  t->_to = 0.0f;
  // The tween needs ten frames and finds no target in them, yet one warning is allowed. It still
  // runs to its end and disables itself.
  Frames(20);
  EXPECT_EQ(capture.Count(LogLevel::Warning, "nothing to fade"), 1);
  EXPECT_FLOAT_EQ(t->Value(), 0.0f);
  EXPECT_FALSE(t->Enabled());
}

}  // namespace
