/*
 * Tries the text as a number first and takes it as a scene name if that fails, after refusing an
 * empty text.
 */
#include "framework/extensions/scene_loader.h"

#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/text.h"

namespace Orvelkit::Extensions {

void SceneLoader::Start() {
  if (!_loadManually) LoadScene();
}

void SceneLoader::LoadScene() {
  if (_sceneNameOrIndex.empty()) {
    const platform::Scene* active = platform::SceneManager::GetActiveScene();
    platform::Log::Error(std::string(EMPTY_NAME_ERROR) + (active ? active->Name() : std::string()));
    return;
  }
  int buildIndex = 0;
  // "3" therefore loads build index 3, even where a scene bears that name.
  if (platform::TryParseInt(_sceneNameOrIndex, buildIndex)) {
    platform::SceneManager::LoadScene(buildIndex);
  } else {
    platform::SceneManager::LoadScene(_sceneNameOrIndex);
  }
}

}  // namespace Orvelkit::Extensions
