#pragma once
// The autoplay player's finger. Once per frame it looks at the field the way
// a player does (enemies, their motion, coins on the floor) and decides where
// to hold the finger, or to lift it; it acts only through scripted touches on
// the host, never by calling the game.
//
// Policy, in order:
//   1. Danger: an enemy coming down onto the character, or the boss above it
//      near the end of its patrol, sends the finger to the nearer safe side.
//   2. Otherwise it stands under the enemy closest to the ground (projectiles
//      fly straight up), leading the enemy's horizontal motion a little.
//   3. With no enemy on the field it walks to the nearest coin on the floor,
//      else back to the middle.
// The finger stays down while a stage is played (the character shoots while
// pressed) and is lifted between stages.

#include <optional>

#include "platform/core/math.h"

namespace platform::headless {
class HeadlessHost;
}

namespace Halvorn {

class StageManager;

class Autopilot {
 public:
  // Schedules this frame's touch (for the next frame the host runs).
  void Steer(platform::headless::HeadlessHost& host, const StageManager& stage, float characterX);
  // A tap on the middle of the screen (down this frame, up the next).
  void Tap(platform::headless::HeadlessHost& host);
  void Lift(platform::headless::HeadlessHost& host);
  bool Pressed() const { return pressed; }

 private:
  float ChooseTarget(const StageManager& stage, float characterX) const;
  void HoldAt(platform::headless::HeadlessHost& host, float worldX);

  bool pressed = false;
  std::optional<platform::Vector2> lastScreen;
};

}  // namespace Halvorn
