/*
 * Checks the vibration helper against a fake Java bridge that logs each call as text and returns
 * fixed references. The helper keeps static state, so the fixture resets it around each test, and
 * the operating system string decides which Android call is expected. Tests compare either the
 * full log, to see what is looked up and how often, or only the vibration calls. The API level
 * parser is tested separately, without the engine.
 */
#include "framework/extensions/device_vibration.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/services/service_slot.h"
#include "tests/support/headless_fixture.h"

using Orvelkit::Extensions::DeviceVibration;
using platform::JavaRef;
using platform::JavaValue;

namespace {

// A Java side with one activity and one vibrator; every call is written down
// as "method(args)".
class FakeBridge : public platform::AndroidBridge {
 public:
  // Distinct ids let the log show which object a call went to: "@3" is the vibrator and "@4" the
  // effect class.
  static constexpr JavaRef PLAYER{1}, ACTIVITY{2}, VIBRATOR{3}, EFFECT_CLASS{4}, EFFECT{5};
  bool hasVibrator = true;
  std::vector<std::string> calls;

  bool IsAvailable() const override { return true; }
  JavaRef FindClass(std::string_view name) override {
    calls.push_back("FindClass(" + std::string(name) + ")");
    // An unknown class name yields an empty reference, as do the other lookups below.
    if (name == DeviceVibration::PLAYER_CLASS) return PLAYER;
    if (name == "android.os.VibrationEffect") return EFFECT_CLASS;
    return {};
  }
  JavaRef GetStaticObjectField(JavaRef cls, std::string_view field) override {
    calls.push_back("Field(" + std::string(field) + ")");
    return cls == PLAYER && field == "currentActivity" ? ACTIVITY : JavaRef{};
  }
  JavaValue CallMethod(JavaRef object, std::string_view method, std::span<const JavaValue> args) override {
    calls.push_back(Describe(object, method, args));
    // Clearing hasVibrator makes the service lookup come back empty, as on a device without a
    // vibrator.
    if (object == ACTIVITY && method == "getSystemService") return hasVibrator ? VIBRATOR : JavaRef{};
    return {};
  }
  JavaValue CallStaticMethod(JavaRef cls, std::string_view method, std::span<const JavaValue> args) override {
    calls.push_back(Describe(cls, method, args));
    return cls == EFFECT_CLASS ? EFFECT : JavaRef{};
  }
  // Only the calls that reach the vibrator or build an effect.
  std::vector<std::string> Vibrations() const {
    std::vector<std::string> out;
    for (const auto& c : calls)
      if (c.starts_with("vibrate") || c.starts_with("createOneShot")) out.push_back(c);
    return out;
  }

 private:
  // Writes the target id and each argument's type along with its value, as in
  // "createOneShot@4(long 100, int -1)". Java picks overloads by argument type, so passing an int
  // where a long is needed must show up as a different text.
  static std::string Describe(JavaRef target, std::string_view method, std::span<const JavaValue> args) {
    std::string text = std::string(method) + "@" + std::to_string(target.id) + "(";
    for (size_t i = 0; i < args.size(); ++i) {
      if (i) text += ", ";
      const JavaValue& a = args[i];
      if (auto* l = std::get_if<int64_t>(&a)) text += "long " + std::to_string(*l);
      else if (auto* n = std::get_if<int32_t>(&a)) text += "int " + std::to_string(*n);
      else if (auto* s = std::get_if<std::string>(&a)) text += "\"" + *s + "\"";
      else if (auto* r = std::get_if<JavaRef>(&a)) text += "ref " + std::to_string(r->id);
      else text += "?";
    }
    return text + ")";
  }
};

class DeviceVibrationTest : public halvorn_test::HeadlessTest {
 protected:
  void SetUp() override {
    // Static state left by an earlier test would otherwise skip the initialisation being tested;
    // the reset in TearDown does the same for tests that follow.
    DeviceVibration::Reset();
    HeadlessTest::SetUp();
  }
  void TearDown() override {
    HeadlessTest::TearDown();
    DeviceVibration::Reset();
  }
  // Reads os and mobile, so a test class that changes them must do so before HeadlessTest::SetUp
  // runs.
  platform::headless::HostOptions Options() override {
    return {.operatingSystem = os, .mobilePlatform = mobile, .audio = false, .localization = false,
            .analytics = false};
  }
  // Changes the running engine's string, since the options have already been used by the time a
  // test body runs.
  void SetOperatingSystem(std::string text) { Engine().App().operatingSystem = std::move(text); }

