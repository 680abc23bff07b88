#pragma once
// TweenPosition: moves its object between two positions, local to the parent
// unless _worldSpace is set.

#include "platform/core/math.h"
#include "platform/ui/tween.h"

namespace platform {

class TweenPosition : public UITweener {
 public:
  Vector3 _from;
  Vector3 _to;
  bool _worldSpace = false;

  Vector3 Value() const;
  void SetValue(const Vector3& value);

 protected:
  void OnSample(float value, bool isFinished) override;
};

}  // namespace platform
