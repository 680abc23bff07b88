#pragma once
// FountainSpawner: throws ordinary coins out of one point, all at once (the
// burst of a physics coin or of a destroyed boss) or one after another. One
// lives in the game scene; the class-level operations find it there the
// first time (and again if it has gone) and keep it.
//
// The coins come from _coinsPool ("Coin") and go back to it when they end.
// Without a fountain in the scene, or without its pool, nothing is thrown and
// that is logged.

#include <array>

#include "framework/events/orvel_event.h"
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace Halvorn {

class Coin;
class CoinsPool;

class FountainSpawner : public platform::Behaviour {
 public:
  static constexpr const char* COIN_NAME = "Coin";
  static constexpr float BOMB_SPEED = 0.75f;     // each velocity axis of a burst coin, either way
  static constexpr float STREAM_SIDE_SPEED = 0.25f;
  static constexpr float STREAM_UP_SPEED = 1.0f;
  static constexpr float STREAM_INTERVAL = 0.05f;  // seconds of game time between coins

  CoinsPool* _coinsPool = nullptr;
  const std::array<int, 2> dir{-1, 1};

  // `coinsCount` coins of `coinWorth` at `position`, in this frame, each at
  // a random velocity within BOMB_SPEED on both axes. A count of 0 or less
  // throws nothing.
  static void SpawnCoinsBomb(const platform::Vector3& position, int coinWorth, int coinsCount);
  // The same coins one every STREAM_INTERVAL, thrown up and to a random side.
  static void SpawnCoins(const platform::Vector3& position, int coinWorth, int coinsCount);

  // The fountain the class-level operations use, or null when the scene has none.
  static FountainSpawner* Instance();

 private:
  Coin* ObtainCoin(const platform::Vector3& position, int coinWorth);
  platform::Routine SpawnCoinsRoutine(platform::Vector3 position, int coinWorth, int coinsCount);
  void HandleCoinDestroy(platform::Object* sender, const Orvelkit::EventSystem::EventArgs* args);

  static platform::Ref<FountainSpawner> instance;
};

}  // namespace Halvorn
