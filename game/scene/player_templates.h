#pragma once
// The player's side of the content: the projectile templates of the two
// projectile folders, the character object and the object that hosts the
// touch controls. Numbers come from assets/tuning/player.json; the sprites
// (assets/sprites/player.json) and animators (assets/animators/player.json)
// are named here and loaded by their registries.
//
// The character's origin is its feet: it stands on the ground line with its
// body above it.

#include "game/scene/game_assets.h"

namespace platform {
class GameObject;
class Transform;
}  // namespace platform

namespace Halvorn {

class PlayerProjectilesPool;

inline constexpr const char* PLAYER_PROJECTILE_TEMPLATE = "BasePlayerProjectile";
inline constexpr const char* CANNON_KERNEL_TEMPLATE = "CannonKernel";

// Registers "BasePlayerProjectile" (folder "Player/Character/Projectiles") and
// "CannonKernel" (folder "Player/Castle/Prefabs/Projectiles"): a kinematic
// body, a trigger collider, a "Projectile"-tagged object with its sprite.
// Call once per engine, before the pools are made.
void RegisterPlayerTemplates(const GameAssets& assets);

// The character, tagged "Player", under `parent` (the scene root when null),
// with its movement, shooting, animation, immortality and start position
// wired to `assets`. Without `projectilesPool` the shooter uses the scene's
// pool once it needs one.
platform::GameObject* BuildCharacter(const GameAssets& assets, platform::Transform* parent,
                                     PlayerProjectilesPool* projectilesPool = nullptr);

// The one object of the game scene that carries the ControlsSystem.
platform::GameObject* BuildControls(platform::Transform* parent = nullptr);

}  // namespace Halvorn
