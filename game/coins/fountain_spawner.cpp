/*
 * Throws ordinary coins from a point, either as one burst or as a timed stream run by a coroutine
 * on the fountain. Both paths take each coin from ObtainCoin, which starts and places it, and only
 * then set its velocity. When the coin raises OnCoinDestroy, HandleCoinDestroy detaches from it
 * and returns it to the pool. The static entry points share one cached fountain.
 */
#include "game/coins/fountain_spawner.h"

#include <exception>
#include <string>

#include "game/coins/coin.h"
#include "game/coins/coins_pool.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/physics/rigidbody_2d.h"

namespace Halvorn {

platform::Ref<FountainSpawner> FountainSpawner::instance;

FountainSpawner* FountainSpawner::Instance() {
  // With no fountain found the cache stays empty, so the next call searches the scene again.
  if (!instance) instance = platform::Scene::FindObjectOfType<FountainSpawner>();
  return instance.Get();
}

void FountainSpawner::SpawnCoinsBomb(const platform::Vector3& position, int coinWorth, int coinsCount) {
  if (coinsCount <= 0) return;
  FountainSpawner* fountain = Instance();
  if (!fountain) {
    platform::Log::Error("No FountainSpawner in the scene: " + std::to_string(coinsCount) + " coins are not thrown.");
    return;
  }
  for (int i = 0; i < coinsCount; ++i) {
    Coin* coin = fountain->ObtainCoin(position, coinWorth);
    // The first failure ends the whole burst, so a missing pool logs one error instead of one for
    // each coin.
    if (!coin) return;
    // Two draws in this order: a seed replays the same burst.
    const float vx = platform::Random::Range(-BOMB_SPEED, BOMB_SPEED);
    const float vy = platform::Random::Range(-BOMB_SPEED, BOMB_SPEED);
    if (platform::Rigidbody2D* body = coin->Rigidbody()) body->SetVelocity({vx, vy});
  }
}

void FountainSpawner::SpawnCoins(const platform::Vector3& position, int coinWorth, int coinsCount) {
  if (coinsCount <= 0) return;
  FountainSpawner* fountain = Instance();
  if (!fountain) {
    platform::Log::Error("No FountainSpawner in the scene: " + std::to_string(coinsCount) + " coins are not thrown.");
    return;
  }
  fountain->StartCoroutine(fountain->SpawnCoinsRoutine(position, coinWorth, coinsCount));
}

Coin* FountainSpawner::ObtainCoin(const platform::Vector3& position, int coinWorth) {
  if (!_coinsPool) {
    platform::Log::Error("FountainSpawner '" + gameObject()->Name() + "' has no coins pool.");
    return nullptr;
  }
  Coin* coin = nullptr;
  try {
    coin = _coinsPool->Obtain(COIN_NAME);
  } catch (const std::exception& e) {
    // The burst's owner (a physics coin, the stage manager) still finishes its own steps.
    platform::Log::Error(std::string("FountainSpawner cannot obtain a coin: ") + e.what());
    return nullptr;
  }
  coin->Init(coinWorth);
  // Added on every obtain and removed again in HandleCoinDestroy, so a reused coin carries it once
  // per life.
  coin->OnCoinDestroy.Add(Orvelkit::EventSystem::SenderHandler::Bind<&FountainSpawner::HandleCoinDestroy>(this));
  coin->transform()->SetPosition(position);
  return coin;
}

// Takes the position by value because the routine outlives the call that started it. The wait
// follows each throw, so 20 coins take about 20 * 0.05 = 1 s.
platform::Routine FountainSpawner::SpawnCoinsRoutine(platform::Vector3 position, int coinWorth, int coinsCount) {
  for (int i = 0; i < coinsCount; ++i) {
    Coin* coin = ObtainCoin(position, coinWorth);
    if (!coin) co_return;
    // Index 0 or 1 picks -1 or 1, giving a sideways speed of -0.25 or 0.25.
    const int side = dir[static_cast<size_t>(platform::Random::Range(0, 2))];
    if (platform::Rigidbody2D* body = coin->Rigidbody())
      body->SetVelocity({STREAM_SIDE_SPEED * static_cast<float>(side), STREAM_UP_SPEED});
    co_await platform::WaitForSeconds{STREAM_INTERVAL};
  }
}

void FountainSpawner::HandleCoinDestroy(platform::Object* sender, const Orvelkit::EventSystem::EventArgs*) {
  auto* coin = dynamic_cast<Coin*>(sender);
  if (!coin) return;
  coin->OnCoinDestroy.Remove(Orvelkit::EventSystem::SenderHandler::Bind<&FountainSpawner::HandleCoinDestroy>(this));
  if (_coinsPool) _coinsPool->Release(coin);
}

}  // namespace Halvorn
