#pragma once
// LogicUnlocker: a one-shot trigger on a progress-gated object. The first
// time the object becomes active it calls its callbacks once, in order, and
// removes itself (the object stays). This is how progress switches game
// logic on, such as the stage manager's way out of its easy start.
//
// A callback that throws is logged; the others still run.

#include <functional>
#include <vector>

#include "platform/core/component.h"

namespace Halvorn {

class LogicUnlocker : public platform::Behaviour {
 public:
  // Bound by the content.
  std::vector<std::function<void()>> _onUnlock;

  bool Unlocked() const { return unlocked; }

 protected:
  void OnEnable() override;

 private:
  bool unlocked = false;
};

}  // namespace Halvorn
