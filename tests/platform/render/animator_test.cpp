/*
 * Plays a small controller through an Animator and checks which state it is in and which sprite
 * name reaches the SpriteRenderer beside it. The controller is JSON text written to a temporary
 * folder and loaded into the shared AnimatorControllerRegistry, where it is found by name. Tests
 * set parameters, run frames of 0.05 s and compare the result, as transitions are taken when a
 * frame runs. The later tests work on the loader: faulty files must be refused whole, and the
 * shipped files must agree with the sprites and parameter names expected of them.
 */
#include "platform/render/animator.h"

#include <gtest/gtest.h>

#include <set>

#include "platform/core/asset_paths.h"
#include "platform/core/errors.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/render/animator_controller.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"
#include "tests/platform/render/test_files.h"
#include "tests/support/headless_fixture.h"

using namespace platform;

namespace {

// Idle (one frame) <-> Walk (4 frames at 10 fps) on the bool "Walk"; any
// state -> Hit on the trigger "Hit"; Hit (2 frames at 10 fps, once) goes back
// to Idle when it has played once.
constexpr const char* kEnemy = R"({ "controllers": [ {
  "name": "TestEnemy",
  "parameters": { "Walk": "Bool", "Hit": "Trigger", "Alive": { "type": "Bool", "default": true } },
  "states": [
    { "name": "Idle", "frames": ["idle"] },
    { "name": "Walk", "frames": ["walk0", "walk1", "walk2", "walk3"], "frameRate": 10 },
    { "name": "Hit", "frames": ["hit0", "hit1"], "frameRate": 10, "loop": false }
  ],
  "transitions": [
    { "from": "Any", "to": "Hit", "when": { "Hit": true } },
    { "from": "Idle", "to": "Walk", "when": { "Walk": true } },
    { "from": "Walk", "to": "Idle", "when": { "Walk": false } },
    { "from": "Hit", "to": "Idle", "exitTime": 1 }
  ] } ] })";

// Shared set-up: the controller is loaded before SetController, which asks for it by name, and the
// renderer is added before the animator. The opposite order of components has its own test further
// down.
class AnimatorTest : public halvorn_test::HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    Application::SetTargetFrameRate(20);  // 0.05 s frames: half an animation frame each
    AnimatorControllerRegistry::Instance().LoadFromFile(files_.Write("animators.json", kEnemy));
    GameObject* go = GameObject::Create("Enemy");
    renderer_ = go->AddComponent<SpriteRenderer>();
    animator_ = go->AddComponent<Animator>();
    animator_->SetController("TestEnemy");
  }
  const std::string& Shown() const { return renderer_->Sprite(); }

  halvorn_test::TempFolder files_;
  SpriteRenderer* renderer_ = nullptr;
  Animator* animator_ = nullptr;
};

TEST_F(AnimatorTest, StartsInTheDefaultStateWithDefaultParameters) {
  EXPECT_EQ(animator_->CurrentState(), "Idle");
  EXPECT_EQ(Shown(), "idle") << "the first frame shows at once, before any update";
  EXPECT_TRUE(animator_->GetBool("Alive"));
  EXPECT_FALSE(animator_->GetBool("Walk"));
}

TEST_F(AnimatorTest, BoolsMoveBetweenStatesAndFramesFollowGameTime) {
  animator_->SetBool("Walk", true);
  // The frame that takes the transition enters Walk at time 0, so it still shows walk0 and the
  // count below starts from there.
  Frames(1);
  EXPECT_EQ(animator_->CurrentState(), "Walk");
  EXPECT_EQ(Shown(), "walk0");
  // 10 fps against 20 frames per second: a new frame every second update.
  const char* expected[] = {"walk0", "walk1", "walk1", "walk2", "walk2", "walk3", "walk3", "walk0"};
  // The first pass puts Walk at 0.05 s, still frame 0, and the second at 0.1 s, frame 1. The
  // eighth reaches 0.4 s, the length of all four frames, and wraps round to walk0.
  for (const char* frame : expected) {
    Frames(1);
    EXPECT_EQ(Shown(), frame) << "at " << Time::GameTime();
  }
  animator_->SetBool("Walk", false);
  Frames(1);
  EXPECT_EQ(animator_->CurrentState(), "Idle");
  EXPECT_EQ(Shown(), "idle");
}

