/*
 * Blends the two scales without clamping and writes the local scale, so an overshooting curve
 * grows or shrinks past _to.
 */
#include "platform/ui/tween_scale.h"

#include "platform/core/transform.h"

namespace platform {

Vector3 TweenScale::Value() const { return transform()->LocalScale(); }

void TweenScale::SetValue(const Vector3& value) { transform()->SetLocalScale(value); }

void TweenScale::OnSample(float value, bool) { SetValue(Vector3::LerpUnclamped(_from, _to, value)); }

}  // namespace platform
