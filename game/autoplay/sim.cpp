/*
 * Plays stage attempts in one loop and turns them into a report. A local recorder counts events
 * while frames run, the stage object supplies the other figures, and the shop spends money once an
 * attempt's figures are taken. Every frame goes through one lambda, so hooks, frame count and
 * captures apply to lobby, play and waiting alike. The two report functions at the end format a
 * finished report and touch no game state.
 */
#include "game/autoplay/sim.h"

#include <charconv>
#include <chrono>
#include <cstdio>
#include <span>

#include <nlohmann/json.hpp>

#include "game/autoplay/autopilot.h"
#include "game/player/character.h"
#include "game/player/shoot_component.h"
#include "game/player/towers/tower_shoot_component.h"
#include "game/progress/characteristic.h"
#include "game/progress/currency.h"
#include "game/progress/player_score.h"
#include "game/progress/player_stage_number.h"
#include "game/progress/tower_entity.h"
#include "game/scene/game_runtime.h"
#include "game/stage/events/game_events.h"
#include "game/stage/stage_manager.h"
#include "platform/audio/recording_audio_backend.h"
#include "platform/core/log.h"
#include "platform/services/analytics_client.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"

namespace Halvorn {
namespace {

using platform::Object;

// What one attempt's events tell, counted while it runs.
struct Recorder {
  int hits = 0;
  int coinsPicked = 0;
  int coinsWorth = 0;
  int shots = 0;
  // Set together with `finish`: this flag ends the play loop, while `finish` keeps the event's
  // data for the report.
  bool finished = false;
  std::optional<Events::StageFinishData> finish;

