#pragma once
// Fills the game scene's pools before its first frame with as many items as
// a stage has out at once (counts in assets/tuning/scene.json), so that a
// frame of play never makes a scene object.

#include <cstddef>
#include <functional>
#include <vector>

#include "platform/core/component.h"

namespace Halvorn {

class PoolWarmer : public platform::Behaviour {
 public:
  // One job per pool and template; run once, in order.
  std::vector<std::function<void()>> _jobs;
  // Routine frames kept ready in every size class up to this size.
  int _routineFrames = 192;
  size_t _routineFrameSize = 1024;

 protected:
  void Start() override;
};

}  // namespace Halvorn
