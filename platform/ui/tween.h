#pragma once
// UITweener: the base of the UI toolkit's tweens (position, alpha, scale).
//
// A tween moves a factor from 0 to 1 (forward) or 1 to 0 (reverse) over
// _duration seconds, after _delay seconds, and applies _animationCurve of
// that factor to its target between the subclass's from and to values
// (unclamped, so a curve may overshoot). It advances in Update, so only
// while it is enabled on an active object; by unscaled time when
// _ignoreTimeScale is set, else by game time.
//
// Once: at the end it applies the end value, disables itself and then calls
// OnFinished (so a callback may play it again). Loop restarts from the other
// end; PingPong turns round; neither finishes by itself. A duration of zero
// or less ends at the first update.
//
// OnFinished and OnUpdate are ordered lists walked as a snapshot: a callback
// may remove itself (or others) while being called; one added meanwhile runs
// from the next call on. OnUpdate gets the factor and whether this update
// finished the play. Updating allocates nothing.

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/ui/tween_curve.h"

namespace platform {

class UITweener : public Behaviour {
 public:
  enum class Style { Once, Loop, PingPong };

  float _duration = 1.0f;  // seconds for the factor to cross 0..1
  float _delay = 0.0f;     // seconds from a play (or reset) to the first movement
  Style _style = Style::Once;
  AnimationCurve _animationCurve = AnimationCurve::Linear();
  bool _ignoreTimeScale = true;  // UI moves while the game is paused

  Event<UITweener*> OnFinished;
  Event<float, bool> OnUpdate;

  float TweenFactor() const { return factor; }
  // Jumps to a factor (clamped to 0..1) and applies it.
  void SetTweenFactor(float value);
  bool IsForward() const { return forward; }

  // Plays towards 1 (forward) or 0 (reverse) from the current factor,
  // enabling the tween; a tween that was off starts its delay again.
  void PlayForward() { Play(true); }
  void PlayReverse() { Play(false); }
  void Play(bool forwardDirection);
  // Plays the other way round.
  void Toggle() { Play(!forward); }
  // Back to the start of the current direction (0 forward, 1 reverse),
  // applied at once; the delay starts again. Does not enable the tween.
  void ResetToBeginning();
  // Applies the value for `tweenFactor` without changing the play state.
  void Sample(float tweenFactor, bool isFinished);

 protected:
  void Update() override;
  // Applies `value` (the curve of the factor; 0 means from, 1 means to).
  virtual void OnSample(float value, bool isFinished) = 0;

 private:
  float factor = 0.0f;
  bool forward = true;
  bool started = false;  // the delay of this play has been set
  float delayLeft = 0.0f;
};

}  // namespace platform
