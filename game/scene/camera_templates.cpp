/*
 * Creates the camera object and overwrites its components' fields with values from camera.json.
 * Each field's current value goes in as the fallback, so the defaults live in MainCamera and
 * CameraShaker, not here. Bounds adds its own check, because a [min, max] pair can be readable and
 * still make no range.
 */
#include "game/scene/camera_templates.h"

#include <cmath>
#include <string>

#include "framework/events/event_types.h"
#include "game/hud/camera_shaker.h"
#include "game/hud/main_camera.h"
#include "game/scene/game_assets.h"
#include "game/scene/tuning.h"
#include "game/stage/events/game_events.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/render/camera.h"

namespace Halvorn {
namespace {
constexpr std::string_view TUNING = "camera.json";

float Positive(std::string_view path, float fallback) { return Tuning::Positive(TUNING, path, fallback); }

// Takes the pair whole or not at all: [0.2, 0.2] passes, while [1, -1] is logged and both fallback
// ends are returned. The finite test is needed as well, since a comparison with NaN is false and
// v.x > v.y alone would let it through.
CameraShaker::RandomBounds Bounds(std::string_view path, CameraShaker::RandomBounds fallback) {
  const platform::Vector2 v = Tuning::Vector(TUNING, path, {fallback._min, fallback._max});
  if (!std::isfinite(v.x) || !std::isfinite(v.y) || v.x > v.y) {
    platform::Log::Warning("Tuning camera.json" + std::string(path) + " is not a [min, max] range; the default is used.");
    return fallback;
  }
  return {v.x, v.y};
}
}  // namespace

platform::GameObject* BuildMainCamera(const GameAssets& assets) {
  platform::Engine::Construction build;
  platform::GameObject* go = platform::GameObject::Create("Main Camera");
  go->SetTag(platform::Camera::MAIN_CAMERA_TAG);
  go->AddComponent<platform::Camera>();

  auto* main = go->AddComponent<MainCamera>();
  main->_fixedWidth = Positive("/fixedWidth", main->_fixedWidth);
  main->_lobbyPosition = Tuning::Vector3(TUNING, "/lobbyPosition", main->_lobbyPosition);
  main->_battlePosition = Tuning::Vector3(TUNING, "/battlePosition", main->_battlePosition);
  main->_speed = Positive("/speed", main->_speed);
  main->_onStageStart = assets.stageStart;
  main->_onStageFinish = assets.stageFinish;
  main->_onSessionFinish = assets.sessionFinish;
  // Set after the tuning is read, so the camera starts at the tuned lobby position.
  go->transform()->SetPosition(main->_lobbyPosition);

  auto* shaker = go->AddComponent<CameraShaker>();
  shaker->_shakeStrenght = Positive("/shake/strength", shaker->_shakeStrenght);
  shaker->_shakeAmount = Tuning::Number(TUNING, "/shake/amount", shaker->_shakeAmount);
  shaker->_decreaseFactor = Positive("/shake/decreaseFactor", shaker->_decreaseFactor);
  shaker->_boundsX = Bounds("/shake/boundsX", shaker->_boundsX);
  shaker->_bounsY = Bounds("/shake/boundsY", shaker->_bounsY);
  return go;
}

}  // namespace Halvorn
