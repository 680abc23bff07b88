/*
 * Plays a particle system together with those of the direct children and reports the end after a
 * timed wait. Awake gathers the systems and the length of the wait, and Play starts WaitFinish.
 * The handle in finishRoutine lets a replay, Stop or deactivation cancel a pending report.
 */
#include "game/effects/visual_fx.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"

namespace Halvorn {

void VisualFX::Awake() {
  particles = GetComponent<platform::ParticleSystem>();
  if (!particles) {
    platform::Log::Error("VisualFX on '" + gameObject()->Name() + "' has no particle system on its object.");
    return;
  }
  longestParticleDuration = particles->Duration();
  platform::Transform* t = transform();
  for (int i = 0; i < t->ChildCount(); ++i) {
    if (auto* child = t->GetChild(i)->gameObject()->GetComponent<platform::ParticleSystem>()) {
      childParticles.push_back(child);
      // Own duration 1 s with children of 0.5 s and 2 s gives 2 s.
      if (child->Duration() > longestParticleDuration) longestParticleDuration = child->Duration();
    }
  }
}

void VisualFX::OnEnable() {
  if (particles && particles->PlayOnAwake()) finishRoutine = StartCoroutine(WaitFinish());
}

void VisualFX::OnDisable() { CancelWait(); }

void VisualFX::Construct(const platform::Vector3& position) { transform()->SetPosition(position); }

void VisualFX::Play() {
  if (particles && particles->IsPlaying()) {
    StopAll();
    CancelWait();
  }
  if (particles) particles->Play();
  for (auto* child : childParticles) child->Play();
  finishRoutine = StartCoroutine(WaitFinish());
}

void VisualFX::Stop() {
  StopAll();
  // Cancelled before the event, or the running wait would raise OnFinish a second time.
  CancelWait();
  OnFinish.Invoke(this, nullptr);
}

void VisualFX::StopAll() {
  if (particles) particles->Stop();
  for (auto* child : childParticles) child->Stop();
}

void VisualFX::CancelWait() {
  if (finishRoutine) StopCoroutine(finishRoutine);
  finishRoutine.Reset();
}

platform::Routine VisualFX::WaitFinish() {
  co_await platform::WaitForSeconds{longestParticleDuration};
  // Cleared before the event: a handler may release the effect to its pool, and the deactivation
  // then runs CancelWait, which must not stop the routine still executing here.
  finishRoutine.Reset();
  OnFinish.Invoke(this, nullptr);
}

}  // namespace Halvorn
