#pragma once
// SoundInitializer: before the first frame, sets the audio buses "FX" and
// "UI" to full volume when the player's sound setting is on, to silence when
// it is off. Later changes of the setting switch the buses themselves.

#include "platform/core/component.h"

namespace Halvorn {

class Settings;

class SoundInitializer : public platform::Behaviour {
 public:
  static constexpr const char* FX_BUS = "FX";
  static constexpr const char* UI_BUS = "UI";

  platform::Ref<Settings> _settings;

 protected:
  void Start() override;
};

}  // namespace Halvorn
