/*
 * Checks the two small handles used to point at other objects: Ref, which must read null once its
 * target is gone, and Delegate, whose equality is what lets a bound call be found again. No engine
 * runs here, so the tests own their assets: Destroy only marks one dead, and the memory stays
 * until the test deletes it.
 */
#include <gtest/gtest.h>

#include "platform/core/delegate.h"
#include "platform/core/object.h"

using namespace platform;

namespace {

class Asset : public DataAsset {
 public:
  using DataAsset::DataAsset;
};

TEST(ObjectTest, RefReadsNullOnceTheObjectIsDestroyedOrDeleted) {
  auto* asset = new Asset("a");
  Ref<Asset> ref = asset;
  Ref<DataAsset> base = ref;
  EXPECT_EQ(ref.Get(), asset);
  EXPECT_TRUE(base == ref);
  Object::Destroy(asset);
  EXPECT_TRUE(ref == nullptr);
  EXPECT_TRUE(Object::IsNull(asset));
  delete asset;
  // A new object may take the same slot; the old reference must not see it.
  Asset other("b");
  EXPECT_TRUE(ref == nullptr);
  EXPECT_TRUE(base == nullptr);
}

TEST(ObjectTest, DereferencingANullRefThrowsMissingReference) {
  Ref<Asset> never;
  EXPECT_THROW((void)never->Name(), MissingReferenceException);
  Asset* a = new Asset("gone");
  Ref<Asset> dead = a;
  Object::Destroy(a);
  try {
    (void)dead->Name();
    FAIL();
  } catch (const MissingReferenceException& e) {
    // The text must say that the target was destroyed, so a stale reference can be told from one
    // never set.
    EXPECT_NE(std::string(e.what()).find("destroyed"), std::string::npos);
  }
  delete a;
}

struct Target {
  int hits = 0;
  void Hit(int n) { hits += n; }
  void Other(int n) { hits -= n; }
};

TEST(DelegateTest, EqualityIsByTargetAndMethod) {
  Target a, b;
  using D = Delegate<void(int)>;
  EXPECT_EQ(D::Bind<&Target::Hit>(&a), D::Bind<&Target::Hit>(&a));
  EXPECT_FALSE(D::Bind<&Target::Hit>(&a) == D::Bind<&Target::Hit>(&b));
  EXPECT_FALSE(D::Bind<&Target::Hit>(&a) == D::Bind<&Target::Other>(&a));
  D d = D::Bind<&Target::Hit>(&a);
  d(3);
  EXPECT_EQ(a.hits, 3);
  EXPECT_TRUE(D() == nullptr);
}

TEST(DelegateTest, LambdasCompareByTheirKey) {
  int count = 0;
  int* counter = &count;
  // The address of a key is its identity. Both hold 0, yet they are different keys.
  static const char keyA = 0, keyB = 0;
  using D = Delegate<void()>;
  auto f = [counter] { ++*counter; };
  // All three wrap the same lambda, so only the key can make b differ.
  D a1 = D::Lambda(&keyA, f), a2 = D::Lambda(&keyA, f), b = D::Lambda(&keyB, f);
  EXPECT_EQ(a1, a2);
  EXPECT_FALSE(a1 == b);
  a1();
  b();
  EXPECT_EQ(count, 2);
}

}  // namespace
