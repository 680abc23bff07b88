#pragma once
// Characteristic: one upgradable number of the character (damage, shooting
// speed, critical chance, critical damage), persisted under Key (default
// _initialValue). Each Upgrade adds _upgradeStep; none is offered once the
// value has reached _maxValue. Buying is the caller's business: Upgrade
// itself never touches money.

#include <vector>

#include "game/progress/game_entity.h"
#include "platform/core/event.h"

namespace Halvorn {

class Characteristic : public GameEntity {
 public:
  static constexpr int START_PRICE = 10;
  static constexpr float INCREASE_PRICE_PERCENT = 1.1f;

  using GameEntity::GameEntity;

  int _initialValue = 1;
  // Index i is the price of reaching upgrade step i; index 0 is never charged.
  std::vector<int> _presetPrices;
  // Expected non-zero: the number of upgrades bought is counted in steps.
  int _upgradeStep = 1;
  int _maxValue = 100;

  // The new value after every change.
  platform::Event<int> OnChange;
  // After an upgrade, with the new value.
  platform::Event<int> OnUpgrade;

  int InitialValue() const { return _initialValue; }
  int MaximumValue() const { return _maxValue; }
  int Current() const { return ReadCached(current, Key(), _initialValue); }

  // The price of the next upgrade, or -1 at the ceiling. A computed price is
  // cached until the next upgrade; a preset price is read from the list.
  int UpgradePrice() const;
  // One step up (store, OnChange, OnUpgrade); nothing at the ceiling. The
  // value may end above _maxValue when the step does not divide the distance.
  void Upgrade();

 protected:
  void SetCurrent(int value);

 private:
  mutable std::optional<int> current;
  mutable std::optional<int> upgradePrice;
  mutable bool zeroStepLogged = false;
};

}  // namespace Halvorn
