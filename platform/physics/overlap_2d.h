#pragma once
// Exact overlap tests between the world-space shapes of colliders, for trigger
// contacts. Internal to platform/physics.
//
// Shapes overlap when their interiors intersect: shapes that only touch at an
// edge or a point do not overlap, so a contact begins and ends at the same
// distance.

#include "platform/core/math.h"

namespace platform::physics_detail {

enum class ShapeKind { Circle, Box };

// A circle (center, radius) or a rotated box (center, axes cos/sin, half
// extents), in world units.
struct WorldShape {
  ShapeKind kind = ShapeKind::Circle;
  Vector2 center;
  float cos = 1.0f;
  float sin = 0.0f;
  Vector2 half;  // box half extents
  float radius = 0.0f;
};

// An axis-aligned box; bounds that only touch count as overlapping.
struct Bounds2D {
  Vector2 lower;
  Vector2 upper;
  bool Contains(const Bounds2D& b) const {
    return lower.x <= b.lower.x && lower.y <= b.lower.y && b.upper.x <= upper.x && b.upper.y <= upper.y;
  }
  bool Overlaps(const Bounds2D& b) const {
    return !(b.lower.x > upper.x || b.lower.y > upper.y || lower.x > b.upper.x || lower.y > b.upper.y);
  }
};

Bounds2D BoundsOf(const WorldShape& shape);
bool Overlaps(const WorldShape& a, const WorldShape& b);

}  // namespace platform::physics_detail
