#pragma once
// The autoplay player's finger. Once per frame it looks at the field the way
// a player does (enemies, their motion, coins on the floor) and decides where
// to hold the finger, or to lift it; it acts only through scripted touches on
// the host, never by calling the game.
//
// Policy: it wants to stand under the enemy that has the most time before it
// comes down (projectiles fly straight up and arrive at once), or, with no
// enemy on the field, at the nearest coin, else in the middle. It predicts
// every enemy's and the boss's path (falls, ground bounces, wall turns) for
// two seconds and scores the spots across the lane: a spot whose way there
// leads into a contact scores the lower the sooner the contact comes, then
// the nearer to its wish the better, and the corners, where an enemy heading
// for the wall leaves no way out, are kept away from.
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
