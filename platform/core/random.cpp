/*
 * Produces 32-bit draws from a 64-bit state and shapes them into ranges. A draw advances the state
 * one step, so call order decides who gets which number. Random's callers share the engine's one
 * generator.
 */
#include "platform/core/random.h"

#include "platform/core/engine.h"

namespace platform {

void RandomState::Seed(uint64_t seed) {
  state_ = 0;
  // The increment must be odd for the generator to reach its full period.
  inc_ = (seed << 1u) | 1u;
  NextU32();
  state_ += seed ^ 0x853c49e6748fea9bULL;
  NextU32();
}

uint32_t RandomState::NextU32() {
  const uint64_t old = state_;
  state_ = old * 6364136223846793005ULL + inc_;
  const auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
  const auto rot = static_cast<uint32_t>(old >> 59u);
  // Rotates right; the mask keeps rot = 0 from shifting by 32, which is undefined.
  return (xorshifted >> rot) | (xorshifted << ((-rot) & 31u));
}

int RandomState::Range(int min, int maxExclusive) {
  // An empty range consumes no draw.
  if (maxExclusive <= min) return min;
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - min);
  // Scales without modulo: span 6 and draw 2147483648 give 3.
  const uint64_t pick = (static_cast<uint64_t>(NextU32()) * span) >> 32u;
  return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(pick));
}

float RandomState::Value() { return static_cast<float>(static_cast<double>(NextU32()) / 4294967295.0); }

float RandomState::Range(float min, float max) {
  const double t = static_cast<double>(NextU32()) / 4294967295.0;
  return static_cast<float>(static_cast<double>(min) + (static_cast<double>(max) - min) * t);
}

void Random::InitState(uint64_t seed) { Engine::Current().GetRandom().Seed(seed); }
int Random::Range(int min, int maxExclusive) { return Engine::Current().GetRandom().Range(min, maxExclusive); }
float Random::Range(float min, float max) { return Engine::Current().GetRandom().Range(min, max); }
float Random::Value() { return Engine::Current().GetRandom().Value(); }

}  // namespace platform
