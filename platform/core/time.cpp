/*
 * Static access to the current engine's TimeState, looked up afresh on each call, so an engine
 * must be current.
 */
#include "platform/core/time.h"

#include "platform/core/engine.h"

namespace platform {
namespace {
TimeState& T() { return Engine::Current().GetTime(); }
}  // namespace

float Time::DeltaTime() {
  const TimeState& t = T();
  return t.inFixedStep ? t.fixedDeltaTime : t.deltaTime;
}
float Time::UnscaledDeltaTime() { return T().unscaledDeltaTime; }
float Time::FixedDeltaTime() { return T().fixedDeltaTime; }
// Float steps widen as time grows, to about 0.03 s beyond 262144 s; GameTimeExact keeps the
// double.
float Time::GameTime() { return static_cast<float>(T().time); }
double Time::GameTimeExact() { return T().time; }
float Time::UnscaledTime() { return static_cast<float>(T().unscaledTime); }
float Time::RealtimeSinceStartup() { return static_cast<float>(T().realtime); }
int Time::FrameCount() { return T().frameCount; }
float Time::TimeScale() { return T().timeScale; }
void Time::SetTimeScale(float scale) { T().timeScale = scale < 0.0f ? 0.0f : scale; }

}  // namespace platform
