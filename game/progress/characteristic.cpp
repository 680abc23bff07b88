/*
 * Prices and applies upgrades by deriving the number of upgrades bought from the stored value, so
 * no separate counter has to be kept in step with it.
 */
#include "game/progress/characteristic.h"

#include "game/progress/upgrade_price.h"
#include "platform/core/log.h"

namespace Halvorn {

void Characteristic::SetCurrent(int value) {
  WriteCached(current, Key(), _initialValue, value);
  OnChange.Invoke(value);
}

int Characteristic::UpgradePrice() const {
  const int value = Current();
  if (value >= _maxValue) return -1;
  int bought = 0;
  if (_upgradeStep != 0) {
    // With an initial value of 1, a step of 5 and a current value of 11, two upgrades are bought
    // and step 3 is priced.
    bought = ClampToInt((static_cast<int64_t>(value) - _initialValue) / _upgradeStep);
  } else if (!zeroStepLogged) {
    // Dividing by it would crash; price it as the first upgrade instead.
    zeroStepLogged = true;
    platform::Log::Error("Characteristic '" + Key() + "' has an upgrade step of 0; it is priced as not upgraded.");
  }
  return PriceOfStep(ClampToInt(static_cast<int64_t>(bought) + 1), _presetPrices, START_PRICE,
                     INCREASE_PRICE_PERCENT, upgradePrice);
}

void Characteristic::Upgrade() {
  if (Current() >= _maxValue) return;
  SetCurrent(ClampToInt(static_cast<int64_t>(Current()) + _upgradeStep));
  // The cached price belongs to the step just bought.
  upgradePrice.reset();
  OnUpgrade.Invoke(Current());
}

}  // namespace Halvorn
