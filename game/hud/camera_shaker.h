#pragma once
// CameraShaker: jolts the game camera briefly when the player is hit.
//
// Shake() sets the remaining shake value to _shakeStrenght and, unless a
// shake already runs, starts one. Every frame of a shake puts the camera (its
// local position) at a random offset from its parent's origin, scaled by
// _shakeAmount, and lowers the value by the frame time times
// _decreaseFactor; when it runs out the camera goes back to its rest
// position (initialCameraPosition). A frame time under 0.01 s (the game
// paused) ends the shake in the step it is in.

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace platform {
class Camera;
}

namespace Halvorn {

class CameraShaker : public platform::Behaviour {
 public:
  // A range for one axis of the offset; both ends included.
  struct RandomBounds {
    float _min = 0.0f;
    float _max = 0.5f;
    float Randomize() const;
  };

  float _shakeStrenght = 0.2f;  // starting value; seconds of shake at _decreaseFactor 1
  float _shakeAmount = 0.7f;    // scale of the random offset
  float _decreaseFactor = 1.0f;  // per second of game time
  RandomBounds _boundsX;
  RandomBounds _bounsY;

  void Shake();
  // The rest position the camera returns to after a shake (local position).
  void ChangeInitialPosition(const platform::Vector3& newInitialPosition) { initialCameraPosition = newInitialPosition; }

  platform::Vector3 InitialCameraPosition() const { return initialCameraPosition; }
  float RemainingShake() const { return shake; }
  bool IsShaking() const { return shakerRoutine && IsRoutineRunning(shakerRoutine); }

 protected:
  void Awake() override;
  void OnEnable() override { shake = 0.0f; }
  void OnDisable() override;

 private:
  platform::Routine Shaking();

  platform::Camera* attachedCamera = nullptr;
  platform::Vector3 initialCameraPosition;
  float shake = 0.0f;
  platform::RoutineHandle shakerRoutine;
};

}  // namespace Halvorn
