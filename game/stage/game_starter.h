#pragma once
// Lives in the start scene: before its first frame it loads the game scene.

#include "platform/core/component.h"

namespace Halvorn {

class GameStarter : public platform::Behaviour {
 public:
  int _nextSceneIndex = 1;

 protected:
  void Start() override;
};

}  // namespace Halvorn
