#pragma once
// The two projectile pools: the character's shots and the towers' kernels.
// Both load their templates from their folder on creation and hand out the
// oldest released projectile first (see TemplatePool).

#include <string_view>

#include "game/player/abstract_projectile.h"
#include "game/pools/template_pool.h"

namespace Halvorn {

// Copies a projectile template under the pool's object; stateless.
class ProjectilesFactory {
 public:
  PlayerProjectile* CreateForPlayer(platform::Transform* parent, const PlayerProjectile* tmpl) const;
  TowerProjectile* CreateForTower(platform::Transform* parent, const TowerProjectile* tmpl) const;
};

class PlayerProjectilesPool : public TemplatePool<PlayerProjectile> {
 public:
  static constexpr std::string_view PLAYER_PROJECTILES_FOLDER = "Player/Character/Projectiles";

 protected:
  std::string_view Folder() const override { return PLAYER_PROJECTILES_FOLDER; }
  std::string_view DuplicateTail() const override { return HEALTH_BAR_TAIL; }
  PlayerProjectile* Create(platform::Transform* parent, PlayerProjectile* tmpl) override {
    return factory.CreateForPlayer(parent, tmpl);
  }

 private:
  ProjectilesFactory factory;
};

class TowerProjectilesPool : public TemplatePool<TowerProjectile> {
 public:
  static constexpr std::string_view TOWER_PROJECTILES_FOLDER = "Player/Castle/Prefabs/Projectiles";

 protected:
  std::string_view Folder() const override { return TOWER_PROJECTILES_FOLDER; }
  std::string_view DuplicateTail() const override { return HEALTH_BAR_TAIL; }
  TowerProjectile* Create(platform::Transform* parent, TowerProjectile* tmpl) override {
    return factory.CreateForTower(parent, tmpl);
  }

 private:
  ProjectilesFactory factory;
};

}  // namespace Halvorn
