/*
 * Exercises two small scene components on a headless engine: ActiveSwitcher, which turns its own
 * object on and off, and SceneLoader, which loads a scene given by name or build index. The loader
 * tests enter a start scene whose builder creates the loader from values kept in the fixture, then
 * run frames and look at which scene is active.
 */
#include <gtest/gtest.h>

#include "framework/extensions/active_switcher.h"
#include "framework/extensions/scene_loader.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "tests/support/headless_fixture.h"

using Orvelkit::Extensions::SceneLoader;

namespace {

class ActiveSwitcherTest : public halvorn_test::HeadlessTest {};

TEST_F(ActiveSwitcherTest, SwitchesItsOwnObject) {
  auto* parent = platform::GameObject::Create("Panel");
  auto* child = platform::GameObject::Create("Icon", parent->transform());
  auto* switcher = parent->AddComponent<ActiveSwitcher>();
  switcher->Deactivate();
  EXPECT_FALSE(parent->ActiveSelf());
  // The child is not switched itself; it turns inactive through its parent.
  EXPECT_FALSE(child->ActiveInHierarchy());
  switcher->Activate();
  EXPECT_TRUE(parent->ActiveSelf());
  EXPECT_TRUE(child->ActiveInHierarchy());
}

// Scenes 0 "Start", 1 "Game" and 2 "Lobby"; the start scene holds the loader.
class SceneLoaderTest : public halvorn_test::HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    auto& scenes = Engine().Scenes();
    scenes.Register(1, "Game", [](platform::Scene&) {});
    scenes.Register(2, "Lobby", [](platform::Scene&) {});
    scenes.Register(3, "Start", [this](platform::Scene&) {
      loader = platform::GameObject::Create("Loader")->AddComponent<SceneLoader>();
      loader->_sceneNameOrIndex = target;
      loader->_loadManually = manual;
    });
  }
  SceneLoader* Loader(std::string sceneNameOrIndex, bool loadManually) {
    // Both values must be stored before LoadNow, because the start scene's builder copies them
    // into the new loader while the scene is being built.
    target = std::move(sceneNameOrIndex);
    manual = loadManually;
    Engine().Scenes().LoadNow(3);
    return loader;
  }
  std::string ActiveScene() { return platform::SceneManager::GetActiveScene()->Name(); }
  SceneLoader* loader = nullptr;
  std::string target;
  bool manual = false;
};

TEST_F(SceneLoaderTest, LoadsByBuildIndexOrByNameBeforeItsFirstFrame) {
  struct Case {
    const char* target;
    const char* expected;
  } cases[] = {{"1", "Game"}, {"2", "Lobby"}, {"Lobby", "Lobby"}, {"Game", "Game"}};
  for (const Case& c : cases) {
    Loader(c.target, false);
    // Entering the start scene does not switch at once; the change shows after one frame.
    EXPECT_EQ(ActiveScene(), "Start");
    Frames(1);
    EXPECT_EQ(ActiveScene(), c.expected) << c.target;
  }
}

TEST_F(SceneLoaderTest, AnEmptyNameIsLoggedWithTheCurrentSceneAndLoadsNothing) {
  // The capture starts before the loader exists, so an error logged at any later point is caught.
  platform::Log::Capture log;
  Loader("", false);
  Frames(2);
  EXPECT_EQ(ActiveScene(), "Start");
  EXPECT_TRUE(log.Has(platform::LogLevel::Error,
                      "New scene can not be load because the new scene name is empty! Current scene: Start"));
}

TEST_F(SceneLoaderTest, AManualLoaderWaitsForItsCall) {
  SceneLoader* l = Loader("Game", true);
  Frames(2);
  EXPECT_EQ(ActiveScene(), "Start");
  // Replacing "Game" with "2" before the call shows that LoadScene uses the current value: the
  // result is Lobby.
  l->SetSceneNameOrIndex("2");
  EXPECT_EQ(l->SceneNameOrIndex(), "2");
  l->LoadScene();
  Frames(1);
  EXPECT_EQ(ActiveScene(), "Lobby");
}

TEST_F(SceneLoaderTest, AnUnknownSceneIsLoggedAndTheCurrentOneStays) {
  platform::Log::Capture log;
  // "9" reads as a build index, and no scene is registered under it.
  Loader("9", false);
  Frames(1);
  EXPECT_EQ(ActiveScene(), "Start");
  EXPECT_TRUE(log.Has(platform::LogLevel::Error, "build index 9"));
}

}  // namespace
