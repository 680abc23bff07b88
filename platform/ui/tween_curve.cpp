/*
 * Builds easing curves from keyframes and evaluates them as cubic Hermite segments. The
 * constructor, the presets and the time/value AddKey all end in AddKey(const Keyframe&), which
 * keeps keys_ sorted with no two keys at the same time. Evaluate relies on that order to find its
 * segment and to divide by its length.
 */
#include "platform/ui/tween_curve.h"

#include <algorithm>
#include <cmath>

#include "platform/core/errors.h"

namespace platform {
namespace {
bool Finite(const Keyframe& k) {
  return std::isfinite(k.time) && std::isfinite(k.value) && std::isfinite(k.inTangent) && std::isfinite(k.outTangent);
}
// Zero when the times are equal or reversed, which avoids a division by zero.
float Slope(float t0, float v0, float t1, float v1) { return t1 > t0 ? (v1 - v0) / (t1 - t0) : 0.0f; }
}  // namespace

AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> keys) {
  for (const Keyframe& k : keys) AddKey(k);
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
  const float s = Slope(t0, v0, t1, v1);
  return AnimationCurve{{t0, v0, s, s}, {t1, v1, s, s}};
}

AnimationCurve AnimationCurve::EaseIn(float t0, float v0, float t1, float v1) {
  // Hermite with slopes 0 and twice the mean slope is exactly a parabola.
  const float s = 2.0f * Slope(t0, v0, t1, v1);
  return AnimationCurve{{t0, v0, 0.0f, 0.0f}, {t1, v1, s, s}};
}

AnimationCurve AnimationCurve::EaseOut(float t0, float v0, float t1, float v1) {
  const float s = 2.0f * Slope(t0, v0, t1, v1);
  // On the default range the curve leaves the first key with slope 2 and arrives at the last with
  // slope 0.
  return AnimationCurve{{t0, v0, s, s}, {t1, v1, 0.0f, 0.0f}};
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
  return AnimationCurve{{t0, v0, 0.0f, 0.0f}, {t1, v1, 0.0f, 0.0f}};
}

float AnimationCurve::Evaluate(float time) const {
  if (keys_.empty()) return time;
  if (time <= keys_.front().time) return keys_.front().value;
  if (time >= keys_.back().time) return keys_.back().value;
  // Keys are few (two to a handful): a linear scan beats a search.
  size_t i = 1;
  while (keys_[i].time < time) ++i;
  // The scan stops inside the vector because time is below the last key's time here. Distinct key
  // times make dt positive.
  const Keyframe& a = keys_[i - 1];
  const Keyframe& b = keys_[i];
  const float dt = b.time - a.time;
  const float s = (time - a.time) / dt;
  const float s2 = s * s;
  const float s3 = s2 * s;
  // Tangents are slopes per unit of time, so they are multiplied by dt to fit the 0..1 segment.
  // EaseIn() at 0.5 gives h01 = 0.5 and h11 = -0.125, so the result is 0.5 * 1 - 0.125 * 2 = 0.25.
  const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
  const float h10 = s3 - 2.0f * s2 + s;
  const float h01 = -2.0f * s3 + 3.0f * s2;
  const float h11 = s3 - s2;
  return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

int AnimationCurve::AddKey(const Keyframe& key) {
  if (!Finite(key)) throw ArgumentException("AnimationCurve keys must be finite numbers.", "key");
  auto it = std::lower_bound(keys_.begin(), keys_.end(), key.time,
                             [](const Keyframe& k, float t) { return k.time < t; });
  if (it != keys_.end() && it->time == key.time) {
    *it = key;
  } else {
    // Insertion may move the storage, so the iterator is taken anew before the index is computed.
    it = keys_.insert(it, key);
  }
  return static_cast<int>(it - keys_.begin());
}

int AnimationCurve::AddKey(float time, float value) {
  Keyframe k{time, value, 0.0f, 0.0f};
  // Checked before the search, since a NaN time has no place in the ordering.
  if (!Finite(k)) throw ArgumentException("AnimationCurve keys must be finite numbers.", "key");
  auto next = std::lower_bound(keys_.begin(), keys_.end(), time,
                               [](const Keyframe& key, float t) { return key.time < t; });
  const Keyframe* before = next != keys_.begin() ? &*(next - 1) : nullptr;
  // A key about to be replaced is not its own neighbour. Adding (0.5, 0.8) between (0, 0) and (1,
  // 1) gives slope 1, whatever value is added; a lone key gets 0.
  if (next != keys_.end() && next->time == time) ++next;
  const Keyframe* after = next != keys_.end() ? &*next : nullptr;
  float slope = 0.0f;
  if (before && after) {
    slope = Slope(before->time, before->value, after->time, after->value);
  } else if (before) {
    slope = Slope(before->time, before->value, time, value);
  } else if (after) {
    slope = Slope(time, value, after->time, after->value);
  }
  k.inTangent = k.outTangent = slope;
  return AddKey(k);
}

void AnimationCurve::RemoveKey(int index) {
  if (index < 0 || index >= Length()) return;
  keys_.erase(keys_.begin() + index);
}

}  // namespace platform
