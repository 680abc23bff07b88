#pragma once
// ParticleSystem: emits simple particles from its object's position and draws
// them as one sprite each (default "particle").
//
// Simulated in Update by game time, in world space (particles stay where they
// were emitted when the emitter moves); a time scale of 0 freezes it.
// A cycle lasts Duration() seconds: the burst at its start, then a steady rate.
// A looping system starts a new cycle at the end of each; a non-looping one
// stops emitting and keeps IsPlaying() true until its last particle has died.
// Stop() ends emission at once (IsPlaying() false); living particles fade out
// on their own unless it clears them. Play on awake plays each time the
// object becomes active (or the component enabled); disabling clears it.
//
// Storage for MaxParticles is allocated when the settings are applied, never
// per frame; emission beyond it is dropped.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/renderer.h"

namespace platform {

// Emission and lifetime settings of one system, as the effect's author sets them.
struct ParticleSettings {
  float duration = 1.0f;        // seconds per cycle
  bool looping = true;
  bool playOnAwake = true;
  float rateOverTime = 10.0f;   // particles per second
  int burstCount = 0;           // particles at the start of each cycle
  float startLifetime = 1.0f;   // seconds
  float startSpeedMin = 1.0f;   // world units per second
  float startSpeedMax = 1.0f;
  float startSize = 0.05f;      // world units
  Color startColor = Color::White();
  bool fadeOut = true;          // alpha falls to 0 over the lifetime
  float gravityModifier = 0.0f; // times the world gravity (0, -9.81)
  float spreadAngle = 360.0f;   // degrees around the object's up direction
  int maxParticles = 100;
  std::string sprite = "particle";
};

class ParticleSystem : public Renderer {
 public:
  static constexpr float GRAVITY = -9.81f;

  ParticleSystem();

  const ParticleSettings& Settings() const { return settings_; }
  // Out-of-range values are clamped with a log line; storage is resized here.
  void SetSettings(const ParticleSettings& settings);

  float Duration() const { return settings_.duration; }
  void SetDuration(float seconds);
  bool PlayOnAwake() const { return settings_.playOnAwake; }
  void SetPlayOnAwake(bool play) { settings_.playOnAwake = play; }

  // Starts a cycle from its beginning; no effect while already playing.
  void Play();
  // Stops emitting; `clear` also removes the living particles.
  void Stop(bool clear = false);
  void Clear() { count_ = 0; }
  // Emitting, or (non-looping, after its cycle) particles still alive.
  bool IsPlaying() const { return playing_; }
  bool IsEmitting() const { return emitting_; }
  int ParticleCount() const { return count_; }
  // Seconds into the current cycle.
  float PlaybackTime() const { return cycleTime_; }

  // Emits `count` particles now (beyond max are dropped).
  void Emit(int count);
  // Runs the simulation by `seconds` (Update passes Time::DeltaTime()).
  void Simulate(float seconds);

  void Draw(WorldPainter& painter) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  struct Particle {
    Vector2 position;
    Vector2 velocity;
    float age = 0.0f;
    float lifetime = 1.0f;
  };
  float NextFloat();  // uniform in [0, 1)

  ParticleSettings settings_;
  std::vector<Particle> particles_;  // capacity maxParticles, first count_ alive
  int count_ = 0;
  float cycleTime_ = 0.0f;
  float emitCarry_ = 0.0f;  // fractional particles owed by the rate
  bool playing_ = false;
  bool emitting_ = false;
  uint64_t rng_;
};

}  // namespace platform