TEST_F(AnimatorTest, ATriggerFiresOneTransitionAndIsConsumed) {
  animator_->SetTrigger("Hit");
  Frames(1);
  EXPECT_EQ(animator_->CurrentState(), "Hit");
  EXPECT_EQ(Shown(), "hit0");
  // Hit lasts 0.2 s; it then leaves by exit time, and the consumed trigger
  // does not bring it back.
  Frames(4);
  EXPECT_EQ(animator_->CurrentState(), "Idle");
  Frames(10);
  EXPECT_EQ(animator_->CurrentState(), "Idle");
  // A reset trigger never fires.
  animator_->SetTrigger("Hit");
  animator_->ResetTrigger("Hit");
  Frames(2);
  EXPECT_EQ(animator_->CurrentState(), "Idle");
}

TEST_F(AnimatorTest, AnyStateDoesNotRestartTheStateItLeadsTo) {
  animator_->SetTrigger("Hit");
  Frames(3);  // entered at 0 s, then 0.05 and 0.1 s in
  EXPECT_EQ(Shown(), "hit1");
  animator_->SetTrigger("Hit");
  Frames(1);
  EXPECT_EQ(Shown(), "hit1") << "no self transition: the running Hit goes on";
  // Hit stood at 0.15 s, so the first of these frames brings it to 0.2 s and ends it. The trigger
  // set during Hit was not consumed, as no transition used it, and the second frame leaves time
  // for it to lead back from Idle.
  Frames(2);
  // Hit went back to Idle; the trigger that waited fires now.
  EXPECT_EQ(animator_->CurrentState(), "Hit");
}

struct SpeedCase {
  const char* name;
  float speed;
  float timeScale;
  int frames;
  const char* expected;
};

