/*
 * Checks upgrade prices from the rounding helpers up to the Characteristic that uses them. A price
 * comes from the preset list while that lasts and then grows by a tenth per step, rounded to an
 * int and smoothed when large. The Characteristic tests then cover when a computed price is
 * cached, what happens at the maximum value, and the order of storing and notifying in Upgrade.
 */
#include "game/progress/upgrade_price.h"

#include <gtest/gtest.h>

#include <limits>

#include "game/progress/characteristic.h"
#include "platform/core/log.h"
#include "tests/game/progress/progress_fixture.h"

using namespace Halvorn;
using halvorn_test::Recorder;

namespace {

constexpr int kMax = std::numeric_limits<int>::max();

// 12.5 goes to 12 and 13.5 to 14, since halves take the even neighbour. 2147483648 is one more
// than the largest int and saturates, and NaN also gives the maximum.
TEST(RoundToEvenIntTest, HalvesGoToTheEvenNeighbourAndTheRangeSaturates) {
  struct Case {
    float value;
    int expected;
  } cases[] = {{12.1f, 12},   {12.5f, 12},    {13.5f, 14},          {-2.5f, -2},
               {96.8f, 97},   {0.5f, 0},      {2147483648.0f, kMax}, {1e30f, kMax},
               {-1e30f, std::numeric_limits<int>::min()}, {std::numeric_limits<float>::quiet_NaN(), kMax}};
  for (const Case& c : cases) EXPECT_EQ(RoundToEvenInt(c.value), c.expected) << c.value;
}

// From 1000 to 9999 the result is a multiple of ten, from 10000 to 99999 a multiple of a hundred,
// and outside these ranges the price is unchanged. Halves go to the even multiple here too: 1235
// becomes 1240, and so does 1245.
TEST(SmoothPriceTest, LargePricesRoundToTensAndHundreds) {
  struct Case {
    int raw, expected;
  } cases[] = {{1000, 1000},   {1001, 1000},   {1234, 1230},   {1235, 1240},  {1245, 1240},
               {9999, 10000},  {10000, 10000}, {12345, 12300}, {12350, 12400}, {12450, 12400},
               {99999, 100000}, {100000, 100000}, {123456, 123456}, {999, 999}};
  for (const Case& c : cases) EXPECT_EQ(SmoothPrice(c.raw), c.expected) << c.raw;
}

// Prices of a characteristic (initial 1, step 1) after `bought` upgrades.
struct PriceCase {
  const char* name;
  std::vector<int> presets;
  // May be negative, which puts the stored value below the initial one.
  int bought;
  int expected;
};

class CharacteristicPriceTest : public halvorn_test::ProgressTest, public ::testing::WithParamInterface<PriceCase> {};

TEST_P(CharacteristicPriceTest, FollowsPresetsThenGrowsByATenthPerStep) {
  const PriceCase& c = GetParam();
  // With initial 1 and step 1 the stored value is one more than the number of upgrades bought, so
  // no Upgrade calls are needed to reach a late price.
  Store().SetInt("damage", 1 + c.bought);
  Characteristic* damage = Asset<Characteristic>("damage");
  damage->_presetPrices = c.presets;
  // Well above the largest stored value, 401, so that no case runs into the -1 of the ceiling.
  damage->_maxValue = 1000;
  EXPECT_EQ(damage->UpgradePrice(), c.expected);
}

// Without presets the expected prices follow 10 * 1.1^(bought + 2): 12.1 gives 12 for the first
// and 13.31 gives 13 for the second. With {0, 50, 80} entry 0 is not charged; past the end, 80
// grows to 88 and then to 96.8, rounded to 97. A lone preset of 40 serves only as the base, so the
// first price is 44.
INSTANTIATE_TEST_SUITE_P(Cases, CharacteristicPriceTest,
                         ::testing::Values(PriceCase{"NoPresetsFirst", {}, 0, 12},
                                           PriceCase{"NoPresetsSecond", {}, 1, 13},
                                           PriceCase{"NoPresetsStep27", {}, 26, 144},
                                           PriceCase{"NoPresetsTensAbove1000", {}, 49, 1290},
                                           PriceCase{"NoPresetsTensBelow10000", {}, 69, 8690},
                                           PriceCase{"NoPresetsHundredsAbove9999", {}, 74, 14000},
                                           PriceCase{"NoPresetsExactAbove99999", {}, 99, 151587},
                                           PriceCase{"NoPresetsRunawaySaturates", {}, 400, kMax},
                                           PriceCase{"PresetFirst", {0, 50, 80}, 0, 50},
                                           PriceCase{"PresetSecond", {0, 50, 80}, 1, 80},
                                           PriceCase{"PastPresetsOneGrowth", {0, 50, 80}, 2, 88},
                                           PriceCase{"PastPresetsTwoGrowths", {0, 50, 80}, 3, 97},
                                           PriceCase{"OnePresetIsOnlyTheBase", {40}, 0, 44},
                                           PriceCase{"BelowTheInitialValuePricesAsFirst", {0, 50, 80}, -5, 50}),
                         [](const auto& info) { return std::string(info.param.name); });

class CharacteristicTest : public halvorn_test::ProgressTest {
 protected:
  Characteristic* Make(int initial, int step, int max) {
    Characteristic* c = Asset<Characteristic>("crit");
    c->_initialValue = initial;
    c->_upgradeStep = step;
    c->_maxValue = max;
    return c;
  }
};

TEST_F(CharacteristicTest, AComputedPriceIsCachedUntilTheNextUpgrade) {
  Characteristic* c = Make(1, 1, 100);
  EXPECT_EQ(c->UpgradePrice(), 12);
  c->_presetPrices = {0, 500};  // would price 500 if it were computed again
  EXPECT_EQ(c->UpgradePrice(), 12);
  c->Upgrade();
  // Empties the list so that the next price is computed again; 13 shows that Upgrade dropped the
  // cached 12.
  c->_presetPrices = {};
  EXPECT_EQ(c->UpgradePrice(), 13);
}

// Preset prices bypass the cache, so an edit to the list shows at once, without an upgrade in
// between.
TEST_F(CharacteristicTest, APresetPriceIsReadFromTheListEachTime) {
  Characteristic* c = Make(1, 1, 100);
  c->_presetPrices = {0, 50, 80};
  EXPECT_EQ(c->UpgradePrice(), 50);
  c->_presetPrices[1] = 60;
  EXPECT_EQ(c->UpgradePrice(), 60);
}

// The maximum is checked before a step, not after it: 4 is below 5, so the second upgrade is
// allowed and lands on 7. From there Upgrade changes nothing and notifies nobody.
TEST_F(CharacteristicTest, AtTheCeilingThePriceIsMinusOneAndNothingIsCached) {
  Characteristic* c = Make(1, 3, 5);
  Recorder<int> changes, upgrades;
  changes.Listen(c->OnChange);
  upgrades.Listen(c->OnUpgrade);
  c->Upgrade();
  c->Upgrade();  // 1 -> 4 -> 7: past the maximum, since 3 does not divide 4
  EXPECT_EQ(c->Current(), 7);
  EXPECT_EQ(c->UpgradePrice(), -1);
  c->Upgrade();
  EXPECT_EQ(c->Current(), 7);
  EXPECT_EQ(changes.values, (std::vector<int>{4, 7}));
  EXPECT_EQ(upgrades.values, (std::vector<int>{4, 7}));
  c->_maxValue = 100;  // the -1 was not cached: the next price is computed for step 3
  // The value 7 is two steps of 3 above 1, so this is the third price: 10 * 1.1^4 = 14.64, rounded
  // to 15.
  EXPECT_EQ(c->UpgradePrice(), 15);
}

TEST_F(CharacteristicTest, UpgradeWritesTheStoreThenNotifiesChangeThenUpgrade) {
  Characteristic* c = Make(10, 5, 100);
  halvorn_test::Journal journal;
  // Both recorders write to one journal, because two separate lists could not show which event
  // came first.
  Recorder<int> changes{&journal, "change"}, upgrades{&journal, "upgrade"};
  changes.Listen(c->OnChange);
  upgrades.Listen(c->OnUpgrade);
  c->Upgrade();
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"change:15", "upgrade:15"}));
  EXPECT_EQ(Store().GetInt("crit"), 15);
}

// The number of upgrades bought is the distance from the initial value divided by the step, so a
// step of 0 needs its own path: one logged error and the price of the first upgrade, 12.
TEST_F(CharacteristicTest, AZeroStepIsLoggedAndPricedAsTheFirstUpgradeInsteadOfCrashing) {
  Characteristic* c = Make(1, 0, 100);
  platform::Log::Capture log;
  EXPECT_EQ(c->UpgradePrice(), 12);
  EXPECT_EQ(log.Count(platform::LogLevel::Error, "upgrade step of 0"), 1);
}

}  // namespace
