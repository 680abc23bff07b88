#pragma once
// Seedable uniform random numbers (PCG32), the same sequence on every
// machine for a given seed.

#include <cstdint>

namespace platform {

class RandomState {
 public:
  explicit RandomState(uint64_t seed = 1) { Seed(seed); }
  void Seed(uint64_t seed);
  uint32_t NextU32();
  // Uniform integer in [min, maxExclusive); min when the range is empty.
  int Range(int min, int maxExclusive);
  // Uniform float in [min, max], both ends included.
  float Range(float min, float max);
  // Uniform float in [0, 1], both ends included.
  float Value();

 private:
  uint64_t state_ = 0;
  uint64_t inc_ = 0;
};

class Random {
 public:
  static void InitState(uint64_t seed);
  static int Range(int min, int maxExclusive);
  static float Range(float min, float max);
  static float Value();
};

}  // namespace platform
