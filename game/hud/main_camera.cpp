/*
 * Fits the camera's orthographic size to its aspect on Awake, then glides it between the lobby and
 * battle positions as stages and sessions report in. Every handler goes through GlideTo, which
 * replaces the running glide and passes the new target to the shaker as its rest position.
 * Disabling stops the coroutines, detaches the handlers and puts the camera at the lobby position.
 */
#include "game/hud/main_camera.h"

#include <cmath>
#include <string>

#include "game/hud/camera_shaker.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/render/camera.h"

namespace Halvorn {

void MainCamera::Awake() {
  attachedCamera = GetComponent<platform::Camera>();
  cameraShaker = GetComponent<CameraShaker>();
  if (attachedCamera) {
    const float aspect = attachedCamera->Aspect();
    const float size = CalcOrthographicSize(aspect);
    // The size is tested as well as the aspect; a zero, negative or non-finite result leaves the
    // camera's present size alone.
    if (aspect > 0.0f && std::isfinite(size) && size > 0.0f) {
      attachedCamera->SetOrthographicSize(size);
    } else {
      platform::Log::Warning("MainCamera on '" + gameObject()->Name() + "': no usable aspect (" +
                             std::to_string(aspect) + "); the orthographic size stays.");
    }
  } else {
    platform::Log::Error("MainCamera on '" + gameObject()->Name() + "' has no Camera on its object.");
  }
  if (_onStageStart) _onStageStart->Subscribe<&MainCamera::HandleStageStart>(this);
  if (_onStageFinish) _onStageFinish->Subscribe<&MainCamera::HandleStageFinish>(this);
  if (_onSessionFinish) _onSessionFinish->Subscribe<&MainCamera::HandleSessionFinish>(this);
}

void MainCamera::OnDisable() {
  // Stopped before the position is set, so no running glide can pull the camera away from the
  // lobby again.
  StopAllCoroutines();
  movementRoutine.Reset();
  Unsubscribe();
  transform()->SetPosition(_lobbyPosition);
}

void MainCamera::Unsubscribe() {
  if (_onStageStart) _onStageStart->Unsubscribe<&MainCamera::HandleStageStart>(this);
  if (_onStageFinish) _onStageFinish->Unsubscribe<&MainCamera::HandleStageFinish>(this);
  if (_onSessionFinish) _onSessionFinish->Unsubscribe<&MainCamera::HandleSessionFinish>(this);
}

void MainCamera::HandleStageStart(platform::Object*, const Orvelkit::EventSystem::EventArgs*) {
  GlideTo(_battlePosition);
}

void MainCamera::HandleStageFinish(platform::Object*, const Events::StageFinishData&) { GlideTo(_lobbyPosition); }

void MainCamera::HandleSessionFinish(platform::Object*, const Orvelkit::EventSystem::EventArgs*) {
  GlideTo(_lobbyPosition);
}

void MainCamera::GlideTo(const platform::Vector3& position) {
  // Only one glide may run at a time, or two would drag the camera toward different targets.
  if (movementRoutine) StopCoroutine(movementRoutine);
  movementRoutine.Reset();
  platform::RoutineHandle handle = StartCoroutine(MoveTo(position));
  // A glide that snapped in its first step is already over.
  if (IsRoutineRunning(handle)) movementRoutine = handle;
  if (cameraShaker) cameraShaker->ChangeInitialPosition(position);
}

// The target is taken by value because the coroutine outlives the call that started it, and a
// reference could dangle.
platform::Routine MainCamera::MoveTo(platform::Vector3 position) {
  while (true) {
    const platform::Vector3 current = transform()->Position();
    if (platform::Vector3::Distance(current, position) <= SNAP_DISTANCE) break;
    // The step is speed times frame time, so the pace does not depend on the frame rate: at _speed
    // 2, a 0.02 s frame moves at most 0.04 units. A zero frame time leaves the camera waiting in
    // place.
    transform()->SetPosition(platform::Vector3::MoveTowards(current, position, _speed * platform::Time::DeltaTime()));
    co_await platform::WaitForEndOfFrame{};
  }
  // Closes the last gap of up to SNAP_DISTANCE, so the camera rests exactly on the target.
  transform()->SetPosition(position);
  movementRoutine.Reset();
}

}  // namespace Halvorn
