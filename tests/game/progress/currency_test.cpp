/*
 * Checks a stored currency balance: its starting value, adding and subtracting, the notifications
 * raised and what reaches the preferences. A parameterised test runs one body over a table of
 * amounts, including both ends of the int range, and separate tests cover first reads, a full
 * purse and assets without a key. A successful change must store the balance and raise its events
 * in a fixed order, while a refused one must leave balance, store and listeners untouched.
 */
#include "game/progress/currency.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>

#include "platform/core/errors.h"
#include "platform/core/log.h"
#include "tests/game/progress/progress_fixture.h"

using namespace Halvorn;
using halvorn_test::Journal;
using halvorn_test::Recorder;

namespace {

class CurrencyTest : public halvorn_test::ProgressTest {
 protected:
  Currency* Money(int initial = 1) {
    Currency* c = Asset<Currency>("coins");
    c->_initialValue = initial;
    return c;
  }
};

TEST_F(CurrencyTest, AFreshInstallReadsTheInitialValueAndWritesNothing) {
  Currency* coins = Money(25);
  EXPECT_EQ(coins->Current(), 25);
  EXPECT_EQ(coins->Current(), 25);
  EXPECT_FALSE(Store().HasKey("coins"));
  Restart();
  EXPECT_FALSE(Store().HasKey("coins"));
  // Had the first run stored its 25, this read would give 25 and not the new asset's 7.
  EXPECT_EQ(Money(7)->Current(), 7);  // the default is still the asset's, nothing was pinned
}

struct MoneyCase {
  const char* name;
  int balance;
  bool add;
  int amount;
  int expected;  // balance afterwards
  const char* error;  // exact message, or null when the call succeeds
};

class CurrencyCaseTest : public CurrencyTest, public ::testing::WithParamInterface<MoneyCase> {};

TEST_P(CurrencyCaseTest, ChangesTheBalanceOrFailsWithoutTouchingIt) {
  const MoneyCase& c = GetParam();
  Currency* coins = Money(c.balance);
  Journal journal;
  // All three recorders write to one journal, so the order between different events can be
  // compared and not just each event's values.
  Recorder<int> changes{&journal, "change"}, adds{&journal, "add"}, subtracts{&journal, "subtract"};
  changes.Listen(coins->OnChange);
  adds.Listen(coins->OnAdd);
  subtracts.Listen(coins->OnSubtract);

  auto call = [&] { c.add ? coins->Add(c.amount) : coins->Subtract(c.amount); };
  if (c.error) {
    try {
      call();
      FAIL() << "no error";
    } catch (const platform::ArgumentException& e) {
      EXPECT_EQ(e.Message(), c.error);
    } catch (const platform::OperationCanceledException& e) {
      EXPECT_EQ(e.Message(), c.error);
    }
    // The events and the store are checked as well as the balance, since a call could fail after
    // it had already notified or written.
    EXPECT_TRUE(journal.lines.empty());
    EXPECT_FALSE(Store().HasKey("coins"));
  } else {
    call();
    // OnAdd carries the new balance but OnSubtract carries the amount. Adding 5 to 10 gives
    // "change:15", "add:15"; taking 5 from 5 gives "change:0", "subtract:5".
    const std::string tail = c.add ? "add:" + std::to_string(c.expected) : "subtract:" + std::to_string(c.amount);
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"change:" + std::to_string(c.expected), tail}));
    // The fallback of -999 matches no expected balance, so a missing key cannot pass as a stored
    // value.
    EXPECT_EQ(Store().GetInt("coins", -999), c.expected);
  }
  EXPECT_EQ(coins->Current(), c.expected);
}

constexpr int kMax = std::numeric_limits<int>::max();

// Addition saturates: the largest int minus 1, plus 5, stops at the largest int. The lowest int
// has no positive counterpart, so it must be refused by its sign and not by negating it.
INSTANTIATE_TEST_SUITE_P(
    Cases, CurrencyCaseTest,
    ::testing::Values(
        MoneyCase{"Add", 10, true, 5, 15, nullptr},
        MoneyCase{"AddZeroRewritesAndNotifies", 10, true, 0, 10, nullptr},
        MoneyCase{"SubtractZeroRewritesAndNotifies", 10, false, 0, 10, nullptr},
        MoneyCase{"SubtractTheWholeBalance", 5, false, 5, 0, nullptr},
        MoneyCase{"SubtractOneMoreThanTheBalance", 5, false, 6, 5,
                  "You can not subtract more currency than the 'Current' value! Currency: 5 / 6."},
        MoneyCase{"SubtractFromAnEmptyPurse", 0, false, 1, 0,
                  "You can not subtract more currency than the 'Current' value! Currency: 0 / 1."},
        MoneyCase{"AddNegative", 10, true, -1, 10, "Negative numbers are not supported!"},
        MoneyCase{"SubtractNegative", 10, false, -1, 10, "Negative numbers are not supported!"},
        MoneyCase{"SubtractTheLowestInt", 10, false, std::numeric_limits<int>::min(), 10,
                  "Negative numbers are not supported!"},
        MoneyCase{"AddPastTheLargestIntStopsThere", kMax - 1, true, 5, kMax, nullptr},
        MoneyCase{"SubtractMoreThanAnyBalance", kMax, false, kMax, 0, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CurrencyTest, AFullPurseIsLoggedInsteadOfWrappingNegative) {
  Currency* coins = Money(kMax);
  platform::Log::Capture log;
  coins->Add(1);
  EXPECT_EQ(coins->Current(), kMax);
  EXPECT_TRUE(log.Has(platform::LogLevel::Warning, "full"));
}

TEST_F(CurrencyTest, AKeylessCurrencyKeepsItsBalanceInMemoryOnly) {
  platform::Log::Capture log;
  Currency* a = Asset<Currency>();
  Currency* b = Asset<Currency>();
  a->Add(10);
  // The default initial value of 1 plus 10; the other keyless asset must not see the change.
  EXPECT_EQ(a->Current(), 11);
  EXPECT_EQ(b->Current(), 1);  // no shared "" entry
  a->Add(1);
  EXPECT_FALSE(Store().HasKey(""));
  // The first asset is used three times and still logs once; for the second, a single read is
  // enough to log.
  EXPECT_EQ(log.Count(platform::LogLevel::Error, "no preferences key"), 2);  // once per asset
}

}  // namespace
