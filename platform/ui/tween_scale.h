#pragma once
// TweenScale: scales its object between two local scales.

#include "platform/core/math.h"
#include "platform/ui/tween.h"

namespace platform {

class TweenScale : public UITweener {
 public:
  Vector3 _from = Vector3::One();
  Vector3 _to = Vector3::One();

  Vector3 Value() const;
  void SetValue(const Vector3& value);

 protected:
  void OnSample(float value, bool isFinished) override;
};

}  // namespace platform
