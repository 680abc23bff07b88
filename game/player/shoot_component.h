#pragma once
// ShootComponent: while a press is followed, the character fires volleys of
// projectiles straight up from the pool.
//
// Four characteristics set the fire: shooting speed v (projectiles per
// second), damage (hundredths of a hit point), critical chance (percent) and
// critical damage (percent multiplier). The delay between volleys is 1/v,
// but never under MIN_DELAY: faster rates fire several projectiles per volley
// so that v per second still leave. Volleys are timed in whole frames: each
// frame either counts the cooldown down by the frame's game time or, when it
// starts at or below zero, fires; so the real interval is the delay rounded
// up to frames plus one frame. Projectiles come back to the pool when they
// raise OnHide.

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "framework/events/event_types.h"
#include "game/player/projectile_pools.h"
#include "game/progress/characteristic.h"
#include "game/stage/events/game_events.h"
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

namespace Halvorn {

class ShootComponent : public platform::Behaviour {
 public:
  enum class States : int32_t { Shooting = 0, Idle = 1 };

  static constexpr float MIN_DELAY = 0.05f;  // seconds
  static constexpr std::string_view PROJECTILE_NAME = "BasePlayerProjectile";
  static constexpr float DISTANCE_BETWEEN_PROJECTILES = 0.065f;  // world units between lanes

  platform::Ref<Characteristic> _shootingSpeed;
  platform::Ref<Characteristic> _damage;
  platform::Ref<Characteristic> _critChance;
  platform::Ref<Characteristic> _critDamage;
  // Muzzle: x follows the character at every volley; y and z are set here.
  platform::Vector3 _from{0.0f, 0.0f, 0.0f};
  // Only y and z are used: the height and depth the projectiles fly to.
  platform::Vector3 _desination{1.0f, 1.0f, 1.0f};
  // When unset, the scene's active PlayerProjectilesPool is used.
  platform::Ref<PlayerProjectilesPool> projectilesPool;
  platform::Ref<Orvelkit::EventSystem::EmptyEvent> _onShoot;
  platform::Ref<Events::OnStageStart> _onStageStart;
  platform::Ref<Events::OnStageFinish> _onStageFinish;
  platform::Ref<Orvelkit::EventSystem::EmptyEvent> _onSessionFinish;

  platform::Event<States> OnChangeState;
  // The scene objects of each volley's projectiles; the span lives for the call.
  platform::Event<std::span<platform::GameObject* const>> OnShoot;

  States CurrentState() const { return currentState; }
  // Seconds between volleys; 1 while not shooting, 0 before the first start.
  float Delay() const { return delay; }
  int ProjectilesCount() const { return projectilesCount; }
  float Cooldown() const { return cooldown; }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void BeginShooting();
  void StopShooting();
  void Shoot();
  void SetState(States state);
  int ShootingSpeed();
  int RollDamage(bool& critical);
  PlayerProjectilesPool* Pool();
  void Subscribe(bool on);
  void ReportOnce(uint32_t bit, const char* message);

  void HandlePress(platform::Object* sender, const Orvelkit::EventSystem::EventArgs* args);
  void HandleRelease(platform::Object* sender, const Orvelkit::EventSystem::EventArgs* args);
  void HandleStageStart(platform::Object* sender, const Orvelkit::EventSystem::EventArgs* args);
  void HandleStageFinish(platform::Object* sender, const Events::StageFinishData& data);
  void HandleSessionFinish(platform::Object* sender, const Orvelkit::EventSystem::EventArgs* args);
  void HandleHide(platform::Object* sender, const Orvelkit::EventSystem::EventArgs* args);

  States currentState = States::Idle;
  float delay = 0.0f;
  bool pressed = false;
  int projectilesCount = 1;
  float cooldown = 0.0f;
  // Projectiles out of the pool with our OnHide handler on them: a destroyed
  // shooter takes the handler back and returns them to the pool.
  std::vector<platform::Ref<PlayerProjectile>> flying;
  std::vector<platform::GameObject*> volley;  // reused for every volley
  uint32_t reported = 0;                      // faults already logged, one bit each
};

}  // namespace Halvorn
