#pragma once
// The templates of the coin resource folders: "Coin" in "Coins/Common" and
// "PhysicCoin" in "Coins/Physic", tagged "Coins" and wired to the game's
// event assets. Sizes, masses, gravity scales and the fade come from
// assets/tuning/coins.json; the art from assets/sprites/coins.json and
// assets/animators/coins.json.
//
// Collision layers: a coin's solid circle is on COINS_LAYER and rests on the
// scene's "GroundCoins" floor, a solid box on GROUND_COINS_LAYER. The two
// layers meet each other and nothing else (coins do not pile on one another,
// rest on enemies or the character, and nothing else lands on the coin
// floor); ApplyCoinLayerCollisions sets that on a world. Triggers meet every
// layer, so the character and the projectiles still reach coins.

namespace platform {
class PhysicsWorld2D;
}

namespace Halvorn {

struct GameAssets;

inline constexpr int COINS_LAYER = 8;
inline constexpr int GROUND_COINS_LAYER = 9;

void RegisterCoinTemplates(const GameAssets& assets);

// COINS_LAYER and GROUND_COINS_LAYER collide with each other only.
void ApplyCoinLayerCollisions(platform::PhysicsWorld2D& world);

}  // namespace Halvorn
