/*
 * Gives an enemy's world position in two dimensions by dropping z.
 */
#include "game/enemies/enemy_contract.h"

#include "platform/core/transform.h"

namespace Halvorn {

platform::Vector2 AbstractEnemy::Position() const { return transform()->Position().XY(); }

}  // namespace Halvorn
