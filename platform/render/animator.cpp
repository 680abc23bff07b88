/*
 * Plays sprite animations by running a state machine over a shared controller's states,
 * transitions and parameters. Game code sets bools and triggers, which are stored in an array
 * parallel to the controller's parameter list. LateUpdate scales the frame time and passes it to
 * Advance, which moves the state's clock, then either takes one transition or shows the frame due.
 * Setting a controller or enabling the component restarts everything through Rebind.
 */
#include "platform/render/animator.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/render/animator_controller.h"
#include "platform/render/sprite_renderer.h"

namespace platform {
namespace {
const std::string kNoState;

std::string Owner(const Component* c) { return c->gameObject() ? c->gameObject()->Name() : std::string("?"); }
}  // namespace

void Animator::SetController(const AnimatorController* controller) {
  controller_ = controller;
  // Must match the parameter list in size before Rebind runs, because Rebind indexes both with the
  // same counter.
  values_.assign(controller ? controller->parameters.size() : 0, 0);
  Rebind();
}

void Animator::SetController(std::string_view name) { SetController(AnimatorController::Load(name)); }

void Animator::Rebind() {
  if (!controller_) {
    state_ = -1;
    return;
  }
  for (size_t i = 0; i < values_.size(); ++i) {
    const AnimatorParameter& p = controller_->parameters[i];
    // Triggers start cleared even if their default value is set.
    values_[i] = p.type == AnimatorParameterType::Bool && p.defaultValue ? 1 : 0;
  }
  Enter(controller_->defaultState);
}

void Animator::OnEnable() { Rebind(); }

// Returns the parameter's index, or -1 when the caller must ignore the request: no controller,
// unknown name, or a bool used as a trigger or the reverse.
int Animator::Parameter(std::string_view name, bool trigger, const char* action) const {
  if (!controller_) {
    if (!warnedNoController_) {
      warnedNoController_ = true;
      Log::Warning("Animator on '" + Owner(this) + "' has no controller; " + action + " '" + std::string(name) +
                   "' ignored.");
    }
    return -1;
  }
  const int index = controller_->FindParameter(name);
  if (index < 0) {
    controller_->WarnOnce(name, "Animator controller '" + controller_->name + "' has no parameter '" +
                                    std::string(name) + "' (" + action + " on '" + Owner(this) + "').");
    return -1;
  }
  const bool isTrigger = controller_->parameters[static_cast<size_t>(index)].type == AnimatorParameterType::Trigger;
  if (isTrigger != trigger) {
    controller_->WarnOnce(name, "Animator parameter '" + std::string(name) + "' of '" + controller_->name +
                                    "' is a " + (isTrigger ? "trigger" : "bool") + "; " + action + " ignored.");
    return -1;
  }
  return index;
}

void Animator::SetBool(std::string_view name, bool value) {
  const int i = Parameter(name, false, "SetBool");
  if (i >= 0) values_[static_cast<size_t>(i)] = value ? 1 : 0;
}

bool Animator::GetBool(std::string_view name) const {
  const int i = Parameter(name, false, "GetBool");
  return i >= 0 && values_[static_cast<size_t>(i)] != 0;
}

void Animator::SetTrigger(std::string_view name) {
  const int i = Parameter(name, true, "SetTrigger");
  if (i >= 0) values_[static_cast<size_t>(i)] = 1;
}

void Animator::ResetTrigger(std::string_view name) {
  const int i = Parameter(name, true, "ResetTrigger");
  if (i >= 0) values_[static_cast<size_t>(i)] = 0;
}

void Animator::SetSpeed(float speed) {
  if (!(speed >= 0.0f) || !std::isfinite(speed)) {
    Log::Warning("Animator speed " + std::to_string(speed) + " on '" + Owner(this) +
                 "' refused: it must be a finite value of zero or more.");
    return;
  }
  // Zero stops the state clock, but LateUpdate still calls Advance, so conditions can still cause
  // transitions.
  speed_ = speed;
}

const std::string& Animator::CurrentState() const {
  if (!controller_ || state_ < 0) return kNoState;
  return controller_->states[static_cast<size_t>(state_)].name;
}

float Animator::NormalizedTime() const {
  if (!controller_ || state_ < 0) return 0.0f;
  // Not wrapped for loops: halfway through the second play gives 1.5.
  return stateTime_ / controller_->states[static_cast<size_t>(state_)].Duration();
}

void Animator::Enter(int state) {
  state_ = state;
  stateTime_ = 0.0f;
  // Matches no frame index, so the new state's first frame is sent even if the old state showed
  // the same index.
  shownFrame_ = -1;
  ShowFrame();
}

void Animator::ShowFrame() {
  const AnimatorState& s = controller_->states[static_cast<size_t>(state_)];
  if (s.frames.empty()) return;
  const int count = static_cast<int>(s.frames.size());
  // Integer frame counts stay exact far longer than a wrapped float time.
  const double played = std::floor(static_cast<double>(stateTime_) * s.frameRate + 1e-4);
  // With 4 frames and played = 9, a looping state shows frame 1 and any other holds frame 3. The
  // small offset above rounds up times just short of a frame: 0.7f at 10 frames per second gives
  // 6.9999999, which must count as 7.
  int frame = played >= count ? (s.loop ? static_cast<int>(std::fmod(played, count)) : count - 1)
                              : static_cast<int>(played);
  if (frame < 0) frame = 0;
  if (frame == shownFrame_) return;
  // Counted as shown only once a renderer took it: one added later still gets it.
  if (auto* renderer = GetComponent<SpriteRenderer>()) {
    renderer->SetSprite(s.frames[static_cast<size_t>(frame)]);
    shownFrame_ = frame;
  }
}

bool Animator::TryTransition() {
  const auto& ts = controller_->transitions;
  // Two passes: "Any" transitions, then the current state's.
  for (int pass = 0; pass < 2; ++pass) {
    for (const AnimatorTransition& t : ts) {
      const bool any = t.from == AnimatorTransition::ANY_STATE;
      if (pass == 0 ? !any : t.from != state_) continue;
      if (any && t.to == state_ && !t.canTransitionToSelf) continue;
      // Since looped time keeps growing, an exit time of 0.9 stays satisfied after the first play
      // passes it.
      if (t.hasExitTime && NormalizedTime() + 1e-5f < t.exitTime) continue;
      bool holds = true;
      for (const AnimatorCondition& c : t.conditions) {
        const bool set = values_[static_cast<size_t>(c.parameter)] != 0;
        if (set != c.value) {
          holds = false;
          break;
        }
      }
      if (!holds) continue;
      // Triggers are consumed only by the transition taken; rejected candidates leave them set for
      // later.
      for (const AnimatorCondition& c : t.conditions)
        if (controller_->parameters[static_cast<size_t>(c.parameter)].type == AnimatorParameterType::Trigger)
          values_[static_cast<size_t>(c.parameter)] = 0;
      Enter(t.to);
      return true;
    }
  }
  return false;
}

void Animator::Advance(float seconds) {
  if (!controller_ || state_ < 0) return;
  const AnimatorState& s = controller_->states[static_cast<size_t>(state_)];
  // Both speeds multiply: 0.02 s at animator speed 2 in a state of speed 0.5 adds 0.02.
  stateTime_ += seconds * s.speed;
  // A transition has already shown its first frame through Enter.
  if (!TryTransition()) ShowFrame();
}

void Animator::LateUpdate() {
  // A stopped clock (time scale 0) freezes states too, not only frames.
  const float dt = Time::DeltaTime();
  if (dt > 0.0f) Advance(dt * speed_);
}

}  // namespace platform
