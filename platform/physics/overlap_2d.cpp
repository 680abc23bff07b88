/*
 * Tests pairs of circles and rotated boxes for overlap and computes a shape's axis-aligned bounds.
 * Overlaps picks the test from the two kinds and swaps the arguments where needed, because
 * CircleBox expects the circle first. The comparisons are strict, which is what makes touching
 * shapes count as apart.
 */
#include "platform/physics/overlap_2d.h"

#include <cmath>

namespace platform::physics_detail {
namespace {

bool CircleCircle(const WorldShape& a, const WorldShape& b) {
  const Vector2 d = b.center - a.center;
  const float r = a.radius + b.radius;
  // Comparing squares avoids a square root. Two circles of radius 1 at distance 2 give 4 < 4, so
  // they do not overlap.
  return d.SqrMagnitude() < r * r;
}

bool CircleBox(const WorldShape& circle, const WorldShape& box) {
  const Vector2 d = circle.center - box.center;
  // The circle's center in the box's frame.
  const float lx = box.cos * d.x + box.sin * d.y;
  const float ly = -box.sin * d.x + box.cos * d.y;
  // ox and oy are signed distances past the box's faces, negative on the inside; fabs folds the
  // four quadrants into one.
  const float ox = std::fabs(lx) - box.half.x;
  const float oy = std::fabs(ly) - box.half.y;
  // Without this a circle of radius 0 inside the box would be missed, since the last test would
  // compare 0 < 0.
  if (ox < 0.0f && oy < 0.0f) return true;  // center strictly inside
  const float ex = ox > 0.0f ? ox : 0.0f;
  const float ey = oy > 0.0f ? oy : 0.0f;
  return ex * ex + ey * ey < circle.radius * circle.radius;
}

// Separating axes: the two axes of each box.
bool BoxBox(const WorldShape& a, const WorldShape& b) {
  const Vector2 axes[4] = {{a.cos, a.sin}, {-a.sin, a.cos}, {b.cos, b.sin}, {-b.sin, b.cos}};
  const Vector2 d = b.center - a.center;
  for (const Vector2& n : axes) {
    // ra and rb are the half lengths of the boxes' shadows on n. Unrotated boxes with half.x 1 and
    // centers 2 apart along x give 2 >= 2, so that axis separates them.
    const float ra = a.half.x * std::fabs(a.cos * n.x + a.sin * n.y) + a.half.y * std::fabs(-a.sin * n.x + a.cos * n.y);
    const float rb = b.half.x * std::fabs(b.cos * n.x + b.sin * n.y) + b.half.y * std::fabs(-b.sin * n.x + b.cos * n.y);
    if (std::fabs(d.x * n.x + d.y * n.y) >= ra + rb) return false;
  }
  return true;
}

}  // namespace

Bounds2D BoundsOf(const WorldShape& s) {
  if (s.kind == ShapeKind::Circle) {
    return {{s.center.x - s.radius, s.center.y - s.radius}, {s.center.x + s.radius, s.center.y + s.radius}};
  }
  const float c = std::fabs(s.cos), n = std::fabs(s.sin);
  const float ex = c * s.half.x + n * s.half.y;
  const float ey = n * s.half.x + c * s.half.y;
  return {{s.center.x - ex, s.center.y - ey}, {s.center.x + ex, s.center.y + ey}};
}

bool Overlaps(const WorldShape& a, const WorldShape& b) {
  if (a.kind == ShapeKind::Circle) return b.kind == ShapeKind::Circle ? CircleCircle(a, b) : CircleBox(a, b);
  return b.kind == ShapeKind::Circle ? CircleBox(b, a) : BoxBox(a, b);
}

}  // namespace platform::physics_detail
