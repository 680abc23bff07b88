#pragma once
// `halvorn sim`: the game played headless by the autopilot, stage attempt
// after stage attempt, from the progress stored in a data folder.
//
// Between attempts it buys upgrades by a fixed policy that does exactly what
// an upgrade button does (subtract the price from the money, then upgrade):
// repeatedly the cheapest upgrade the balance covers, among the character's
// damage, shooting speed, critical chance and critical damage and the level
// of each tower that is on the field; ties go to that order. Then it
// interrupts and begins the next stage as the result form does (a defeat
// replays the same stage).

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace Halvorn {

class GameRuntime;

struct SimOptions {
  int stages = 10;
  uint64_t seed = 1;
  // Empty: a fresh temporary folder, so a player's own save is never touched.
  std::filesystem::path dataDir;
  // A PNG of the world every 5 simulated seconds, when set.
  std::filesystem::path framesTo;
  // An attempt still running after this many seconds of game time is ended.
  float attemptLimit = 900.0f;
  // Called just before and just after every frame (measurements).
  std::function<void(GameRuntime&)> beforeFrame;
  std::function<void(GameRuntime&)> afterFrame;
};

struct TowerReport {
  int level = 0;
  int damage = 0;
  int damageInitial = 0;
  int attackSpeed = 0;
  int attackSpeedInitial = 0;
};

struct PurchaseReport {
  std::string item;
  int price = 0;
  int valueAfter = 0;
};

struct StageReport {
  int number = 0;
  bool boss = false;
  std::string result;  // "Victory", "Defeat", or "Timeout" when the attempt ran out of time
  int quota = 0;
  int kills = 0;
  float progress = 0.0f;
  float time = 0.0f;
  int reward = 0;
  int minEnemyHealth = 0;
  int maxEnemyHealth = 0;
  int damage = 0;
  int damageInitial = 0;
  int shootingSpeed = 0;
  int shootingSpeedInitial = 0;
  TowerReport towers[2];
  int moneyBefore = 0;
  int coinsPicked = 0;
  int coinsWorth = 0;
  int moneyAfter = 0;
  int healthLeft = 0;
  int hitsTaken = 0;
  int shots = 0;
  int score = 0;
  std::vector<PurchaseReport> purchases;
};

struct SimReport {
  uint64_t seed = 0;
  long frames = 0;
  double wallSeconds = 0.0;
  std::vector<StageReport> stages;
  int finalStageNumber = 0;
  int finalMoney = 0;
  int bestScore = 0;
};

SimReport RunSim(const SimOptions& options);

std::string ReportJson(const SimReport& report);
std::string ReportTable(const SimReport& report);

}  // namespace Halvorn
