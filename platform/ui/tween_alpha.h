#pragma once
// TweenAlpha: fades something on its object between two alpha values.
//
// The target is the first component of the object that is an AlphaTarget
// (UI widgets implement it), else its SpriteRenderer, whose colour keeps its
// red, green and blue. It is looked up on first use and again whenever the
// component found has died. An object with neither is logged once and the
// tween moves nothing.

#include "platform/core/object.h"
#include "platform/ui/tween.h"

namespace platform {

class Component;
class SpriteRenderer;

// Something whose alpha (0..1) can be driven.
class AlphaTarget {
 public:
  virtual float Alpha() const = 0;
  virtual void SetAlpha(float alpha) = 0;

 protected:
  ~AlphaTarget() = default;
};

class TweenAlpha : public UITweener {
 public:
  float _from = 1.0f;
  float _to = 1.0f;

  // The target's alpha; 0 without a target.
  float Value() const;
  void SetValue(float alpha);

 protected:
  void OnSample(float value, bool isFinished) override;

 private:
  bool FindTarget() const;

  mutable Ref<Component> targetComponent;
  mutable AlphaTarget* alphaTarget = nullptr;  // valid while targetComponent lives
  mutable Ref<SpriteRenderer> spriteTarget;
  mutable bool reportedMissing = false;
};

}  // namespace platform
