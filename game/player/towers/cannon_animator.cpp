#include "game/player/towers/cannon_animator.h"

#include "game/effects/visual_fx.h"
#include "game/player/towers/tower_shoot_component.h"
#include "platform/render/animator.h"

namespace Halvorn {

using Orvelkit::EventSystem::SenderHandler;
using ShootHandler = platform::Delegate<void(std::span<platform::GameObject* const>)>;

void CannonAnimator::Start() {
  animator = GetComponent<platform::Animator>();
  if (_towerShootingComponent) {
    _towerShootingComponent->OnShoot.Add(ShootHandler::Bind<&CannonAnimator::HandleShoot>(this));
    subscribed = _towerShootingComponent;
  }
}

void CannonAnimator::OnDestroy() {
  if (subscribed) subscribed->OnShoot.Remove(ShootHandler::Bind<&CannonAnimator::HandleShoot>(this));
}

void CannonAnimator::HandleShoot(std::span<platform::GameObject* const>) {
  if (animator) animator->SetTrigger(SHOOT_TRIGGER);
  CreateVFX();
}

void CannonAnimator::CreateVFX() {
  VisualFX* fx = _shootFX.Get();
  if (!fx) return;
  const auto handler = SenderHandler::Bind<&CannonAnimator::HandleFinish>(this);
  if (!fx->gameObject()->ActiveSelf() && !fx->OnFinish.Contains(handler)) fx->OnFinish.Add(handler);
  fx->gameObject()->SetActive(true);
  fx->Play();
}

void CannonAnimator::HandleFinish(platform::Object* sender, const Orvelkit::EventSystem::EventArgs*) {
  auto* fx = dynamic_cast<VisualFX*>(sender);
  if (!fx) return;
  fx->OnFinish.Remove(SenderHandler::Bind<&CannonAnimator::HandleFinish>(this));
  fx->gameObject()->SetActive(false);
}

}  // namespace Halvorn
