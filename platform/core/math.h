/*
 * Supplies scalar helpers first, then the vector and colour types that build on them: clamped
 * interpolation goes through Clamp01, and Vector2::Angle converts with Rad2Deg. Functions return
 * new values, and only the compound assignment operators change an object in place. There is no
 * shared state, so calls need no particular order. Near-zero lengths get an explicit answer in
 * Normalized, Angle and MoveTowards, while the plain division operators leave the divisor to the
 * caller.
 */
#pragma once
// Plain value types of the 2D engine: vectors, colours and the float helpers
// the game's formulas use. All arithmetic is 32-bit float, like the game's.

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace platform {

namespace Mathf {
inline constexpr float PI = 3.14159265358979323846f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;

inline float Abs(float v) { return std::fabs(v); }
inline float Min(float a, float b) { return a < b ? a : b; }
inline float Max(float a, float b) { return a > b ? a : b; }
inline int Min(int a, int b) { return a < b ? a : b; }
inline int Max(int a, int b) { return a > b ? a : b; }
// Expects lo <= hi, since lo is tested first. NaN fails both comparisons and comes back unchanged.
inline float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
// Zero counts as positive, so the result is 1 or -1 and never 0.
inline float Sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }
// Clamping t stops the result from running past either end: Lerp(10, 20, 1.5) gives 20, where
// LerpUnclamped gives 25.
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
inline float Pow(float f, float p) { return std::pow(f, p); }
// Change of base through natural logarithms: Log(8, 2) is ln 8 / ln 2, about 3. Rounding can leave
// the result just beside a whole number, which matters before a floor or ceiling.
inline float Log(float f, float base) { return std::log(f) / std::log(base); }
inline float Sqrt(float f) { return std::sqrt(f); }

// Nearest integer, halves to the even neighbour (the game's rounding rule).
inline int RoundToInt(float v) { return static_cast<int>(std::nearbyintf(v)); }
// Follows the floating-point rounding mode, which by default sends 2.5 to 2 and 3.5 to 4.
inline float Round(float v) { return std::nearbyintf(v); }
// Floors before the cast because a cast alone cuts toward zero: -1.5 must give -2, not -1. The
// result has to fit an int.
inline int FloorToInt(float v) { return static_cast<int>(std::floor(v)); }
inline int CeilToInt(float v) { return static_cast<int>(std::ceil(v)); }

// Steps by maxDelta and lands exactly on the target once it is within reach: from 2 toward 10 by 3
// gives 5, 8, then 10. A negative maxDelta moves away from the target.
inline float MoveTowards(float current, float target, float maxDelta) {
  if (Abs(target - current) <= maxDelta) return target;
  return current + Sign(target - current) * maxDelta;
}

// Wraps t into [0, length).
inline float Repeat(float t, float length) {
  // Flooring the quotient makes negative input wrap upward: for t = -30 and length 360 the floor
  // is -1, giving 330. The clamp trims rounding error at the bounds. The length must not be zero,
  // as it is the divisor.
  return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

// Shortest signed difference between two angles in degrees, in [-180, 180].
inline float DeltaAngle(float current, float target) {
  // From 350 to 10 the raw difference is -340, which wraps to 20. From 10 to 350 it is 340, which
  // the next line turns into -20.
  float delta = Repeat(target - current, 360.0f);
  // Exactly 180 is kept, so opposite angles give a positive half turn.
  if (delta > 180.0f) delta -= 360.0f;
  return delta;
}

// Turns the short way round. The result is not wrapped: from 358 toward 10 by 5, delta is 12 and
// the answer is 363.
inline float MoveTowardsAngle(float current, float target, float maxDelta) {
  float delta = DeltaAngle(current, target);
  // Within one step the target is returned as given, so an angle that had run past 360 drops back
  // to the target's own number.
  if (-maxDelta < delta && delta < maxDelta) return target;
  return MoveTowards(current, current + delta, maxDelta);
}

// The tolerance is a millionth of the larger magnitude, about 0.001 near 1000. The 1e-7 floor
// takes over near zero, where a purely relative tolerance would shrink to nothing.
inline bool Approximately(float a, float b) {
  return Abs(b - a) < Max(1e-6f * Max(Abs(a), Abs(b)), 1e-7f);
}
}  // namespace Mathf

struct Vector2 {
  float x = 0.0f;
  float y = 0.0f;

  constexpr Vector2() = default;
  constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

  static constexpr Vector2 Zero() { return {0.0f, 0.0f}; }
  static constexpr Vector2 One() { return {1.0f, 1.0f}; }
  static constexpr Vector2 Up() { return {0.0f, 1.0f}; }
  static constexpr Vector2 Down() { return {0.0f, -1.0f}; }
  static constexpr Vector2 Left() { return {-1.0f, 0.0f}; }
  static constexpr Vector2 Right() { return {1.0f, 0.0f}; }

  float Magnitude() const { return std::sqrt(x * x + y * y); }
  // Skips the square root, which is enough for comparing lengths against a squared limit.
  float SqrMagnitude() const { return x * x + y * y; }
  // Lengths of 1e-5 or less give the zero vector, so callers must not assume a unit length.
  Vector2 Normalized() const {
    float m = Magnitude();
    return m > 1e-5f ? Vector2{x / m, y / m} : Vector2{};
  }

  static float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
  static float Distance(Vector2 a, Vector2 b) { return Vector2{a.x - b.x, a.y - b.y}.Magnitude(); }
  // Unsigned angle in degrees (0 to 180).
  static float Angle(Vector2 from, Vector2 to) {
    float denom = std::sqrt(from.SqrMagnitude() * to.SqrMagnitude());
    // A zero vector has no direction, so its angle to anything is reported as 0 instead of
    // dividing by zero.
    if (denom < 1e-15f) return 0.0f;
    // Rounding can push the cosine of parallel vectors slightly past 1, where acos would return
    // NaN.
    float dot = Mathf::Clamp(Dot(from, to) / denom, -1.0f, 1.0f);
    return std::acos(dot) * Mathf::Rad2Deg;
  }
  static Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDelta) {
    float dx = target.x - current.x, dy = target.y - current.y;
    float sq = dx * dx + dy * dy;
    // Squared distances decide whether the step reaches the target. The sign of maxDelta is
    // checked separately because squaring loses it, and the zero test prevents 0 / 0 below.
    if (sq == 0.0f || (maxDelta >= 0.0f && sq <= maxDelta * maxDelta)) return target;
    float d = std::sqrt(sq);
    // Scales the unit direction by the step: from (0, 0) toward (3, 4) by 2, the distance is 5 and
    // the result is (1.2, 1.6).
    return {current.x + dx / d * maxDelta, current.y + dy / d * maxDelta};
  }
  static Vector2 Lerp(Vector2 a, Vector2 b, float t) {
    t = Mathf::Clamp01(t);
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
  }

  constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vector2 operator-() const { return {-x, -y}; }
  constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
  Vector2& operator+=(Vector2 o) { x += o.x; y += o.y; return *this; }
  Vector2& operator-=(Vector2 o) { x -= o.x; y -= o.y; return *this; }
  Vector2& operator*=(float s) { x *= s; y *= s; return *this; }
  // Compares components exactly, without the tolerance of Mathf::Approximately, so computed
  // positions that look equal may differ.
  constexpr bool operator==(const Vector2&) const = default;
};
constexpr Vector2 operator*(float s, Vector2 v) { return v * s; }

