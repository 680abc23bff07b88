/*
 * Brings the whole game up on a headless host, starts it at the start scene, and looks up the game
 * scene's managers while that scene is the active one.
 */
#include "game/scene/game_runtime.h"

#include "game/scene/coin_templates.h"
#include "game/scene/game_scene.h"
#include "game/stage/session_manager.h"
#include "game/stage/stage_manager.h"
#include "platform/core/scene.h"
#include "platform/physics/physics_world_2d.h"

namespace Halvorn {

GameRuntime::GameRuntime(platform::headless::HostOptions options) {
  // Forced on because the layer setup below dereferences the physics world.
  options.physics = true;
  host_ = std::make_unique<platform::headless::HeadlessHost>(options);
  ApplyCoinLayerCollisions(*host_->Physics());
  assets_ = CreateGameAssets(host_->GetEngine());
  RegisterTemplates(assets_);
  // The scene builder keeps the address of this member, so the struct must stay in place while
  // scenes can still be built.
  RegisterScenes(host_->GetEngine().Scenes(), assets_);
  host_->GetEngine().Scenes().LoadNow(START_SCENE_INDEX);
}

GameRuntime::~GameRuntime() = default;

bool GameRuntime::InGameScene() const {
  platform::Scene* s = platform::SceneManager::GetActiveScene();
  return s && s->BuildIndex() == GAME_SCENE_INDEX;
}

bool GameRuntime::EnterGameScene(int maxFrames) {
  if (InGameScene()) return true;
  return host_->RunUntil([this] { return InGameScene(); }, maxFrames);
}

StageManager* GameRuntime::Stage() const {
  return InGameScene() ? platform::Scene::FindObjectOfType<StageManager>() : nullptr;
}

SessionManager* GameRuntime::Sessions() const {
  return InGameScene() ? platform::Scene::FindObjectOfType<SessionManager>() : nullptr;
}

}  // namespace Halvorn
