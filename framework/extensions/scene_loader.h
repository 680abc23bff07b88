#pragma once
// SceneLoader: loads the scene named by _sceneNameOrIndex, a scene name or a
// build index in decimal digits, replacing the current scene at the end of
// the frame. Unless _loadManually is set, it does so by itself before its
// first frame.

#include <string>

#include "platform/core/component.h"

namespace Orvelkit::Extensions {

class SceneLoader : public platform::Behaviour {
 public:
  static constexpr const char* EMPTY_NAME_ERROR =
      "New scene can not be load because the new scene name is empty! Current scene: ";

  std::string _sceneNameOrIndex;
  bool _loadManually = false;

  const std::string& SceneNameOrIndex() const { return _sceneNameOrIndex; }
  void SetSceneNameOrIndex(std::string value) { _sceneNameOrIndex = std::move(value); }

  // An empty name is logged as an error naming the active scene; nothing loads.
  void LoadScene();

 protected:
  void Start() override;
};

}  // namespace Orvelkit::Extensions
