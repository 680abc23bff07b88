#pragma once
// AnimationCurve: a 0..1 easing shape for tweens, made of keyframes joined by
// cubic Hermite segments (each key has an incoming and an outgoing slope).
//
// Before the first key the curve holds the first value, after the last key
// the last value. An empty curve is the identity (Evaluate(t) == t), so a
// tween left without keys still moves linearly. Evaluate allocates nothing.

#include <initializer_list>
#include <vector>

namespace platform {

struct Keyframe {
  float time = 0.0f;
  float value = 0.0f;
  float inTangent = 0.0f;   // slope arriving at the key, value per unit of time
  float outTangent = 0.0f;  // slope leaving it
};

class AnimationCurve {
 public:
  AnimationCurve() = default;
  // Keys in any order; they are kept sorted by time.
  AnimationCurve(std::initializer_list<Keyframe> keys);

  // The presets run from (t0, v0) to (t1, v1); by default 0..1 onto 0..1.
  static AnimationCurve Linear(float t0 = 0.0f, float v0 = 0.0f, float t1 = 1.0f, float v1 = 1.0f);
  // Starts flat and speeds up (t squared on the default range).
  static AnimationCurve EaseIn(float t0 = 0.0f, float v0 = 0.0f, float t1 = 1.0f, float v1 = 1.0f);
  // Starts fast and settles (1 - (1 - t) squared).
  static AnimationCurve EaseOut(float t0 = 0.0f, float v0 = 0.0f, float t1 = 1.0f, float v1 = 1.0f);
  // Flat at both ends (smoothstep).
  static AnimationCurve EaseInOut(float t0 = 0.0f, float v0 = 0.0f, float t1 = 1.0f, float v1 = 1.0f);

  float Evaluate(float time) const;

  // Inserts by time and returns the key's index; a key at an existing time
  // replaces that key. Non-finite numbers throw ArgumentException.
  int AddKey(const Keyframe& key);
  int AddKey(float time, float value);  // slopes taken from the neighbours
  void RemoveKey(int index);            // out of range: no change
  void Clear() { keys_.clear(); }

  const std::vector<Keyframe>& Keys() const { return keys_; }
  int Length() const { return static_cast<int>(keys_.size()); }

 private:
  std::vector<Keyframe> keys_;
};

}  // namespace platform
