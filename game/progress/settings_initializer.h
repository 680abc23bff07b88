#pragma once
// SettingsInitializer: applies the stored language before the game scene's
// first frame.

#include "game/progress/settings.h"
#include "platform/core/component.h"

namespace Halvorn {

class SettingsInitializer : public platform::Behaviour {
 public:
  platform::Ref<Settings> _settings;

 protected:
  void Start() override;
};

}  // namespace Halvorn
