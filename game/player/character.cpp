/*
 * Moves the character to _startPos on either of two events, subscribing in Awake and unsubscribing
 * in OnDestroy.
 */
#include "game/player/character.h"

#include "platform/core/transform.h"

namespace Halvorn {

using Orvelkit::EventSystem::EventArgs;

void Character::Awake() {
  // The events are copied first, and both subscribing and unsubscribing go through the copies, so
  // reassigning the public fields later does not strand a subscription. An unset event is skipped.
  subscribedStageStart = _onStageStart;
  subscribedSessionFinish = _onSessionFinish;
  if (subscribedStageStart) subscribedStageStart->Subscribe<&Character::HandleStageStart>(this);
  if (subscribedSessionFinish) subscribedSessionFinish->Subscribe<&Character::HandleSessionFinish>(this);
}

void Character::OnDestroy() {
  if (subscribedStageStart) subscribedStageStart->Unsubscribe<&Character::HandleStageStart>(this);
  if (subscribedSessionFinish) subscribedSessionFinish->Unsubscribe<&Character::HandleSessionFinish>(this);
}

void Character::HandleStageStart(platform::Object*, const EventArgs*) { transform()->SetPosition(_startPos); }

void Character::HandleSessionFinish(platform::Object*, const EventArgs*) { transform()->SetPosition(_startPos); }

}  // namespace Halvorn
