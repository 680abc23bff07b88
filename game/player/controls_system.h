#pragma once
// ControlsSystem: the game's single held press. While a finger is down the
// press has a screen position (pixels) and a world position (through the main
// camera); OnPress and OnRelease bracket it and strictly alternate.
//
// The state and both events are class-level, so any component reads and
// subscribes without holding the component. One ControlsSystem lives in the
// game scene; its Awake forgets any press left over from a previous scene
// (subscribers are kept: they manage their own subscriptions).
//
// A press begins in a frame with at least one touch when the pointer is not
// over a UI widget; it follows the engine's first listed touch and ends in
// the first frame without touches. The over-UI test is not repeated, so a
// finger that slides onto a widget keeps the press. When OnPress is raised
// both positions hold the press point; when OnRelease is raised they are
// already empty.

#include <optional>

#include "framework/events/orvel_event.h"
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace Halvorn {

class ControlsSystem : public platform::Behaviour {
 public:
  // Sender: the ControlsSystem; arguments: null.
  static Orvelkit::EventSystem::SenderEvent OnPress;
  static Orvelkit::EventSystem::SenderEvent OnRelease;

  // True exactly while both positions hold a value.
  static bool HasInput() { return hasInput; }
  static std::optional<platform::Vector2> InputPosition() { return inputPosition; }
  static std::optional<platform::Vector2> InputWorldPosition() { return inputWorldPosition; }

  // Begins a press without the over-UI and touch tests. It still needs a touch
  // to take its position from: without one it throws InvalidOperationException
  // and changes nothing. During a press it only refreshes the positions, so
  // OnPress never comes twice without an OnRelease between.
  void PressStart();

 protected:
  void Awake() override;
  void Update() override;

  // The steps of one frame, in the order Update runs them.
  void FindInput();
  void UpdateInputState();
  // Throws OperationCanceledException when there is no press.
  void UpdateInputPositions();
  void ClearInput();

 private:
  static void Forget();

  bool warnedNoCamera = false;

  static bool hasInput;
  static std::optional<platform::Vector2> inputPosition;
  static std::optional<platform::Vector2> inputWorldPosition;
};

}  // namespace Halvorn
