/*
 * Follows the held press along x and reports the direction or Idle to listeners. The press and
 * release events and the stage start set `pressed`, and Update moves the character only while it
 * is true. Within a followed frame the order is direction, move, Idle test, so Idle has the last
 * word when the character barely moved. Every state change that goes through
 * UpdateMovementDirection or SetIdle is announced; enabling and disabling set the state without a
 * notification.
 */
#include "game/player/movement_component.h"

#include "game/player/controls_system.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"

namespace Halvorn {

using Orvelkit::EventSystem::EventArgs;
using Orvelkit::EventSystem::SenderHandler;
using platform::Vector3;

void MovementComponent::Subscribe(bool on) {
  // The same two bindings serve Add and Remove, so what is removed matches what was added.
  const SenderHandler press = SenderHandler::Bind<&MovementComponent::HandlePress>(this);
  const SenderHandler release = SenderHandler::Bind<&MovementComponent::HandleRelease>(this);
  if (on) {
    ControlsSystem::OnPress.Add(press);
    ControlsSystem::OnRelease.Add(release);
    if (_onStageStart) _onStageStart->Subscribe<&MovementComponent::HandleStageStart>(this);
    if (_onStageFinish) _onStageFinish->Subscribe<&MovementComponent::HandleStageFinish>(this);
    if (_onSessionFinish) _onSessionFinish->Subscribe<&MovementComponent::HandleSessionFinish>(this);
  } else {
    ControlsSystem::OnPress.Remove(press);
    ControlsSystem::OnRelease.Remove(release);
    if (_onStageStart) _onStageStart->Unsubscribe<&MovementComponent::HandleStageStart>(this);
    if (_onStageFinish) _onStageFinish->Unsubscribe<&MovementComponent::HandleStageFinish>(this);
    if (_onSessionFinish) _onSessionFinish->Unsubscribe<&MovementComponent::HandleSessionFinish>(this);
  }
}

void MovementComponent::OnEnable() {
  // Gives the Idle test in the first followed frame a real position to measure from.
  previousPosition = transform()->Position();
  Subscribe(true);
  // A press already in progress shows its direction but is not followed
  // until the next press or stage start.
  if (auto finger = ControlsSystem::InputWorldPosition(); ControlsSystem::HasInput() && finger) {
    // Assigned without raising OnChangeState; a listener that needs the starting state has to read
    // CurrentState.
    currentState = finger->x > transform()->Position().x ? States::MoveRight : States::MoveLeft;
  } else {
    currentState = States::Idle;
  }
}

void MovementComponent::OnDisable() {
  Subscribe(false);
  currentState = States::Idle;
  pressed = false;
}

void MovementComponent::UpdateMovementDirection() {
  const auto finger = ControlsSystem::InputWorldPosition();
  if (!finger) return;
  const States old = currentState;
  // A finger exactly level with the character counts as left.
  currentState = finger->x > transform()->Position().x ? States::MoveRight : States::MoveLeft;
  if (currentState != old) OnChangeState.Invoke(currentState);
}

void MovementComponent::SetIdle() {
  currentState = States::Idle;
  // Raised even if the state was already Idle, so listeners must tolerate repeats.
  OnChangeState.Invoke(States::Idle);
}

void MovementComponent::Update() {
  if (!pressed) return;
  const auto finger = ControlsSystem::InputWorldPosition();
  if (!finger) {
    // The press vanished without a release (a new scene's controls forgot
    // it): stop following rather than chase a stale point.
    pressed = false;
    SetIdle();
    return;
  }
  UpdateMovementDirection();
  const Vector3 current = transform()->Position();
  // Only the target is clamped, not the direction: with bounds of -1 to 1 and a finger at 1.7 the
  // target is 1.0, while the state still becomes MoveRight before the Idle test.
  const Vector3 target{platform::Mathf::Clamp(finger->x, _bounds.MinX(), _bounds.MaxX()), current.y, current.z};
  const Vector3 next = Vector3::MoveTowards(current, target, _speed * platform::Time::DeltaTime());
  transform()->SetPosition(next);
  // At speed 1 a 0.02 s frame covers up to 0.02, above the 0.01 limit, so the direction stands.
  // Once the character rests at its target the distance is 0 and Idle is notified.
  if (Vector3::Distance(previousPosition, next) < IDLE_DISTANCE) SetIdle();
  // Updated only in followed frames. After a pause the next distance is therefore measured from
  // the last followed position, including any move made by other code in between.
  previousPosition = next;
}

void MovementComponent::HandlePress(platform::Object*, const EventArgs*) {
  pressed = true;
  UpdateMovementDirection();
}

void MovementComponent::HandleRelease(platform::Object*, const EventArgs*) {
  // Cleared before the notification, so listeners that ask Pressed() already see the press as
  // dropped.
  pressed = false;
  SetIdle();
}

void MovementComponent::HandleStageStart(platform::Object*, const EventArgs*) {
  // Picks up a finger held since before the start, for which no new OnPress will come. Without a
  // held press it only clears the flag and notifies nothing.
  pressed = ControlsSystem::HasInput();
  if (pressed) UpdateMovementDirection();
}

// `pressed` stays: a held finger is followed again from the next frame.
void MovementComponent::HandleStageFinish(platform::Object*, const Events::StageFinishData&) { SetIdle(); }

// `pressed` is left alone here too, so a finger still down moves the character again in the next
// Update.
void MovementComponent::HandleSessionFinish(platform::Object*, const EventArgs*) { SetIdle(); }

}  // namespace Halvorn
