/*
 * Gives the player tests a base class, PlayerTest, that builds this world in SetUp and takes it
 * apart in TearDown. A test queues touches with Down, Move and Up, runs frames, and reads the
 * outcome from components or from PressLog, which listens to the controls' static press and
 * release events. Those events outlive a test, so TearDown removes the log's handlers and then
 * checks that nobody else stayed subscribed. Stage events and characteristics are created here but
 * reach a component only when a test assigns them.
 */
#pragma once
// The player's world for tests: a 30 fps headless host (the game's rate), a
// physics world without gravity, a 9:16 main camera framing the 2-unit wide
// playfield, the touch controls, and the data assets the player's components
// are wired to. Touches are placed by world x so cases read in playfield units.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/events/event_types.h"
#include "game/player/controls_system.h"
#include "game/player/projectile_pools.h"
#include "game/progress/characteristic.h"
#include "game/stage/events/game_events.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/resources.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/physics_world_2d.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/render/camera.h"
#include "tests/support/headless_fixture.h"

namespace player_test {

using platform::GameObject;
using platform::Vector2;
using platform::Vector3;

// Seconds per frame at the target rate set in SetUp; expected distances in the tests are multiples
// of it, so the two must change together.
inline constexpr float FRAME = 1.0f / 30.0f;
// Screen() converts with this size, while the camera is framed by its own aspect. Both have to
// describe the same 9:16 screen, or touches land beside the intended world x.
inline constexpr float SCREEN_W = 1080.0f;
inline constexpr float SCREEN_H = 1920.0f;

// Records a SenderEvent's raises and what the controls held at that moment.
struct PressLog {
  struct Entry {
    std::string what;
    int frame;
    bool hasInput;
    std::optional<Vector2> world;
  };
  std::vector<Entry> entries;
  void Press(platform::Object*, const Orvelkit::EventSystem::EventArgs*) { Add("press"); }
  void Release(platform::Object*, const Orvelkit::EventSystem::EventArgs*) { Add("release"); }
  void Add(const char* what) {
    // The static accessors are read inside the handler, so an entry shows what a listener sees at
    // the raise. For a release that is no input and no position.
    entries.push_back({what, platform::Time::FrameCount(), Halvorn::ControlsSystem::HasInput(),
                       Halvorn::ControlsSystem::InputWorldPosition()});
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> out;
    for (const auto& e : entries) out.push_back(e.what);
    return out;
  }
};

class PlayerTest : public halvorn_test::HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    Engine().App().targetFrameRate = 30;
    world_ = std::make_unique<platform::PhysicsWorld2D>(Engine());
    world_->SetGravity({0.0f, 0.0f});

    GameObject* cam = GameObject::Create("Main Camera");
    // The tag is what makes this the main camera. A test that deactivates the object leaves the
    // controls without one.
    cam->SetTag(platform::Camera::MAIN_CAMERA_TAG);
    camera = cam->AddComponent<platform::Camera>();
    // The orthographic size is half the visible height: 2 * 0.5 / 0.5625 = 1.778, which makes the
    // view 3.556 high and exactly 2 wide.
    camera->SetOrthographicSize(2.0f * 0.5f / camera->Aspect());
    controls = GameObject::Create("Controls")->AddComponent<Halvorn::ControlsSystem>();

    stageStart = Engine().CreateAsset<Halvorn::Events::OnStageStart>("stage start");
    stageFinish = Engine().CreateAsset<Halvorn::Events::OnStageFinish>("stage finish");
    sessionFinish = Engine().CreateAsset<Orvelkit::EventSystem::EmptyEvent>("session finish");
    shot = Engine().CreateAsset<Orvelkit::EventSystem::EmptyEvent>("shoot");
    playerGetDamage = Engine().CreateAsset<Halvorn::Events::OnPlayerGetDamage>("player damage");
    // Starting values with simple results: speed 10 gives one projectile every 0.1 s, damage 100
    // is in hundredths and deals 1, chance 0 means no criticals, and 150 is the critical damage in
    // percent.
    shootingSpeed = MakeCharacteristic("shootingSpeed", 10);
    damage = MakeCharacteristic("damage", 100);
    critChance = MakeCharacteristic("critChance", 0);
    critDamage = MakeCharacteristic("critDamage", 150);

