/*
 * Builds damage and attack speed from the level on first use and keeps them in memory. An upgrade
 * steps those values instead of rebuilding them, and drops the cached price. Sums run in 64 bits
 * before being clamped to int.
 */
#include "game/progress/tower_entity.h"

#include "game/progress/upgrade_price.h"

namespace Halvorn {
void TowerEntity::Parameter::Construct(int level) {
  current = ClampToInt(_initialValue + static_cast<int64_t>(_upgradeStep) * (static_cast<int64_t>(level) - 1));
}

void TowerEntity::Parameter::Upgrade() {
  if (current) current = ClampToInt(static_cast<int64_t>(*current) + _upgradeStep);
}

const TowerEntity::Parameter& TowerEntity::Damage() {
  if (!damage.Current()) damage.Construct(Level());
  return damage;
}

const TowerEntity::Parameter& TowerEntity::AttackSpeed() {
  if (!attackSpeed.Current()) attackSpeed.Construct(AttackSpeedLevel(Level()));
  return attackSpeed;
}

int TowerEntity::UpgradePrice() const {
  const int current = Level();
  if (current >= _maxLevel) return -1;
  // At level 1 without presets the price is 10 x 1.1^2 = 12.1, rounded to 12.
  return PriceOfStep(current, _presetPrices, START_PRICE, INCREASE_PRICE_PERCENT, upgradePrice);
}

void TowerEntity::Upgrade() {
  const int from = Level();
  if (from >= _maxLevel) return;
  // Both are built before SetLevel; built after it, they would already hold the new step and gain
  // it twice.
  Damage();
  AttackSpeed();
  const int to = from + 1;  // below _maxLevel, so no overflow
  SetLevel(to);
  damage.Upgrade();
  // At levels 10, 20, ...: the same as constructing from the new level.
  if (AttackSpeedLevel(to) != AttackSpeedLevel(from)) attackSpeed.Upgrade();
  upgradePrice.reset();
  OnUpgrade.Invoke();
}

}  // namespace Halvorn
