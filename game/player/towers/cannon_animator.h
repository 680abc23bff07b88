#pragma once
// CannonAnimator: the cannon's recoil and muzzle flash. At each volley of
// its shoot component it sets the "Shoot" trigger of the Animator on its own
// object (the barrel) and shows the muzzle effect, which hides itself again
// when it reports its end. Our animator has no animation events, so the
// volley itself calls CreateVFX, at the moment of firing.

#include <span>

#include "framework/events/orvel_event.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"

namespace platform {
class Animator;
}

namespace Halvorn {

class TowerShootComponent;
class VisualFX;

class CannonAnimator : public platform::Behaviour {
 public:
  static constexpr const char* SHOOT_TRIGGER = "Shoot";

  platform::Ref<TowerShootComponent> _towerShootingComponent;
  platform::Ref<VisualFX> _shootFX;

  // Shows the muzzle effect (restarted when it is still showing).
  void CreateVFX();

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void HandleShoot(std::span<platform::GameObject* const> projectiles);
  void HandleFinish(platform::Object* sender, const Orvelkit::EventSystem::EventArgs* args);

  platform::Animator* animator = nullptr;
  platform::Ref<TowerShootComponent> subscribed;
};

}  // namespace Halvorn
