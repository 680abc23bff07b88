/*
 * Filters reported scores, stores the running one, then raises the best if it was passed.
 */
#include "game/progress/player_score.h"

namespace Halvorn {

void PlayerScore::SetCurrent(int value) {
  WriteCached(current, Key(), _initialValue, value);
  OnChange.Invoke(value);
}

void PlayerScore::Report(int value) {
  // An equal score passes and is announced again.
  if (!_allowNegative && value < Current()) return;
  SetCurrent(value);
  if (Maximum() < value) SetMaximum(value);
}

}  // namespace Halvorn
