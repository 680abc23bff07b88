/*
 * Checks how registered builders become templates and how templates become live copies. SetUp
 * registers two builders under one path and one under another; loading gives sleeping templates,
 * and Instantiate gives named, parented objects that wake with their fields already set. Marker
 * counts its Awake calls, which shows which objects really came to life.
 */
#include <gtest/gtest.h>

#include "platform/core/resources.h"
#include "tests/support/headless_fixture.h"

using namespace platform;

namespace {

class Marker : public Behaviour {
 public:
  int value = 0;
  // Holds what value was at the moment of Awake, so a field set too late shows up as a mismatch.
  // It stays -1 until then.
  int awakeValue = -1;
  // Shared by all markers and kept between tests, so SetUp has to reset it.
  static inline int awakes = 0;

 protected:
  void Awake() override {
    ++awakes;
    awakeValue = value;
  }
};

class ResourcesTest : public halvorn_test::HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    Marker::awakes = 0;
    Resources::Register("Things/Common", "Thing", [](GameObject& root) {
      root.SetTag("Thing");
      root.AddComponent<Marker>()->value = 7;
      GameObject::Create("Part", root.transform())->transform()->SetLocalPosition({0.0f, 1.0f, 0.0f});
    });
    Resources::Register("Things/Common", "Other", [](GameObject& root) { root.AddComponent<Marker>(); });
    Resources::Register("Things/Rare", "Gem", [](GameObject&) {});
  }
};

TEST_F(ResourcesTest, TemplatesLoadInRegistrationOrderAndNeverWakeUp) {
  auto all = Resources::LoadAll("Things/Common");
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0]->Name(), "Thing");
  EXPECT_EQ(all[1]->Name(), "Other");
  // Asking by component type gives one marker for each template under the path.
  EXPECT_EQ(Resources::LoadAll<Marker>("Things/Common").size(), 2u);
  EXPECT_TRUE(Resources::LoadAll("Nothing").empty());
  EXPECT_TRUE(all[0]->IsTemplate());
  EXPECT_FALSE(all[0]->ActiveInHierarchy());
  Frames(2);
  EXPECT_EQ(Marker::awakes, 0);
}

TEST_F(ResourcesTest, InstantiateNamesTheCopyParentsItAndWakesItWithItsFieldsSet) {
  GameObject* pool = GameObject::Create("Pool");
  pool->transform()->SetPosition({5.0f, 0.0f, 0.0f});
  GameObject* tmpl = Resources::Load("Things/Common", "Thing");
  GameObject* copy = Instantiate(tmpl, pool->transform());
  EXPECT_EQ(copy->Name(), "Thing(Clone)");
  EXPECT_EQ(copy->Tag(), "Thing");
  EXPECT_EQ(copy->transform()->Parent(), pool->transform());
  EXPECT_TRUE(copy->ActiveInHierarchy());
  EXPECT_FALSE(copy->IsTemplate());
  ASSERT_EQ(copy->transform()->ChildCount(), 1);
  // The pool stands at x = 5 and the part sits 1 above its parent, so its world position is (5, 1,
  // 0).
  EXPECT_EQ(copy->transform()->GetChild(0)->Position(), Vector3(5.0f, 1.0f, 0.0f));
  Marker* m = copy->GetComponent<Marker>();
  EXPECT_EQ(m->awakeValue, 7);  // the builder ran before Awake
  // Only the copy woke; the marker on the template still sleeps.
  EXPECT_EQ(Marker::awakes, 1);
  // A copy of a copy is built from the same template.
  EXPECT_EQ(Instantiate(m)->gameObject()->Name(), "Thing(Clone)(Clone)");
}

TEST_F(ResourcesTest, OnlyTemplatesAndTheirCopiesCanBeCopied) {
  GameObject* plain = GameObject::Create("Plain");
  // An object made directly with Create has no template to build a copy from.
  EXPECT_THROW(Instantiate(plain), InvalidOperationException);
  EXPECT_THROW(Instantiate(static_cast<GameObject*>(nullptr)), ArgumentNullException);
}

}  // namespace
