#include "game/progress/upgrade_price.h"

#include <cmath>
#include <limits>

namespace Halvorn {

int RoundToEvenInt(float value) {
  // 2^31 is the first float past the int range; the test is false for NaN.
  if (!(value < 2147483648.0f)) return std::numeric_limits<int>::max();
  if (value < -2147483648.0f) return std::numeric_limits<int>::min();
  // The default floating-point environment rounds to nearest, ties to even.
  return static_cast<int>(std::nearbyint(value));
}

int SmoothPrice(int price) {
  if (price > 1000 && price <= 9999) return RoundToEvenInt(static_cast<float>(price) / 10.0f) * 10;
  if (price > 9999 && price <= 99999) return RoundToEvenInt(static_cast<float>(price) / 100.0f) * 100;
  return price;
}

int PriceOfStep(int k, const std::vector<int>& presets, int startPrice, float growth, std::optional<int>& cache) {
  if (cache) return *cache;
  if (k < 1) k = 1;  // a value below its start (damaged store) prices as the first step
  const auto count = static_cast<int>(presets.size());
  if (count >= 1 && k < count) return presets[static_cast<size_t>(k)];
  float base;
  int exponent;
  if (count >= 1) {
    base = static_cast<float>(presets.back());
    exponent = k + 1 - count;
  } else {
    base = static_cast<float>(startPrice);
    exponent = k + 1;
  }
  const int price = SmoothPrice(RoundToEvenInt(base * std::pow(growth, static_cast<float>(exponent))));
  cache = price;
  return price;
}

}  // namespace Halvorn
