#pragma once
// VibrationHandler: a short vibration (100 ms) when an enemy is destroyed and
// a long one (500 ms) when the character is hit, if the player's vibration
// setting is on. Removed enemies (an interrupted stage) do not vibrate.
// Subscribes before its first frame; lets go when destroyed.

#include <cstdint>

#include "game/stage/events/game_events.h"
#include "platform/core/component.h"

namespace Halvorn {

class Settings;

class VibrationHandler : public platform::Behaviour {
 public:
  static constexpr int64_t ENEMY_DESTROY_MILLISECONDS = 100;
  static constexpr int64_t PLAYER_DAMAGE_MILLISECONDS = 500;

  platform::Ref<Settings> _settings;
  platform::Ref<Events::OnEnemyDestroy> _onEnemyDestroy;
  platform::Ref<Events::OnPlayerGetDamage> _onPlayerGetDamage;

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void HandleEnemeyDestroy(platform::Object* sender, const Events::EnemyDestroyData& data);
  void HandlePlayerGetDamage(platform::Object* sender, const int& amount);
  bool VibrationOn() const;

  bool subscribed = false;
};

}  // namespace Halvorn
