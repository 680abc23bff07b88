#include "game/player/projectile_pools.h"

namespace Halvorn {

PlayerProjectile* ProjectilesFactory::CreateForPlayer(platform::Transform* parent, const PlayerProjectile* tmpl) const {
  return pools::CopyTemplate(parent, tmpl);
}

TowerProjectile* ProjectilesFactory::CreateForTower(platform::Transform* parent, const TowerProjectile* tmpl) const {
  return pools::CopyTemplate(parent, tmpl);
}

}  // namespace Halvorn
