#pragma once
// ActiveSwitcher: lets editor-bound callbacks (buttons, tweens, animations)
// switch the scene object it sits on.

#include "platform/core/component.h"

class ActiveSwitcher : public platform::Behaviour {
 public:
  void Activate();
  void Deactivate();
};
