/*
 * Checks the plain geometry beneath the physics world, with no engine running: whether two placed
 * shapes overlap, and which axis-aligned bounds enclose one shape. Two helpers build the shapes,
 * and a table of cases feeds a single parameterized test.
 */
#include "platform/physics/overlap_2d.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace platform;
using namespace platform::physics_detail;

namespace {

WorldShape Circle(Vector2 c, float r) {
  WorldShape s;
  s.kind = ShapeKind::Circle;
  s.center = c;
  s.radius = r;
  return s;
}

// The size is given as half extents, so {1, 1} is a box 2 wide and 2 high. The turn is stored as
// cosine and sine, not as an angle.
WorldShape Box(Vector2 c, Vector2 half, float degrees) {
  WorldShape s;
  s.kind = ShapeKind::Box;
  s.center = c;
  s.half = half;
  s.cos = std::cos(degrees * Mathf::Deg2Rad);
  s.sin = std::sin(degrees * Mathf::Deg2Rad);
  return s;
}

struct OverlapCase {
  // Becomes the suffix of the generated test name, so it must be unique and hold only letters,
  // digits or underscores.
  const char* name;
  WorldShape a;
  WorldShape b;
  bool overlaps;
};

class OverlapTest : public ::testing::TestWithParam<OverlapCase> {};

// Swapping the arguments catches an answer that depends on which shape comes first.
TEST_P(OverlapTest, MatchesTheGeometryInBothOrders) {
  const OverlapCase& c = GetParam();
  EXPECT_EQ(Overlaps(c.a, c.b), c.overlaps);
  EXPECT_EQ(Overlaps(c.b, c.a), c.overlaps);
}

const float R2 = std::sqrt(2.0f);

// Touching without crossing counts as apart: radii 1 + 1 at distance 2 give false, as do boxes
// whose faces meet at x = 1. Near the box corner (1, 1), a centre at (1.4, 1.4) is 0.57 away,
// beyond the 0.5 radius, while (1.3, 1.3) is only 0.42 away.
INSTANTIATE_TEST_SUITE_P(
    Shapes, OverlapTest,
    ::testing::Values(
        OverlapCase{"CirclesApart", Circle({0, 0}, 1), Circle({2.01f, 0}, 1), false},
        OverlapCase{"CirclesTouchingOnly", Circle({0, 0}, 1), Circle({2, 0}, 1), false},
        OverlapCase{"CirclesCrossing", Circle({0, 0}, 1), Circle({1.99f, 0}, 1), true},
        OverlapCase{"CircleInsideCircle", Circle({0, 0}, 1), Circle({0.1f, 0}, 0.1f), true},
        OverlapCase{"CircleOnBoxFace", Circle({1.45f, 0}, 0.5f), Box({0, 0}, {1, 1}, 0), true},
        OverlapCase{"CircleBesideBoxFace", Circle({1.55f, 0}, 0.5f), Box({0, 0}, {1, 1}, 0), false},
        // Inside the corner's bounding square but outside its rounded reach.
        OverlapCase{"CircleNearBoxCorner", Circle({1.4f, 1.4f}, 0.5f), Box({0, 0}, {1, 1}, 0), false},
        OverlapCase{"CircleOnBoxCorner", Circle({1.3f, 1.3f}, 0.5f), Box({0, 0}, {1, 1}, 0), true},
        OverlapCase{"ZeroCircleInsideBox", Circle({0.5f, 0.5f}, 0), Box({0, 0}, {1, 1}, 0), true},
        // A box turned 45 degrees: its corner reaches sqrt(2) along x.
        OverlapCase{"CircleAtTurnedBoxCorner", Circle({R2 + 0.05f, 0}, 0.1f), Box({0, 0}, {1, 1}, 45), true},
        OverlapCase{"CircleWhereTurnedBoxIsNot", Circle({1.1f, 1.1f}, 0.1f), Box({0, 0}, {1, 1}, 45), false},
        OverlapCase{"BoxesSideBySide", Box({0, 0}, {1, 1}, 0), Box({2, 0}, {1, 1}, 0), false},
        OverlapCase{"BoxesCrossing", Box({0, 0}, {1, 1}, 0), Box({1.9f, 1.9f}, {1, 1}, 0), true},
        // Their bounds overlap, the turned boxes do not: only a turned axis separates them.
        OverlapCase{"TurnedBoxesDiagonal", Box({0, 0}, {1, 0.1f}, 45), Box({0.9f, -0.9f}, {1, 0.1f}, 45), false},
        OverlapCase{"TurnedBoxesCrossing", Box({0, 0}, {1, 0.1f}, 45), Box({0, 0}, {1, 0.1f}, -45), true},
        OverlapCase{"ThinBoxThroughTurnedBox", Box({0, 0}, {3, 0.01f}, 0), Box({0, 0.5f}, {1, 1}, 30), true}),
    [](const ::testing::TestParamInfo<OverlapCase>& info) { return std::string(info.param.name); });

TEST(BoundsTest, TurnedBoxBoundsCoverItsCorners) {
  // A quarter turn swaps the half extents to 0.5 and 1, giving x from 0.5 to 1.5 and y from 1 to
  // 3.
  const Bounds2D b = BoundsOf(Box({1, 2}, {1, 0.5f}, 90));
  EXPECT_NEAR(b.lower.x, 0.5f, 1e-5f);
  EXPECT_NEAR(b.upper.x, 1.5f, 1e-5f);
  EXPECT_NEAR(b.lower.y, 1.0f, 1e-5f);
  EXPECT_NEAR(b.upper.y, 3.0f, 1e-5f);
  const Bounds2D c = BoundsOf(Circle({-1, 0}, 0.25f));
  EXPECT_EQ(c.lower.x, -1.25f);
  EXPECT_EQ(c.upper.y, 0.25f);
}

}  // namespace
