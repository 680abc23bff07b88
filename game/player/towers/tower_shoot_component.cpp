#include "game/player/towers/tower_shoot_component.h"

#include <cmath>
#include <limits>

#include "game/player/projectile_pools.h"
#include "game/player/towers/tower.h"
#include "game/progress/tower_entity.h"
#include "platform/core/log.h"
#include "platform/core/time.h"

namespace Halvorn {

using Orvelkit::EventSystem::SenderHandler;
using platform::Vector3;

void TowerShootComponent::OnEnable() {
  cooldown = 0.0f;
  if (_tower && subscribedTower != _tower) {
    if (subscribedTower) {
      subscribedTower->OnTargetSet.Remove(SenderHandler::Bind<&TowerShootComponent::HandleTargetSet>(this));
      subscribedTower->OnTargetDestroy.Remove(SenderHandler::Bind<&TowerShootComponent::HandleTargetDestroy>(this));
    }
    _tower->OnTargetSet.Add(SenderHandler::Bind<&TowerShootComponent::HandleTargetSet>(this));
    _tower->OnTargetDestroy.Add(SenderHandler::Bind<&TowerShootComponent::HandleTargetDestroy>(this));
    subscribedTower = _tower;
  }
  currentState = States::Idle;
}

void TowerShootComponent::OnDestroy() {
  if (!subscribedTower) return;
  subscribedTower->OnTargetSet.Remove(SenderHandler::Bind<&TowerShootComponent::HandleTargetSet>(this));
  subscribedTower->OnTargetDestroy.Remove(SenderHandler::Bind<&TowerShootComponent::HandleTargetDestroy>(this));
}

void TowerShootComponent::HandleTargetSet(platform::Object*, const EventArgs*) { BeginShooting(); }
void TowerShootComponent::HandleTargetDestroy(platform::Object*, const EventArgs*) { StopShooting(); }

void TowerShootComponent::BeginShooting() {
  const int v = _characteristics->AttackSpeed().Current().value();
  if (v <= 0) {
    // One volley, then none: what a rate of zero means, without dividing by it.
    projectilesCount = 1;
    delay = std::numeric_limits<float>::infinity();
  } else {
    const float d = 1.0f / static_cast<float>(v);
    if (d >= MIN_DELAY) {
      projectilesCount = 1;
      delay = d;
    } else {
      projectilesCount = static_cast<int>(std::floor(MIN_DELAY / d)) + 1;
      delay = 1.0f / (static_cast<float>(v) / static_cast<float>(projectilesCount));
    }
  }
  currentState = States::Shooting;
}

void TowerShootComponent::StopShooting() {
  delay = 1.0f;
  currentState = States::Idle;
}

void TowerShootComponent::LateUpdate() {
  if (cooldown > 0.0f) {
    cooldown -= platform::Time::DeltaTime();
  } else if (currentState != States::Idle) {
    Shoot();
  }
}

void TowerShootComponent::Shoot() {
  cooldown = delay;
  const platform::Vector2 start = _tower->StartPosition();
  _from = Vector3(start.x, start.y, 0.0f);
  _desination = Vector3(start + _tower->Direction() * DESTINATION_FACTOR);
  const Vector3 rotation = _tower->Rotation();
  const int damage = platform::Mathf::RoundToInt(static_cast<float>(_characteristics->Damage().Current().value()) / 100.0f);
  Vector3 destination = _desination;
  if (projectilesCount % 2 == 0) destination.x += EVEN_VOLLEY_OFFSET_X;

  volley.resize(static_cast<size_t>(projectilesCount));
  for (int i = 0; i < projectilesCount; ++i) {
    TowerProjectile* projectile = projectilesPool->Obtain(PROJECTILE_NAME);
    projectile->Construct(_from, destination, rotation, damage);
    projectile->OnHide.Add(SenderHandler::Bind<&TowerShootComponent::HandleHide>(this));
    volley[static_cast<size_t>(i)] = projectile->gameObject();
  }
  OnShoot.Invoke(std::span<platform::GameObject* const>(volley));
}

void TowerShootComponent::HandleHide(platform::Object* sender, const EventArgs*) {
  auto* projectile = dynamic_cast<TowerProjectile*>(sender);
  if (!projectile) return;
  projectile->OnHide.Remove(SenderHandler::Bind<&TowerShootComponent::HandleHide>(this));
  if (projectilesPool) projectilesPool->Release(projectile);
}

}  // namespace Halvorn
