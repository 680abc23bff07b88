#pragma once
// Currency: the player's money, persisted under Key (default _initialValue).
// Add and Subtract check their arguments before anything changes; a failed
// call leaves the balance, the store and the listeners untouched.

#include <string>

#include "game/progress/game_entity.h"
#include "platform/core/event.h"

namespace Halvorn {

class Currency : public GameEntity {
 public:
  static constexpr const char* NEGATIVE_ERROR = "Negative numbers are not supported!";
  // {0} the balance, {1} the amount.
  static constexpr const char* OVERDRAFT_ERROR =
      "You can not subtract more currency than the 'Current' value! Currency: {0} / {1}.";

  using GameEntity::GameEntity;

  int _initialValue = 1;
  std::string _icon;  // sprite name of the coin shown next to prices

  // The new balance after every change.
  platform::Event<int> OnChange;
  // After Add, with the new balance.
  platform::Event<int> OnAdd;
  // After Subtract, with the amount subtracted.
  platform::Event<int> OnSubtract;

  int InitialValue() const { return _initialValue; }
  const std::string& Icon() const { return _icon; }
  int Current() const { return ReadCached(current, Key(), _initialValue); }

  // ArgumentException for a negative amount. A balance that would pass the
  // largest int stops there (logged) instead of wrapping negative.
  void Add(int amount);
  // ArgumentException for a negative amount, OperationCanceledException when
  // the amount is more than the balance.
  void Subtract(int amount);

 private:
  void SetCurrent(int value);

  mutable std::optional<int> current;
};

}  // namespace Halvorn
