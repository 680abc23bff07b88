/*
 * Checks that ListExtensions::RandomItem works on vectors and arrays, draws evenly, follows the
 * engine's seeded random sequence, returns a reference into the container and throws on an empty
 * one.
 */
#include "framework/extensions/list_extensions.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "platform/core/errors.h"
#include "tests/support/headless_fixture.h"

using Orvelkit::Extensions::ListExtensions;

namespace {

class ListExtensionsTest : public halvorn_test::HeadlessTest {};

TEST_F(ListExtensionsTest, AOneElementListAlwaysGivesThatElement) {
  std::vector<int> one{42};
  for (int i = 0; i < 20; ++i) EXPECT_EQ(ListExtensions::RandomItem(one), 42);
}

TEST_F(ListExtensionsTest, EveryIndexIsDrawnAboutEquallyOften) {
  std::array<int, 4> items{0, 1, 2, 3};
  int counts[4] = {};
  for (int i = 0; i < 4000; ++i) ++counts[ListExtensions::RandomItem(items)];
  // 4000 draws over four items give 1000 each on average, with a standard deviation near 27, so a
  // margin of 150 hardly ever fails by chance.
  for (int n : counts) EXPECT_NEAR(n, 1000, 150);
}

TEST_F(ListExtensionsTest, DrawsFromTheEngineSequenceAndGivesAReference) {
  std::vector<int> items{10, 20, 30, 40, 50};
  platform::Random::InitState(7);
  std::vector<int> first;
  for (int i = 0; i < 10; ++i) first.push_back(ListExtensions::RandomItem(items));
  // Seeding with 7 again must replay the same ten draws.
  platform::Random::InitState(7);
  std::vector<int> again;
  for (int i = 0; i < 10; ++i) again.push_back(ListExtensions::RandomItem(items));
  EXPECT_EQ(first, again);

  std::vector<int> single{1};
  // The write reaches the vector only if the result is a reference, not a copy.
  ListExtensions::RandomItem(single) = 9;
  EXPECT_EQ(single[0], 9);
}

TEST_F(ListExtensionsTest, AnEmptyListIsAnArgumentError) {
  std::vector<int> none;
  EXPECT_THROW(ListExtensions::RandomItem(none), platform::ArgumentException);
}

}  // namespace
