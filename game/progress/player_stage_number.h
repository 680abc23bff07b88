#pragma once
// PlayerStageNumber: the stage the player is on, under Key (default 1).

#include "game/progress/game_entity.h"
#include "game/progress/stage_info.h"
#include "platform/core/event.h"

namespace Halvorn {

class PlayerStageNumber : public GameEntity {
 public:
  using GameEntity::GameEntity;

  // The new stage number after every change.
  platform::Event<int> OnChange;

  virtual int Current() const { return ReadCached(current, Key(), 1); }
  // One stage on; the number stops at the largest int.
  void StageComplete() { SetCurrent(ClampToInt(static_cast<int64_t>(Current()) + 1)); }
  StageInfo GetCurrentStageInfo() const { return StageInfo(Current()); }
  StageInfo GetNextStageInfo() const { return StageInfo(ClampToInt(static_cast<int64_t>(Current()) + 1)); }

 protected:
  virtual void SetCurrent(int value) {
    WriteCached(current, Key(), 1, value);
    OnChange.Invoke(value);
  }

 private:
  mutable std::optional<int> current;
};

}  // namespace Halvorn
