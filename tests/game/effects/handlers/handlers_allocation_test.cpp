// Once warm, the effect handlers allocate nothing per event: a kill plays
// its sound, vibrates and places a pooled burst that goes back to the pool.
// Its own binary: the global allocator is counted for the whole process.

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <memory>
#include <string>

#include "framework/extensions/device_vibration.h"
#include "game/effects/handlers/global_event_sounds.h"
#include "game/effects/handlers/vfx_controller.h"
#include "game/effects/handlers/vibration_handler.h"
#include "game/progress/settings.h"
#include "platform/audio/audio_manager.h"
#include "platform/core/engine.h"
#include "platform/core/frame_allocator.h"
#include "platform/core/game_object.h"
#include "platform/core/resources.h"
#include "platform/render/particle_system.h"
#include "platform/services/service_slot.h"
#include "tests/support/alloc_counter.h"
#include "tests/support/headless_fixture.h"

namespace {
long Allocations() { return static_cast<long>(halvorn_testing::Allocations().calls); }
}  // namespace

namespace {

using namespace Halvorn;
using platform::GameObject;
using platform::JavaRef;
using platform::JavaValue;

// A phone whose vibrator only counts.
class CountingBridge : public platform::AndroidBridge {
 public:
  int vibrations = 0;
  bool IsAvailable() const override { return true; }
  JavaRef FindClass(std::string_view) override { return {1}; }
  JavaRef GetStaticObjectField(JavaRef, std::string_view) override { return {2}; }
  JavaValue CallMethod(JavaRef, std::string_view method, std::span<const JavaValue>) override {
    if (method == "vibrate") ++vibrations;
    return JavaRef{3};
  }
  JavaValue CallStaticMethod(JavaRef, std::string_view, std::span<const JavaValue>) override { return JavaRef{4}; }
};

// A sound device that keeps no records (the headless recorder does, and
// that is test bookkeeping, not the game's).
class SilentAudio : public platform::AudioBackend {
 public:
  int plays = 0;
  void Play(const platform::SoundPlay&) override { ++plays; }
  void SetBusVolume(std::string_view, float) override {}
};

class HandlersAllocationTest : public halvorn_test::HeadlessTest {
 protected:
  platform::headless::HostOptions Options() override {
    return {.operatingSystem = "Android OS 8.0.0 / API-26", .mobilePlatform = true, .audio = false};
  }
  void SetUp() override {
    Orvelkit::Extensions::DeviceVibration::Reset();
    HeadlessTest::SetUp();
    audio = std::make_unique<platform::AudioSystem>(silent);
    audio->AddGroup({.name = "enemy_destroy", .variations = {"a.wav", "b.wav", "c.wav"}});
    GameObject* tmpl = platform::Resources::Register(std::string(VFXPool::VFX_FOLDER), "EnemyBurst", [](GameObject& go) {
      go.AddComponent<platform::ParticleSystem>()->SetDuration(0.3f);
      go.AddComponent<VisualFX>();
    });
    enemyDestroy = Engine().CreateAsset<Events::OnEnemyDestroy>();
    platform::Engine::Construction build;
    auto* pool = GameObject::Create("VFX")->AddComponent<VFXPool>();
    auto* effects = GameObject::Create("Effects")->AddComponent<VFXController>();
    effects->_pool = pool;
    effects->_onEnemyDestroy = enemyDestroy;
    effects->_enemyBurstFX = tmpl->GetComponent<VisualFX>();
    auto* sounds = GameObject::Create("Sounds")->AddComponent<GlobalEventSounds>();
    sounds->_onEnemyDestroy = enemyDestroy;
    sounds->_enemyDestorySound = "enemy_destroy";
    auto* vibration = GameObject::Create("Vibration")->AddComponent<VibrationHandler>();
    vibration->_settings = Engine().CreateAsset<Settings>();
    vibration->_onEnemyDestroy = enemyDestroy;
    for (auto*& e : enemies) e = GameObject::Create("Enemy");
  }
  void TearDown() override {
    HeadlessTest::TearDown();
    audio.reset();
    Orvelkit::Extensions::DeviceVibration::Reset();
  }
  // Four kills a frame apart, then the bursts run out.
  void Wave() {
    for (GameObject* e : enemies) {
      enemyDestroy->Invoke(e->transform(), Events::EnemyDestroyData(nullptr, true));
      Frames(1);
    }
    Host().RunSeconds(0.5);
  }

  SilentAudio silent;
  std::unique_ptr<platform::AudioSystem> audio;
  CountingBridge bridge;
  platform::ScopedService<platform::AndroidBridge> installed{&bridge};
  Events::OnEnemyDestroy* enemyDestroy = nullptr;
  std::array<GameObject*, 4> enemies{};
};

TEST_F(HandlersAllocationTest, WarmKillsAllocateNothing) {
  Frames(1);
  Wave();
  Wave();
  const long before = Allocations();
  const auto framesBefore = platform::FrameAllocator::HeapAllocations();
  Wave();
  const long during = Allocations() - before;
  const long frames = static_cast<long>(platform::FrameAllocator::HeapAllocations() - framesBefore);
#if !defined(HALVORN_SANITIZE)
  EXPECT_EQ(frames, 0);  // routine frames are recycled (the sanitizers' build takes them from the heap)
#endif
  EXPECT_EQ(during - frames, 0);
  EXPECT_EQ(bridge.vibrations, 12);
  EXPECT_EQ(silent.plays, 12);
}

}  // namespace
