#pragma once
// PlayerScore: the running score under Key and the best score under
// MaximumKey, both defaulting to _initialValue. Report offers a new running
// score; the best only ever follows it upwards.

#include <string>

#include "game/progress/game_entity.h"
#include "platform/core/event.h"

namespace Halvorn {

class PlayerScore : public GameEntity {
 public:
  using GameEntity::GameEntity;

  int _initialValue = 1;
  // When false, a report below the running score is ignored.
  bool _allowNegative = true;
  std::string _maximumKey;

  // The new running score after every change.
  platform::Event<int> OnChange;

  int InitialValue() const { return _initialValue; }
  const std::string& MaximumKey() const { return _maximumKey; }
  virtual int Current() const { return ReadCached(current, Key(), _initialValue); }
  int Maximum() const { return ReadCached(maximum, _maximumKey, _initialValue); }

  void Report(int value);

 protected:
  virtual void SetCurrent(int value);

 private:
  // Raises nothing: the best score is shown when the running one changes.
  void SetMaximum(int value) { WriteCached(maximum, _maximumKey, _initialValue, value); }

  mutable std::optional<int> current;
  mutable std::optional<int> maximum;
};

}  // namespace Halvorn