class AnimatorSpeedTest : public AnimatorTest, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(AnimatorSpeedTest, PlaybackSpeedAndTimeScaleScaleTheFrames) {
  const SpeedCase& c = GetParam();
  animator_->SetBool("Walk", true);
  Frames(1);
  ASSERT_EQ(animator_->CurrentState(), "Walk");
  animator_->SetSpeed(c.speed);
  Time::SetTimeScale(c.timeScale);
  // Animation time is frames x 0.05 x speed x time scale. Four frames give 0.2 s and walk2 at
  // normal speed, 0.1 s and walk1 at half. Double speed reaches 0.4 s, a full loop, and so shows
  // walk0 again.
  Frames(c.frames);
  EXPECT_EQ(Shown(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, AnimatorSpeedTest,
                         ::testing::Values(SpeedCase{"Normal", 1.0f, 1.0f, 4, "walk2"},
                                           SpeedCase{"Double", 2.0f, 1.0f, 4, "walk0"},
                                           SpeedCase{"Half", 0.5f, 1.0f, 4, "walk1"},
                                           SpeedCase{"Stopped", 0.0f, 1.0f, 4, "walk0"},
                                           SpeedCase{"Paused", 1.0f, 0.0f, 4, "walk0"},
                                           SpeedCase{"SlowMotion", 1.0f, 0.5f, 4, "walk1"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnimatorTest, APausedClockFreezesTransitionsToo) {
  Time::SetTimeScale(0.0f);
  animator_->SetTrigger("Hit");
  Frames(3);
  EXPECT_EQ(animator_->CurrentState(), "Idle");
  Time::SetTimeScale(1.0f);
  // The trigger set under the stopped clock was kept, not lost, and fires on the first frame with
  // time running.
  Frames(1);
  EXPECT_EQ(animator_->CurrentState(), "Hit");
}

TEST_F(AnimatorTest, UnknownOrMistypedParametersWarnOncePerName) {
  Log::Capture log;
  animator_->SetBool("Run", true);
  animator_->SetBool("Run", false);
  animator_->SetTrigger("Jump");
  animator_->SetTrigger("Walk");  // a bool used as a trigger
  animator_->SetBool("Hit", true);  // a trigger used as a bool
  EXPECT_FALSE(animator_->GetBool("Run"));
  // Three calls name Run, two SetBool and one GetBool, yet they share one warning.
  EXPECT_EQ(log.Count(LogLevel::Warning, "'Run'"), 1);
  EXPECT_EQ(log.Count(LogLevel::Warning, "'Jump'"), 1);
  EXPECT_EQ(log.Count(LogLevel::Warning, "'Walk'"), 1);
  EXPECT_EQ(log.Count(LogLevel::Warning, "'Hit'"), 1);
  // Had SetTrigger on Walk or SetBool on Hit got through, this frame would have left Idle.
  Frames(1);
  EXPECT_EQ(animator_->CurrentState(), "Idle") << "a mistyped call changes nothing";
  // Another animator on the same controller does not repeat the warning.
  auto* other = GameObject::Create("Other")->AddComponent<Animator>();
  other->SetController("TestEnemy");
  other->SetBool("Run", true);
  EXPECT_EQ(log.Count(LogLevel::Warning, "'Run'"), 1);
}

TEST_F(AnimatorTest, ReactivationStartsOverFromTheDefaultState) {
  animator_->SetBool("Walk", true);
  animator_->SetBool("Alive", false);
  Frames(3);
  ASSERT_EQ(animator_->CurrentState(), "Walk");
  animator_->gameObject()->SetActive(false);
  animator_->gameObject()->SetActive(true);
  // No frame has run since the reactivation, so state, sprite and parameters have to be reset by
  // the SetActive calls. Alive returns to its declared default of true, not to false.
  EXPECT_EQ(animator_->CurrentState(), "Idle");
  EXPECT_EQ(Shown(), "idle");
  EXPECT_FALSE(animator_->GetBool("Walk"));
  EXPECT_TRUE(animator_->GetBool("Alive"));
}

TEST_F(AnimatorTest, ARendererAddedAfterTheAnimatorStillGetsTheFrame) {
  GameObject* go = GameObject::Create("Late");
  auto* animator = go->AddComponent<Animator>();
  animator->SetController("TestEnemy");
  auto* renderer = go->AddComponent<SpriteRenderer>();
  Frames(1);
  EXPECT_EQ(renderer->Sprite(), "idle") << "a one-frame state never changes frame, yet must show";
}

TEST_F(AnimatorTest, RefusesUnusableSpeeds) {
  Log::Capture log;
  animator_->SetSpeed(1.5f);
  animator_->SetSpeed(-1.0f);
  animator_->SetSpeed(std::numeric_limits<float>::infinity());
  // The last usable speed stays in force. Zero is not among the refused values: the Stopped case
  // above plays at 0.
  EXPECT_EQ(animator_->Speed(), 1.5f);
  EXPECT_EQ(log.Count(LogLevel::Warning, "refused"), 2);
}

// One faulty file: states and transitions are JSON fragments pasted into the second controller,
// and message is a piece of text the exception has to contain.
struct BadController {
  const char* name;
  const char* states;
  const char* transitions;
  const char* message;
};

class AnimatorFileErrorTest : public ::testing::TestWithParam<BadController> {};

TEST_P(AnimatorFileErrorTest, RefusesTheWholeFile) {
  const BadController& c = GetParam();
  // Fine is valid and comes first in the file, so a loader that registered controllers as it read
  // them would leave it behind when Broken fails.
  const std::string text = std::string(R"({ "controllers": [ { "name": "Fine", "states": [ { "name": "A" } ] },
    { "name": "Broken", "parameters": { "B": "Bool", "T": "Trigger" }, "states": )") +
                           c.states + R"(, "transitions": )" + c.transitions + "} ] }";
  halvorn_test::TempFolder folder;
  auto& registry = AnimatorControllerRegistry::Instance();
  const size_t before = registry.Count();
  try {
    registry.LoadFromFile(folder.Write("animators.json", text));
    // FAIL records the failure and returns from the test, so the checks after the try block run
    // only when the exception was thrown.
    FAIL() << "accepted: " << text;
  } catch (const FormatException& e) {
    EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
  }
  EXPECT_EQ(registry.Count(), before);
  EXPECT_EQ(registry.Find("Fine"), nullptr);
}

constexpr const char* kAB = R"([ { "name": "A", "frames": ["a"] }, { "name": "B2", "frames": ["b"] } ])";

// Each case holds a single fault, so the message can be tied to it; faulty transitions are paired
// with the sound states of kAB. The names become part of the test names, where GoogleTest accepts
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, AnimatorFileErrorTest,
    ::testing::Values(
        BadController{"NoStates", "[]", "[]", "'states' is empty"},
        BadController{"UnknownTarget", kAB, R"([ { "from": "A", "to": "C", "when": { "B": true } } ])", "names no state"},
        BadController{"UnknownParameter", kAB, R"([ { "from": "A", "to": "B2", "when": { "Z": true } } ])",
                      "undeclared parameter 'Z'"},
        BadController{"NeverEnding", kAB, R"([ { "from": "A", "to": "B2" } ])", "needs 'when' conditions or an 'exitTime'"},
        BadController{"FalseTrigger", kAB, R"([ { "from": "A", "to": "B2", "when": { "T": false } } ])",
                      "can only be tested for true"},
        BadController{"ZeroRate", R"([ { "name": "A", "frames": ["a"], "frameRate": 0 } ])", "[]",
                      "'frameRate' must be above zero"},
        BadController{"StateCalledAny", R"([ { "name": "Any" } ])", "[]", "other than 'Any'"},
        BadController{"Duplicate", R"([ { "name": "A" }, { "name": "A" } ])", "[]", "defined twice"},
        BadController{"MisspeltKey", R"([ { "name": "A", "frame": ["a"] } ])", "[]", "unknown key 'frame'"}),
    [](const auto& info) { return std::string(info.param.name); });

// The shipped controllers only show sprites that exist and answer to the
// parameter names the game's components set.
TEST(ShippedAnimators, UseDefinedSpritesAndTheGamesParameterNames) {
  SpriteRegistry sprites;
  sprites.LoadFromFile(AssetPath("sprites.json"));
  auto& registry = AnimatorControllerRegistry::Instance();
  registry.LoadFromFile(AssetPath("animators.json"));
  struct Expect {
    const char* controller;
    std::set<std::string> parameters;
  };
  // The check goes one way: a controller may declare more parameters than are listed here.
  const Expect expected[] = {
      {"CharacterChest", {"IsIdle"}},
      {"CharacterLegs", {"IsIdle"}},
      {"EnemyBody", {"WalkForward", "WalkSide", "OnDestroy", "OnCollision"}},
      {"EnemyShadow", {"WalkForward", "WalkSide", "OnDestroy", "OnCollision"}},
      {"BossBody", {"WalkForward", "WalkSide", "OnDestroy", "OnCollision", "OnSpawn"}},
      {"BossShadow", {"WalkForward", "WalkSide", "OnDestroy", "OnCollision"}},
      {"Cannon", {"Shoot"}},
  };
  for (const Expect& e : expected) {
    const AnimatorController* c = registry.Find(e.controller);
    // ASSERT rather than EXPECT, because c is dereferenced right below; the EXPECT checks after it
    // carry on, so one run lists all the names this controller lacks.
    ASSERT_NE(c, nullptr) << e.controller;
    // FindParameter gives an index, and a negative one stands for a name that is not declared.
    for (const std::string& p : e.parameters) EXPECT_GE(c->FindParameter(p), 0) << e.controller << " " << p;
    for (const AnimatorState& s : c->states)
      for (const std::string& frame : s.frames) EXPECT_TRUE(sprites.Contains(frame)) << e.controller << " " << frame;
  }
}

}  // namespace
