/*
 * Checks a pool that loads its templates from a resource folder, hands out copies by name and
 * keeps released items for reuse. SetUp registers the templates before it creates the pool,
 * because the pool fills its reference map on creation. Released items wait in a single queue
 * shared by all templates, and the reuse, prewarm and clear tests all depend on that. The failure
 * tests check that a refused call reports the right name and leaves the item and the queue alone.
 */
#include "game/pools/template_pool.h"

#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "tests/support/headless_fixture.h"

using namespace platform;

namespace pooltest {

class Item : public Behaviour {};

class ItemPool : public Halvorn::TemplatePool<Item> {
 public:
  // Read when the pool loads, so a test that needs another folder must set it before creation
  // completes.
  std::string folder = "Items";
  using Halvorn::TemplatePool<Item>::ReferenceMap;

 protected:
  std::string_view Folder() const override { return folder; }
  std::string_view DuplicateTail() const override { return Halvorn::PREFAB_TAIL; }
  Item* Create(Transform* parent, Item* tmpl) override { return Halvorn::pools::CopyTemplate(parent, tmpl); }
};

class TemplatePoolTest : public halvorn_test::HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    Resources::Register("Items", "Coin", [](GameObject& go) { go.AddComponent<Item>(); });
    Resources::Register("Items", "Gem", [](GameObject& go) { go.AddComponent<Item>(); });
    Resources::Register("Items", "Decoration", [](GameObject&) {});  // carries no Item: not loaded
    // A separate folder holding the same name twice; only the duplicate test points a pool at it,
    // so the other tests load normally.
    Resources::Register("Twice", "Coin", [](GameObject& go) { go.AddComponent<Item>(); });
    Resources::Register("Twice", "Coin", [](GameObject& go) { go.AddComponent<Item>(); });
    pool = GameObject::Create("Pool")->AddComponent<ItemPool>();
  }
  ItemPool* pool = nullptr;
};

TEST_F(TemplatePoolTest, AnEmptyPoolMakesANewActiveChildCopyAndCloneSuffixesAreIgnored) {
  // Three resources are registered in the folder, but only Coin and Gem carry an Item.
  EXPECT_EQ(pool->ReferenceMap().size(), 2u);
  Item* a = pool->Obtain("Coin");
  Item* b = pool->Obtain("Coin(Clone)(Clone)");
  EXPECT_NE(a, b);
  for (Item* item : {a, b}) {
    EXPECT_EQ(item->gameObject()->Name(), "Coin(Clone)");
    EXPECT_TRUE(item->gameObject()->ActiveInHierarchy());
    EXPECT_EQ(item->transform()->Parent(), pool->transform());
  }
}

TEST_F(TemplatePoolTest, ReleasedItemsComeBackFirstInFirstOutWhateverTheirTemplate) {
  Item* coin = pool->Obtain("Coin");
  Item* gem = pool->Obtain("Gem");
  pool->Release(coin);
  pool->Release(gem);
  EXPECT_FALSE(coin->gameObject()->ActiveSelf());
  EXPECT_EQ(pool->WaitingCount(), 2u);
  // The queue is one for the whole pool: asking for a gem returns the coin first.
  Item* first = pool->Obtain("Gem");
  Item* second = pool->Obtain("Coin");
  EXPECT_EQ(first, coin);
  EXPECT_EQ(second, gem);
  EXPECT_TRUE(first->gameObject()->ActiveSelf());
}

TEST_F(TemplatePoolTest, UnknownNamesFailWithTheCleanedNameAndTheItemsFullTypeName) {
  try {
    pool->Obtain("Ruby(Clone)");
    FAIL();
  } catch (const InvalidOperationException& e) {
    EXPECT_STREQ(e.what(), "Pool does not support Ruby as pooltest.Item");
  }
  // An item of another pool's template: refused and left as it was.
  auto* stranger = GameObject::Create("Ruby(Clone)")->AddComponent<Item>();
  // The clone suffix is stripped from the object's name, and no template called Ruby exists to
  // match it.
  EXPECT_THROW(pool->Release(stranger), InvalidOperationException);
  EXPECT_TRUE(stranger->gameObject()->ActiveSelf());
  EXPECT_EQ(pool->WaitingCount(), 0u);
}

TEST_F(TemplatePoolTest, ReleasingNullOrADestroyedItemNamesTheParameter) {
  Item* coin = pool->Obtain("Coin");
  Object::Destroy(coin->gameObject());
  // The second pointer is not null in itself, but its object has been destroyed; Release must
  // treat both alike.
  for (Item* bad : {static_cast<Item*>(nullptr), coin}) {
    try {
      pool->Release(bad);
      FAIL();
    } catch (const ArgumentNullException& e) {
      EXPECT_EQ(e.ParamName(), "obj");
    }
  }
}

TEST_F(TemplatePoolTest, TwoTemplatesOfOneNameStopThePoolOnCreation) {
  Log::Capture log;
  ItemPool* twice = nullptr;
  {
    // Holds back the pool's load until the scope closes. Without it the pool would load "Items"
    // before the folder is changed.
    Engine::Construction build;
    twice = GameObject::Create("Twice")->AddComponent<ItemPool>();
    twice->folder = "Twice";
  }
  EXPECT_TRUE(log.Has(LogLevel::Error, "There is more then one 'Coin' prefab in the folder"));
  EXPECT_TRUE(twice->ReferenceMap().empty());  // the failed load left nothing behind
}

TEST_F(TemplatePoolTest, PrewarmLeavesTheItemsWaitingSoThatPlayMakesNone) {
  Halvorn::Prewarm(*pool, "Coin", 3);
  EXPECT_EQ(pool->WaitingCount(), 3u);
  EXPECT_EQ(pool->transform()->ChildCount(), 3);
  // Asks for gems although only coins were prewarmed: the queue ignores the name, so the three
  // coins come back and the child count stays at 3.
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(pool->Obtain("Gem")->gameObject()->Name().empty());
  EXPECT_EQ(pool->transform()->ChildCount(), 3);  // all three reused
}

TEST_F(TemplatePoolTest, ClearDestroysOnlyTheWaitingItems) {
  Item* kept = pool->Obtain("Coin");
  Item* waiting = pool->Obtain("Gem");
  pool->Release(waiting);
  // A Ref compares equal to null once its object is destroyed, which a raw pointer cannot show.
  Ref<Item> waitingRef = waiting;
  pool->Clear();
  Frames(1);
  EXPECT_TRUE(waitingRef == nullptr);
  EXPECT_TRUE(kept->IsAlive());
  EXPECT_EQ(pool->WaitingCount(), 0u);
}

}  // namespace pooltest