    Halvorn::ControlsSystem::OnPress.Add(
        Orvelkit::EventSystem::SenderHandler::Bind<&PressLog::Press>(&presses));
    Halvorn::ControlsSystem::OnRelease.Add(
        Orvelkit::EventSystem::SenderHandler::Bind<&PressLog::Release>(&presses));
  }

  void TearDown() override {
    // Removal works by building an equal delegate from the same method and the same object. A
    // change to the Bind in SetUp has to be repeated here.
    Halvorn::ControlsSystem::OnPress.Remove(
        Orvelkit::EventSystem::SenderHandler::Bind<&PressLog::Press>(&presses));
    Halvorn::ControlsSystem::OnRelease.Remove(
        Orvelkit::EventSystem::SenderHandler::Bind<&PressLog::Release>(&presses));
    // The physics world was built on the engine, so it goes before the base class takes the engine
    // down.
    world_.reset();
    HeadlessTest::TearDown();
    // Every component took its handlers back when the scene went.
    EXPECT_EQ(Halvorn::ControlsSystem::OnPress.Count(), 0u);
    EXPECT_EQ(Halvorn::ControlsSystem::OnRelease.Count(), 0u);
  }

  // Makes a characteristic with a given starting value. Tests replace a component's reference with
  // a new one instead of changing a shared asset.
  Halvorn::Characteristic* MakeCharacteristic(const std::string& key, int value) {
    auto* c = Engine().CreateAsset<Halvorn::Characteristic>(key);
    c->_key = key;
    c->_initialValue = value;
    return c;
  }

  // The screen point over world (x, y) through the test camera.
  static Vector2 Screen(float x, float y = 0.0f) {
    // The world origin maps to the screen centre. For (0.5, 0.25), x is (0.25 + 0.5) * 1080 = 810,
    // and y is (0.25 / 3.556 + 0.5) * 1920 = 1095.
    return {(x / 2.0f + 0.5f) * SCREEN_W, (y / (2.0f * 2.0f * 0.5f / (SCREEN_W / SCREEN_H)) + 0.5f) * SCREEN_H};
  }
  // Touch events applied at the start of the next frame.
  void Down(int finger, float x, float y = 0.0f) { Host().TouchDown(Host().NextFrame(), finger, Screen(x, y)); }
  // Leaving out y moves the finger to world height 0, not to the height it had before.
  void Move(int finger, float x, float y = 0.0f) { Host().TouchMove(Host().NextFrame(), finger, Screen(x, y)); }
  void Up(int finger) { Host().TouchUp(Host().NextFrame(), finger); }

  void RaiseStageStart() { stageStart->Invoke(nullptr); }
  void RaiseStageFinish() {
    stageFinish->Invoke(nullptr, Halvorn::Events::StageFinishData(StageResult::Victory, 1, 1.0f, 0,
                                                                  0, 0.0f));
  }

  // A projectile template in the player's folder: kinematic, trigger, tagged.
  void RegisterProjectileTemplate(float speed = 10.0f) {
    // Has to run before the pool is created, as the tests that use it do. The speed is captured by
    // value because the builder can run after this function has returned.
    platform::Resources::Register(std::string(Halvorn::PlayerProjectilesPool::PLAYER_PROJECTILES_FOLDER),
                                  "BasePlayerProjectile", [speed](GameObject& go) {
                                    go.SetTag("PlayerProjectile");
                                    auto* body = go.AddComponent<platform::Rigidbody2D>();
                                    body->SetBodyType(platform::RigidbodyType2D::Kinematic);
                                    auto* box = go.AddComponent<platform::BoxCollider2D>();
                                    box->SetSize({0.05f, 0.12f});
                                    box->SetIsTrigger(true);
                                    go.AddComponent<Halvorn::PlayerProjectile>()->_speed = speed;
                                  });
  }
  Halvorn::PlayerProjectilesPool* MakePlayerPool() {
    return GameObject::Create("Player projectiles")->AddComponent<Halvorn::PlayerProjectilesPool>();
  }

  std::unique_ptr<platform::PhysicsWorld2D> world_;
  platform::Camera* camera = nullptr;
  Halvorn::ControlsSystem* controls = nullptr;
  PressLog presses;

  Halvorn::Events::OnStageStart* stageStart = nullptr;
  Halvorn::Events::OnStageFinish* stageFinish = nullptr;
  Orvelkit::EventSystem::EmptyEvent* sessionFinish = nullptr;
  Orvelkit::EventSystem::EmptyEvent* shot = nullptr;
  Halvorn::Events::OnPlayerGetDamage* playerGetDamage = nullptr;
  Halvorn::Characteristic* shootingSpeed = nullptr;
  Halvorn::Characteristic* damage = nullptr;
  Halvorn::Characteristic* critChance = nullptr;
  Halvorn::Characteristic* critDamage = nullptr;
};

}  // namespace player_test
