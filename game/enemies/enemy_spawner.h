#pragma once
// EnemySpawner: brings enemies and the boss into play and turns destroyed
// enemies into their two smaller children, or a coin for the smallest.
//
// Deferred reuse: the pools hand out their oldest released item, so a
// destroyed enemy released at once would come straight back as its own
// first child while the enemy-destroyed event is still being delivered, and
// every handler after the spawner would see a moved enemy with new health.
// The spawner's handlers therefore only note the record; the release, the
// children and the coin are made when the outermost raise of the destroyed
// event returns (see DestroyRaiseScope, held by Enemy and Boss around their
// raises). A raise made by anyone else, outside such a scope, is handled in
// this frame's LateUpdate. Every handler of a raise, before or after the
// spawner, sees the destroyed enemy as it was.

#include <array>
#include <string_view>
#include <vector>

#include "framework/events/orvel_event.h"
#include "game/enemies/enemy_contract.h"
#include "game/stage/events/game_events.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

namespace Halvorn {

class Boss;
class BossesPool;
class CoinsPool;
class CommonEnemiesPool;
class Enemy;
class PhysicCoinsPool;

class EnemySpawner : public platform::Behaviour {
 public:
  static constexpr int CHILDREN_AMOUNT = 2;
  static constexpr float CHILD_Y_OFFSET = 0.025f;  // children start this far above the parent
  static constexpr float CHILD_X_OFFSET = 0.125f;  // ... and this far to either side
  static constexpr std::string_view PHYSIC_COIN_NAME = "PhysicCoin";
  static constexpr std::string_view COIN_NAME = "Coin";
  static constexpr std::string_view COMMON_ENEMY_NAME = "Enemy";
  static constexpr float START_SPEED = 0.35f;  // walk-in speed, and the coins' and children's sideways launch
  static constexpr float CHILD_RISE_SPEED = 0.5f;
  static constexpr int COIN_WORTH = 1;

  // Editor references and values.
  platform::Ref<CommonEnemiesPool> _enemiesPool;
  platform::Ref<BossesPool> _bossesPool;
  platform::Ref<PhysicCoinsPool> _physicCoinsPool;
  platform::Ref<CoinsPool> _coinsPool;
  platform::Ref<Events::OnEnemyCreate> _onEnemyCreate;
  platform::Ref<Events::OnEnemyDestroy> _onEnemyDestroy;
  platform::Ref<Events::OnEnemyCreate> _onBossCreate;
  platform::Ref<Events::OnEnemyDestroy> _onBossDestroy;
  float _xOffset = 1.4f;  // spawn points at x = +-this, beyond the side walls
  float _yMin = 0.2f;     // spawn heights, both ends included
  float _yMax = 0.9f;

  // -1 left, +1 right.
  const std::array<int, 2> side{-1, 1};

  // A new enemy walking in from a random side toward the centre.
  Enemy* Create(int health, Sizes size);
  // A new enemy in play at once at `position`, heading for a random side.
  Enemy* Create(int health, Sizes size, platform::Vector2 position);
  Boss* CreateBoss(std::string_view bossName, int health);

  // From now on destroyed small enemies drop a physics coin instead of a coin.
  void EnablePhysicCoin() { physicCoinsAvailable = true; }
  bool PhysicCoinsAvailable() const { return physicCoinsAvailable; }

  // Destroyed or removed enemies whose handling is still to come.
  size_t PendingCount() const { return pending.size(); }

 protected:
  void Awake() override;
  void OnDestroy() override;
  void LateUpdate() override;

 private:
  struct Pending {
    platform::Ref<AbstractEnemy> enemy;
    bool destroyed;
    bool boss;
  };

  void HandleEnemyDestroy(platform::Object* sender, const Events::EnemyDestroyData& data);
  void HandleBossDestroy(platform::Object* sender, const Events::EnemyDestroyData& data);
  void HandlePhysicCoinDestoy(platform::Object* sender, const Orvelkit::EventSystem::EventArgs* args);
  void HandleCoinDestroy(platform::Object* sender, const Orvelkit::EventSystem::EventArgs* args);

  void Flush();
  void Process(const Pending& item);
  void CreateChildren(Enemy* parent, platform::Vector2 position);
  void DropCoin(platform::Vector2 position);
  void RaiseCreate(platform::Ref<Events::OnEnemyCreate>& asset, AbstractEnemy* enemy, bool isChild);
  int RandomSide() const;

  bool physicCoinsAvailable = false;
  bool flushing = false;
  std::vector<Pending> pending;  // in raise order; keeps its capacity
};

}  // namespace Halvorn
