#pragma once
// MainCamera: the game camera's framing and its glides between the lobby and
// the battle position.
//
// On creation it fixes the orthographic size so that the visible width is
// 4 x _fixedWidth world units on any screen (taller screens see more height;
// the size is not recomputed later), and subscribes to stage start (glide to
// _battlePosition), stage finish and session finish (glide to
// _lobbyPosition). A new glide replaces a running one and moves the shaker's
// rest position to its target. On disable it stops, unsubscribes for good
// and jumps to _lobbyPosition.

#include "framework/events/orvel_event.h"
#include "game/stage/events/game_events.h"
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace platform {
class Camera;
}

namespace Halvorn {

class CameraShaker;

class MainCamera : public platform::Behaviour {
 public:
  static constexpr float SNAP_DISTANCE = 0.1f;  // world units

  float _fixedWidth = 0.5f;  // a quarter of the visible world width
  platform::Vector3 _lobbyPosition{0.0f, 0.0f, 0.0f};
  platform::Vector3 _battlePosition{0.0f, -0.3f, 0.0f};
  float _speed = 1.0f;  // world units per second of game time
  Events::OnStageStart* _onStageStart = nullptr;
  Events::OnStageFinish* _onStageFinish = nullptr;
  Orvelkit::EventSystem::OrvelEvent<>* _onSessionFinish = nullptr;

  // Half the visible height for a width / height aspect.
  float CalcOrthographicSize(float aspect) const { return _fixedWidth / aspect * 2.0f; }

  // The glide: each frame's end moves the camera towards `position` by at
  // most _speed x frame time, and places it exactly once within SNAP_DISTANCE
  // (the first step runs at once).
  platform::Routine MoveTo(platform::Vector3 position);
  bool IsGliding() const { return movementRoutine && IsRoutineRunning(movementRoutine); }

 protected:
  void Awake() override;
  void OnDisable() override;

 private:
  void HandleStageStart(platform::Object* sender, const Orvelkit::EventSystem::EventArgs* args);
  void HandleStageFinish(platform::Object* sender, const Events::StageFinishData& data);
  void HandleSessionFinish(platform::Object* sender, const Orvelkit::EventSystem::EventArgs* args);
  void GlideTo(const platform::Vector3& position);
  void Unsubscribe();

  platform::Camera* attachedCamera = nullptr;
  CameraShaker* cameraShaker = nullptr;
  platform::RoutineHandle movementRoutine;
};

}  // namespace Halvorn