  std::string os = "Android OS 8.0.0 / API-26 (OPR6.170623.013/4283548)";
  bool mobile = true;
  FakeBridge bridge;
  // Declared after bridge, so it is destroyed first and the service slot never outlasts the fake
  // it points to.
  platform::ScopedService<platform::AndroidBridge> installed{&bridge};
};

// The levels 25 and 26 sit on either side of the switch: 25 passes the duration straight to the
// vibrator, while 26 and up first build an effect and pass its reference.
TEST_F(DeviceVibrationTest, ApiLevelDecidesBetweenTheLegacyCallAndAOneShotEffect) {
  struct Case {
    const char* os;
    int version;
    std::vector<std::string> vibrations;
  } cases[] = {
      {"Android OS 7.1.1 / API-25 (NMF26X)", 25, {"vibrate@3(long 100)"}},
      {"Android OS 8.0.0 / API-26 (OPR6)", 26, {"createOneShot@4(long 100, int -1)", "vibrate@3(ref 5)"}},
      {"Android OS 14 / API-34 (UP1A)", 34, {"createOneShot@4(long 100, int -1)", "vibrate@3(ref 5)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.os);
    // The level is kept after the first successful call, so each case needs a reset to read its
    // own string.
    DeviceVibration::Reset();
    bridge.calls.clear();
    SetOperatingSystem(c.os);
    DeviceVibration::Vibrate(100);
    EXPECT_EQ(DeviceVibration::Version(), c.version);
    EXPECT_EQ(bridge.Vibrations(), c.vibrations);
  }
}

TEST_F(DeviceVibrationTest, InitialisesOnceThenOnlyVibrates) {
  DeviceVibration::Vibrate(100);
  DeviceVibration::Vibrate(500);
  // The first call does the three lookups on the way to the vibrator and finds the effect class.
  // The second adds only two entries, because an effect is built anew for each vibration while the
  // references are reused.
  const std::vector<std::string> expected = {
      "FindClass(org.halvorn.engine.HalvornPlayer)",
      "Field(currentActivity)",
      "getSystemService@2(\"vibrator\")",
      "FindClass(android.os.VibrationEffect)",
      "createOneShot@4(long 100, int -1)",
      "vibrate@3(ref 5)",
      "createOneShot@4(long 500, int -1)",
      "vibrate@3(ref 5)",
  };
  EXPECT_EQ(bridge.calls, expected);
}

TEST_F(DeviceVibrationTest, AnUnreadableApiLevelIsLoggedAndTriedAgainNextTime) {
  SetOperatingSystem("Android OS / API-xx");
  platform::Log::Capture log;
  DeviceVibration::Vibrate(100);
  // Staying uninitialised after a failure is what makes the next call read the string again.
  EXPECT_FALSE(DeviceVibration::IsInitialized());
  EXPECT_TRUE(bridge.Vibrations().empty());
  EXPECT_TRUE(log.Has(platform::LogLevel::Error, "API level"));

  SetOperatingSystem("Android OS 7.1.1 / API-25");
  DeviceVibration::Vibrate(500);
  EXPECT_TRUE(DeviceVibration::IsInitialized());
  // Only the 500 arrives: the request that failed is dropped, not kept for later.
  EXPECT_EQ(bridge.Vibrations(), std::vector<std::string>{"vibrate@3(long 500)"});
}

TEST_F(DeviceVibrationTest, ARepeatedFailureIsLoggedOnce) {
  bridge.hasVibrator = false;
  platform::Log::Capture log;
  // Each of the three calls fails at the missing service, yet only one error may be logged.
  for (int i = 0; i < 3; ++i) DeviceVibration::Vibrate(100);
  EXPECT_EQ(log.Count(platform::LogLevel::Error, "vibrator service"), 1);
  EXPECT_TRUE(bridge.Vibrations().empty());
}

TEST_F(DeviceVibrationTest, AFailingBridgeCallIsLoggedAndNeverReachesTheCaller) {
  platform::DesktopAndroidBridge refusing;  // throws at every call
  // Takes over the slot from the fixture's fake for this test. Being declared after refusing, it
  // is destroyed before the bridge it refers to.
  platform::ScopedService<platform::AndroidBridge> swap(&refusing);
  platform::Log::Capture log;
  EXPECT_NO_THROW(DeviceVibration::Vibrate(100));
  EXPECT_FALSE(DeviceVibration::IsInitialized());
  EXPECT_TRUE(log.Has(platform::LogLevel::Error, "Android call failed"));
}

TEST(DeviceVibrationApiLevel, ReadsTwoCharactersWithoutRunningPastTheEnd) {
  struct Case {
    const char* os;
    bool ok;
    int level;
  } cases[] = {
      {"Android OS 9 / API-28 (PQ3A)", true, 28},
      {"API-30", true, 30},
      {"Android OS 4 / API-9", true, 9},  // one digit left before the end
      {"Android OS 4 / API-", false, 0},  // nothing after the marker
      {"Android OS / API-x1", false, 0},
      {"Linux", false, 0},                // fallback position: "ux"
      {"OS 27 without a marker", true, 27},  // the fallback reads characters 3 and 4
      {"iOS", false, 0},                  // shorter than the fallback position
      {"", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.os);
    // No case expects -1, so a parser that reports success without writing the level would be
    // caught.
    int level = -1;
    EXPECT_EQ(DeviceVibration::TryReadApiLevel(c.os, level), c.ok);
    // After a failure the output value is left unchecked, so callers should go by the returned
    // flag.
    if (c.ok) {
      EXPECT_EQ(level, c.level);
    }
  }
}

class DesktopVibrationTest : public DeviceVibrationTest {
 protected:
  void SetUp() override {
    // Must come before the base SetUp, which starts the engine with the options built from this
    // flag.
    mobile = false;
    DeviceVibrationTest::SetUp();
  }
};

TEST_F(DesktopVibrationTest, OffMobilePlatformsNothingIsAsked) {
  DeviceVibration::Vibrate(100);
  // Even the class lookups must be absent, so the platform check has to come before any use of the
  // bridge.
  EXPECT_TRUE(bridge.calls.empty());
  EXPECT_FALSE(DeviceVibration::IsInitialized());
}

}  // namespace
