#pragma once
// TowerShootComponent: fires volleys of "CannonKernel" projectiles along the
// barrel while its tower has a target. The tower's attack speed (projectiles
// per second) sets the volley size and the delay between volleys, as for the
// character: volleys at least MIN_DELAY apart, the rate kept by firing
// several at once. Damage is the tower's damage in hundredths, rounded to
// the nearest integer with halves to even.
//
// Shooting happens in LateUpdate, after the tower turned its barrel this
// frame. A volley's destination is measured from the muzzle: its position
// plus five times the tower's Direction (plus 0.03 in x for even volleys), so
// a kernel that misses ends its flight there, or earlier when it leaves the
// visible field; every kernel goes back to the pool either way.

#include <cstdint>
#include <span>
#include <vector>

#include "framework/events/orvel_event.h"
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/game_object.h"
#include "platform/core/math.h"

namespace Halvorn {

class Tower;
class TowerEntity;
class TowerProjectilesPool;

class TowerShootComponent : public platform::Behaviour {
 public:
  enum class States : int32_t { Shooting = 0, Idle = 1 };

  static constexpr float MIN_DELAY = 0.05f;
  static constexpr const char* PROJECTILE_NAME = "CannonKernel";
  // The destination lies this many Directions beyond the muzzle.
  static constexpr float DESTINATION_FACTOR = 5.0f;
  static constexpr float EVEN_VOLLEY_OFFSET_X = 0.03f;

  platform::Ref<TowerEntity> _characteristics;
  platform::Vector3 _from{0.0f, 0.0f, 0.0f};
  platform::Vector3 _desination{1.0f, 1.0f, 1.0f};
  platform::Ref<TowerProjectilesPool> projectilesPool;
  platform::Ref<Tower> _tower;

  // Each volley's projectile objects; the span is valid during the call only.
  platform::Event<std::span<platform::GameObject* const>> OnShoot;

  States CurrentState() const { return currentState; }
  float Delay() const { return delay; }
  int ProjectilesCount() const { return projectilesCount; }

 protected:
  void OnEnable() override;
  void OnDestroy() override;
  void LateUpdate() override;

 private:
  using EventArgs = Orvelkit::EventSystem::EventArgs;
  void HandleTargetSet(platform::Object* sender, const EventArgs* args);
  void HandleTargetDestroy(platform::Object* sender, const EventArgs* args);
  void HandleHide(platform::Object* sender, const EventArgs* args);
  void BeginShooting();
  void StopShooting();
  void Shoot();

  States currentState = States::Idle;
  float delay = 0.0f;
  int projectilesCount = 1;
  float cooldown = 0.0f;
  // The tower the handlers are on, so that enabling twice subscribes once.
  platform::Ref<Tower> subscribedTower;
  std::vector<platform::GameObject*> volley;  // reused: no allocation per shot once warm
};

}  // namespace Halvorn
