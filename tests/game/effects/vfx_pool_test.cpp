/*
 * Covers how the pool hands out effect copies and takes them back: by template name, with a new
 * copy when none of that name waits, and with exceptions for an unknown name or a null release.
 */
#include "game/effects/vfx_pool.h"

#include <gtest/gtest.h>

#include "platform/core/resources.h"
#include "tests/support/headless_fixture.h"

using namespace platform;
using namespace Halvorn;

namespace {

class VFXPoolTest : public halvorn_test::HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    // The templates are registered before the pool exists, so they are there whenever it looks in
    // the folder.
    for (const char* name : {"EnemyBurst", "IceBurst"}) {
      Resources::Register(std::string(VFXPool::VFX_FOLDER), name, [](GameObject& go) {
        go.AddComponent<ParticleSystem>()->SetDuration(0.5f);
        go.AddComponent<VisualFX>();
      });
    }
    pool = GameObject::Create("VFX")->AddComponent<VFXPool>();
  }
  VFXPool* pool = nullptr;
};

TEST_F(VFXPoolTest, ReturnsOnlyACopyOfTheAskedTemplateAndMakesOneWhenNoneWaits) {
  VisualFX* enemy = pool->Obtain("EnemyBurst");
  // A name ending in "(Clone)" asks for the same template as the plain name, so a copy's own name
  // works too.
  VisualFX* ice = pool->Obtain("IceBurst(Clone)");
  pool->Release(enemy);
  pool->Release(ice);
  EXPECT_EQ(pool->Obtain("IceBurst"), ice);  // not the older enemy burst
  EXPECT_TRUE(ice->gameObject()->ActiveSelf());
  VisualFX* another = pool->Obtain("IceBurst");
  EXPECT_NE(another, ice);
  EXPECT_EQ(another->gameObject()->Name(), "IceBurst(Clone)");
  EXPECT_EQ(another->transform()->Parent(), pool->transform());
  EXPECT_EQ(pool->Obtain("EnemyBurst"), enemy);
  // Both released copies are out again and the third was never returned.
  EXPECT_EQ(pool->WaitingCount(), 0u);
}

TEST_F(VFXPoolTest, UnknownTemplatesAndNullFail) {
  // Caught by hand so that the text of the message can be compared as well.
  try {
    pool->Obtain("Smoke");
    FAIL();
  } catch (const InvalidOperationException& e) {
    EXPECT_STREQ(e.what(), "Pool does not support Smoke as Halvorn.VisualFX");
  }
  EXPECT_THROW(pool->Release(nullptr), ArgumentNullException);
}

}  // namespace
