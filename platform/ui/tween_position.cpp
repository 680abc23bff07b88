/*
 * Reads and writes the position in the space _worldSpace selects. Samples are blended without
 * clamping, so an overshooting curve carries the object past _to.
 */
#include "platform/ui/tween_position.h"

#include "platform/core/transform.h"

namespace platform {

Vector3 TweenPosition::Value() const {
  return _worldSpace ? transform()->Position() : transform()->LocalPosition();
}

void TweenPosition::SetValue(const Vector3& value) {
  if (_worldSpace) {
    transform()->SetPosition(value);
  } else {
    transform()->SetLocalPosition(value);
  }
}

void TweenPosition::OnSample(float value, bool) { SetValue(Vector3::LerpUnclamped(_from, _to, value)); }

}  // namespace platform
