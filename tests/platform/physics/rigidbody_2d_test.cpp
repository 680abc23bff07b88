/*
 * Drives Rigidbody2D through a physics world stepped by hand and compares velocity, position and
 * angle with values worked out on paper. Most tests build a solid dynamic circle with Ball, then
 * advance time with World().FixedStep(STEP) for one step or Frames(n) for n frames of 0.02 s.
 * Tests about falling set gravity first; the force tests count on there being none. The tests that
 * alter the floor or the layers let the ball settle beforehand, since they check that a resting
 * body starts to move again.
 */
#include "platform/physics/rigidbody_2d.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/log.h"
#include "tests/platform/physics/physics_fixture.h"

using namespace platform;
using namespace physics_test;

namespace {

class RigidbodyTest : public PhysicsTest {
 protected:
  // Builds a dynamic body with a solid circle; the false passed to Circle means it is not a
  // trigger, so it can rest on a floor. The layer is left at its default, which the layer tests
  // count on being 0.
  Rigidbody2D* Ball(Vector2 position, float radius, float mass) {
    GameObject* go = Make("Ball", position);
    Rigidbody2D* rb = Body(go, RigidbodyType2D::Dynamic);
    rb->SetMass(mass);
    Circle(go, radius, false);
    return rb;
  }
};

struct ForceCase {
  float mass;
  float radius;  // mass does not depend on the collider's size
  Vector2 force;
};

class ForceTest : public RigidbodyTest, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(ForceTest, ContinuousForceChangesVelocityByForceOverMassTimesOneStep) {
  const ForceCase& c = GetParam();
  Rigidbody2D* rb = Ball({0.0f, 0.0f}, c.radius, c.mass);
  rb->AddForce(c.force);
  EXPECT_EQ(rb->Velocity(), Vector2(0.0f, 0.0f));  // nothing before the step
  World().FixedStep(STEP);
  // For force (-3, 4) on mass 0.5 this is (-6, 8) times 0.02 s, a change of (-0.12, 0.16).
  const Vector2 expected = c.force / c.mass * STEP;
  EXPECT_NEAR(rb->Velocity().x, expected.x, 1e-5f);
  EXPECT_NEAR(rb->Velocity().y, expected.y, 1e-5f);
  // The force acted over that one step only.
  World().FixedStep(STEP);
  EXPECT_NEAR(rb->Velocity().x, expected.x, 1e-5f);
  EXPECT_NEAR(rb->Velocity().y, expected.y, 1e-5f);
}

TEST_P(ForceTest, ImpulseChangesVelocityByForceOverMassAtOnce) {
  const ForceCase& c = GetParam();
  Rigidbody2D* rb = Ball({0.0f, 0.0f}, c.radius, c.mass);
  rb->AddForce(c.force, ForceMode2D::Impulse);
  // No step length appears here: force (-3, 4) on mass 0.5 gives (-6, 8) as soon as AddForce
  // returns, and the step below then moves the ball by that velocity times STEP.
  const Vector2 expected = c.force / c.mass;
  EXPECT_NEAR(rb->Velocity().x, expected.x, 1e-5f);
  EXPECT_NEAR(rb->Velocity().y, expected.y, 1e-5f);
  World().FixedStep(STEP);
  EXPECT_NEAR(rb->transform()->Position().x, expected.x * STEP, 1e-5f);
}

// The first two cases differ in radius alone, 0.1 against 2, and must give the same velocity. They
// would part if attaching the collider replaced the set mass by one based on its area.
INSTANTIATE_TEST_SUITE_P(Masses, ForceTest,
                         ::testing::Values(ForceCase{1.0f, 0.1f, {25.0f, 0.0f}}, ForceCase{1.0f, 2.0f, {25.0f, 0.0f}},
                                           ForceCase{0.5f, 0.175f, {-3.0f, 4.0f}},
                                           ForceCase{4.0f, 0.325f, {0.0f, -10.0f}}));

TEST_F(RigidbodyTest, ForcesOnKinematicAndStaticBodiesDoNothing) {
  for (RigidbodyType2D type : {RigidbodyType2D::Kinematic, RigidbodyType2D::Static}) {
    Rigidbody2D* rb = Ball({0.0f, 0.0f}, 0.1f, 1.0f);
    rb->SetBodyType(type);
    rb->AddForce({5.0f, 0.0f});
    rb->AddForce({5.0f, 0.0f}, ForceMode2D::Impulse);
    rb->AddTorque(5.0f);
    World().FixedStep(STEP);
    EXPECT_EQ(rb->Velocity(), Vector2(0.0f, 0.0f));
    EXPECT_EQ(rb->AngularVelocity(), 0.0f);
  }
}

class GravityScaleTest : public RigidbodyTest, public ::testing::WithParamInterface<float> {};

TEST_P(GravityScaleTest, FallsWithGravityTimesItsScale) {
  const float scale = GetParam();
  World().SetGravity({0.0f, -9.81f});
  Rigidbody2D* rb = Ball({0.0f, 5.0f}, 0.1f, 3.0f);
  rb->SetGravityScale(scale);
  Frames(25);  // half a second
  EXPECT_NEAR(rb->Velocity().y, -9.81f * scale * 0.5f, 1e-3f);
  // Semi-implicit Euler: the drop is g s h^2 n(n+1)/2.
  const float drop = 9.81f * scale * STEP * STEP * 25.0f * 26.0f / 2.0f;
  // With scale 1 the drop is 9.81 x 0.0004 x 325 = 1.2753, so y ends near 3.7247. The exact
  // parabola would give 1.22625, and the tolerance is tight enough to tell the two apart.
  EXPECT_NEAR(rb->transform()->Position().y, 5.0f - drop, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Scales, GravityScaleTest, ::testing::Values(0.0f, 1.0f, 2.0f));

struct FloorCase {
  int floorLayer;
  bool rests;
};

class FloorTest : public RigidbodyTest, public ::testing::WithParamInterface<FloorCase> {};

TEST_P(FloorTest, DynamicCircleRestsOnAFloorOfItsLayerAndFallsThroughOthers) {
  const FloorCase& c = GetParam();
  World().SetGravity({0.0f, -9.81f});
  World().SetLayerCollision(0, 8, false);
  GameObject* floor = Make("Floor", {0.0f, 0.0f});
  floor->SetLayer(c.floorLayer);
  Box(floor, {4.0f, 0.2f}, false);
  Rigidbody2D* rb = Ball({0.3f, 1.0f}, 0.1f, 1.0f);
  Frames(150);
  const float y = rb->transform()->Position().y;
  if (c.rests) {
    // The box is 0.2 high and centred on y = 0, so its top is at 0.1 and a ball of radius 0.1
    // rests with its centre at 0.2.
    EXPECT_NEAR(y, 0.2f, 0.02f);  // the floor's top plus the radius
    EXPECT_NEAR(rb->Velocity().y, 0.0f, 0.05f);
  } else {
    EXPECT_LT(y, -5.0f);
  }
  EXPECT_EQ(Take(), Events{});  // solid contacts are not trigger contacts
}

INSTANTIATE_TEST_SUITE_P(Layers, FloorTest, ::testing::Values(FloorCase{0, true}, FloorCase{8, false}));

class LayerChangeTest : public RigidbodyTest, public ::testing::WithParamInterface<bool> {};

TEST_P(LayerChangeTest, RestingBodyFallsOnceItsLayersStopColliding) {
  const bool moveTheFloor = GetParam();
  World().SetGravity({0.0f, -9.81f});
  GameObject* floor = Make("Floor", {0.0f, 0.0f});
  Box(floor, {4.0f, 0.2f}, false);
  Rigidbody2D* rb = Ball({0.0f, 0.5f}, 0.1f, 1.0f);
  Frames(200);  // asleep on the floor
  ASSERT_NEAR(rb->transform()->Position().y, 0.2f, 0.02f);
  if (moveTheFloor) {
    // While the floor is still on layer 0 this leaves its contact with the ball alone, so it is
    // the SetLayer call after it that has to wake the ball.
    World().SetLayerCollision(0, 5, false);
    floor->SetLayer(5);
  } else {
    // Ball and floor share layer 0 here, so the change to the layer table alone has to end the
    // contact and wake the ball.
    World().SetLayerCollision(0, 0, false);
  }
  Frames(50);
  EXPECT_LT(rb->transform()->Position().y, -0.5f);
}

INSTANTIATE_TEST_SUITE_P(Changes, LayerChangeTest, ::testing::Values(true, false));

TEST_F(RigidbodyTest, RestingBodyWakesWhenItsFloorIsTakenAway) {
  World().SetGravity({0.0f, -9.81f});
  GameObject* floor = Make("Floor", {0.0f, 0.0f});
  BoxCollider2D* floorCollider = Box(floor, {4.0f, 0.2f}, false);
  Rigidbody2D* rb = Ball({0.0f, 0.5f}, 0.1f, 1.0f);
  Frames(200);  // long enough for Box2D to put it to sleep
  ASSERT_NEAR(rb->transform()->Position().y, 0.2f, 0.02f);
  // Only the collider is switched off; the floor object stays active. A sleeping body is not
  // simulated, so without a wake-up the ball would hang at 0.2.
  floorCollider->SetEnabled(false);
  Frames(50);
  EXPECT_LT(rb->transform()->Position().y, -0.5f);
}

TEST_F(RigidbodyTest, TeleportedFloorWakesWhatRestsOnIt) {
  World().SetGravity({0.0f, -9.81f});
  GameObject* floor = Make("Floor", {0.0f, 0.0f});
  Box(floor, {4.0f, 0.2f}, false);
  Rigidbody2D* rb = Ball({0.0f, 0.5f}, 0.1f, 1.0f);
  Frames(200);
  ASSERT_NEAR(rb->transform()->Position().y, 0.2f, 0.02f);
  // The floor is 4 wide, so it now covers x from 8 to 12 and leaves nothing under the ball at x =
  // 0.
  floor->transform()->SetPosition({10.0f, 0.0f});
  Frames(50);
  EXPECT_LT(rb->transform()->Position().y, -0.5f);
}

TEST_F(RigidbodyTest, SettingsMadeBeforeTheBodyExistsAreKept) {
  GameObject* go;
  Rigidbody2D* rb;
  {
    // No physics body exists while build is in scope, so the setters below can only record their
    // values. The body is made from them when the scope closes, which is why the count goes from 0
    // to 1.
    Engine::Construction build;
    go = GameObject::Create("Walker");
    rb = go->AddComponent<Rigidbody2D>();
    rb->SetBodyType(RigidbodyType2D::Kinematic);
    rb->SetUseFullKinematicContacts(true);
    rb->SetVelocity({0.5f, 0.0f});
    rb->SetAngularVelocity(90.0f);
    rb->SetGravityScale(3.0f);
    rb->SetMass(2.5f);
    go->AddComponent<CircleCollider2D>()->SetRadius(0.2f);
    EXPECT_EQ(World().BodyCount(), 0);
  }
  EXPECT_EQ(World().BodyCount(), 1);
  EXPECT_TRUE(rb->IsKinematic());
  EXPECT_TRUE(rb->UseFullKinematicContacts());
  EXPECT_EQ(rb->Velocity(), Vector2(0.5f, 0.0f));
  EXPECT_FLOAT_EQ(rb->AngularVelocity(), 90.0f);
  EXPECT_EQ(rb->GravityScale(), 3.0f);
  EXPECT_EQ(rb->Mass(), 2.5f);
  Frames(50);
  EXPECT_NEAR(go->transform()->Position().x, 0.5f, 1e-4f);
  EXPECT_NEAR(go->transform()->EulerAngles().z, 90.0f, 1e-2f);
}

TEST_F(RigidbodyTest, ForcesAddedBeforeTheBodyExistsActWhenItIsMade) {
  Rigidbody2D* rb;
  {
    Engine::Construction build;
    GameObject* go = GameObject::Create("Coin");
    rb = go->AddComponent<Rigidbody2D>();
    rb->SetMass(2.0f);
    rb->AddForce({0.0f, 4.0f}, ForceMode2D::Impulse);
    rb->AddForce({2.0f, 0.0f});
  }
  // The impulse has acted by the time the scope closes, 4 / 2 = 2, with no step run. The
  // continuous force waits for the step and adds 2 / 2 x 0.02 = 0.02 to x.
  EXPECT_NEAR(rb->Velocity().y, 2.0f, 1e-5f);
  World().FixedStep(STEP);
  EXPECT_NEAR(rb->Velocity().x, 2.0f / 2.0f * STEP, 1e-5f);
}

TEST_F(RigidbodyTest, DisablingABodyDropsItsMotionButKeepsItsSettings) {
  Rigidbody2D* rb = Ball({0.0f, 0.0f}, 0.1f, 2.0f);
  rb->SetGravityScale(0.5f);
  rb->SetVelocity({1.0f, 2.0f});
  rb->SetAngularVelocity(30.0f);
  Frames(5);
  rb->gameObject()->SetActive(false);
  rb->gameObject()->SetActive(true);
  EXPECT_EQ(rb->Velocity(), Vector2(0.0f, 0.0f));
  EXPECT_EQ(rb->AngularVelocity(), 0.0f);
  EXPECT_EQ(rb->Mass(), 2.0f);
  EXPECT_EQ(rb->GravityScale(), 0.5f);
  const Vector3 before = rb->transform()->Position();
  Frames(5);
  EXPECT_EQ(rb->transform()->Position(), before);
}

TEST_F(RigidbodyTest, SwitchingBetweenKinematicAndDynamicKeepsTheVelocity) {
  World().SetGravity({0.0f, -9.81f});
  GameObject* go = Make("Enemy", {0.0f, 0.0f});
  Rigidbody2D* rb = Body(go, RigidbodyType2D::Kinematic, true);
  Circle(go, 0.175f, true);  // trigger only, as the game's enemies
  rb->SetVelocity({0.35f, 0.0f});
  Frames(10);
  EXPECT_NEAR(go->transform()->Position().x, 0.07f, 1e-5f);
  EXPECT_EQ(go->transform()->Position().y, 0.0f);  // kinematic: no gravity
  rb->SetIsKinematic(false);
  EXPECT_EQ(rb->Velocity(), Vector2(0.35f, 0.0f));
  Frames(10);
  EXPECT_LT(go->transform()->Position().y, -0.1f);
  EXPECT_NEAR(rb->Velocity().x, 0.35f, 1e-5f);
  rb->SetIsKinematic(true);
  const Vector2 v = rb->Velocity();
  Frames(10);
  // The velocity reached in the fall, about -1.96 in y, is kept as it was: gravity adds nothing
  // once the body is kinematic again.
  EXPECT_EQ(rb->Velocity(), v);
}

TEST_F(RigidbodyTest, TransformMovedByCodeTeleportsTheBody) {
  Rigidbody2D* rb = Ball({0.0f, 0.0f}, 0.1f, 1.0f);
  rb->SetVelocity({1.0f, 0.0f});
  Frames(5);
  rb->transform()->SetPosition({-3.0f, 2.0f, 0.5f});
  Frames(1);
  const Vector3 p = rb->transform()->Position();
  // The move is taken over before the step, which then adds one step of the old velocity: -3 +
  // 0.02 = -2.98.
  EXPECT_NEAR(p.x, -3.0f + STEP, 1e-5f);
  EXPECT_EQ(p.y, 2.0f);
  EXPECT_EQ(p.z, 0.5f);  // depth is the game's, never the physics'
  EXPECT_EQ(rb->Velocity(), Vector2(1.0f, 0.0f));
}

TEST_F(RigidbodyTest, TorqueTurnsTheTransformUnlessRotationIsFrozen) {
  for (bool frozen : {false, true}) {
    Rigidbody2D* rb = Ball({frozen ? 5.0f : -5.0f, 0.0f}, 0.1f, 1.0f);
    rb->SetFreezeRotation(frozen);
    rb->AddTorque(5.0f);
    rb->AddTorque(0.01f, ForceMode2D::Impulse);
    Frames(10);
    if (frozen) {
      EXPECT_EQ(rb->transform()->EulerAngles().z, 0.0f);
      EXPECT_EQ(rb->AngularVelocity(), 0.0f);
    } else {
      EXPECT_GT(rb->AngularVelocity(), 0.0f);
      EXPECT_GT(rb->transform()->EulerAngles().z, 0.0f);
    }
  }
}

TEST_F(RigidbodyTest, BadValuesAreRefusedOrClampedWithALogLine) {
  Rigidbody2D* rb = Ball({0.0f, 0.0f}, 0.1f, 1.0f);
  rb->SetVelocity({1.0f, 0.0f});
  Log::Capture capture;
  rb->SetVelocity({NAN, 0.0f});
  rb->AddForce({INFINITY, 0.0f});
  rb->SetGravityScale(NAN);
  rb->SetMass(NAN);
  // One error for each refused call: velocity, force, gravity scale and mass. The old values then
  // have to be unchanged.
  EXPECT_EQ(capture.Count(LogLevel::Error, "must be finite"), 4);
  EXPECT_EQ(rb->Velocity(), Vector2(1.0f, 0.0f));
  EXPECT_EQ(rb->GravityScale(), 1.0f);
  EXPECT_EQ(rb->Mass(), 1.0f);
  rb->SetMass(0.0f);
  EXPECT_EQ(capture.Count(LogLevel::Warning, "minimum mass"), 1);
  EXPECT_EQ(rb->Mass(), Rigidbody2D::MIN_MASS);
  rb->SetMass(-2.0f);
  EXPECT_EQ(rb->Mass(), Rigidbody2D::MIN_MASS);
  // A step would spread a NaN or infinity kept from the refused calls into the position.
  World().FixedStep(STEP);
  EXPECT_TRUE(std::isfinite(rb->transform()->Position().x));
}

}  // namespace
