/*
 * Ties a coin's hit event to an effect for as long as this component exists: Awake finds the coin
 * and subscribes, OnDestroy unsubscribes.
 */
#include "game/coins/physic_coin_vfx.h"

#include "game/coins/physic_coin.h"
#include "game/effects/visual_fx.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace Halvorn {

void PhysicCoinVFX::Awake() {
  physicCoin = GetComponent<PhysicCoin>();
  if (!physicCoin) {
    platform::Log::Error("PhysicCoinVFX on '" + gameObject()->Name() + "' has no PhysicCoin on its object.");
    return;
  }
  if (!_vfx) platform::Log::Warning("PhysicCoinVFX on '" + gameObject()->Name() + "' has no effect to play.");
  physicCoin->OnCoinGetHit.Add(Orvelkit::EventSystem::SenderHandler::Bind<&PhysicCoinVFX::HandleHit>(this));
}

void PhysicCoinVFX::OnDestroy() {
  // The coin may already be gone when this component is torn down.
  if (physicCoin)
    physicCoin->OnCoinGetHit.Remove(Orvelkit::EventSystem::SenderHandler::Bind<&PhysicCoinVFX::HandleHit>(this));
}

void PhysicCoinVFX::HandleHit(platform::Object*, const Orvelkit::EventSystem::EventArgs*) {
  // Checked at each hit, since the effect can be unassigned or gone.
  if (_vfx && _vfx->IsAlive()) _vfx->Play();
}

}  // namespace Halvorn
