#pragma once
// ImmortalComponent: after each hit during a stage the character cannot be
// hurt for IMMORTAL_TIME seconds of game time, and blinks a little longer.
//
// Enemies hurt only an object tagged PLAYER_TAG; while immortal the object is
// tagged IMMORTAL_TAG. A stage finish stops new immortality but does not end
// a running one. A hit during immortality restarts the count (and the blink)
// in the same routine.

#include <string>

#include "game/player/animation_component.h"
#include "game/stage/events/game_events.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"

namespace Halvorn {

class ImmortalComponent : public platform::Behaviour {
 public:
  static inline const std::string PLAYER_TAG = "Player";
  static inline const std::string IMMORTAL_TAG = "Untagged";
  static constexpr float IMMORTAL_TIME = 1.0f;
  // The blink outlasts the immortality by this much.
  static constexpr float BLINK_EXTRA_TIME = 0.2f;

  platform::Ref<AnimationComponent> characterAnimation;
  platform::Ref<Events::OnPlayerGetDamage> _onPlayerGetDamage;
  platform::Ref<Events::OnStageStart> _onStageStart;
  platform::Ref<Events::OnStageFinish> _onStageFinish;

  bool IsImmortal() const { return IsRoutineRunning(immortalRoutine); }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Subscribe(bool on);
  platform::Routine Immortality();

  void HandleGetDamage(platform::Object* sender, const int& damage);
  void HandleStageStart(platform::Object* sender, const Orvelkit::EventSystem::EventArgs* args);
  void HandleStageFinish(platform::Object* sender, const Events::StageFinishData& data);

  bool isActive = false;  // immortality is granted only while a stage runs
  float timer = 0.0f;     // seconds of game time since the last hit
  platform::RoutineHandle immortalRoutine;
};

}  // namespace Halvorn
