#pragma once
// GlobalUnlocker: shows parts of the scene as the player progresses. Three
// lists of rules each show an object once a stored value has reached a
// threshold (the stage number, a characteristic's value, a tower's level) and
// hide it while it has not. Before its first frame it applies every rule,
// then re-applies the stage rules on every stage-number change and a list of
// characteristic or tower rules after any upgrade of one of their assets
// (each asset is subscribed to once, however many rules name it).
//
// An object that goes from hidden to shown plays its rule's effect, if it has
// one; the effect hides itself again when it reports its end. Stored values
// only grow, so an object once shown stays shown. A rule without an object
// (or without its characteristic or tower) is logged and skipped.
//
// The assets outlive the scene: the unlocker lets go of them when destroyed.

#include <string_view>
#include <vector>

#include "framework/events/orvel_event.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"

namespace Halvorn {

class PlayerStageNumber;
class Characteristic;
class TowerEntity;
class VisualFX;

class GlobalUnlocker : public platform::Behaviour {
 public:
  // One object to show or hide, with an optional effect for the moment it appears.
  class Unlockable {
   public:
    platform::Ref<platform::GameObject> _object;
    platform::Ref<VisualFX> _vfx;

   protected:
    // Shows (true) or hides (false) the object; plays the effect when it
    // was not active in the hierarchy before and is shown now.
    void Unlock(bool value);
    // Hides the effect that reported its end and detaches itself from it.
    static void HandleFinish(platform::Object* sender, const Orvelkit::EventSystem::EventArgs* args);
    bool HasObject(std::string_view rule) const;
  };

  class UnlockableByStageObject : public Unlockable {
   public:
    int _stageNumber = 1;
    // Shown from stage `_stageNumber` on.
    void Unlock(int number) {
      if (HasObject("stage")) Unlockable::Unlock(number >= _stageNumber);
    }
  };

  class UnlockableByCharacteristicValue : public Unlockable {
   public:
    platform::Ref<Characteristic> _characteristic;
    int _value = 1;
    Characteristic* GetCharacteristic() const { return _characteristic.Get(); }
    // Shown once the characteristic's value is at least `_value`.
    void Unlock(int number) {
      if (HasObject("characteristic")) Unlockable::Unlock(number >= _value);
    }
  };

  class UnlockableByTowerLevel : public Unlockable {
   public:
    platform::Ref<TowerEntity> _tower;
    int _level = 1;
    TowerEntity* Tower() const { return _tower.Get(); }
    // Shown once the tower's level is at least `_level`.
    void Unlock(int number) {
      if (HasObject("tower")) Unlockable::Unlock(number >= _level);
    }
  };

  platform::Ref<PlayerStageNumber> _stageNumber;
  std::vector<UnlockableByStageObject> _unlocksByStage;
  std::vector<UnlockableByCharacteristicValue> _unlocksByCharacteristics;
  std::vector<UnlockableByTowerLevel> _unlocksByTower;

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void HandleStageNumber(int number);
  void HandleCharacteristicUpgrade(int value);
  void HandleTowerUpgrade();
  void ApplyStageRules(int number);
  void ApplyCharacteristicRules();
  void ApplyTowerRules();

  // The assets subscribed to, each once.
  std::vector<platform::Ref<Characteristic>> characteristics;
  std::vector<platform::Ref<TowerEntity>> towers;
  platform::Ref<PlayerStageNumber> subscribedStageNumber;
};

}  // namespace Halvorn
