/*
 * Runs the bound callbacks on the first enable, then destroys the component.
 */
#include "game/progress/logic_unlocker.h"

#include <exception>

#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace Halvorn {

void LogicUnlocker::OnEnable() {
  if (unlocked) return;
  // Set before the callbacks run, so one that re-enables the object cannot start the list again.
  unlocked = true;
  for (const auto& callback : _onUnlock) {
    if (!callback) continue;
    try {
      callback();
    } catch (const std::exception& e) {
      platform::Log::Error("LogicUnlocker on '" + gameObject()->Name() + "': a callback failed: " + e.what());
    }
  }
  platform::Object::Destroy(this);
}

}  // namespace Halvorn
