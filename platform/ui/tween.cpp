/*
 * Moves a tween's factor by the frame's share of the duration and samples the curve there. Update
 * spends the delay first, steps the factor in the current direction, then lets the style decide
 * whether to finish, wrap or turn round. Sample is the one path to OnSample and OnUpdate, shared
 * by playing, jumping and resetting. Clearing started makes the next Update load the delay again.
 */
#include "platform/ui/tween.h"

#include <cmath>

#include "platform/core/math.h"
#include "platform/core/time.h"

namespace platform {

void UITweener::SetTweenFactor(float value) {
  factor = std::isfinite(value) ? Mathf::Clamp01(value) : 0.0f;
  Sample(factor, false);
}

void UITweener::Play(bool forwardDirection) {
  forward = forwardDirection;
  // A tween already running keeps its delay and only changes direction.
  if (!Enabled()) {
    started = false;
    SetEnabled(true);
  }
}

void UITweener::ResetToBeginning() {
  started = false;
  factor = forward ? 0.0f : 1.0f;
  Sample(factor, false);
}

void UITweener::Sample(float tweenFactor, bool isFinished) {
  const float f = Mathf::Clamp01(tweenFactor);
  OnSample(_animationCurve.Evaluate(f), isFinished);
  OnUpdate.Invoke(f, isFinished);
}

void UITweener::Update() {
  float delta = _ignoreTimeScale ? Time::UnscaledDeltaTime() : Time::DeltaTime();
  if (!started) {
    started = true;
    delayLeft = _delay > 0.0f ? _delay : 0.0f;
  }
  if (delayLeft > 0.0f) {
    if (delta < delayLeft) {
      delayLeft -= delta;
      return;
    }
    // The part of the frame after the delay already moves the tween.
    delta -= delayLeft;
    delayLeft = 0.0f;
  }

  // The negated test also catches NaN.
  const bool instant = !(_duration > 0.0f) || !std::isfinite(_duration);
  const float step = instant ? 1.0f : delta / _duration;
  factor += forward ? step : -step;

  switch (_style) {
    case Style::Once:
      if (instant || (forward ? factor >= 1.0f : factor <= 0.0f)) {
        factor = Mathf::Clamp01(factor);
        Sample(factor, true);
        SetEnabled(false);
        OnFinished.Invoke(this);
        return;
      }
      break;
    case Style::Loop:
      // 1.25 wraps to 0.25; on the next line -0.25 wraps to 0.75, because its floor is -1.
      if (factor > 1.0f) factor -= std::floor(factor);
      if (factor < 0.0f) factor -= std::floor(factor);
      break;
    case Style::PingPong:
      if (factor > 1.0f) {
        // Reflects the overshoot: 1.25 becomes 0.75.
        factor = 1.0f - (factor - std::floor(factor));
        forward = !forward;
      } else if (factor < 0.0f) {
        factor = -factor;
        factor -= std::floor(factor);
        forward = !forward;
      }
      break;
  }
  Sample(factor, false);
}

}  // namespace platform
