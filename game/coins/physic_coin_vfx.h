#pragma once
// PhysicCoinVFX: plays the sparkle effect each time its physics coin counts a
// hit. It listens from its creation on, so a hit in the very first physics
// step of a new coin sparkles too.

#include "framework/events/orvel_event.h"
#include "platform/core/component.h"

namespace Halvorn {

class PhysicCoin;
class VisualFX;

class PhysicCoinVFX : public platform::Behaviour {
 public:
  VisualFX* _vfx = nullptr;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void HandleHit(platform::Object* sender, const Orvelkit::EventSystem::EventArgs* args);

  platform::Ref<PhysicCoin> physicCoin;
};

}  // namespace Halvorn
