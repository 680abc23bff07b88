#pragma once
// Animator: plays an AnimatorController on its object and sets the sprite of
// the SpriteRenderer on the same object as the frames go by.
//
// It advances in LateUpdate by game time (Time::DeltaTime()) times Speed()
// times the state's speed, so parameters set in any Update are seen the same
// frame, and a time scale of 0 freezes it. Each update: advance, take at most
// one transition, show the frame. Enabling the component (or activating its
// object) starts over from the default state with default parameters, as a
// pooled object expects.
//
// Unknown parameter names, and bools used as triggers or the other way round,
// log one warning per name and controller and are otherwise ignored.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"

namespace platform {

class AnimatorController;

class Animator : public Behaviour {
 public:
  // Plays `controller` from its default state; null stops playing.
  void SetController(const AnimatorController* controller);
  // By name, through AnimatorController::Load; an unknown name is logged.
  void SetController(std::string_view name);
  const AnimatorController* Controller() const { return controller_; }

  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);

  // Playback speed, 1 by default; negative or non-finite values are refused.
  float Speed() const { return speed_; }
  void SetSpeed(float speed);

  // The current state's name; empty without a controller.
  const std::string& CurrentState() const;
  bool IsInState(std::string_view state) const { return CurrentState() == state; }
  // Plays of the current state so far (1 = its last frame has run out once).
  float NormalizedTime() const;

  // Back to the default state and the default parameter values.
  void Rebind();
  // Advances by `seconds` of animation time (already scaled by the caller).
  void Advance(float seconds);

 protected:
  void OnEnable() override;
  void LateUpdate() override;

 private:
  int Parameter(std::string_view name, bool trigger, const char* action) const;
  void Enter(int state);
  void ShowFrame();
  bool TryTransition();

  const AnimatorController* controller_ = nullptr;
  std::vector<uint8_t> values_;  // one per parameter: bool value or trigger set
  int state_ = -1;
  float stateTime_ = 0.0f;  // seconds of animation time in the current state
  int shownFrame_ = -1;
  float speed_ = 1.0f;
  mutable bool warnedNoController_ = false;
};

}  // namespace platform
