/*
 * Moves the balance through one setter that stores the new value before listeners hear of it, with
 * the sums done in 64 bits so that range checks see the true result.
 */
#include "game/progress/currency.h"

#include "platform/core/errors.h"
#include "platform/core/log.h"
#include "platform/core/text.h"

namespace Halvorn {

void Currency::SetCurrent(int value) {
  WriteCached(current, Key(), _initialValue, value);
  OnChange.Invoke(value);
}

void Currency::Add(int amount) {
  if (amount < 0) throw platform::ArgumentException(NEGATIVE_ERROR, "amount");
  const int64_t sum = static_cast<int64_t>(Current()) + amount;
  // The sum differs from its clamped form only when it has left the int range.
  if (sum != ClampToInt(sum))
    platform::Log::Warning("Currency '" + Key() + "' is full; the balance stays at the largest amount.");
  SetCurrent(ClampToInt(sum));
  OnAdd.Invoke(Current());
}

void Currency::Subtract(int amount) {
  if (amount < 0) throw platform::ArgumentException(NEGATIVE_ERROR, "amount");
  const int balance = Current();
  // Spending the exact balance passes and leaves 0; 5 minus 7 gives -2 and throws.
  if (static_cast<int64_t>(balance) - amount < 0) {
    throw platform::OperationCanceledException(
        platform::FormatIndexed(OVERDRAFT_ERROR, {std::to_string(balance), std::to_string(amount)}));
  }
  SetCurrent(balance - amount);
  OnSubtract.Invoke(amount);
}

}  // namespace Halvorn
