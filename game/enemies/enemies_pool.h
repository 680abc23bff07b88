#pragma once
// The enemy pools: common enemies ("Enemies/Common") and bosses
// ("Enemies/Bosses/Ice"), each a TemplatePool whose copies are made by the
// stateless EnemiesFactory.

#include <string_view>

#include "game/enemies/boss.h"
#include "game/enemies/enemy.h"
#include "game/pools/template_pool.h"

namespace Halvorn {

class EnemiesFactory {
 public:
  // A copy of `tmpl` as an active child of `parent`.
  Enemy* CreateCommonEnemy(platform::Transform* parent, const Enemy* tmpl) const;
  Boss* CreateBoss(platform::Transform* parent, const Boss* tmpl) const;
};

template <class T>
class EnemiesPool : public TemplatePool<T> {
 protected:
  std::string_view DuplicateTail() const override { return PREFAB_TAIL; }
  EnemiesFactory factory;
};

class CommonEnemiesPool final : public EnemiesPool<Enemy> {
 public:
  static constexpr std::string_view COMMON_ENEMIES_FLODER = "Enemies/Common";

 protected:
  std::string_view Folder() const override { return COMMON_ENEMIES_FLODER; }
  Enemy* Create(platform::Transform* parent, Enemy* tmpl) override { return factory.CreateCommonEnemy(parent, tmpl); }
};

class BossesPool final : public EnemiesPool<Boss> {
 public:
  static constexpr std::string_view BOSSES_FLODER = "Enemies/Bosses/Ice";

 protected:
  std::string_view Folder() const override { return BOSSES_FLODER; }
  Boss* Create(platform::Transform* parent, Boss* tmpl) override { return factory.CreateBoss(parent, tmpl); }
};

}  // namespace Halvorn