  // Assigns in place: the subscriptions hold this object's address, so it must stay the same
  // object across attempts.
  void Reset() { *this = Recorder{}; }
  void OnFinish(Object*, const Events::StageFinishData& data) {
    finished = true;
    finish = data;
  }
  void OnHit(Object*, const int&) { ++hits; }
  void OnCoin(Object*, const int& worth) {
    ++coinsPicked;
    coinsWorth += worth;
  }
  // Counts objects, not trigger pulls: a volley of three adds 3.
  void OnShots(std::span<platform::GameObject* const> volley) { shots += static_cast<int>(volley.size()); }
};

TowerReport ReadTower(TowerEntity& tower) {
  TowerReport t;
  t.level = tower.Level();
  const auto& damage = tower.Damage();
  const auto& speed = tower.AttackSpeed();
  // The current value may be absent; the initial one then stands in for it, as it does for the
  // attack speed below.
  t.damage = damage.Current().value_or(damage.InitialValue());
  t.damageInitial = damage.InitialValue();
  t.attackSpeed = speed.Current().value_or(speed.InitialValue());
  t.attackSpeedInitial = speed.InitialValue();
  return t;
}

// The upgrade buttons' rule: pay the price, then upgrade.
std::vector<PurchaseReport> Shop(const GameAssets& a) {
  struct Item {
    // Exactly one of the two pointers is set, and `characteristic` is tested first to tell which
    // kind the item is.
    const char* name;
    Characteristic* characteristic;
    TowerEntity* tower;
  };
  std::vector<Item> items = {{"damage", a.damage, nullptr},
                             {"shooting_speed", a.shootingSpeed, nullptr},
                             {"crit_chance", a.critChance, nullptr},
                             {"crit_damage", a.critDamage, nullptr}};
  // Towers are bought only once they are on the field.
  for (TowerShootComponent* shooter : platform::Scene::FindObjectsOfType<TowerShootComponent>()) {
    // A shooter without an entity is left out. Whatever is not the left tower's asset is named
    // "right_tower".
    if (TowerEntity* t = shooter->_characteristics.Get())
      items.push_back({t == a.leftTower ? "left_tower" : "right_tower", nullptr, t});
  }
  std::vector<PurchaseReport> bought;
  // Prices and balance are read afresh on each pass, since an upgrade can change both. With 100
  // money and prices 60, 40, 40 and 120, the first 40 is bought and 60 is left for the next pass.
  // The bound of 1000 purchases ends the loop even if some price stays at 0, which is always
  // affordable.
  for (int guard = 0; guard < 1000; ++guard) {
    const Item* best = nullptr;
    int bestPrice = 0;
    for (const Item& item : items) {
      const int price = item.characteristic ? item.characteristic->UpgradePrice() : item.tower->UpgradePrice();
      // A negative price has to be ruled out by itself: it would pass the balance test and win as
      // the cheapest.
      if (price < 0 || price > a.money->Current()) continue;
      // Strictly less, so of two equal prices the earlier item stays chosen.
      if (!best || price < bestPrice) {
        best = &item;
        bestPrice = price;
      }
    }
    if (!best) break;
    a.money->Subtract(bestPrice);
    if (best->characteristic) {
      best->characteristic->Upgrade();
      bought.push_back({best->name, bestPrice, best->characteristic->Current()});
    } else {
      best->tower->Upgrade();
      // For a tower the reported value is its level, for a characteristic its current value.
      bought.push_back({best->name, bestPrice, best->tower->Level()});
    }
  }
  return bought;
}

double Shortest(float value) {
  char digits[32];
  auto end = std::to_chars(digits, digits + sizeof(digits), value).ptr;
  double parsed = 0.0;
  std::from_chars(digits, end, parsed);
  return parsed;
}

}  // namespace

SimReport RunSim(const SimOptions& options) {
  platform::headless::HostOptions host;
  host.seed = options.seed;
  host.dataFolder = options.dataDir;
  // Rendering is switched on just for captures; a run without them skips its cost.
  host.rendering = !options.framesTo.empty();
  GameRuntime runtime(host);
  auto& h = runtime.Host();
  // Sounds are counted, not logged one by one: a long run stays flat.
  if (auto* audio = h.AudioRecord()) audio->SetRecordLimit(0);
  if (auto* analytics = h.Analytics()) analytics->SetRecordLimit(0);
  const GameAssets& a = runtime.Assets();
  SimReport report;
  report.seed = options.seed;
  // This return and the next one come before any subscription, so there is nothing to detach; the
  // report then carries the seed and no stages.
  if (!runtime.EnterGameScene()) {
    platform::Log::Error("sim: the game scene did not load.");
    return report;
  }
  StageManager* stage = runtime.Stage();
  auto* character = platform::Scene::FindObjectOfType<Character>();
  auto* shooter = platform::Scene::FindObjectOfType<ShootComponent>();
  if (!stage || !character || !shooter) {
    platform::Log::Error("sim: the game scene lacks its stage manager or character.");
    return report;
  }

  // Lives on this stack frame while the events keep its address, so every path from here on must
  // reach the Unsubscribe calls at the end.
  Recorder rec;
  a.stageFinish->Subscribe<&Recorder::OnFinish>(&rec);
  a.playerGetDamage->Subscribe<&Recorder::OnHit>(&rec);
  a.coinPickUp->Subscribe<&Recorder::OnCoin>(&rec);
  shooter->OnShoot.Add(
      platform::Delegate<void(std::span<platform::GameObject* const>)>::Bind<&Recorder::OnShots>(&rec));

  if (!options.framesTo.empty()) std::filesystem::create_directories(options.framesTo);
  double nextCapture = 0.0;
  int captures = 0;
  auto frame = [&] {
    if (options.beforeFrame) options.beforeFrame(runtime);
    h.RunFrame();
    ++report.frames;
    if (options.afterFrame) options.afterFrame(runtime);
    // Checked after the hooks, at most one picture per frame. The threshold advances in fixed
    // steps of 5 rather than from the current time, so lateness does not add up: a picture taken
    // at 5.02 s is followed by one due at 10 s, not 10.02 s.
    if (!options.framesTo.empty() && platform::Time::GameTimeExact() >= nextCapture) {
      char name[32];
      std::snprintf(name, sizeof(name), "frame_%05d.png", captures++);
      h.CaptureTo((options.framesTo / name).string());
      nextCapture += 5.0;
    }
  };
  // Ends with the first frame that reaches the time, so it may overshoot by part of a frame.
  auto run = [&](double seconds) {
    const double until = platform::Time::GameTimeExact() + seconds;
    while (platform::Time::GameTimeExact() < until) frame();
  };

  Autopilot pilot;
  // Started after the scene has loaded: the wall time covers the attempts with their shopping and
  // captures, not the setup.
  const auto wallStart = std::chrono::steady_clock::now();
  for (int attempt = 0; attempt < options.stages; ++attempt) {
    // Reset, and the balance read, before the stage begins: coins still lying pay out on a stage
    // start, and both the count and the money then belong to this attempt.
    rec.Reset();
    StageReport r;
    r.moneyBefore = a.money->Current();
    if (attempt == 0) {
      pilot.Tap(h);  // the first touch in the lobby starts the session and the stage
      // The tap is scripted for the next frame, so that frame must run before a current stage can
      // be looked for.
      frame();
    } else {
      stage->Interrupt();
      stage->Begin();
    }
    const Stage* s = stage->CurrentStage();
    if (!s) {
      platform::Log::Error("sim: no stage began.");
      // Leaves the loop instead of returning, so earlier attempts are still reported and the
      // recorder is detached.
      break;
    }
    r.number = s->Number();
    r.boss = s->IsBossStage();
    r.quota = s->EnemyCount();
    r.minEnemyHealth = s->MinEnemyHealth();
    r.maxEnemyHealth = s->MaxEnemyHealth();
    // Taken before play, as the shop raises these values after the attempt; the report shows what
    // the stage was played with.
    r.damage = a.damage->Current();
    r.damageInitial = a.damage->InitialValue();
    r.shootingSpeed = a.shootingSpeed->Current();
    r.shootingSpeedInitial = a.shootingSpeed->InitialValue();
    r.towers[0] = ReadTower(*a.leftTower);
    r.towers[1] = ReadTower(*a.rightTower);

    const double limit = platform::Time::GameTimeExact() + options.attemptLimit;
    while (!rec.finished && platform::Time::GameTimeExact() < limit) {
      // Steering comes before the frame because it scripts the touch which that frame will read;
      // the position is the one the previous frame left.
      pilot.Steer(h, *stage, character->transform()->Position().x);
      frame();
    }
    pilot.Lift(h);
    if (rec.finish) {
      r.result = ToString(rec.finish->Result());
      r.progress = rec.finish->Progress();
      r.time = rec.finish->Time();
      r.reward = rec.finish->MoneyReward();
      // The recorder is still attached during this wait, so those coins enter this attempt's
      // counts and its final balance.
      run(1.5);  // coins still lying are collected 1.25 s after the finish
    } else {
      // No finish event came: progress and time are read from the running stage, and the reward
      // stays 0.
      r.result = "Timeout";
      r.progress = s->Progress();
      r.time = s->Duration();
    }
    r.kills = s->DeadEnemyCount();
    r.healthLeft = s->Health();
    r.score = s->Score();
    r.hitsTaken = rec.hits;
    r.coinsPicked = rec.coinsPicked;
    r.coinsWorth = rec.coinsWorth;
    r.shots = rec.shots;
    // Read before shopping. With 120 here and purchases at 40 and 50, the shop leaves 30.
    r.moneyAfter = a.money->Current();
    r.purchases = Shop(a);
    report.stages.push_back(std::move(r));
  }
  report.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  // These totals include the shopping after the last attempt.
  report.finalStageNumber = a.stageNumber->Current();
  report.finalMoney = a.money->Current();
  report.bestScore = a.score->Maximum();

  a.stageFinish->Unsubscribe<&Recorder::OnFinish>(&rec);
  a.playerGetDamage->Unsubscribe<&Recorder::OnHit>(&rec);
  a.coinPickUp->Unsubscribe<&Recorder::OnCoin>(&rec);
  shooter->OnShoot.Remove(
      platform::Delegate<void(std::span<platform::GameObject* const>)>::Bind<&Recorder::OnShots>(&rec));
  return report;
}

std::string ReportJson(const SimReport& report) {
  using Json = nlohmann::ordered_json;
  // The ordered type keeps keys in the order they are added, so the output follows the order of
  // the assignments below.
  Json root;
  root["seed"] = report.seed;
  root["frames"] = report.frames;
  root["wall_seconds"] = report.wallSeconds;
  Json stages = Json::array();
  for (const StageReport& s : report.stages) {
    Json j;
    j["number"] = s.number;
    j["boss"] = s.boss;
    j["result"] = s.result;
    j["quota"] = s.quota;
    j["kills"] = s.kills;
    j["progress"] = Shortest(s.progress);
    j["time"] = Shortest(s.time);
    j["reward"] = s.reward;
    j["min_enemy_health"] = s.minEnemyHealth;
    j["max_enemy_health"] = s.maxEnemyHealth;
    j["damage"] = s.damage;
    j["damage_initial"] = s.damageInitial;
    j["shooting_speed"] = s.shootingSpeed;
    j["shooting_speed_initial"] = s.shootingSpeedInitial;
    Json towers = Json::array();
    for (const TowerReport& t : s.towers) {
      // Each inner list is a pair that starts with a text, which makes the library build an object
      // rather than an array.
      towers.push_back({{"level", t.level},
                        {"damage", t.damage},
                        {"damage_initial", t.damageInitial},
                        {"attack_speed", t.attackSpeed},
                        {"attack_speed_initial", t.attackSpeedInitial}});
    }
    j["towers"] = towers;
    j["money_before"] = s.moneyBefore;
    j["coins_picked"] = s.coinsPicked;
    j["coins_worth"] = s.coinsWorth;
    j["money_after"] = s.moneyAfter;
    j["health_left"] = s.healthLeft;
    j["hits_taken"] = s.hitsTaken;
    j["shots"] = s.shots;
    j["score"] = s.score;
    Json purchases = Json::array();
    for (const PurchaseReport& p : s.purchases)
      purchases.push_back({{"item", p.item}, {"price", p.price}, {"value_after", p.valueAfter}});
    j["purchases"] = purchases;
    stages.push_back(std::move(j));
  }
  root["stages"] = std::move(stages);
  root["final"] = {{"stage_number", report.finalStageNumber},
                   {"money", report.finalMoney},
                   {"best_score", report.bestScore}};
  return root.dump(2);
}

std::string ReportTable(const SimReport& report) {
  std::string out;
  char line[256];
  std::snprintf(line, sizeof(line), "%-3s %-6s %-5s %-8s %-9s %-7s %-6s %-6s %-5s %-6s %s\n", "#", "stage", "boss",
                "result", "kills", "time", "reward", "money", "hits", "shots", "bought");
  out += line;
  int i = 1;
  int wins = 0;
  for (const StageReport& s : report.stages) {
    // Anything but "Victory" lands in the summary's lost count: 6 victories, 3 defeats and 1
    // timeout print as 6 won, 4 lost.
    wins += s.result == "Victory";
    // Kills and quota take 3 + 1 + 5 = 9 characters, matching the heading's column of 9.
    std::snprintf(line, sizeof(line), "%-3d %-6d %-5s %-8s %3d/%-5d %-7.1f %-6d %-6d %-5d %-6d %zu\n", i++, s.number,
                  s.boss ? "yes" : "no", s.result.c_str(), s.kills, s.quota, s.time, s.reward, s.moneyAfter,
                  s.hitsTaken, s.shots, s.purchases.size());
    out += line;
  }
  // Reckons 30 frames to a second: 5400 frames are 180 s of play, and 2 s of wall time then gives
  // 90x. A wall time of 0 prints 0x instead of dividing by it.
  const double simulated = static_cast<double>(report.frames) / 30.0;
  std::snprintf(line, sizeof(line),
                "%d attempts: %d won, %d lost; %ld frames (%.0f s of play) in %.2f s wall, %.0fx real time\n",
                static_cast<int>(report.stages.size()), wins, static_cast<int>(report.stages.size()) - wins,
                report.frames, simulated, report.wallSeconds,
                report.wallSeconds > 0 ? simulated / report.wallSeconds : 0.0);
  out += line;
  std::snprintf(line, sizeof(line), "final: stage %d, money %d, best score %d\n", report.finalStageNumber,
                report.finalMoney, report.bestScore);
  out += line;
  return out;
}

}  // namespace Halvorn
