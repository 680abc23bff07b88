/*
 * Connects progress events to the visibility of scene objects. Start subscribes to the assets and
 * applies the current values; later events come in through the handlers, which run a whole rule
 * list again. Each rule compares the number it is given with its threshold and passes the outcome
 * to Unlockable::Unlock, which switches the object and starts its effect. OnDestroy undoes the
 * subscriptions recorded by Start.
 */
#include "game/progress/global_unlocker.h"

#include <algorithm>

#include "game/effects/visual_fx.h"
#include "game/progress/characteristic.h"
#include "game/progress/player_stage_number.h"
#include "game/progress/tower_entity.h"
#include "platform/core/log.h"

namespace Halvorn {

using Orvelkit::EventSystem::SenderHandler;

void GlobalUnlocker::Unlockable::Unlock(bool value) {
  platform::GameObject* object = _object.Get();
  // Read before SetActive, since afterwards an object that was already shown could not be told
  // from one that has just appeared.
  const bool wasActive = object->ActiveInHierarchy();
  object->SetActive(value);
  if (!value || wasActive || !_vfx) return;
  VisualFX* vfx = _vfx.Get();
  vfx->gameObject()->SetActive(true);
  vfx->Play();
  // The handler is static and bound without an instance, so it does not depend on the rule still
  // existing when the effect ends; it finds the effect through the sender.
  vfx->OnFinish.Add(SenderHandler::Bind<&Unlockable::HandleFinish>());
}

void GlobalUnlocker::Unlockable::HandleFinish(platform::Object* sender, const Orvelkit::EventSystem::EventArgs*) {
  auto* vfx = dynamic_cast<VisualFX*>(sender);
  if (!vfx) return;
  vfx->gameObject()->SetActive(false);
  vfx->OnFinish.Remove(SenderHandler::Bind<&Unlockable::HandleFinish>());
}

bool GlobalUnlocker::Unlockable::HasObject(std::string_view rule) const {
  if (_object) return true;
  platform::Log::Error("GlobalUnlocker: a " + std::string(rule) + " rule has no object; it is skipped.");
  return false;
}

void GlobalUnlocker::Start() {
  if (_stageNumber) {
    _stageNumber->OnChange.Add(platform::Delegate<void(int)>::Bind<&GlobalUnlocker::HandleStageNumber>(this));
    // Remembered apart from the public field, so OnDestroy detaches from the asset actually
    // subscribed to even if the field is reassigned.
    subscribedStageNumber = _stageNumber;
    // The event reports only later changes, so the value already reached is applied here.
    ApplyStageRules(_stageNumber->Current());
  } else if (!_unlocksByStage.empty()) {
    platform::Log::Error("GlobalUnlocker on '" + gameObject()->Name() +
                         "': _stageNumber is not assigned; the stage rules are not applied.");
  }

  for (const auto& rule : _unlocksByCharacteristics) {
    Characteristic* c = rule.GetCharacteristic();
    if (!c) continue;
    // Three rules naming one characteristic need a single subscription, because its handler
    // re-applies the whole list.
    if (std::find(characteristics.begin(), characteristics.end(), c) != characteristics.end()) continue;
    c->OnUpgrade.Add(platform::Delegate<void(int)>::Bind<&GlobalUnlocker::HandleCharacteristicUpgrade>(this));
    characteristics.emplace_back(c);
  }
  ApplyCharacteristicRules();

  for (const auto& rule : _unlocksByTower) {
    TowerEntity* t = rule.Tower();
    if (!t) continue;
    if (std::find(towers.begin(), towers.end(), t) != towers.end()) continue;
    t->OnUpgrade.Add(platform::Delegate<void()>::Bind<&GlobalUnlocker::HandleTowerUpgrade>(this));
    towers.emplace_back(t);
  }
  ApplyTowerRules();
}

// The delegates hold a plain pointer to this object, so they must be removed before it goes, or a
// later change would call into a destroyed unlocker.
void GlobalUnlocker::OnDestroy() {
  if (subscribedStageNumber)
    subscribedStageNumber->OnChange.Remove(
        platform::Delegate<void(int)>::Bind<&GlobalUnlocker::HandleStageNumber>(this));
  for (auto& c : characteristics)
    if (c) c->OnUpgrade.Remove(platform::Delegate<void(int)>::Bind<&GlobalUnlocker::HandleCharacteristicUpgrade>(this));
  for (auto& t : towers)
    if (t) t->OnUpgrade.Remove(platform::Delegate<void()>::Bind<&GlobalUnlocker::HandleTowerUpgrade>(this));
}

void GlobalUnlocker::HandleStageNumber(int number) { ApplyStageRules(number); }
// The event's value does not tell which characteristic was upgraded, so it is ignored and each
// rule reads its own asset again.
void GlobalUnlocker::HandleCharacteristicUpgrade(int) { ApplyCharacteristicRules(); }
void GlobalUnlocker::HandleTowerUpgrade() { ApplyTowerRules(); }

void GlobalUnlocker::ApplyStageRules(int number) {
  for (auto& rule : _unlocksByStage) rule.Unlock(number);
}

void GlobalUnlocker::ApplyCharacteristicRules() {
  for (auto& rule : _unlocksByCharacteristics) {
    Characteristic* c = rule.GetCharacteristic();
    if (!c) {
      platform::Log::Error("GlobalUnlocker: a characteristic rule has no characteristic; it is skipped.");
      continue;
    }
    // For a rule with `_value` 10, a current value of 9 hides the object and 10 shows it.
    rule.Unlock(c->Current());
  }
}

void GlobalUnlocker::ApplyTowerRules() {
  for (auto& rule : _unlocksByTower) {
    TowerEntity* t = rule.Tower();
    if (!t) {
      platform::Log::Error("GlobalUnlocker: a tower rule has no tower; it is skipped.");
      continue;
    }
    rule.Unlock(t->Level());
  }
}

}  // namespace Halvorn
