#pragma once
// Game time, unscaled time and real time of the running engine.
//
// deltaTime = min(unscaledDeltaTime, maximumDeltaTime) x timeScale, except
// inside FixedUpdate and trigger callbacks, where it is the fixed step. Game
// time advances by deltaTime once per frame; real time follows the host's
// clock (the headless host advances it by the same fixed frame step).

namespace platform {

struct TimeState {
  double time = 0.0;          // game time, seconds
  double unscaledTime = 0.0;  // sum of unscaled frame deltas
  double realtime = 0.0;      // real time since start-up
  double fixedTime = 0.0;     // game time of the last fixed step
  double fixedAccumulator = 0.0;
  float deltaTime = 0.0f;
  float unscaledDeltaTime = 0.0f;
  float fixedDeltaTime = 0.02f;
  float maximumDeltaTime = 1.0f / 3.0f;
  float timeScale = 1.0f;
  int frameCount = 0;
  bool inFixedStep = false;
};

class Time {
 public:
  static float DeltaTime();
  static float UnscaledDeltaTime();
  static float FixedDeltaTime();
  static float GameTime();  // seconds of game time since start-up
  static double GameTimeExact();
  static float UnscaledTime();
  static float RealtimeSinceStartup();
  static int FrameCount();
  static float TimeScale();
  static void SetTimeScale(float scale);
};

}  // namespace platform
