#pragma once
// Freezes the stage manager and switches the character's movement and
// shooting off as soon as a stage finishes, and on again at the next start.

#include "game/stage/events/game_events.h"
#include "platform/core/component.h"

namespace Halvorn {

class StageManager;
class MovementComponent;
class ShootComponent;

class BattlePauseManager : public platform::Behaviour {
 public:
  platform::Ref<Events::OnStageFinish> _onStageFinish;
  platform::Ref<Events::OnStageStart> _onStageStart;
  platform::Ref<StageManager> _stageManager;
  platform::Ref<MovementComponent> _movementComponent;
  platform::Ref<ShootComponent> _shootComponent;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void HandleStageFinish(platform::Object* sender, const Events::StageFinishData& data);
  void HandleStageStart(platform::Object* sender, const Orvelkit::EventSystem::EventArgs* args);
};

}  // namespace Halvorn
