#pragma once
// The price rule shared by characteristics and towers: preset prices for the
// first steps, then geometric growth from the last preset (or from a start
// price), all in 32-bit float with halves rounded to the even neighbour.

#include <optional>
#include <vector>

namespace Halvorn {

// Rounds to the nearest int, halves to even; values past the int range (and
// NaN) saturate, so a runaway price reads as unaffordable, never negative.
int RoundToEvenInt(float value);

// Prices in 1001..9999 rounded to tens, in 10000..99999 to hundreds (each
// division in float, halves to even); others unchanged.
int SmoothPrice(int price);

// The price of buying step `k` (k >= 1; smaller k prices as step 1):
//   - a cached price is returned as it is;
//   - with L >= 1 presets and k < L: presets[k], not cached;
//   - else base x growth^exponent, with base = presets[L-1] and exponent
//     k + 1 - L, or base = startPrice and exponent k + 1 without presets;
//     then SmoothPrice; the result is cached.
// The caller handles the ceiling (-1, nothing cached) before calling.
int PriceOfStep(int k, const std::vector<int>& presets, int startPrice, float growth, std::optional<int>& cache);

}  // namespace Halvorn
