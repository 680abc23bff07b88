/*
 * Drives the Android vibrator through Java handles kept in static state. Vibrate initialises on
 * first use, then picks the call that fits the API level read then. Failures on the way, returned
 * or thrown, end in Fail, which logs them.
 */
#include "framework/extensions/device_vibration.h"

#include <array>
#include <exception>

#include "platform/core/application.h"
#include "platform/core/log.h"

namespace Orvelkit::Extensions {

using platform::JavaRef;
using platform::JavaValue;

// "API-33" gives 33, and "API-9" at the very end of the text gives 9, but "API-9 " fails because
// the second character is a space. The level is written only on success.
bool DeviceVibration::TryReadApiLevel(std::string_view operatingSystem, int& level) {
  const size_t marker = operatingSystem.find(API_MARKER);
  const size_t start =
      marker == std::string_view::npos ? FALLBACK_LEVEL_POSITION : marker + std::string_view(API_MARKER).size();
  if (start >= operatingSystem.size()) return false;
  const std::string_view digits = operatingSystem.substr(start, 2);
  int value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  level = value;
  return true;
}

void DeviceVibration::Reset() {
  playerClass = {};
  currentActivity = {};
  vibrator = {};
  vibrationEffect = {};
  version = 0;
  isInitialized = false;
  lastFailure.clear();
}

// Drops a message equal to the last one logged. A different message, a successful Initialize or
// Reset lets it be logged again.
void DeviceVibration::Fail(const std::string& message) {
  if (message == lastFailure) return;
  lastFailure = message;
  platform::Log::Error("DeviceVibration: " + message);
}

// Handles are filled in step by step and isInitialized is set last, so an early return or an
// exception leaves it false and the next Vibrate starts over.
bool DeviceVibration::Initialize(platform::AndroidBridge& bridge) {
  playerClass = bridge.FindClass(PLAYER_CLASS);
  currentActivity = bridge.GetStaticObjectField(playerClass, "currentActivity");
  const std::array<JavaValue, 1> service{JavaValue(std::string("vibrator"))};
  const JavaValue result = bridge.CallMethod(currentActivity, "getSystemService", service);
  const JavaRef* serviceRef = std::get_if<JavaRef>(&result);
  if (!serviceRef || !*serviceRef) {
    Fail("the activity has no vibrator service; nothing vibrates.");
    return false;
  }
  vibrator = *serviceRef;

  const std::string& os = platform::Application::OperatingSystem();
  int level = 0;
  if (!TryReadApiLevel(os, level)) {
    Fail("cannot read the API level from \"" + os + "\"; nothing vibrates.");
    return false;
  }
  version = level;
  // Looked up only from level 26 on, since older systems lack the class.
  if (version >= EFFECT_API_LEVEL) vibrationEffect = bridge.FindClass(VIBRATION_EFFECT_CLASS);
  isInitialized = true;
  lastFailure.clear();
  return true;
}

void DeviceVibration::Vibrate(int64_t milliseconds) {
  if (!platform::Application::IsMobilePlatform()) return;
  platform::AndroidBridge& bridge = platform::AndroidBridge::Current();
  try {
    if (!isInitialized && !Initialize(bridge)) return;
    if (version >= EFFECT_API_LEVEL) {
      // The argument types matter: createOneShot takes a long duration and an int amplitude.
      const std::array<JavaValue, 2> oneShot{JavaValue(milliseconds), JavaValue(DEFAULT_AMPLITUDE)};
      const JavaValue effect = bridge.CallStaticMethod(vibrationEffect, "createOneShot", oneShot);
      const std::array<JavaValue, 1> args{effect};
      bridge.CallMethod(vibrator, "vibrate", args);
    } else {
      const std::array<JavaValue, 1> args{JavaValue(milliseconds)};
      bridge.CallMethod(vibrator, "vibrate", args);
    }
  } catch (const std::exception& e) {
    Fail(std::string("the Android call failed: ") + e.what());
  }
}

}  // namespace Orvelkit::Extensions
