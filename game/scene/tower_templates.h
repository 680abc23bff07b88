#pragma once
// The two cannon towers of the game scene. Numbers come from
// assets/tuning/towers.json; the sprites (assets/sprites/towers.json) and the
// cannon's animator (assets/animators/towers.json) are named here and loaded
// by their registries.
//
// A tower is its base (the root, origin at the base's bottom, carrying Tower
// and TowerShootComponent), the cannon child that turns (sprite, Animator
// "TowerCannon", CannonAnimator) and, on the cannon, the muzzle point with its
// hidden flash effect.

#include "game/scene/game_assets.h"

namespace platform {
class GameObject;
class Transform;
}  // namespace platform

namespace Halvorn {

class TowerProjectilesPool;
class StageManager;

inline constexpr const char* LEFT_TOWER_NAME = "LeftTower";
inline constexpr const char* RIGHT_TOWER_NAME = "RightTower";
inline constexpr const char* TOWER_CANNON_NAME = "Cannon";
inline constexpr const char* TOWER_MUZZLE_NAME = "Muzzle";
inline constexpr const char* TOWER_FLASH_NAME = "MuzzleFlash";
inline constexpr const char* TOWER_CANNON_CONTROLLER = "TowerCannon";

// One tower in its bottom corner under `parent` (the scene root when null),
// firing for `tower` from `pool` at the enemies `stageManager` knows, wired to
// the stage and enemy events of `assets`. A null tower, pool or stage manager
// is refused with an argument-null error naming it.
platform::GameObject* BuildTower(const GameAssets& assets, TowerEntity* tower, bool left, platform::Transform* parent,
                                 TowerProjectilesPool* pool, StageManager* stageManager);

}  // namespace Halvorn
