/*
 * Both coin kinds go through the same template copier with no setup added here, so a new copy
 * still has to be started.
 */
#include "game/coins/coins_factory.h"

#include "game/coins/coin.h"
#include "game/coins/physic_coin.h"
#include "game/pools/template_pool.h"

namespace Halvorn {

Coin* CoinsFactory::CreateCoin(platform::Transform* parent, const Coin* tmpl) const {
  return pools::CopyTemplate(parent, tmpl);
}

PhysicCoin* CoinsFactory::CreatePhysicCoin(platform::Transform* parent, const PhysicCoin* tmpl) const {
  return pools::CopyTemplate(parent, tmpl);
}

}  // namespace Halvorn
