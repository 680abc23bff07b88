#pragma once
// TowerEntity: one cannon tower. Only its level is persisted, under Key +
// "_LVL" (default 1); damage and attack speed follow from the level in memory.
//
// Damage at level L: damage._initialValue + damage._upgradeStep x (L - 1).
// Attack speed gains one step at every tenth level:
//   attackSpeed._initialValue + attackSpeed._upgradeStep x (L / 10)
// (integer division: levels 1-9 give the initial value, 10-19 one step, ...).
// Both ways to reach a value agree on this rule: constructing from a stored
// level builds Construct(L / 10 + 1), and an upgrade that reaches a level
// divisible by 10 adds a step. So a tower reads the same attack speed after a
// restart as it did before, and a step bought at level 10 is never lost.

#include <optional>
#include <string>
#include <vector>

#include "game/progress/game_entity.h"
#include "platform/core/event.h"

namespace Halvorn {

class TowerEntity : public GameEntity {
 public:
  static constexpr const char* LVL = "_LVL";
  static constexpr int START_PRICE = 10;
  static constexpr float INCREASE_PRICE_PERCENT = 1.1f;

  // One value of the tower, derived from its level; empty until constructed.
  class Parameter {
   public:
    int _initialValue = 0;  // the value at level 1
    int _upgradeStep = 0;   // one step's increment

    int InitialValue() const { return _initialValue; }
    const std::optional<int>& Current() const { return current; }

    // Current = _initialValue + _upgradeStep x (level - 1), saturated.
    void Construct(int level);
    // One step up; stays empty if empty.
    void Upgrade();

   private:
    std::optional<int> current;
  };

  using GameEntity::GameEntity;

  Parameter damage;
  Parameter attackSpeed;
  int _maxLevel = 300;
  // Index i is the price of going from level i to i + 1; index 0 is never charged.
  std::vector<int> _presetPrices;

  // After every upgrade.
  platform::Event<> OnUpgrade;

  int Level() const { return ReadCached(level, LevelKey(), 1); }
  int MaximumLevel() const { return _maxLevel; }
  // The parameters, constructed from the level on first use.
  const Parameter& Damage();
  const Parameter& AttackSpeed();

  // The price of the next level, or -1 at the ceiling (cached like a
  // characteristic's price).
  int UpgradePrice() const;
  // One level up, with its damage step and, at every tenth level, its attack
  // speed step; nothing at the ceiling. Money is not touched.
  void Upgrade();

  // The level the attack speed parameter is constructed for at tower level `level`.
  static int AttackSpeedLevel(int level) { return level / 10 + 1; }

 private:
  // Key + "_LVL"; empty when the tower has no key (kept in memory then).
  std::string LevelKey() const { return Key().empty() ? std::string() : Key() + LVL; }
  void SetLevel(int value) { WriteCached(level, LevelKey(), 1, value); }

  mutable std::optional<int> level;
  mutable std::optional<int> upgradePrice;
};

}  // namespace Halvorn
