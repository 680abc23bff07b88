#pragma once
// The templates of the enemy resource folders: "Enemy" in "Enemies/Common"
// and "BossIce" in "Enemies/Bosses/Ice", wired to the game's event assets.
// Masses, gravity scales, sizes and colours come from
// assets/tuning/enemies.json; the sprites and state machines they name are
// in assets/sprites/enemies.json and assets/animators/enemies.json, which
// the registries load with the rest of their folders.
//
// The scene supplies what the enemies meet: a "Ground" trigger whose top face
// is the ground line (y = -0.75) and two "Wall" triggers whose inner faces
// are at x = -1 and x = 1, tall enough to cover the spawn heights.

namespace Halvorn {

struct GameAssets;

void RegisterEnemyTemplates(const GameAssets& assets);

}  // namespace Halvorn
