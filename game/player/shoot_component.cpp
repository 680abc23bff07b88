#include "game/player/shoot_component.h"

#include <algorithm>
#include <limits>

#include "game/player/controls_system.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"

namespace Halvorn {

using Orvelkit::EventSystem::EventArgs;
using Orvelkit::EventSystem::SenderHandler;
using platform::Mathf::RoundToInt;

namespace {
enum Fault : uint32_t {
  NO_SPEED = 1u << 0,
  BAD_SPEED = 1u << 1,
  NO_DAMAGE = 1u << 2,
  NO_POOL = 1u << 3,
};

// Ties to even like RoundToInt, but saturated: huge upgrades must not wrap.
int RoundSaturated(float v) {
  if (v != v) return 0;
  if (v >= 2147483648.0f) return std::numeric_limits<int>::max();
  if (v <= -2147483648.0f) return std::numeric_limits<int>::min();
  return RoundToInt(v);
}
}  // namespace

void ShootComponent::ReportOnce(uint32_t bit, const char* message) {
  if (reported & bit) return;
  reported |= bit;
  platform::Log::Error(std::string("ShootComponent on '") + gameObject()->Name() + "': " + message);
}

void ShootComponent::Subscribe(bool on) {
  const SenderHandler press = SenderHandler::Bind<&ShootComponent::HandlePress>(this);
  const SenderHandler release = SenderHandler::Bind<&ShootComponent::HandleRelease>(this);
  if (on) {
    ControlsSystem::OnPress.Add(press);
    ControlsSystem::OnRelease.Add(release);
    if (_onStageStart) _onStageStart->Subscribe<&ShootComponent::HandleStageStart>(this);
    if (_onStageFinish) _onStageFinish->Subscribe<&ShootComponent::HandleStageFinish>(this);
    if (_onSessionFinish) _onSessionFinish->Subscribe<&ShootComponent::HandleSessionFinish>(this);
  } else {
    ControlsSystem::OnPress.Remove(press);
    ControlsSystem::OnRelease.Remove(release);
    if (_onStageStart) _onStageStart->Unsubscribe<&ShootComponent::HandleStageStart>(this);
    if (_onStageFinish) _onStageFinish->Unsubscribe<&ShootComponent::HandleStageFinish>(this);
    if (_onSessionFinish) _onSessionFinish->Unsubscribe<&ShootComponent::HandleSessionFinish>(this);
  }
}

void ShootComponent::OnEnable() {
  cooldown = 0.0f;
  Subscribe(true);
  if (ControlsSystem::HasInput()) {
    currentState = States::Shooting;
    BeginShooting();
  } else {
    currentState = States::Idle;
  }
}

void ShootComponent::OnDisable() {
  Subscribe(false);
  // A release while disabled goes unseen: keeping `pressed` would fire on
  // without a finger once enabled again. The next press or stage start resumes.
  pressed = false;
}

void ShootComponent::OnDestroy() {
  // Nobody would release these once this shooter is gone: they go back now.
  const SenderHandler hide = SenderHandler::Bind<&ShootComponent::HandleHide>(this);
  PlayerProjectilesPool* pool = projectilesPool.Get();
  for (const auto& p : flying) {
    PlayerProjectile* projectile = p.Get();
    if (!projectile) continue;
    projectile->OnHide.Remove(hide);
    if (pool && projectile->gameObject()->ActiveSelf()) pool->Release(projectile);
  }
  flying.clear();
}

void ShootComponent::SetState(States state) {
  currentState = state;
  OnChangeState.Invoke(state);
}

int ShootComponent::ShootingSpeed() {
  if (!_shootingSpeed) {
    ReportOnce(NO_SPEED, "no _shootingSpeed characteristic; one projectile per second is used.");
    return 1;
  }
  const int v = _shootingSpeed->Current();
  if (v < 1) {
    // Zero would mean one volley and then an endless cooldown.
    ReportOnce(BAD_SPEED, "shooting speed below 1; one projectile per second is used.");
    return 1;
  }
  return v;
}

void ShootComponent::BeginShooting() {
  const int v = ShootingSpeed();
  const float d = 1.0f / static_cast<float>(v);
  if (d >= MIN_DELAY) {
    projectilesCount = 1;
    delay = d;
  } else {
    projectilesCount = platform::Mathf::FloorToInt(MIN_DELAY / d) + 1;
    delay = 1.0f / (static_cast<float>(v) / static_cast<float>(projectilesCount));
  }
  SetState(States::Shooting);
}

void ShootComponent::StopShooting() {
  delay = 1.0f;
  SetState(States::Idle);
}

void ShootComponent::Update() {
  if (cooldown > 0.0f) {
    cooldown -= platform::Time::DeltaTime();
    return;
  }
  if (pressed) Shoot();
}

PlayerProjectilesPool* ShootComponent::Pool() {
  if (!projectilesPool) projectilesPool = platform::Scene::FindObjectOfType<PlayerProjectilesPool>();
  if (!projectilesPool) ReportOnce(NO_POOL, "no player projectiles pool; nothing is fired.");
  return projectilesPool.Get();
}

int ShootComponent::RollDamage(bool& critical) {
  const float r = platform::Random::Value();
  critical = r < static_cast<float>(_critChance->Current()) / 100.0f;
  int d = _damage->Current();
  if (critical) d = RoundSaturated(static_cast<float>(_critDamage->Current()) / 100.0f * static_cast<float>(d));
  return RoundSaturated(static_cast<float>(d) / 100.0f);
}

void ShootComponent::Shoot() {
  cooldown = delay;
  PlayerProjectilesPool* pool = Pool();
  if (!pool) return;
  if (!_damage || !_critChance || !_critDamage) {
    ReportOnce(NO_DAMAGE, "a damage, critical chance or critical damage characteristic is missing; nothing is fired.");
    return;
  }
  _from.x = transform()->Position().x;
  const bool even = projectilesCount % 2 == 0;
  const SenderHandler hide = SenderHandler::Bind<&ShootComponent::HandleHide>(this);
  volley.clear();
  for (int i = 0; i < projectilesCount; ++i) {
    PlayerProjectile* projectile = pool->Obtain(PROJECTILE_NAME);
    float x = (i % 2 == 0) ? _from.x + static_cast<float>(i / 2) * DISTANCE_BETWEEN_PROJECTILES
                           : _from.x - std::ceil(static_cast<float>(i) * 0.5f) * DISTANCE_BETWEEN_PROJECTILES;
    if (even) x += DISTANCE_BETWEEN_PROJECTILES / 2.0f;
    const platform::Vector3 destination{x, _desination.y, _desination.z};
    bool critical = false;
    const int damage = RollDamage(critical);
    projectile->Construct(_from, destination, damage, critical);
    projectile->OnHide.Add(hide);
    flying.emplace_back(projectile);
    volley.push_back(projectile->gameObject());
  }
  if (_onShoot) _onShoot->Invoke(this);
  OnShoot.Invoke(std::span<platform::GameObject* const>(volley));
}

void ShootComponent::HandleHide(platform::Object* sender, const EventArgs*) {
  auto* projectile = dynamic_cast<PlayerProjectile*>(sender);
  if (!projectile) return;
  projectile->OnHide.Remove(SenderHandler::Bind<&ShootComponent::HandleHide>(this));
  auto it = std::find_if(flying.begin(), flying.end(), [&](const auto& p) { return p.Get() == projectile; });
  if (it != flying.end()) {
    *it = flying.back();
    flying.pop_back();
  }
  // Refs left by projectiles destroyed in flight would pile up otherwise.
  std::erase_if(flying, [](const auto& p) { return !p; });
  if (PlayerProjectilesPool* pool = Pool()) pool->Release(projectile);
}

void ShootComponent::HandlePress(platform::Object*, const EventArgs*) {
  pressed = true;
  BeginShooting();
}

void ShootComponent::HandleRelease(platform::Object*, const EventArgs*) {
  pressed = false;
  StopShooting();
}

void ShootComponent::HandleStageStart(platform::Object*, const EventArgs*) {
  pressed = ControlsSystem::HasInput();
  if (pressed) BeginShooting();
}

void ShootComponent::HandleStageFinish(platform::Object*, const Events::StageFinishData&) {
  pressed = false;
  StopShooting();
}

void ShootComponent::HandleSessionFinish(platform::Object*, const EventArgs*) {
  pressed = false;
  StopShooting();
}

}  // namespace Halvorn
