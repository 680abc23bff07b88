/*
 * Checks which collider pairs count as trigger contacts, when each side hears Enter and Exit, and
 * what happens when objects change or vanish around a contact. Tests typically build objects with
 * the fixture's helpers, run frames and compare the recorded strings, where A+B means that A heard
 * B's collider arrive and A-B that it left. Pairs last from step to step, so the pair count is
 * often checked beside the callbacks. Some tests change objects from inside a callback, and the
 * last group runs without a world or creates one late.
 */
#include "platform/physics/physics_world_2d.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/core/errors.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "tests/platform/physics/physics_fixture.h"

using namespace platform;
using namespace physics_test;

namespace {

// One side of a contact: no rigid body (static collider) or a body type.
enum class Side { None, Static, Kinematic, Dynamic };

struct RuleCase {
  Side a;
  bool aTrigger;
  // Goes to SetUseFullKinematicContacts, so it has no effect for Side::None, where no body is
  // added.
  bool aFull;
  Side b;
  bool bTrigger;
  bool bFull;
  bool reported;
};

// Yields names such as NoneTrigger_DynamicSolid. Googletest requires unique names, so two rows
// with the same six settings would clash.
std::string Describe(const RuleCase& c) {
  // Indexed by the value of Side, so the order has to match the enum.
  const char* names[] = {"None", "Static", "Kinematic", "Dynamic"};
  auto side = [&](Side s, bool trigger, bool full) {
    return std::string(names[static_cast<int>(s)]) + (trigger ? "Trigger" : "Solid") + (full ? "Full" : "");
  };
  return side(c.a, c.aTrigger, c.aFull) + "_" + side(c.b, c.bTrigger, c.bFull);
}

class TriggerRuleTest : public PhysicsTest, public ::testing::WithParamInterface<RuleCase> {
 protected:
  // Both sides sit at the origin with the same radius. They overlap from the first step, which
  // leaves the body and trigger rules as the only thing that decides the result.
  GameObject* MakeSide(const char* name, Side side, bool trigger, bool full) {
    GameObject* go = Make(name, {0.0f, 0.0f});
    if (side != Side::None) {
      const RigidbodyType2D type = side == Side::Static      ? RigidbodyType2D::Static
                                   : side == Side::Kinematic ? RigidbodyType2D::Kinematic
                                                             : RigidbodyType2D::Dynamic;
      Body(go, type, full);
    }
    Circle(go, 0.5f, trigger);
    return go;
  }
};

TEST_P(TriggerRuleTest, ReportsOnlyWhereMainstreamRulesSay) {
  const RuleCase& c = GetParam();
  MakeSide("A", c.a, c.aTrigger, c.aFull);
  MakeSide("B", c.b, c.bTrigger, c.bFull);
  // Further steps after the first would expose an Enter that is repeated while the overlap lasts.
  Frames(3);
  if (c.reported) {
    // A is told first in each reported row, whether the trigger is on A, on B or on both.
    EXPECT_EQ(Take(), (Events{"A+B", "B+A"}));
    EXPECT_EQ(World().TriggerPairCount(), 1);
  } else {
    EXPECT_EQ(Take(), Events{});
    EXPECT_EQ(World().TriggerPairCount(), 0);
  }
}

// Full contacts on either kinematic side are enough, as the row with only B set shows. They do not
// replace the need for a trigger: the last row sets them on both sides, has two solid colliders
// and expects nothing.
INSTANTIATE_TEST_SUITE_P(
    Rules, TriggerRuleTest,
    ::testing::Values(
        // Two static colliders never meet, trigger or not.
        RuleCase{Side::None, true, false, Side::None, true, false, false},
        RuleCase{Side::Static, true, false, Side::None, true, false, false},
        RuleCase{Side::Static, true, false, Side::Static, false, false, false},
        // A dynamic body meets everything, as long as one side is a trigger.
        RuleCase{Side::None, true, false, Side::Dynamic, false, false, true},
        RuleCase{Side::None, false, false, Side::Dynamic, true, false, true},
        RuleCase{Side::None, false, false, Side::Dynamic, false, false, false},
        RuleCase{Side::Static, true, false, Side::Dynamic, false, false, true},
        RuleCase{Side::Kinematic, false, false, Side::Dynamic, true, false, true},
        RuleCase{Side::Dynamic, true, false, Side::Dynamic, true, false, true},
        // Kinematic against static or kinematic: only with full kinematic contacts.
        RuleCase{Side::Kinematic, true, false, Side::None, false, false, false},
        RuleCase{Side::Kinematic, true, true, Side::None, false, false, true},
        RuleCase{Side::Kinematic, false, false, Side::None, true, false, false},
        RuleCase{Side::Kinematic, false, true, Side::None, true, false, true},
        RuleCase{Side::Kinematic, true, false, Side::Static, true, false, false},
        RuleCase{Side::Kinematic, true, true, Side::Static, true, false, true},
        RuleCase{Side::Kinematic, true, false, Side::Kinematic, true, false, false},
        RuleCase{Side::Kinematic, true, true, Side::Kinematic, false, false, true},
        RuleCase{Side::Kinematic, false, false, Side::Kinematic, true, true, true},
        RuleCase{Side::Kinematic, false, true, Side::Kinematic, false, true, false}),
    [](const ::testing::TestParamInfo<RuleCase>& info) { return Describe(info.param); });

TEST_F(PhysicsTest, CollidersOfOneRigidBodyNeverPair) {
  GameObject* a = Make("A", {0.0f, 0.0f});
  Body(a, RigidbodyType2D::Dynamic);
  Circle(a, 0.5f, true);
  Circle(a, 0.3f, false);
  // The child has no body of its own, so its box attaches to A's body and belongs to the same
  // group as A's two circles. All three overlap, and triggers on a dynamic body would otherwise
  // report.
  GameObject* child = GameObject::Create("Child", a->transform());
  Box(child, {1.0f, 1.0f}, true);
  Frames(3);
  EXPECT_EQ(Take(), Events{});
  EXPECT_EQ(World().TriggerPairCount(), 0);
}

TEST_F(PhysicsTest, CrossingATriggerEntersOnceAndExitsOnce) {
  GameObject* gate = Make("Gate", {0.0f, 0.0f});
  Box(gate, {0.2f, 2.0f}, true);
  GameObject* ball = Make("Ball", {-1.0f, 0.0f});
  Rigidbody2D* rb = Body(ball, RigidbodyType2D::Dynamic);
  Circle(ball, 0.1f, false);
  rb->SetVelocity({2.0f, 0.0f});  // 0.04 per step: about ten steps inside the gate

  Events all;
  std::vector<int> pairCounts;
  for (int i = 0; i < 60; ++i) {
    Frames(1);
    for (auto& e : Take()) all.push_back(e);
    // Entry i is taken after step i + 1, so entry 18 sees the ball at -1 + 19 x 0.04 = -0.24,
    // still outside, and entry 22 sees it at -0.08. The checks keep clear of steps 20 and 30,
    // where the edges just meet and rounding could decide either way.
    pairCounts.push_back(World().TriggerPairCount());
  }
  EXPECT_EQ(all, (Events{"Gate+Ball", "Ball+Gate", "Gate-Ball", "Ball-Gate"}));
  // The ball's edge reaches the gate's at x = -0.2 (step 20) and leaves it at x = 0.2 (step 30).
  EXPECT_EQ(pairCounts[18], 0);
  EXPECT_EQ(pairCounts[22], 1);
  EXPECT_EQ(pairCounts[28], 1);
  EXPECT_EQ(pairCounts[32], 0);
}

// How a contact can be taken away while it overlaps.
enum class Removal { DisableCollider, DeactivateObject, DestroyObject, DestroyCollider, DisableBody };

struct RemovalCase {
  Removal removal;
  bool removedSideHearsExit;  // a destroyed object hears nothing more
  bool comesBack;             // undoing the removal enters again
};

class TriggerRemovalTest : public PhysicsTest, public ::testing::WithParamInterface<RemovalCase> {};

TEST_P(TriggerRemovalTest, SendsOneExitWhileTheOtherSideIsStillValid) {
  const RemovalCase& c = GetParam();
  GameObject* zone = Make("Zone", {0.0f, 0.0f});
  CircleCollider2D* zoneCollider = Circle(zone, 1.0f, true);
  GameObject* mover = Make("Mover", {0.5f, 0.0f});
  // The zone has no body, so a kinematic mover pairs with it only because full contacts are on.
  Rigidbody2D* rb = Body(mover, RigidbodyType2D::Kinematic, true);
  CircleCollider2D* moverCollider = Circle(mover, 0.25f, false);
  Frames(2);
  ASSERT_EQ(Take(), (Events{"Zone+Mover", "Mover+Zone"}));

  // The zone's handler reads the other side while the exit is delivered.
  Collider2D* seenOther = nullptr;
  std::string seenName;
  // Set after the Enters have been consumed. Reading the name through the collider requires the
  // other object to be still usable while the Exit is delivered, even when it is being destroyed.
  zone->GetComponent<TriggerRecorder>()->onContact = [&](Collider2D* other, bool enter) {
    if (enter) return;
    seenOther = other;
    seenName = other->gameObject()->Name();
  };

  switch (c.removal) {
    case Removal::DisableCollider: moverCollider->SetEnabled(false); break;
    case Removal::DeactivateObject: mover->SetActive(false); break;
    case Removal::DestroyObject: Object::Destroy(mover); break;
    case Removal::DestroyCollider: Object::Destroy(moverCollider); break;
    case Removal::DisableBody: rb->SetEnabled(false); break;
  }
  Frames(1);  // destruction takes effect at the end of this frame
  Events expected{"Zone-Mover"};
  if (c.removedSideHearsExit) expected = {"Mover-Zone", "Zone-Mover"};
  Events got = Take();
  // Which side hears its Exit first is not part of this test, so both lists are sorted before they
  // are compared.
  std::sort(got.begin(), got.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(got, expected);
  // Only the pointer value is compared. In the destroy cases the collider must not be dereferenced
  // any more, which is why the handler copied the name.
  EXPECT_EQ(seenOther, moverCollider);
  EXPECT_EQ(seenName, "Mover");
  EXPECT_EQ(World().TriggerPairCount(), 0);

  Frames(3);
  // The Exit must not be repeated in later steps.
  EXPECT_EQ(Take(), Events{});
  if (!c.comesBack) return;
  switch (c.removal) {
    case Removal::DisableCollider: moverCollider->SetEnabled(true); break;
    case Removal::DeactivateObject: mover->SetActive(true); break;
    case Removal::DisableBody: rb->SetEnabled(true); break;
    default: break;
  }
  Frames(1);
  got = Take();
  std::sort(got.begin(), got.end());
  EXPECT_EQ(got, (Events{"Mover+Zone", "Zone+Mover"}));
  (void)zoneCollider;
}

// Destroying just the collider leaves the mover and its recorder alive, so it still hears its
// Exit; destroying the object silences it. Neither can be undone, so both rows skip the second
// half of the test.
INSTANTIATE_TEST_SUITE_P(Removals, TriggerRemovalTest,
                         ::testing::Values(RemovalCase{Removal::DisableCollider, true, true},
                                           RemovalCase{Removal::DeactivateObject, true, true},
                                           RemovalCase{Removal::DestroyObject, false, false},
                                           RemovalCase{Removal::DestroyCollider, true, false},
                                           RemovalCase{Removal::DisableBody, true, true}));

TEST_F(PhysicsTest, KinematicBodyMovedByItsTransformMeetsAStaticTrigger) {
  GameObject* wall = Make("Wall", {0.0f, 0.0f});
  Box(wall, {0.1f, 2.0f}, true);
  GameObject* walker = Make("Walker", {-1.0f, 0.0f});
  Body(walker, RigidbodyType2D::Kinematic, true);
  Circle(walker, 0.175f, true);
  Frames(1);
  Events all;
  for (int i = 0; i < 100; ++i) {
    Vector3 p = walker->transform()->Position();
    // Each frame adds 0.021, so 100 frames carry the walker from -1 to 1.1. Contact lasts while
    // |x| is below 0.05 + 0.175 = 0.225, a stretch of about 21 frames, so no single move can jump
    // over the wall.
    walker->transform()->SetPosition({p.x + 0.35f / 50.0f * 3.0f, p.y, 0.0f});
    Frames(1);
    for (auto& e : Take()) all.push_back(e);
  }
  EXPECT_EQ(all, (Events{"Wall+Walker", "Walker+Wall", "Wall-Walker", "Walker-Wall"}));
}

TEST_F(PhysicsTest, KinematicBodyMovedByItsVelocityFollowsInItsTransformAndMeetsTriggers) {
  GameObject* wall = Make("Wall", {0.0f, 0.0f});
  Box(wall, {0.1f, 2.0f}, true);
  GameObject* walker = Make("Walker", {-1.0f, 0.0f});
  Rigidbody2D* rb = Body(walker, RigidbodyType2D::Kinematic, true);
  Circle(walker, 0.1f, true);
  rb->SetVelocity({1.0f, 0.0f});
  // 50 steps of 0.02 s at speed 1 end at x = 0, in the middle of the wall, so there is an Enter
  // and no Exit yet.
  Frames(50);
  EXPECT_NEAR(walker->transform()->Position().x, 0.0f, 1e-4f);
  EXPECT_EQ(Take(), (Events{"Wall+Walker", "Walker+Wall"}));
}

TEST_F(PhysicsTest, CallbacksRunInsideTheFixedStepWithTheFixedDeltaTime) {
  GameObject* zone = Make("Zone", {0.0f, 0.0f});
  Circle(zone, 1.0f, true);
  // No real delta is negative, so the test also fails if no callback arrives.
  float seenDelta = -1.0f;
  zone->GetComponent<TriggerRecorder>()->onContact = [&](Collider2D*, bool) { seenDelta = Time::DeltaTime(); };
  Engine().App().targetFrameRate = 30;  // a frame delta of 1/30 differs from the step
  GameObject* ball = Make("Ball", {0.0f, 0.0f});
  Body(ball, RigidbodyType2D::Dynamic);
  Circle(ball, 0.1f, false);
  Frames(2);
  EXPECT_FLOAT_EQ(seenDelta, Time::FixedDeltaTime());
}

// A trigger at the origin and two bodies that begin to overlap it in the same
// step; whichever is told first switches the other off or destroys it.
class DeliveryChangeTest : public PhysicsTest {
 protected:
  // Gives both bodies the same handler, each aimed at the other, so the test does not depend on
  // which one is told first. acted_ lets the action run once, for the first Enter only.
  void Build(std::function<void(GameObject* other)> action) {
    Circle(Make("T", {0.0f, 0.0f}), 1.0f, true);
    a_ = Make("A", {0.2f, 0.0f});
    b_ = Make("B", {-0.2f, 0.0f});
    for (GameObject* go : {a_, b_}) {
      Body(go, RigidbodyType2D::Dynamic);
      Circle(go, 0.1f, false);
      GameObject* other = go == a_ ? b_ : a_;
      // The action is captured by copy because the handlers run long after Build and its parameter
      // are gone.
      go->GetComponent<TriggerRecorder>()->onContact = [this, other, action](Collider2D*, bool enter) {
        if (enter && !acted_) {
          acted_ = true;
          action(other);
        }
      };
    }
  }
  GameObject* a_ = nullptr;
  GameObject* b_ = nullptr;
  bool acted_ = false;
};

TEST_F(DeliveryChangeTest, ObjectDeactivatedBeforeItsEnterHearsNothingAndComesBackLater) {
  Build([](GameObject* other) { other->SetActive(false); });
  Frames(1);
  Events got = Take();
  ASSERT_EQ(got.size(), 2u);
  // The two entries belong to one pair, T's and the acting body's, in either order. Each starts
  // with its own object's name, so the entry that does not start with T names the body that acted.
  const std::string first = got[0][0] == 'T' ? got[1].substr(0, 1) : got[0].substr(0, 1);
  GameObject* silenced = first == "A" ? b_ : a_;
  const std::string name = silenced->Name();
  // The silenced body may appear on neither side: T must not hear of it either.
  for (const std::string& e : got) EXPECT_EQ(e.find(name), std::string::npos) << e;
  // Only T and the acting body remain a pair; the undelivered one is dropped, not kept for later.
  EXPECT_EQ(World().TriggerPairCount(), 1);
  Frames(2);
  EXPECT_EQ(Take(), Events{});

  silenced->SetActive(true);
  Frames(1);
  got = Take();
  std::sort(got.begin(), got.end());
  // Coming back counts as a new contact, so both sides get the Enter that was withheld before.
  EXPECT_EQ(got, (Events{name + "+T", "T+" + name}));
  EXPECT_EQ(World().TriggerPairCount(), 2);
}

TEST_F(DeliveryChangeTest, ObjectDestroyedBeforeItsEnterHearsNothingAndSendsNoExit) {
  Build([](GameObject* other) { Object::Destroy(other); });
  Frames(1);
  Events got = Take();
  // Destruction completes only at the end of the frame, yet the Enter is already withheld within
  // this step. As no Enter was heard, no Exit is owed afterwards.
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(World().TriggerPairCount(), 1);
  Frames(3);
  EXPECT_EQ(Take(), Events{});
}

TEST_F(PhysicsTest, HandlerThatDisablesItsOwnColliderGetsTheMatchingExit) {
  Circle(Make("T", {0.0f, 0.0f}), 1.0f, true);
  GameObject* ball = Make("Ball", {0.0f, 0.0f});
  Body(ball, RigidbodyType2D::Dynamic);
  CircleCollider2D* own = Circle(ball, 0.1f, false);
  ball->GetComponent<TriggerRecorder>()->onContact = [own](Collider2D*, bool enter) {
    // The collider goes off while its own pair is being delivered. Here the contact has already
    // been announced, so it must be closed with an Exit, unlike a body switched off before its
    // Enter.
    if (enter) own->SetEnabled(false);
  };
  Frames(1);
  Events got = Take();
  // The ball's Enter comes first or second; both sides hear one Enter and one Exit.
  std::sort(got.begin(), got.end());
  // In sorted order '+' comes before '-', so each Enter stands ahead of its Exit.
  EXPECT_EQ(got, (Events{"Ball+T", "Ball-T", "T+Ball", "T-Ball"}));
  EXPECT_EQ(World().TriggerPairCount(), 0);
}

TEST_F(PhysicsTest, PairsReportInTheOrderTheyWereFirstFound) {
  Circle(Make("T", {0.0f, 0.0f}), 0.5f, true);
  // Made first, found second: the order is by discovery, not by creation.
  GameObject* late = Make("Late", {5.0f, 0.0f});
  GameObject* early = Make("Early", {-5.0f, 0.0f});
  for (GameObject* go : {late, early}) {
    Body(go, RigidbodyType2D::Kinematic, true);
    Circle(go, 0.1f, true);
  }
  early->transform()->SetPosition({0.0f, 0.0f});
  Frames(1);
  // At 0.3 it overlaps T, whose reach is 0.5 + 0.1, but not Early, where 0.1 + 0.1 falls short.
  // That leaves exactly two pairs.
  late->transform()->SetPosition({0.3f, 0.0f});
  Frames(1);
  // The Enters came in separate steps and say nothing about order within a step, so they are
  // dropped. Both Exits below fall into one step, which shows the order of the pairs.
  Take();
  early->transform()->SetPosition({-5.0f, 0.0f});
  late->transform()->SetPosition({5.0f, 0.0f});
  Frames(1);
  EXPECT_EQ(Take(), (Events{"T-Early", "Early-T", "T-Late", "Late-T"}));
}

TEST_F(PhysicsTest, SameBuildGivesTheSameDeliveryOrder) {
  auto run = [this] {
    for (int i = 0; i < 12; ++i) {
      // A grid of four columns and three rows, 0.3 apart. Direct neighbours overlap because the
      // radii add up to 0.4, while diagonal ones, 0.42 apart, do not.
      GameObject* go = Make("K" + std::to_string(i), {static_cast<float>(i % 4) * 0.3f, static_cast<float>(i / 4) * 0.3f});
      Body(go, RigidbodyType2D::Kinematic, true);
      Circle(go, 0.2f, true);
    }
    Frames(1);
    return Take();
  };
  const Events first = run();
  // The grid has 9 horizontal and 8 vertical pairs, so 34 callbacks are expected. The check keeps
  // two nearly empty lists from passing as equal.
  ASSERT_GT(first.size(), 20u);
  // The world goes before the host whose engine it was built on, in the same order as the
  // fixture's TearDown. The second run then starts without objects left over from the first.
  world_.reset();
  host_.reset();
  HeadlessTest::SetUp();
  // Only the base SetUp was called, so the frame rate and the world have to be set up again by
  // hand.
  Engine().App().targetFrameRate = 50;
  world_ = std::make_unique<PhysicsWorld2D>(Engine());
  EXPECT_EQ(run(), first);
}

TEST_F(PhysicsTest, TriggersMeetEveryLayer) {
  World().SetLayerCollision(3, 4, false);
  GameObject* zone = Make("Zone", {0.0f, 0.0f});
  zone->SetLayer(3);
  Circle(zone, 1.0f, true);
  GameObject* ball = Make("Ball", {0.0f, 0.0f});
  ball->SetLayer(4);
  Body(ball, RigidbodyType2D::Dynamic);
  Circle(ball, 0.1f, false);
  Frames(1);
  // Both sides hear the Enter although layers 3 and 4 are set not to collide: the layer matrix
  // does not filter trigger pairs.
  EXPECT_EQ(Take().size(), 2u);
}

TEST_F(PhysicsTest, LayerMatrixIsSymmetricAndChecksItsArguments) {
  EXPECT_TRUE(World().LayersCollide(2, 9));
  World().SetLayerCollision(9, 2, false);
  EXPECT_FALSE(World().LayersCollide(2, 9));
  EXPECT_FALSE(World().LayersCollide(9, 2));
  EXPECT_TRUE(World().LayersCollide(2, 2));
  Log::Capture capture;
  World().SetLayerCollision(32, 0, false);
  World().SetLayerCollision(-1, 0, false);
  EXPECT_EQ(capture.Count(LogLevel::Error, "layers are 0 to 31"), 2);
  // A query with a layer out of range answers false.
  EXPECT_FALSE(World().LayersCollide(40, 0));
}

TEST_F(PhysicsTest, CountsEnabledBodiesAndInstallsItselfOncePerEngine) {
  EXPECT_EQ(PhysicsWorld2D::Current(), &World());
  GameObject* a = Make("A", {0.0f, 0.0f});
  Rigidbody2D* rb = Body(a, RigidbodyType2D::Dynamic);
  Body(Make("B", {3.0f, 0.0f}), RigidbodyType2D::Kinematic);
  EXPECT_EQ(World().BodyCount(), 2);
  rb->SetEnabled(false);
  // Disabling a body takes it out of the count at once, without a step.
  EXPECT_EQ(World().BodyCount(), 1);
  // The constructor throws while another world is installed on the engine, and the failed attempt
  // must leave Current pointing at the first one.
  EXPECT_THROW(PhysicsWorld2D second{Engine()}, InvalidOperationException);
  EXPECT_EQ(PhysicsWorld2D::Current(), &World());
}

// Derives from the headless fixture directly, so no physics world exists unless a test makes one.
class NoWorldTest : public halvorn_test::HeadlessTest {};

TEST_F(NoWorldTest, CollidersAndBodiesWithoutAWorldLogOneErrorEachAndDoNothing) {
  Log::Capture capture;
  GameObject* go = GameObject::Create("Lonely");
  go->AddComponent<Rigidbody2D>()->SetVelocity({1.0f, 0.0f});
  CircleCollider2D* c = go->AddComponent<CircleCollider2D>();
  go->SetActive(false);
  go->SetActive(true);
  Host().RunFrames(10);
  // One error comes from the body and one from the collider. Switching the object off and on and
  // running ten frames must not log them again.
  EXPECT_EQ(capture.Count(LogLevel::Error, "has no PhysicsWorld2D"), 2);
  EXPECT_EQ(go->transform()->Position().x, 0.0f);
  // Finding the attached body does not depend on a world.
  EXPECT_EQ(c->AttachedRigidbody(), go->GetComponent<Rigidbody2D>());
}

TEST_F(NoWorldTest, AWorldMadeLaterTakesInWhatIsAlreadyEnabled) {
  std::vector<std::string> log;
  Log::Capture capture;
  GameObject* zone = GameObject::Create("Zone");
  zone->AddComponent<TriggerRecorder>(&log);
  zone->AddComponent<CircleCollider2D>()->SetIsTrigger(true);
  GameObject* ball = GameObject::Create("Ball");
  // This world keeps its own gravity setting, unlike the fixture's, so the ball opts out of it to
  // stay in place.
  ball->AddComponent<Rigidbody2D>()->SetGravityScale(0.0f);
  ball->AddComponent<CircleCollider2D>();
  {
    // Lives in an inner block so that its destructor runs while the zone and the ball still exist.
    PhysicsWorld2D world(Engine());
    EXPECT_EQ(world.BodyCount(), 1);
    Host().RunFrames(3);
    // Only the zone has a recorder, so one entry stands for the whole contact.
    EXPECT_EQ(log, (Events{"Zone+Ball"}));
  }
  // The world is gone; the objects live on without it.
  Host().RunFrames(3);
  Object::Destroy(ball);
  Host().RunFrames(1);
  // Neither the end of the world nor the later destruction of the ball adds an Exit.
  EXPECT_EQ(log.size(), 1u);
}

}  // namespace
