/*
 * Turns two game events into device vibrations. Start subscribes to the event assets that are
 * assigned and OnDestroy lets go of them again. Each handler asks VibrationOn at the moment of the
 * event, so a changed setting counts from the next event on.
 */
#include "game/effects/handlers/vibration_handler.h"

#include "framework/extensions/device_vibration.h"
#include "game/progress/settings.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace Halvorn {

using Orvelkit::Extensions::DeviceVibration;

void VibrationHandler::Start() {
  if (_onEnemyDestroy) _onEnemyDestroy->Subscribe<&VibrationHandler::HandleEnemeyDestroy>(this);
  if (_onPlayerGetDamage) _onPlayerGetDamage->Subscribe<&VibrationHandler::HandlePlayerGetDamage>(this);
  subscribed = true;
}

void VibrationHandler::OnDestroy() {
  // An object destroyed before its Start has run has nothing to let go of.
  if (!subscribed) return;
  if (_onEnemyDestroy) _onEnemyDestroy->Unsubscribe<&VibrationHandler::HandleEnemeyDestroy>(this);
  if (_onPlayerGetDamage) _onPlayerGetDamage->Unsubscribe<&VibrationHandler::HandlePlayerGetDamage>(this);
}

bool VibrationHandler::VibrationOn() const {
  if (!_settings) {
    // Inside an event walk: report and stay still rather than stop the walk.
    platform::Log::Error("VibrationHandler on '" + gameObject()->Name() + "': _settings is not assigned.");
    return false;
  }
  return _settings->Vibration();
}

void VibrationHandler::HandleEnemeyDestroy(platform::Object*, const Events::EnemyDestroyData& data) {
  // Destroyed() is tested first, so a removed enemy does not even reach the settings check and its
  // error log.
  if (data.Destroyed() && VibrationOn()) DeviceVibration::Vibrate(ENEMY_DESTROY_MILLISECONDS);
}

void VibrationHandler::HandlePlayerGetDamage(platform::Object*, const int&) {
  if (VibrationOn()) DeviceVibration::Vibrate(PLAYER_DAMAGE_MILLISECONDS);
}

}  // namespace Halvorn
