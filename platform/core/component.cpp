/*
 * Forwards component calls to the owning GameObject or to the current Engine, which holds the
 * destruction queue and the routine scheduler. Routines are started with this Behaviour as owner,
 * which is how StopAllCoroutines finds them.
 */
#include "platform/core/component.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"

namespace platform {

Transform* Component::transform() const { return gameObject_ ? gameObject_->transform() : nullptr; }

const std::string& Component::Tag() const { return gameObject_->Tag(); }

bool Component::CompareTag(std::string_view tag) const { return gameObject_->CompareTag(tag); }

void Component::OnDestroyRequested() { Engine::Current().ScheduleDestroy(this); }

void Behaviour::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // Without an owner, or once dead, only the flag changes; otherwise OnEnable or OnDisable may run
  // before this returns.
  if (gameObject() && IsAlive()) Engine::Current().OnEnabledChanged(this);
}

RoutineHandle Behaviour::StartCoroutine(Routine routine) {
  return Engine::Current().Routines().Start(this, std::move(routine));
}

void Behaviour::StopCoroutine(RoutineHandle handle) { Engine::Current().Routines().Stop(handle); }

void Behaviour::StopAllCoroutines() { Engine::Current().Routines().StopAll(this); }

bool Behaviour::IsRoutineRunning(RoutineHandle handle) const { return Engine::Current().Routines().IsRunning(handle); }

}  // namespace platform
