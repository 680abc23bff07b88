/*
 * Checks how long the phone is asked to vibrate for each game event, right down to the calls that
 * would reach Android. A fake bridge takes the place of the Java side and notes the duration
 * behind each vibrate call. The tests raise the event assets, switch the setting or destroy the
 * handler, then compare the bridge's list. The vibration helper is reset around each test, since
 * its state is not held by the fixture.
 */
#include "game/effects/handlers/vibration_handler.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "framework/extensions/device_vibration.h"
#include "game/progress/settings.h"
#include "platform/core/game_object.h"
#include "platform/services/service_slot.h"
#include "tests/support/headless_fixture.h"

using namespace Halvorn;
using Halvorn::Events::EnemyDestroyData;
using platform::JavaRef;
using platform::JavaValue;

namespace {

// An Android 8 phone whose vibrator remembers how long it was asked to run.
class VibratorBridge : public platform::AndroidBridge {
 public:
  // One entry for each vibrate call, in milliseconds and in call order.
  std::vector<int64_t> vibrations;

  bool IsAvailable() const override { return true; }
  // References are merely distinct numbers here: 1 for a class, 2 for a static field, 3 for a
  // system service and 4 for a vibration effect. This class does not read them back.
  JavaRef FindClass(std::string_view) override { return {1}; }
  JavaRef GetStaticObjectField(JavaRef, std::string_view) override { return {2}; }
  JavaValue CallMethod(JavaRef, std::string_view method, std::span<const JavaValue> args) override {
    if (method == "getSystemService") return JavaRef{3};
    // The duration went into the earlier createOneShot call, so it is taken from there and counted
    // only once vibrate is really called.
    if (method == "vibrate") vibrations.push_back(pending);
    (void)args;
    return {};
  }
  JavaValue CallStaticMethod(JavaRef, std::string_view, std::span<const JavaValue> args) override {
    pending = std::get<int64_t>(args[0]);  // createOneShot(ms, amplitude)
    return JavaRef{4};
  }

 private:
  int64_t pending = 0;
};

class VibrationHandlerTest : public halvorn_test::HeadlessTest {
 protected:
  void SetUp() override {
    // Reset before the host starts and again after it stops, so nothing learnt through one test's
    // bridge reaches the next.
    Orvelkit::Extensions::DeviceVibration::Reset();
    HeadlessTest::SetUp();
    settings = Engine().CreateAsset<Settings>();
    enemyDestroy = Engine().CreateAsset<Events::OnEnemyDestroy>();
    playerDamage = Engine().CreateAsset<Events::OnPlayerGetDamage>();
    handler = platform::GameObject::Create("Vibration")->AddComponent<VibrationHandler>();
    // The assets are assigned before the first frame runs below.
    handler->_settings = settings;
    handler->_onEnemyDestroy = enemyDestroy;
    handler->_onPlayerGetDamage = playerDamage;
    Frames(1);
  }
  void TearDown() override {
    HeadlessTest::TearDown();
    Orvelkit::Extensions::DeviceVibration::Reset();
  }
  platform::headless::HostOptions Options() override {
    // API 26 is the first Android level with VibrationEffect, whose createOneShot is where the
    // bridge picks up durations.
    return {.operatingSystem = "Android OS 8.0.0 / API-26", .mobilePlatform = true, .audio = false,
            .localization = false, .analytics = false};
  }

  // Declared before the object that installs it: members are destroyed in reverse order, so the
  // bridge outlives its installation.
  VibratorBridge bridge;
  platform::ScopedService<platform::AndroidBridge> installed{&bridge};
  Settings* settings = nullptr;
  Events::OnEnemyDestroy* enemyDestroy = nullptr;
  Events::OnPlayerGetDamage* playerDamage = nullptr;
  VibrationHandler* handler = nullptr;
};

// A hit gives 500 ms whether the damage is 1 or 3, a kill gives 100 ms and a removal nothing. One
// handler serves all the cases, so it has to follow the setting as it changes instead of keeping
// its first value.
TEST_F(VibrationHandlerTest, DurationsFollowTheEventAndTheSetting) {
  struct Case {
    const char* what;
    bool vibration;
    std::function<void()> raise;
    std::vector<int64_t> expected;
  } cases[] = {
      {"destroyed enemy", true, [&] { enemyDestroy->Invoke(nullptr, EnemyDestroyData(nullptr, true)); }, {100}},
      {"removed enemy", true, [&] { enemyDestroy->Invoke(nullptr, EnemyDestroyData(nullptr, false)); }, {}},
      {"hit of 1", true, [&] { playerDamage->Invoke(nullptr, 1); }, {500}},
      {"hit of 3", true, [&] { playerDamage->Invoke(nullptr, 3); }, {500}},
      {"destroyed, vibration off", false, [&] { enemyDestroy->Invoke(nullptr, EnemyDestroyData(nullptr, true)); }, {}},
      {"hit, vibration off", false, [&] { playerDamage->Invoke(nullptr, 1); }, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    settings->SetVibration(c.vibration);
    // The bridge is shared by the cases, so the entries of the previous one must go.
    bridge.vibrations.clear();
    c.raise();
    EXPECT_EQ(bridge.vibrations, c.expected);
  }
}

TEST_F(VibrationHandlerTest, ADestroyedHandlerLetsGoOfTheAssets) {
  platform::Object::Destroy(handler->gameObject());
  // Gives the requested destruction a frame to be carried out before the handlers are counted.
  Frames(1);
  EXPECT_EQ(enemyDestroy->HandlerCount(), 0u);
  EXPECT_EQ(playerDamage->HandlerCount(), 0u);
  playerDamage->Invoke(nullptr, 1);
  EXPECT_TRUE(bridge.vibrations.empty());
}

}  // namespace
