#pragma once
// VisualFX: a particle effect that knows how long it lasts and reports when
// it is over. Its length is the longest configured duration among the
// particle system on its own object and those on its direct children.

#include <vector>

#include "framework/events/orvel_event.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/render/particle_system.h"

namespace Halvorn {

class VisualFX : public platform::Behaviour {
 public:
  platform::ParticleSystem* Particles() const { return particles; }
  const std::vector<platform::ParticleSystem*>& ChildParticles() const { return childParticles; }
  float LongestParticleDuration() const { return longestParticleDuration; }

  // Raised with the effect as sender when it is over (never after it was
  // deactivated before the end).
  Orvelkit::EventSystem::SenderEvent OnFinish;

  void Construct(const platform::Vector3& position);
  // (Re)starts the effect and schedules OnFinish from now.
  void Play();
  // Stops at once and raises OnFinish.
  void Stop();

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  platform::Routine WaitFinish();
  void CancelWait();
  void StopAll();

  platform::ParticleSystem* particles = nullptr;
  std::vector<platform::ParticleSystem*> childParticles;
  float longestParticleDuration = 0.0f;
  platform::RoutineHandle finishRoutine;
};

}  // namespace Halvorn
