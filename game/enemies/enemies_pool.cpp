/*
 * Makes the pools' copies of enemy and boss templates by forwarding to the shared
 * pools::CopyTemplate.
 */
#include "game/enemies/enemies_pool.h"

namespace Halvorn {

Enemy* EnemiesFactory::CreateCommonEnemy(platform::Transform* parent, const Enemy* tmpl) const {
  return pools::CopyTemplate(parent, tmpl);
}

Boss* EnemiesFactory::CreateBoss(platform::Transform* parent, const Boss* tmpl) const {
  return pools::CopyTemplate(parent, tmpl);
}

}  // namespace Halvorn
