/*
 * Takes enemies, bosses and coins from their pools, constructs them and hands them back when their
 * destroy events arrive. For enemies those events only add to the pending list, which Flush later
 * works through, letting Process release each one and make children or a coin where due. Coins
 * skip the list: their handlers detach and release them directly.
 */
#include "game/enemies/enemy_spawner.h"

#include <exception>
#include <string>

#include "game/coins/coins_pool.h"
#include "game/enemies/destroy_raise.h"
#include "game/enemies/enemies_pool.h"
#include "platform/core/log.h"
#include "platform/core/random.h"

namespace Halvorn {

using platform::Vector2;
using Orvelkit::EventSystem::SenderHandler;

void EnemySpawner::Awake() {
  // The first 16 records need no allocation, and the clear in Flush keeps the capacity.
  pending.reserve(16);
  if (auto* e = _onEnemyDestroy.Get()) e->Subscribe<&EnemySpawner::HandleEnemyDestroy>(this);
  if (auto* e = _onBossDestroy.Get()) e->Subscribe<&EnemySpawner::HandleBossDestroy>(this);
  // This registration is not tied to the spawner's life, so OnDestroy has to remove it or a later
  // flush would call into a dead object.
  DestroyRaiseScope::AddFlush(DestroyRaiseScope::Flush::Bind<&EnemySpawner::Flush>(this));
}

void EnemySpawner::OnDestroy() {
  if (auto* e = _onEnemyDestroy.Get()) e->Unsubscribe<&EnemySpawner::HandleEnemyDestroy>(this);
  if (auto* e = _onBossDestroy.Get()) e->Unsubscribe<&EnemySpawner::HandleBossDestroy>(this);
  DestroyRaiseScope::RemoveFlush(DestroyRaiseScope::Flush::Bind<&EnemySpawner::Flush>(this));
}

void EnemySpawner::LateUpdate() {
  // Raised outside an enemy's own destroy scope: by now every handler has run.
  if (!pending.empty() && !DestroyRaiseScope::Active()) Flush();
}

// The index must be 0 or 1, so this relies on the integer Range leaving out its upper bound.
int EnemySpawner::RandomSide() const { return side[static_cast<size_t>(platform::Random::Range(0, 2))]; }

void EnemySpawner::RaiseCreate(platform::Ref<Events::OnEnemyCreate>& asset, AbstractEnemy* enemy, bool isChild) {
  if (auto* e = asset.Get()) e->Invoke(this, Events::EnemyCreateData(enemy, isChild));
}

Enemy* EnemySpawner::Create(int health, Sizes size) {
  // One draw sets both place and heading: with the default offset, s = 1 gives x = 1.4 and a
  // velocity of -0.35, s = -1 gives -1.4 and +0.35. Separate draws could send the enemy away from
  // the field.
  const int s = RandomSide();
  const Vector2 position{_xOffset * static_cast<float>(s), platform::Random::Range(_yMin, _yMax)};
  // Either side heads for the centre.
  const Vector2 direction = Vector2::Left() * static_cast<float>(s) * START_SPEED;
  Enemy* enemy = _enemiesPool->Obtain(COMMON_ENEMY_NAME);
  // Constructed before the event is raised, so its handlers see the new health, size and position.
  enemy->Construct(health, size, position, direction, false);
  RaiseCreate(_onEnemyCreate, enemy, false);
  return enemy;
}

Enemy* EnemySpawner::Create(int health, Sizes size, Vector2 position) {
  const int s = RandomSide();
  const Vector2 direction = Vector2::Left() * static_cast<float>(s) * START_SPEED;
  Enemy* enemy = _enemiesPool->Obtain(COMMON_ENEMY_NAME);
  enemy->Construct(health, size, position, direction, true);
  RaiseCreate(_onEnemyCreate, enemy, false);
  return enemy;
}

Boss* EnemySpawner::CreateBoss(std::string_view bossName, int health) {
  Boss* boss = _bossesPool->Obtain(bossName);
  boss->Construct(health, Sizes::Small, Vector2::Zero(), Vector2::Zero(), false);
  RaiseCreate(_onBossCreate, boss, false);
  return boss;
}

void EnemySpawner::HandleEnemyDestroy(platform::Object*, const Events::EnemyDestroyData& data) {
  pending.push_back({data.Enemy(), data.Destroyed(), false});
}

void EnemySpawner::HandleBossDestroy(platform::Object*, const Events::EnemyDestroyData& data) {
  pending.push_back({data.Enemy(), data.Destroyed(), true});
}

void EnemySpawner::Flush() {
  // Children raise events too; a destruction among their handlers lands at
  // the end of the list and is handled in the same pass.
  if (flushing) return;
  // While this is set, a nested call returns at once and leaves its records to the loop below,
  // which would otherwise have the list cleared under it.
  flushing = true;
  // The size is read again on every turn because Process can append records; iterators would not
  // survive a reallocation.
  for (size_t i = 0; i < pending.size(); ++i) {
    // A copy, since a reference into the vector could dangle once Process causes another
    // push_back.
    const Pending item = pending[i];
    // Caught per record, so one failure does not keep the remaining enemies from being handled.
    try {
      Process(item);
    } catch (const std::exception& e) {
      platform::Log::Error("Enemy spawner on '" + gameObject()->Name() + "': " + e.what());
    }
  }
  pending.clear();
  flushing = false;
}

void EnemySpawner::Process(const Pending& item) {
  AbstractEnemy* enemy = item.enemy.Get();
  if (!enemy) return;  // gone with its scene meanwhile
  if (item.boss) {
    _bossesPool->Release(dynamic_cast<Boss*>(enemy));
    return;
  }
  Enemy* common = dynamic_cast<Enemy*>(enemy);
  // Read before the release, after which the object is the pool's to hand out again.
  const Vector2 position = enemy->Position();
  _enemiesPool->Release(common);
  if (!item.destroyed) return;  // removed, not killed
  if (common->Characteristics()->Size() != Sizes::Small) {
    CreateChildren(common, position);
    return;
  }
  DropCoin(position);
}

void EnemySpawner::CreateChildren(Enemy* parent, Vector2 position) {
  // Read before the loop: the parent's own object may come back as a child.
  const EnemyCharacteristics* ch = parent->Characteristics();
  // Based on maximum health, as a kill leaves the current value spent. Integer division rounds
  // down: 7 gives 3, and 1 gives 1 instead of 0.
  const int health = platform::Mathf::Max(ch->MaxHealth() / 2, 1);
  // Process calls this only for sizes above Small, so the result cannot drop below 0; Large (2)
  // becomes Medium (1).
  const Sizes size = static_cast<Sizes>(static_cast<int>(ch->Size()) - 1);
  Vector2 direction{START_SPEED, CHILD_RISE_SPEED};
  float b = 1.0f;
  for (int i = 0; i < CHILDREN_AMOUNT; ++i) {
    // The first child gets x speed 0.35 and offset +0.125, the second -0.35 and -0.125, so they
    // part. This holds for two children only: a third would keep -0.35 while its offset returned
    // to +0.125.
    direction.x *= b;
    Enemy* child = _enemiesPool->Obtain(COMMON_ENEMY_NAME);
    const Vector2 at{position.x + CHILD_X_OFFSET * b, position.y + CHILD_Y_OFFSET};
    child->Construct(health, size, at, direction, true);
    RaiseCreate(_onEnemyCreate, child, true);
    b = -b;
  }
}

void EnemySpawner::DropCoin(Vector2 position) {
  if (physicCoinsAvailable) {
    PhysicCoin* coin = _physicCoinsPool->Obtain(PHYSIC_COIN_NAME);
    // Added for each drop and removed again in the handler; it precedes Construct so that no
    // notification raised there is missed.
    coin->OnCoinDestroy.Add(SenderHandler::Bind<&EnemySpawner::HandlePhysicCoinDestoy>(this));
    coin->Construct(position, Vector2::Right() * static_cast<float>(RandomSide()) * START_SPEED);
    return;
  }
  Coin* coin = _coinsPool->Obtain(COIN_NAME);
  coin->OnCoinDestroy.Add(SenderHandler::Bind<&EnemySpawner::HandleCoinDestroy>(this));
  coin->Construct(position, COIN_WORTH);
}

void EnemySpawner::HandleCoinDestroy(platform::Object* sender, const Orvelkit::EventSystem::EventArgs*) {
  // The coin is known only as the event's sender, so a sender of another type is ignored.
  auto* coin = dynamic_cast<Coin*>(sender);
  if (!coin) return;
  // Without this, the pooled coin's next drop would add a second handler, and one pickup could
  // release it twice.
  coin->OnCoinDestroy.Remove(SenderHandler::Bind<&EnemySpawner::HandleCoinDestroy>(this));
  _coinsPool->Release(coin);
}

void EnemySpawner::HandlePhysicCoinDestoy(platform::Object* sender, const Orvelkit::EventSystem::EventArgs*) {
  auto* coin = dynamic_cast<PhysicCoin*>(sender);
  if (!coin) return;
  coin->OnCoinDestroy.Remove(SenderHandler::Bind<&EnemySpawner::HandlePhysicCoinDestoy>(this));
  _physicCoinsPool->Release(coin);
}

}  // namespace Halvorn
