#pragma once
// MovementComponent: while a press is followed, the character slides along x
// towards the finger at constant speed (game time), inside fixed bounds, and
// publishes its movement state.
//
// Each followed frame first notifies the direction (MoveRight when the finger
// is strictly right of the character, else MoveLeft) if it changed, moves,
// and then, when the character moved less than IDLE_DISTANCE since the last
// followed frame, notifies Idle (every such frame, changed or not). So a
// character standing still under a held finger alternates direction and Idle
// notifications. The finger's height plays no part.

#include <cstdint>

#include "framework/events/event_types.h"
#include "game/stage/events/game_events.h"
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

namespace Halvorn {

class MovementComponent : public platform::Behaviour {
 public:
  enum class States : int32_t { Idle = 0, MoveLeft = 1, MoveRight = 2 };

  // Horizontal limits of the character's position, world units.
  class MovementBounds {
   public:
    float _minX = -1.0f;
    float _maxX = 1.0f;
    float MinX() const { return _minX; }
    float MaxX() const { return _maxX; }
  };

  static constexpr float IDLE_DISTANCE = 0.01f;

  float _speed = 1.0f;  // world units per second of game time
  MovementBounds _bounds;
  platform::Ref<Events::OnStageStart> _onStageStart;
  platform::Ref<Events::OnStageFinish> _onStageFinish;
  platform::Ref<Orvelkit::EventSystem::EmptyEvent> _onSessionFinish;

  platform::Event<States> OnChangeState;

  States CurrentState() const { return currentState; }
  // Whether a press is being followed.
  bool Pressed() const { return pressed; }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void UpdateMovementDirection();
  void SetIdle();
  void Subscribe(bool on);

  void HandlePress(platform::Object* sender, const Orvelkit::EventSystem::EventArgs* args);
  void HandleRelease(platform::Object* sender, const Orvelkit::EventSystem::EventArgs* args);
  void HandleStageStart(platform::Object* sender, const Orvelkit::EventSystem::EventArgs* args);
  void HandleStageFinish(platform::Object* sender, const Events::StageFinishData& data);
  void HandleSessionFinish(platform::Object* sender, const Orvelkit::EventSystem::EventArgs* args);

  States currentState = States::Idle;
  bool pressed = false;
  platform::Vector3 previousPosition;
};

}  // namespace Halvorn
