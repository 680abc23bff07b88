/*
 * Checks how colliders find their body, follow and scale with their transforms, and take changes
 * to shape or trigger state. Tests place a shape, usually named Zone, step the world, and read the
 * callback strings left by the fixture's recorders. The geometry cases put a tiny dynamic probe
 * just inside or just outside an expected edge and ask whether it heard an Enter.
 */
#include "platform/physics/collider_2d.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/core/log.h"
#include "tests/platform/physics/physics_fixture.h"

using namespace platform;
using namespace physics_test;

namespace {

class ColliderTest : public PhysicsTest {
 protected:
  // A small dynamic probe at `position`: reports whether it overlaps anything.
  GameObject* Probe(Vector2 position) {
    GameObject* go = Make("Probe", position);
    Body(go, RigidbodyType2D::Dynamic);
    // The radius is small against the 0.05 margins of the edge cases, so the probe acts almost as
    // a point.
    Circle(go, 0.01f, false);
    return go;
  }
  // True only when the Enter arrives in this one frame, since Take empties the log. During an
  // unbroken overlap a second call returns false, so a test has to part the shapes before it can
  // expect true again.
  bool Touches() {
    Frames(1);
    const Events e = Take();
    return std::find(e.begin(), e.end(), "Probe+Zone") != e.end();
  }
};

TEST_F(ColliderTest, AttachedRigidbodyIsTheNearestOneUpTheHierarchy) {
  GameObject* root = Make("Root", {0.0f, 0.0f});
  Rigidbody2D* rootBody = Body(root, RigidbodyType2D::Kinematic);
  GameObject* mid = GameObject::Create("Mid", root->transform());
  GameObject* leaf = GameObject::Create("Leaf", mid->transform());
  CircleCollider2D* onRoot = Circle(root, 0.1f, true);
  CircleCollider2D* onLeaf = Circle(leaf, 0.1f, true);
  GameObject* loose = Make("Loose", {5.0f, 0.0f});
  CircleCollider2D* onLoose = Circle(loose, 0.1f, true);
  EXPECT_EQ(onRoot->AttachedRigidbody(), rootBody);
  EXPECT_EQ(onLeaf->AttachedRigidbody(), rootBody);
  EXPECT_EQ(onLoose->AttachedRigidbody(), nullptr);

  // A body added in between takes the leaf; destroying it hands the leaf back.
  Rigidbody2D* midBody = Body(mid, RigidbodyType2D::Dynamic);
  EXPECT_EQ(onLeaf->AttachedRigidbody(), midBody);
  // Destroy takes effect at the end of a frame, so one has to run before the leaf falls back to
  // the root's body. Adding the body above needed no frame.
  Object::Destroy(midBody);
  Frames(1);
  EXPECT_EQ(onLeaf->AttachedRigidbody(), rootBody);

  // Re-parenting is noticed at the next step.
  leaf->transform()->SetParent(nullptr);
  Frames(1);
  EXPECT_EQ(onLeaf->AttachedRigidbody(), nullptr);
  loose->transform()->SetParent(root->transform());
  Frames(1);
  EXPECT_EQ(onLoose->AttachedRigidbody(), rootBody);
}

TEST_F(ColliderTest, ChildCollidersMoveWithTheirBody) {
  Circle(Make("Zone", {0.0f, 0.0f}), 0.2f, true);
  GameObject* carrier = Make("Carrier", {-1.0f, 0.0f});
  Rigidbody2D* rb = Body(carrier, RigidbodyType2D::Dynamic);
  // Created without Make, so the arm has no recorder; it shows up in the log only as the other
  // side of Zone's callback.
  GameObject* arm = GameObject::Create("Arm", carrier->transform());
  arm->transform()->SetLocalPosition({0.5f, 0.0f, 0.0f});
  Circle(arm, 0.1f, false);
  rb->SetVelocity({1.0f, 0.0f});
  Events all;
  for (int i = 0; i < 30; ++i) {
    Frames(1);
    for (auto& e : Take()) all.push_back(e);
  }
  // The arm reaches the zone when the carrier is near x = -0.8, long before the carrier would.
  ASSERT_FALSE(all.empty());
  // Each object hears of the other's collider: the zone of the arm's.
  EXPECT_EQ(all.front(), "Zone+Arm");
  // 30 steps of 0.02 s at speed 1 cover 0.6, from -1 to -0.4, so touching the trigger has not
  // slowed the carrier.
  EXPECT_NEAR(carrier->transform()->Position().x, -0.4f, 1e-4f);
}

struct ScaleCase {
  Vector3 scale;
  float rotation;
  Vector2 probe;
  bool touches;
};

class CircleScaleTest : public ColliderTest, public ::testing::WithParamInterface<ScaleCase> {};

// With scale (2, -3) the radius is 0.5 x 3 = 1.5 and the centre sits at x = 2, so the right edge
// is at 3.5: a probe at 3.45 touches and one at 3.55 does not. A negative x scale mirrors the
// offset to the other side, while the radius stays positive.
TEST_P(CircleScaleTest, RadiusAndOffsetScaleWithTheLossyScale) {
  const ScaleCase& c = GetParam();
  GameObject* parent = GameObject::Create("Parent");
  // The scale is split, x on the parent and y on the zone, so the collider must combine the chain
  // and not just read its own local scale.
  parent->transform()->SetLocalScale({c.scale.x, 1.0f, 1.0f});
  parent->transform()->SetLocalEulerAngles({0.0f, 0.0f, c.rotation});
  GameObject* zone = Make("Zone", {0.0f, 0.0f});
  zone->transform()->SetParent(parent->transform(), false);
  zone->transform()->SetLocalScale({1.0f, c.scale.y, 1.0f});
  CircleCollider2D* circle = Circle(zone, 0.5f, true);
  circle->SetOffset({1.0f, 0.0f});
  Probe(c.probe);
  EXPECT_EQ(Touches(), c.touches);
}

// Radius 0.5 x max(|sx|, |sy|); the offset (1, 0) x scale, turned with the transform.
INSTANTIATE_TEST_SUITE_P(Scales, CircleScaleTest,
                         ::testing::Values(ScaleCase{{2.0f, -3.0f, 1.0f}, 0.0f, {2.0f + 1.45f, 0.0f}, true},
                                           ScaleCase{{2.0f, -3.0f, 1.0f}, 0.0f, {2.0f + 1.55f, 0.0f}, false},
                                           ScaleCase{{-2.0f, 1.0f, 1.0f}, 0.0f, {-2.0f - 0.95f, 0.0f}, true},
                                           ScaleCase{{-2.0f, 1.0f, 1.0f}, 0.0f, {2.0f, 0.0f}, false},
                                           ScaleCase{{1.0f, 1.0f, 1.0f}, 90.0f, {0.0f, 1.45f}, true},
                                           ScaleCase{{1.0f, 1.0f, 1.0f}, 90.0f, {1.0f, 0.0f}, false}));

TEST_F(ColliderTest, BoxSizeScalesPerAxisAndTurnsWithItsObject) {
  GameObject* zone = Make("Zone", {0.0f, 0.0f});
  zone->transform()->SetLocalScale({2.0f, 0.5f, 1.0f});
  Box(zone, {1.0f, 1.0f}, true);  // 2 wide, 0.5 high
  GameObject* probe = Probe({0.95f, 0.0f});
  EXPECT_TRUE(Touches());
  // The half height is 0.25, so a probe at 0.3 clears the top face. Leaving here is also what lets
  // the next Touches see a fresh Enter.
  probe->transform()->SetPosition({0.0f, 0.3f});
  EXPECT_FALSE(Touches());
  zone->transform()->SetLocalEulerAngles({0.0f, 0.0f, 90.0f});  // now 0.5 wide, 2 high
  EXPECT_TRUE(Touches());
  probe->transform()->SetPosition({0.3f, 0.0f});
  EXPECT_FALSE(Touches());
}

TEST_F(ColliderTest, ShapeChangesTakeEffectAtTheNextStep) {
  GameObject* zone = Make("Zone", {0.0f, 0.0f});
  CircleCollider2D* circle = Circle(zone, 0.5f, true);
  Probe({0.8f, 0.0f});
  EXPECT_FALSE(Touches());
  circle->SetRadius(1.0f);
  // The setter alone creates no contact; the pair appears only once a step has run.
  EXPECT_EQ(World().TriggerPairCount(), 0);
  EXPECT_TRUE(Touches());
  // Moves the circle's right edge from 1.0 to 0.5, which leaves the probe at 0.8 outside.
  circle->SetOffset({-0.5f, 0.0f});
  Frames(1);
  EXPECT_EQ(Take(), (Events{"Zone-Probe", "Probe-Zone"}));
}

TEST_F(ColliderTest, TurningATriggerSolidStopsItsReportsAndStartsItsPushing) {
  World().SetGravity({0.0f, -9.81f});
  GameObject* floor = Make("Zone", {0.0f, 0.0f});
  BoxCollider2D* box = Box(floor, {4.0f, 0.2f}, true);
  GameObject* ball = Make("Probe", {0.0f, 0.5f});
  Body(ball, RigidbodyType2D::Dynamic);
  CircleCollider2D* ballCollider = Circle(ball, 0.1f, false);
  // Contact begins at y = 0.2, half the floor's height plus the ball's radius. Falling that 0.3
  // takes about 0.25 s, or 12 to 13 steps, so 14 frames end inside the floor.
  Frames(14);  // falls into the trigger floor
  EXPECT_EQ(Take(), (Events{"Zone+Probe", "Probe+Zone"}));
  ball->transform()->SetPosition({0.0f, 0.5f});
  box->SetIsTrigger(false);
  Frames(100);
  // The ball now rests on the surface, at 0.1 + 0.1.
  EXPECT_NEAR(ball->transform()->Position().y, 0.2f, 0.02f);
  // Only the Exit of the old trigger pair is logged: the solid contact that follows sends no
  // trigger callbacks.
  EXPECT_EQ(Take(), (Events{"Zone-Probe", "Probe-Zone"}));
  // A trigger on the ball itself still reports against the solid floor.
  ballCollider->SetIsTrigger(true);
  Frames(5);
  EXPECT_EQ(Take(), (Events{"Zone+Probe", "Probe+Zone"}));
}

TEST_F(ColliderTest, BadSizesAreRefusedOrClampedWithALogLine) {
  GameObject* go = Make("Zone", {0.0f, 0.0f});
  CircleCollider2D* circle = Circle(go, 0.5f, true);
  BoxCollider2D* box = Box(go, {1.0f, 2.0f}, true);
  Log::Capture capture;
  circle->SetRadius(NAN);
  // One non-finite component refuses the whole size, so the valid 1.0 is not taken over either.
  box->SetSize({1.0f, INFINITY});
  circle->SetOffset({NAN, 0.0f});
  EXPECT_EQ(capture.Count(LogLevel::Error, "must be finite"), 3);
  EXPECT_EQ(circle->Radius(), 0.5f);
  EXPECT_EQ(box->Size(), Vector2(1.0f, 2.0f));
  EXPECT_EQ(circle->Offset(), Vector2(0.0f, 0.0f));
  circle->SetRadius(-1.0f);
  // Negative values are clamped per component, so the height of 3 is still accepted.
  box->SetSize({-1.0f, 3.0f});
  EXPECT_EQ(capture.Count(LogLevel::Warning, "clamped to 0"), 2);
  EXPECT_EQ(circle->Radius(), 0.0f);
  EXPECT_EQ(box->Size(), Vector2(0.0f, 3.0f));
  // Degenerate shapes overlap nothing and upset nothing.
  Probe({0.0f, 0.0f});
  Body(go, RigidbodyType2D::Dynamic);
  box->SetIsTrigger(false);
  circle->SetIsTrigger(false);
  Frames(5);
  EXPECT_TRUE(std::isfinite(go->transform()->Position().x));
}

}  // namespace