struct Vector3 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;

  constexpr Vector3() = default;
  constexpr Vector3(float x_, float y_, float z_ = 0.0f) : x(x_), y(y_), z(z_) {}
  // A 2D point lifts to z = 0 implicitly, as game code mixes the two freely.
  constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0.0f) {}  // NOLINT(google-explicit-constructor)

  static constexpr Vector3 Zero() { return {0.0f, 0.0f, 0.0f}; }
  static constexpr Vector3 One() { return {1.0f, 1.0f, 1.0f}; }
  static constexpr Vector3 Up() { return {0.0f, 1.0f, 0.0f}; }
  static constexpr Vector3 Right() { return {1.0f, 0.0f, 0.0f}; }
  static constexpr Vector3 Left() { return {-1.0f, 0.0f, 0.0f}; }
  static constexpr Vector3 Forward() { return {0.0f, 0.0f, 1.0f}; }

  // Drops z, so lifting the result back to a Vector3 does not restore the original depth.
  constexpr Vector2 XY() const { return {x, y}; }
  float Magnitude() const { return std::sqrt(x * x + y * y + z * z); }
  float SqrMagnitude() const { return x * x + y * y + z * z; }
  Vector3 Normalized() const {
    float m = Magnitude();
    return m > 1e-5f ? Vector3{x / m, y / m, z / m} : Vector3{};
  }

  static float Distance(const Vector3& a, const Vector3& b) { return (a - b).Magnitude(); }
  static Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDelta) {
    Vector3 d = target - current;
    float sq = d.SqrMagnitude();
    // Same rule as in Vector2, with z counted in the distance: a target differing only in depth
    // still takes steps to reach.
    if (sq == 0.0f || (maxDelta >= 0.0f && sq <= maxDelta * maxDelta)) return target;
    float len = std::sqrt(sq);
    return current + d / len * maxDelta;
  }
  static Vector3 Lerp(const Vector3& a, const Vector3& b, float t) {
    t = Mathf::Clamp01(t);
    return a + (b - a) * t;
  }
  // With t outside 0..1 this extrapolates: t = 1.5 lands half the distance beyond b.
  static Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * t; }

  constexpr Vector3 operator+(const Vector3& o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vector3 operator-(const Vector3& o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vector3 operator-() const { return {-x, -y, -z}; }
  constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
  Vector3& operator+=(const Vector3& o) { x += o.x; y += o.y; z += o.z; return *this; }
  Vector3& operator-=(const Vector3& o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
  Vector3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
  constexpr bool operator==(const Vector3&) const = default;
};
constexpr Vector3 operator*(float s, const Vector3& v) { return v * s; }

// RGBA, each channel 0..1.
struct Color {
  // The defaults make a new Color opaque white, not transparent black.
  float r = 1.0f;
  float g = 1.0f;
  float b = 1.0f;
  float a = 1.0f;

  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
  static constexpr Color Red() { return {1, 0, 0, 1}; }
  static constexpr Color Green() { return {0, 1, 0, 1}; }
  static constexpr Color Blue() { return {0, 0, 1, 1}; }
  static constexpr Color Yellow() { return {1, 0.92f, 0.016f, 1}; }

  // Alpha is blended like the other channels: halfway from Clear to White all four are 0.5.
  static Color Lerp(const Color& a, const Color& b, float t) {
    t = Mathf::Clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
  }
  // Stores alpha as given, so keeping it within 0..1 is up to the caller.
  constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
  constexpr bool operator==(const Color&) const = default;
};

}  // namespace platform
