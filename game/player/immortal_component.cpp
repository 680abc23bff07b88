/*
 * Gives the character a spell of immortality after a hit by switching its tag and switching it
 * back from a routine. The stage events set isActive, which decides whether a hit grants anything.
 * Each granted hit resets the shared timer, and only the first starts the routine; later ones
 * prolong it through that timer.
 */
#include "game/player/immortal_component.h"

#include "platform/core/game_object.h"
#include "platform/core/time.h"

namespace Halvorn {

using Orvelkit::EventSystem::EventArgs;

// Both branches must list the same event and handler pairs; a handler left out of the second would
// stay subscribed while the component is disabled.
void ImmortalComponent::Subscribe(bool on) {
  if (on) {
    if (_onPlayerGetDamage) _onPlayerGetDamage->Subscribe<&ImmortalComponent::HandleGetDamage>(this);
    if (_onStageStart) _onStageStart->Subscribe<&ImmortalComponent::HandleStageStart>(this);
    if (_onStageFinish) _onStageFinish->Subscribe<&ImmortalComponent::HandleStageFinish>(this);
  } else {
    if (_onPlayerGetDamage) _onPlayerGetDamage->Unsubscribe<&ImmortalComponent::HandleGetDamage>(this);
    if (_onStageStart) _onStageStart->Unsubscribe<&ImmortalComponent::HandleStageStart>(this);
    if (_onStageFinish) _onStageFinish->Unsubscribe<&ImmortalComponent::HandleStageFinish>(this);
  }
}

void ImmortalComponent::OnEnable() { Subscribe(true); }

void ImmortalComponent::OnDisable() {
  Subscribe(false);
  // Deactivation kills the routine before it gives the tag back; without this
  // the character would come back untouchable for good.
  // The handle stays set until the routine ends by itself.
  if (!gameObject()->ActiveInHierarchy() && immortalRoutine) {
    StopCoroutine(immortalRoutine);
    immortalRoutine.Reset();
    gameObject()->SetTag(PLAYER_TAG);
  }
}

void ImmortalComponent::HandleStageStart(platform::Object*, const EventArgs*) { isActive = true; }

void ImmortalComponent::HandleStageFinish(platform::Object*, const Events::StageFinishData&) { isActive = false; }

void ImmortalComponent::HandleGetDamage(platform::Object*, const int&) {
  if (!isActive) return;
  gameObject()->SetTag(IMMORTAL_TAG);
  // Reset before the routine check, since a running routine compares this same field on its next
  // pass.
  timer = 0.0f;
  // The blink gets 1.0 + 0.2 = 1.2 seconds, and a repeated hit restarts it together with the
  // timer.
  if (AnimationComponent* animation = characterAnimation.Get()) animation->Blink(IMMORTAL_TIME + BLINK_EXTRA_TIME);
  if (!IsRoutineRunning(immortalRoutine)) immortalRoutine = StartCoroutine(Immortality());
}

platform::Routine ImmortalComponent::Immortality() {
  while (timer < IMMORTAL_TIME) {
    // With frames of 0.25 s the timer reaches 1.0 at the fourth addition, and the tag returns
    // after the wait that follows it.
    timer += platform::Time::DeltaTime();
    co_await platform::WaitForEndOfFrame{};
  }
  gameObject()->SetTag(PLAYER_TAG);
  immortalRoutine.Reset();
}

}  // namespace Halvorn
