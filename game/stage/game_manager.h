#pragma once
// One in the game scene: fixes the frame rate and owns the game time scale
// (0 while the pause form is open).

#include "platform/core/component.h"

namespace Halvorn {

class GameManager : public platform::Behaviour {
 public:
  static constexpr int FRAME_RATE = 30;

  void Pause();
  void Unpause();

 protected:
  void Awake() override;
};

}  // namespace Halvorn
