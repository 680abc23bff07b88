#pragma once
// The game's two scenes: the start scene (build index 0), which only loads
// the game scene (build index 1), and the game scene with the playfield, the
// character, the towers, every pool, manager and controller wired to the
// game's data assets.

namespace platform {
class SceneManager;
}

namespace Halvorn {

struct GameAssets;

inline constexpr int START_SCENE_INDEX = 0;
inline constexpr int GAME_SCENE_INDEX = 1;

// Registers the templates of every resource folder; once per engine, before
// the game scene is first built.
void RegisterTemplates(const GameAssets& assets);

// Registers the start and the game scene. `assets` must outlive the engine's scenes.
void RegisterScenes(platform::SceneManager& scenes, const GameAssets& assets);

// The game scene's objects, made into the scene being built.
void BuildGameScene(const GameAssets& assets);

}  // namespace Halvorn
