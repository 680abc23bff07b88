#pragma once
// DeviceVibration: one-shot vibrations of the Android system vibrator,
// reached through the engine's Android bridge. Class-level state only.
//
// The first Vibrate on a mobile platform looks up the current activity, its
// vibrator service and the API level (the two digits after "API-" in the
// operating-system description). From API 26 on a vibration is
// VibrationEffect.createOneShot(ms, -1) handed to vibrate(effect); below it
// the legacy vibrate(long). Off mobile platforms Vibrate does nothing.
//
// Failures never reach the caller (the handlers that vibrate sit in event
// walks that must go on): an API level that does not parse, a missing
// vibrator or a failing bridge call is logged, nothing vibrates, and
// initialisation is tried again at the next Vibrate.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/services/android_bridge.h"

namespace Orvelkit::Extensions {

class DeviceVibration {
 public:
  // The engine's Android activity host, whose static "currentActivity" is the app's activity.
  static constexpr const char* PLAYER_CLASS = "org.halvorn.engine.HalvornPlayer";
  static constexpr const char* VIBRATION_EFFECT_CLASS = "android.os.VibrationEffect";
  static constexpr const char* API_MARKER = "API-";
  // Where the level is read when the description has no "API-": the marker's
  // position plus its length, as if it had been found at -1.
  static constexpr size_t FALLBACK_LEVEL_POSITION = 3;
  // First API level with VibrationEffect.
  static constexpr int EFFECT_API_LEVEL = 26;
  static constexpr int32_t DEFAULT_AMPLITUDE = -1;

  DeviceVibration() = delete;

  static void Vibrate(int64_t milliseconds);

  // The API level read at initialisation; 0 before it succeeded.
  static int Version() { return version; }
  static bool IsInitialized() { return isInitialized; }
  // Forgets every handle: the next Vibrate initialises again (a new bridge or host).
  static void Reset();

  // The two characters after "API-" (or at the fixed fallback position),
  // clipped at the end of the text, parsed as digits; false when they are not.
  static bool TryReadApiLevel(std::string_view operatingSystem, int& level);

 private:
  static bool Initialize(platform::AndroidBridge& bridge);
  static void Fail(const std::string& message);

  inline static platform::JavaRef playerClass;
  inline static platform::JavaRef currentActivity;
  inline static platform::JavaRef vibrator;
  inline static platform::JavaRef vibrationEffect;
  inline static int version = 0;
  inline static bool isInitialized = false;
  // The last failure logged, so a broken device logs once, not at every kill.
  inline static std::string lastFailure;
};

}  // namespace Orvelkit::Extensions
