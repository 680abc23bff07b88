/*
 * Spawns, moves and paints particles kept in one preallocated array whose first count_ slots are
 * the living ones. Play and Simulate call Emit, which fills the next free slots; Simulate first
 * ages, moves and removes particles, then emits for the time that passed, and Draw paints what is
 * left. Emit indexes the array without growing it, so settings must be applied first, which the
 * constructor does with the defaults. Playing and emitting are separate flags so that a finished
 * cycle can wait for its last particles.
 */
#include "platform/render/particle_system.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/render/sprite.h"
#include "platform/render/world_painter.h"

namespace platform {
namespace {
// A value that is not finite becomes the lower bound, so a NaN or infinite duration turns into
// 0.01. The isfinite test is needed because NaN compares false with both bounds.
float ClampLogged(float v, float lo, float hi, const char* what) {
  if (!std::isfinite(v) || v < lo || v > hi) {
    const float fixed = std::isfinite(v) ? Mathf::Clamp(v, lo, hi) : lo;
    Log::Warning(std::string("Particle ") + what + " " + std::to_string(v) + " out of range; using " +
                 std::to_string(fixed) + ".");
    return fixed;
  }
  return v;
}
constexpr float kMaxValue = 1e6f;
}  // namespace

// Each system draws its own stream from its creation index: runs repeat
// exactly, and the game's random sequence is left alone.
ParticleSystem::ParticleSystem() : rng_(0x9E3779B97F4A7C15ull * (CreationIndex() + 1)) {
  SetSettings(settings_);
}

float ParticleSystem::NextFloat() {
  // splitmix64
  uint64_t z = (rng_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  // The shift keeps the top 24 bits, at most 16777215, which a float holds exactly, so the
  // quotient stays below 1.
  return static_cast<float>(z >> 40) / static_cast<float>(1ull << 24);
}

void ParticleSystem::SetSettings(const ParticleSettings& s) {
  ParticleSettings c = s;
  c.duration = ClampLogged(c.duration, 0.01f, kMaxValue, "duration");
  c.rateOverTime = ClampLogged(c.rateOverTime, 0.0f, kMaxValue, "rate over time");
  c.startLifetime = ClampLogged(c.startLifetime, 0.001f, kMaxValue, "lifetime");
  c.startSpeedMin = ClampLogged(c.startSpeedMin, -kMaxValue, kMaxValue, "start speed");
  c.startSpeedMax = ClampLogged(c.startSpeedMax, -kMaxValue, kMaxValue, "start speed");
  if (c.startSpeedMax < c.startSpeedMin) std::swap(c.startSpeedMin, c.startSpeedMax);
  c.startSize = ClampLogged(c.startSize, 0.0f, kMaxValue, "start size");
  c.gravityModifier = ClampLogged(c.gravityModifier, -kMaxValue, kMaxValue, "gravity modifier");
  c.spreadAngle = ClampLogged(c.spreadAngle, 0.0f, 360.0f, "spread angle");
  if (c.burstCount < 0) {
    Log::Warning("Particle burst count " + std::to_string(c.burstCount) + " out of range; using 0.");
    c.burstCount = 0;
  }
  if (c.maxParticles < 0 || c.maxParticles > 100000) {
    const int fixed = c.maxParticles < 0 ? 0 : 100000;
    Log::Warning("Particle max count " + std::to_string(c.maxParticles) + " out of range; using " +
                 std::to_string(fixed) + ".");
    c.maxParticles = fixed;
  }
  settings_ = std::move(c);
  particles_.resize(static_cast<size_t>(settings_.maxParticles));
  // The resize removed the slots past the new limit, so the count must drop too or Simulate and
  // Draw would index beyond the array.
  if (count_ > settings_.maxParticles) count_ = settings_.maxParticles;
}

void ParticleSystem::SetDuration(float seconds) {
  settings_.duration = ClampLogged(seconds, 0.01f, kMaxValue, "duration");
}

void ParticleSystem::OnEnable() {
  if (settings_.playOnAwake) Play();
}

void ParticleSystem::OnDisable() { Stop(true); }

void ParticleSystem::Play() {
  if (playing_) return;
  playing_ = true;
  emitting_ = true;
  cycleTime_ = 0.0f;
  emitCarry_ = 0.0f;
  Emit(settings_.burstCount);
}

void ParticleSystem::Stop(bool clear) {
  playing_ = false;
  emitting_ = false;
  if (clear) count_ = 0;
}

void ParticleSystem::Emit(int count) {
  if (count <= 0) return;
  const Vector3 origin = transform()->Position();
  // Rotation 0 gives 90 degrees, straight up; a spread of 90 then yields angles from 45 to 135.
  const float up = (transform()->RotationZ() + 90.0f) * Mathf::Deg2Rad;
  const float spread = settings_.spreadAngle * Mathf::Deg2Rad;
  for (int i = 0; i < count && count_ < settings_.maxParticles; ++i) {
    Particle& p = particles_[static_cast<size_t>(count_++)];
    const float angle = up + (NextFloat() - 0.5f) * spread;
    const float speed = settings_.startSpeedMin + (settings_.startSpeedMax - settings_.startSpeedMin) * NextFloat();
    p.position = origin.XY();
    p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed};
    p.age = 0.0f;
    p.lifetime = settings_.startLifetime;
  }
}

void ParticleSystem::Simulate(float dt) {
  // The negated test also turns away NaN, which would otherwise spread into ages and positions.
  if (!(dt > 0.0f)) return;
  // Age and move the living ones; the dead swap with the last.
  const float gravity = GRAVITY * settings_.gravityModifier;
  for (int i = 0; i < count_;) {
    Particle& p = particles_[static_cast<size_t>(i)];
    p.age += dt;
    if (p.age >= p.lifetime) {
      // The slot now holds a particle not yet aged in this step, so i stays put and the loop
      // visits it next.
      p = particles_[static_cast<size_t>(--count_)];
      continue;
    }
    p.velocity.y += gravity * dt;
    p.position += p.velocity * dt;
    ++i;
  }

  if (emitting_) {
    float remaining = dt;
    while (remaining > 0.0f && emitting_) {
      // Time is cut at cycle ends: with a duration of 1, a looping system runs 2.5 seconds from
      // the start as 1, 1 and 0.5, with a burst at each wrap.
      const float step = std::min(remaining, settings_.duration - cycleTime_);
      emitCarry_ += settings_.rateOverTime * step;
      // At 10 per second and steps of 0.016 the carry grows by 0.16; the seventh step reaches
      // 1.12, emits one and keeps 0.12.
      const int n = static_cast<int>(emitCarry_);
      emitCarry_ -= static_cast<float>(n);
      Emit(n);
      cycleTime_ += step;
      remaining -= step;
      if (cycleTime_ >= settings_.duration - 1e-6f) {
        if (settings_.looping) {
          cycleTime_ = 0.0f;
          Emit(settings_.burstCount);
        } else {
          cycleTime_ = settings_.duration;
          emitting_ = false;
        }
      }
    }
  }
  if (playing_ && !emitting_ && count_ == 0) playing_ = false;
}

void ParticleSystem::Update() { Simulate(Time::DeltaTime()); }

void ParticleSystem::Draw(WorldPainter& painter) {
  if (count_ == 0 || settings_.startSize <= 0.0f) return;
  const SpriteDef& def = SpriteRegistry::Instance().Resolve(settings_.sprite);
  const Vector2 size{settings_.startSize, settings_.startSize};
  for (int i = 0; i < count_; ++i) {
    const Particle& p = particles_[static_cast<size_t>(i)];
    Color c = settings_.startColor;
    // Survivors have an age below their lifetime, so the factor stays above 0; a quarter of the
    // way through it is 0.75.
    if (settings_.fadeOut) c.a *= 1.0f - p.age / p.lifetime;
    painter.DrawSpriteAt(def, p.position, size, c);
  }
}

}  // namespace platform
