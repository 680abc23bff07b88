#pragma once
// CoinsFactory: makes the copies the coin pools hand out.

namespace platform {
class Transform;
}

namespace Halvorn {

class Coin;
class PhysicCoin;

class CoinsFactory {
 public:
  // A copy of the template as a child of `parent`, active.
  Coin* CreateCoin(platform::Transform* parent, const Coin* tmpl) const;
  PhysicCoin* CreatePhysicCoin(platform::Transform* parent, const PhysicCoin* tmpl) const;
};

}  // namespace Halvorn
