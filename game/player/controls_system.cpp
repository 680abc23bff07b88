/*
 * Polls the touches each frame and turns them into one shared press with a begin and an end event.
 * Update looks for a new press only while there is none, then refreshes or ends the current one.
 * The flag and both positions are static and change together, so they must be set before OnPress
 * and cleared before OnRelease for subscribers to read a consistent state.
 */
#include "game/player/controls_system.h"

#include "platform/core/errors.h"
#include "platform/core/input.h"
#include "platform/core/log.h"
#include "platform/render/camera.h"

namespace Halvorn {

using platform::Camera;
using platform::Input;

Orvelkit::EventSystem::SenderEvent ControlsSystem::OnPress;
Orvelkit::EventSystem::SenderEvent ControlsSystem::OnRelease;
bool ControlsSystem::hasInput = false;
std::optional<platform::Vector2> ControlsSystem::inputPosition;
std::optional<platform::Vector2> ControlsSystem::inputWorldPosition;

// Clears the state silently: followers get no OnRelease from here and have to notice the empty
// position themselves.
void ControlsSystem::Forget() {
  hasInput = false;
  inputPosition.reset();
  inputWorldPosition.reset();
}

void ControlsSystem::Awake() { Forget(); }

void ControlsSystem::Update() {
  if (!hasInput) FindInput();
  // Not an else: a press found just above is refreshed again in the same frame.
  if (hasInput) UpdateInputState();
}

void ControlsSystem::PressStart() {
  if (Input::TouchCount() < 1) throw platform::InvalidOperationException("No touch to start a press from.");
  // Both checks come before any change of state, and they also apply during a press, so a refresh
  // without a main camera throws as well.
  if (!Camera::Main()) throw platform::InvalidOperationException("No main camera to place a press with.");
  if (hasInput) {
    UpdateInputPositions();
    return;
  }
  hasInput = true;
  UpdateInputPositions();
  OnPress.Invoke(this, nullptr);
}

void ControlsSystem::FindInput() {
  if (Input::IsPointerOverUI()) return;
  if (Input::TouchCount() < 1) return;
  // A press must have a world position from its first frame on.
  if (!Camera::Main()) {
    if (!warnedNoCamera) platform::Log::Warning("ControlsSystem: no main camera, touches are ignored.");
    warnedNoCamera = true;
    return;
  }
  // The flag goes first because UpdateInputPositions throws while it is false; OnPress goes last
  // so that its handlers find both positions filled.
  hasInput = true;
  UpdateInputPositions();
  OnPress.Invoke(this, nullptr);
}

void ControlsSystem::UpdateInputState() {
  if (Input::TouchCount() < 1) {
    ClearInput();
  } else {
    UpdateInputPositions();
  }
}

void ControlsSystem::UpdateInputPositions() {
  if (!hasInput) throw platform::OperationCanceledException("No input! Updte input positions canceled.");
  const platform::Vector2 screen = Input::GetTouch(0).position;
  inputPosition = screen;
  if (Camera* camera = Camera::Main()) {
    inputWorldPosition = camera->ScreenToWorldPoint({screen.x, screen.y, 0.0f}).XY();
    // Finding a camera re-arms the warning, so each loss of the camera is logged once and not
    // every frame.
    warnedNoCamera = false;
  } else if (!warnedNoCamera) {
    // Keeps the last world position: followers stay where the finger was.
    platform::Log::Warning("ControlsSystem: the main camera is gone; the press keeps its last world position.");
    warnedNoCamera = true;
  }
}

void ControlsSystem::ClearInput() {
  Forget();
  OnRelease.Invoke(this, nullptr);
}

}  // namespace Halvorn
