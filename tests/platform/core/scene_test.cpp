/*
 * Checks that a scene load is deferred: asking for one returns at once, and the swap comes later
 * in the frame, with the old scene's objects destroyed before the new scene's wake. Components
 * push scene-qualified strings through a file-level pointer aimed at the fixture's vector, so one
 * list shows the order across both scenes.
 */
#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "tests/support/headless_fixture.h"

using namespace platform;

namespace {

std::vector<std::string>* g_events = nullptr;

class Tracked : public Behaviour {
 protected:
  void Awake() override { g_events->push_back(gameObject()->GetScene()->Name() + ".Awake"); }
  void OnDestroy() override { g_events->push_back(gameObject()->GetScene()->Name() + ".OnDestroy"); }
};

class Loader : public Behaviour {
 public:
  int target = -1;

 protected:
  void Update() override {
    // Asked before the push, so "load asked" ahead of "Start.OnDestroy" proves that the call did
    // not tear the scene down itself.
    if (target >= 0) SceneManager::LoadScene(target);
    g_events->push_back("load asked");
  }
};

class SceneTest : public halvorn_test::HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    g_events = &events;
    auto& scenes = Engine().Scenes();
    scenes.Register(1, "Start", [](Scene&) {
      GameObject::Create("Tracked")->AddComponent<Tracked>();
      GameObject::Create("Loader")->AddComponent<Loader>()->target = 2;
    });
    scenes.Register(2, "Game", [](Scene&) { GameObject::Create("Tracked")->AddComponent<Tracked>(); });
  }
  void TearDown() override {
    // Must come before the pointer is cleared, because an OnDestroy run during teardown still
    // dereferences it.
    HeadlessTest::TearDown();
    g_events = nullptr;
  }
  std::vector<std::string> events;
};

TEST_F(SceneTest, LoadReplacesTheSceneAtTheEndOfTheFrame) {
  Engine().Scenes().LoadNow(1);
  EXPECT_EQ(SceneManager::GetActiveScene()->Name(), "Start");
  Frames(1);
  EXPECT_EQ(events, (std::vector<std::string>{"Start.Awake", "load asked", "Start.OnDestroy", "Game.Awake"}));
  EXPECT_EQ(SceneManager::GetActiveScene()->Name(), "Game");
  EXPECT_EQ(SceneManager::GetActiveScene()->BuildIndex(), 2);
}

TEST_F(SceneTest, LoadingByNameAndUnknownScenes) {
  Log::Capture log;
  SceneManager::LoadScene("Nowhere");
  SceneManager::LoadScene(42);
  EXPECT_EQ(log.Count(LogLevel::Error), 2);
  SceneManager::LoadScene("Game");
  Frames(1);
  EXPECT_EQ(SceneManager::GetActiveScene()->Name(), "Game");
}

}  // namespace
