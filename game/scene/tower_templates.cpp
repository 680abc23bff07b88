/*
 * Builds a tower as a small tree of objects: the root, a cannon under it, a muzzle under the
 * cannon and a flash under the muzzle. Positions, sorting orders and flash settings are looked up
 * in the tuning file, with the literals here as fallbacks. The components are then linked in one
 * direction: the cannon animator points to the shooter and the flash, the shooter to the tower,
 * and the tower to the cannon and muzzle transforms.
 */
#include "game/scene/tower_templates.h"

#include <string>

#include "game/effects/visual_fx.h"
#include "game/player/projectile_pools.h"
#include "game/player/towers/cannon_animator.h"
#include "game/player/towers/tower.h"
#include "game/player/towers/tower_shoot_component.h"
#include "game/progress/tower_entity.h"
#include "game/scene/tuning.h"
#include "game/stage/events/game_events.h"
#include "game/stage/stage_manager.h"
#include "platform/core/engine.h"
#include "platform/core/errors.h"
#include "platform/core/game_object.h"
#include "platform/render/animator.h"
#include "platform/render/particle_system.h"
#include "platform/render/sprite_renderer.h"

namespace Halvorn {

using platform::GameObject;
using platform::Vector3;

namespace {
constexpr std::string_view TUNING = "towers.json";

platform::SpriteRenderer* AddSprite(GameObject* go, const char* sprite, int sortingOrder) {
  auto* renderer = go->AddComponent<platform::SpriteRenderer>();
  renderer->SetSprite(sprite);
  renderer->SetSortingOrder(sortingOrder);
  return renderer;
}

// The flash shown at every volley: one burst of sparks along the barrel.
VisualFX* BuildMuzzleFlash(platform::Transform* muzzle) {
  GameObject* flash = GameObject::Create(TOWER_FLASH_NAME, muzzle);
  // These values are only the defaults handed to Tuning::Burst; each one gives way to its own key
  // under "/muzzleFlash".
  platform::ParticleSettings d;
  d.duration = 0.12f;
  d.burstCount = 6;
  d.startLifetime = 0.12f;
  d.startSpeedMin = 0.5f;
  d.startSpeedMax = 1.0f;
  d.startSize = 0.035f;
  d.spreadAngle = 50.0f;
  // The cannon plays it: a self-start would report twice.
  platform::ParticleSettings s = Tuning::Burst(TUNING, "/muzzleFlash", d);
  s.sprite = "tower_muzzle_spark";
  auto* particles = flash->AddComponent<platform::ParticleSystem>();
  particles->SetSettings(s);
  particles->SetSortingOrder(Tuning::Integer(TUNING, "/flashSortingOrder", 21));
  auto* fx = flash->AddComponent<VisualFX>();
  // Stays inactive after the build; the cannon animator receives the effect as `_shootFX`.
  flash->SetActive(false);
  return fx;
}
}  // namespace

GameObject* BuildTower(const GameAssets& assets, TowerEntity* entity, bool left, platform::Transform* parent,
                       TowerProjectilesPool* pool, StageManager* stageManager) {
  // The errors use the parameter names of the header, so a null `entity` is reported as "tower".
  // The checks come before any object is created, so a refused call leaves nothing behind.
  if (!entity) throw platform::ArgumentNullException("tower");
  if (!pool) throw platform::ArgumentNullException("pool");
  if (!stageManager) throw platform::ArgumentNullException("stageManager");

  // Fields first, then one activation of the whole tower.
  platform::Engine::Construction build;
  // Only the position is tuned per side, as in "/left/position"; the other paths are shared, so
  // both towers keep the same shape.
  const std::string side = left ? "/left" : "/right";
  GameObject* root = GameObject::Create(left ? LEFT_TOWER_NAME : RIGHT_TOWER_NAME, parent);
  root->transform()->SetPosition(
      Tuning::Vector3(TUNING, side + "/position", Vector3(left ? -0.82f : 0.82f, -0.75f, 0.0f)));
  AddSprite(root, "tower_base", Tuning::Integer(TUNING, "/baseSortingOrder", 19));

  GameObject* cannon = GameObject::Create(TOWER_CANNON_NAME, root->transform());
  cannon->transform()->SetLocalPosition(Tuning::Vector3(TUNING, "/cannonPivot", Vector3(0.0f, 0.3f, 0.0f)));
  AddSprite(cannon, "tower_cannon", Tuning::Integer(TUNING, "/cannonSortingOrder", 18));
  auto* animator = cannon->AddComponent<platform::Animator>();
  animator->SetController(TOWER_CANNON_CONTROLLER);

  // A child of the cannon, so the firing point and the flash follow the barrel as it turns. With
  // the defaults, an unturned cannon and no scaling, the muzzle sits at y = -0.75 + 0.3 + 0.2 =
  // -0.25.
  GameObject* muzzle = GameObject::Create(TOWER_MUZZLE_NAME, cannon->transform());
  muzzle->transform()->SetLocalPosition(Tuning::Vector3(TUNING, "/muzzle", Vector3(0.0f, 0.2f, 0.0f)));
  VisualFX* flash = BuildMuzzleFlash(muzzle->transform());

  auto* tower = root->AddComponent<Tower>();
  tower->_barrel = cannon->transform();
  tower->_startPoint = muzzle->transform();
  tower->_stageManager = stageManager;
  tower->_onEnemyOnField = assets.enemyOnField;
  tower->_onEnemyDestroy = assets.enemyDestroy;
  tower->_onBossDestroy = assets.bossDestroy;
  tower->_onStageStart = assets.stageStart;
  tower->_onStageFinish = assets.stageFinish;

  // Sits on the root beside Tower and needs it already added, because `_tower` is set from the
  // pointer made above.
  auto* shooter = root->AddComponent<TowerShootComponent>();
  shooter->_characteristics = entity;
  shooter->projectilesPool = pool;
  shooter->_tower = tower;

  auto* cannonAnimator = cannon->AddComponent<CannonAnimator>();
  cannonAnimator->_towerShootingComponent = shooter;
  cannonAnimator->_shootFX = flash;
  return root;
}

}  // namespace Halvorn
