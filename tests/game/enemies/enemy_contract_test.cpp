/*
 * Pins down what the rest of the game may rely on from the shared enemy base and its
 * characteristics component: how health values are stored, and how position and state are read
 * through the interface.
 */
#include "game/enemies/enemy_contract.h"

#include <gtest/gtest.h>

#include "tests/support/headless_fixture.h"

using namespace Halvorn;

namespace {

// The smallest concrete enemy: Construct passes health and size on, so _characteristics must be
// assigned before it is called.
class Dummy : public AbstractEnemy {
 public:
  void Construct(int health, Sizes size, platform::Vector2, platform::Vector2, bool) override {
    _characteristics->SetValues(health, size);
  }
  void Destroy() override { SetDestroyed(true); }
  void Remove() override {}
};

class EnemyContractTest : public halvorn_test::HeadlessTest {};

TEST_F(EnemyContractTest, SetValuesFillsHealthAndMaximumAndHealthMayGoNegative) {
  auto* go = platform::GameObject::Create("Enemy");
  auto* c = go->AddComponent<EnemyCharacteristics>();
  c->SetValues(7, Sizes::Medium);
  EXPECT_EQ(c->Health(), 7);
  EXPECT_EQ(c->MaxHealth(), 7);
  EXPECT_EQ(c->Size(), Sizes::Medium);
  // Health is not clamped at zero, and the maximum stays as it was.
  c->SetHealth(-3);
  EXPECT_EQ(c->Health(), -3);
  EXPECT_EQ(c->MaxHealth(), 7);
}

TEST_F(EnemyContractTest, PositionIsTheWorldXYAndTheBaseServesAsAnIEnemy) {
  auto* parent = platform::GameObject::Create("Pool");
  parent->transform()->SetPosition({1.0f, 1.0f, 0.0f});
  auto* go = platform::GameObject::Create("Enemy", parent->transform());
  // Parent (1, 1) plus local (0.5, -2) gives world (1.5, -1); the depth of 4 is dropped.
  go->transform()->SetLocalPosition({0.5f, -2.0f, 4.0f});
  auto* enemy = go->AddComponent<Dummy>();
  enemy->_characteristics = go->AddComponent<EnemyCharacteristics>();
  IEnemy* asInterface = enemy;
  EXPECT_EQ(asInterface->Position(), platform::Vector2(1.5f, -1.0f));
  enemy->Construct(3, Sizes::Huge, {}, {}, true);
  EXPECT_EQ(asInterface->Characteristics()->Size(), Sizes::Huge);
  EXPECT_FALSE(enemy->Destroyed());
  enemy->Destroy();
  EXPECT_TRUE(enemy->Destroyed());
}

}  // namespace
