// Once warm, a fighting tower allocates nothing per frame: aiming, volleys,
// kernels out of and back into the pool, the recoil trigger, the muzzle
// flash, losing a target and picking the next one at the end of the frame.
// Its own binary: the global allocator is counted for the whole process.

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "platform/core/frame_allocator.h"
#include "tests/game/player/towers/tower_fixture.h"
#include "tests/support/alloc_counter.h"

namespace {
long Allocations() { return static_cast<long>(halvorn_testing::Allocations().calls); }
}  // namespace

namespace {

using halvorn_test::TestEnemy;

class TowerAllocationTest : public halvorn_test::TowerTest {
 protected:
  void SetUp() override {
    attackSpeed = 40;  // volleys of three
    TowerTest::SetUp();
  }
  // One round of fighting: four enemies enter, the tower shoots its way
  // through them (each death hands the aim to another), the last leaves.
  void Fight(const std::vector<TestEnemy*>& enemies) {
    for (TestEnemy* e : enemies) {
      enemyCreate->Invoke(e, Halvorn::Events::EnemyCreateData(e, false));
      enemyOnField->Invoke(e, Halvorn::Events::EnemyCreateData(e, false));
    }
    for (int i = 0; i < static_cast<int>(enemies.size()); ++i) {
      Host().RunSeconds(0.5);
      auto* target = dynamic_cast<TestEnemy*>(tower->Target());
      ASSERT_NE(target, nullptr);
      enemyDestroy->Invoke(target, Halvorn::Events::EnemyDestroyData(target, true));
      Frames(1);
    }
    Host().RunSeconds(1.5);  // the last kernels land
  }
};

TEST_F(TowerAllocationTest, AWarmTowerAllocatesNothingPerFrame) {
  std::vector<TestEnemy*> enemies;
  for (int i = 0; i < 4; ++i)
    enemies.push_back(Make({-0.6f + 0.4f * static_cast<float>(i), 0.4f + 0.2f * static_cast<float>(i)}, "Enemy"));
  Frames(1);
  StartStage();
  Fight(enemies);  // warms the pool, the lists and the routine frames
  Fight(enemies);

  const long before = Allocations();
  const auto framesBefore = platform::FrameAllocator::HeapAllocations();
  Fight(enemies);
  const long during = Allocations() - before;
  const long frames = static_cast<long>(platform::FrameAllocator::HeapAllocations() - framesBefore);
#if !defined(HALVORN_SANITIZE)
  EXPECT_EQ(frames, 0);  // routine frames are recycled (the sanitizers' build takes them from the heap)
#endif
  EXPECT_EQ(during - frames, 0);
  EXPECT_GT(pool->WaitingCount(), 0u);
}

}  // namespace
