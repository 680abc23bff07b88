/*
 * Keeps colour keys clamped and in time order, so that a lookup can scan for the pair around a
 * position and blend them.
 */
#include "game/enemies/gradient.h"

#include <algorithm>
#include <cmath>

namespace Halvorn {

Gradient::Gradient(std::vector<GradientKey> keys_) { SetKeys(std::move(keys_)); }

void Gradient::SetKeys(std::vector<GradientKey> keys_) {
  // A NaN time would break the ordering the sort depends on, so non-finite times become 0.
  for (GradientKey& k : keys_) k.time = std::isfinite(k.time) ? platform::Mathf::Clamp01(k.time) : 0.0f;
  // Stable, so keys that share a time keep their given order.
  std::stable_sort(keys_.begin(), keys_.end(),
                   [](const GradientKey& a, const GradientKey& b) { return a.time < b.time; });
  keys = std::move(keys_);
}

platform::Color Gradient::Evaluate(float t) const {
  if (keys.empty()) return platform::Color::White();
  if (!std::isfinite(t)) t = 0.0f;
  if (t <= keys.front().time) return keys.front().color;
  if (t >= keys.back().time) return keys.back().color;
  for (size_t i = 1; i < keys.size(); ++i) {
    const GradientKey& hi = keys[i];
    if (t > hi.time) continue;
    const GradientKey& lo = keys[i - 1];
    const float span = hi.time - lo.time;
    // With keys at 0.2 and 0.6, t = 0.3 blends 0.1 / 0.4, a quarter of the way.
    return span > 0.0f ? platform::Color::Lerp(lo.color, hi.color, (t - lo.time) / span) : hi.color;
  }
  return keys.back().color;
}

}  // namespace Halvorn
