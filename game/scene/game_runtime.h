#pragma once
// The whole game on the headless host: the engine with its services and a
// physics world, the game's data assets and templates, both scenes, started
// at the start scene like the app. Tests, the autoplay run and tools use it.

#include <memory>

#include "game/scene/game_assets.h"
#include "platform/backends/headless/headless_host.h"

namespace Halvorn {

class StageManager;
class SessionManager;

class GameRuntime {
 public:
  // Physics is always on; the other host options are taken as given.
  explicit GameRuntime(platform::headless::HostOptions options = {});
  ~GameRuntime();
  GameRuntime(const GameRuntime&) = delete;
  GameRuntime& operator=(const GameRuntime&) = delete;

  platform::headless::HeadlessHost& Host() { return *host_; }
  const GameAssets& Assets() const { return assets_; }

  // Runs frames until the game scene is the active one (the start scene
  // loads it at the end of the first frame); false if it never came.
  bool EnterGameScene(int maxFrames = 10);
  bool InGameScene() const;

  // The game scene's managers; null outside it.
  StageManager* Stage() const;
  SessionManager* Sessions() const;

 private:
  std::unique_ptr<platform::headless::HeadlessHost> host_;
  GameAssets assets_;
};

}  // namespace Halvorn
