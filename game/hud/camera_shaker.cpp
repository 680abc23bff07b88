#include "game/hud/camera_shaker.h"

#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/render/camera.h"

namespace Halvorn {

float CameraShaker::RandomBounds::Randomize() const { return platform::Random::Range(_min, _max); }

void CameraShaker::Awake() {
  attachedCamera = GetComponent<platform::Camera>();
  initialCameraPosition = transform()->LocalPosition();
}

void CameraShaker::OnDisable() {
  if (shakerRoutine) StopCoroutine(shakerRoutine);
  shakerRoutine.Reset();
}

void CameraShaker::Shake() {
  shake = _shakeStrenght;
  if (IsShaking()) return;
  platform::RoutineHandle handle = StartCoroutine(Shaking());
  // A paused game ends the shake inside the call: keep only a live handle.
  shakerRoutine = IsRoutineRunning(handle) ? handle : platform::RoutineHandle{};
}

platform::Routine CameraShaker::Shaking() {
  platform::Vector3 offset{0.0f, 0.0f, initialCameraPosition.z};
  while (shake > 0.0f) {
    offset.x = _boundsX.Randomize();
    offset.y = _bounsY.Randomize();
    // The offset replaces the position instead of adding to the rest
    // position: the camera jumps about its parent's origin, as tuned.
    transform()->SetLocalPosition(offset * _shakeAmount);
    const float frameTime = platform::Time::DeltaTime();
    if (frameTime < 0.01f) break;
    shake -= frameTime * _decreaseFactor;
    co_await platform::WaitForEndOfFrame{};
  }
  shake = 0.0f;
  transform()->SetLocalPosition(initialCameraPosition);
  shakerRoutine.Reset();
}

}  // namespace Halvorn
