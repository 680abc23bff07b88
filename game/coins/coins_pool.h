#pragma once
// The two coin pools: ordinary coins from "Coins/Common" and physics coins
// from "Coins/Physic". Obtain hands out the oldest released coin or a new
// copy; Release deactivates a coin and queues it (see TemplatePool).

#include <string_view>

#include "game/coins/coin.h"
#include "game/coins/coins_factory.h"
#include "game/coins/physic_coin.h"
#include "game/pools/template_pool.h"

namespace Halvorn {

class CoinsPool : public TemplatePool<Coin> {
 public:
  static constexpr std::string_view COMMON_COINS_FLODER = "Coins/Common";

 protected:
  std::string_view Folder() const override { return COMMON_COINS_FLODER; }
  std::string_view DuplicateTail() const override { return PREFAB_TAIL; }
  Coin* Create(platform::Transform* parent, Coin* tmpl) override { return factory.CreateCoin(parent, tmpl); }

 private:
  CoinsFactory factory;
};

class PhysicCoinsPool : public TemplatePool<PhysicCoin> {
 public:
  static constexpr std::string_view COMMON_COINS_FLODER = "Coins/Physic";

 protected:
  std::string_view Folder() const override { return COMMON_COINS_FLODER; }
  std::string_view DuplicateTail() const override { return PREFAB_TAIL; }
  PhysicCoin* Create(platform::Transform* parent, PhysicCoin* tmpl) override {
    return factory.CreatePhysicCoin(parent, tmpl);
  }

 private:
  CoinsFactory factory;
};

}  // namespace Halvorn
