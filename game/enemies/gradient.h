#pragma once
// Gradient: colours placed along 0..1, blended linearly between neighbours.
// Below the first key reads as the first colour, above the last as the last;
// an empty gradient is white, as an unset editor gradient draws.

#include <vector>

#include "platform/core/math.h"

namespace Halvorn {

struct GradientKey {
  float time = 0.0f;  // 0..1
  platform::Color color;
};

class Gradient {
 public:
  Gradient() = default;
  // Keys in any order; times outside 0..1 are clamped.
  explicit Gradient(std::vector<GradientKey> keys);

  const std::vector<GradientKey>& Keys() const { return keys; }
  void SetKeys(std::vector<GradientKey> keys);

  // Non-finite `t` reads as 0.
  platform::Color Evaluate(float t) const;

 private:
  std::vector<GradientKey> keys;  // sorted by time
};

}  // namespace Halvorn
