/*
 * Checks how local and world transforms convert into each other through parents, using hand-worked
 * positions compared within 1e-4 because rotation goes through floating-point trigonometry.
 */
#include <gtest/gtest.h>

#include "tests/support/headless_fixture.h"

using namespace platform;

namespace {

class TransformTest : public halvorn_test::HeadlessTest {};

void ExpectNear(const Vector3& a, const Vector3& b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST_F(TransformTest, WorldPositionFollowsTheParentChain) {
  GameObject* parent = GameObject::Create("P");
  parent->transform()->SetPosition({1.0f, 2.0f, 0.0f});
  parent->transform()->SetLocalEulerAngles({0.0f, 0.0f, 90.0f});
  parent->transform()->SetLocalScale({2.0f, 2.0f, 1.0f});
  GameObject* child = GameObject::Create("C", parent->transform());
  child->transform()->SetLocalPosition({1.0f, 0.0f, 0.0f});
  // Scale, then turn, then move: (1, 0) doubles to (2, 0), turns 90 degrees to (0, 2), and the
  // parent's (1, 2) makes it (1, 4).
  ExpectNear(child->transform()->Position(), {1.0f, 4.0f, 0.0f});
  child->transform()->SetPosition({0.0f, 0.0f, 0.0f});
  // The same steps undone: (0, 0) less (1, 2) is (-1, -2), turned back it is (-2, 1), and halved
  // it is (-1, 0.5).
  ExpectNear(child->transform()->LocalPosition(), {-1.0f, 0.5f, 0.0f});
  ExpectNear(child->transform()->Up(), {-1.0f, 0.0f, 0.0f});
}

TEST_F(TransformTest, EulerAnglesReadBackBetweenZeroAnd360) {
  GameObject* go = GameObject::Create("A");
  go->transform()->SetLocalEulerAngles({0.0f, 0.0f, -90.0f});
  EXPECT_NEAR(go->transform()->LocalEulerAngles().z, 270.0f, 1e-4f);
  go->transform()->SetLocalEulerAngles({0.0f, 0.0f, 720.0f});
  EXPECT_NEAR(go->transform()->LocalEulerAngles().z, 0.0f, 1e-4f);
}

TEST_F(TransformTest, ReparentingKeepsTheWorldPositionUnlessAsked) {
  GameObject* a = GameObject::Create("A");
  a->transform()->SetPosition({3.0f, 0.0f, 0.0f});
  GameObject* b = GameObject::Create("B");
  b->transform()->SetPosition({1.0f, 1.0f, 0.0f});
  b->transform()->SetParent(a->transform());
  ExpectNear(b->transform()->Position(), {1.0f, 1.0f, 0.0f});
  ExpectNear(b->transform()->LocalPosition(), {-2.0f, 1.0f, 0.0f});
  GameObject* c = GameObject::Create("C");
  c->transform()->SetLocalPosition({1.0f, 0.0f, 0.0f});
  // Passing false keeps the local position instead, so the world position shifts to 3 + 1 = 4.
  c->transform()->SetParent(a->transform(), false);
  ExpectNear(c->transform()->Position(), {4.0f, 0.0f, 0.0f});
  EXPECT_EQ(a->transform()->ChildCount(), 2);
  // Siblings are numbered from 0 in the order they were attached, so b holds 0.
  EXPECT_EQ(c->transform()->GetSiblingIndex(), 1);
  a->transform()->SetParent(b->transform());  // a cycle: refused
  EXPECT_EQ(a->transform()->Parent(), nullptr);
}

}  // namespace
