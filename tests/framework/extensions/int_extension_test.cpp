/*
 * Checks the two ToString forms of IntExtension against tables of inputs and exact strings: one
 * shortens a number to its leading group, one digit and a symbol, the other separates groups of
 * three digits. The loops use non-fatal checks that print the input value, so a failing row is
 * named and the later rows still run.
 */
#include "framework/extensions/int_extension.h"

#include <gtest/gtest.h>

namespace {

using Sym = IntExtension::Symbols;
using Sep = IntExtension::Separators;

struct ShortCase {
  int value;
  Sym symbol;
  Sep separator;
  const char* expected;
};

TEST(IntExtensionTest, TheAbbreviatedFormCutsToOneDigitAfterTheLeadingGroup) {
  // The extra digit is cut, not rounded, so 1299 gives 1.2T and 999999 stays 999.9T. Negative rows
  // come back plain. INT_MIN is spelled as a subtraction because 2147483648 does not fit an int.
  const ShortCase cases[] = {
      {999, Sym::TMB, Sep::Point, "999"},
      {999, Sym::K, Sep::Comma, "999"},
      {0, Sym::TMB, Sep::Point, "0"},
      {-5000, Sym::TMB, Sep::Point, "-5000"},
      {-2147483647 - 1, Sym::K, Sep::Space, "-2147483648"},
      {1000, Sym::TMB, Sep::Point, "1.0T"},
      {1234, Sym::TMB, Sep::Point, "1.2T"},
      {1299, Sym::TMB, Sep::Point, "1.2T"},
      {10500, Sym::TMB, Sep::Point, "10.5T"},
      {999999, Sym::TMB, Sep::Point, "999.9T"},
      {1000000, Sym::TMB, Sep::Point, "1.0M"},
      {1234567, Sym::K, Sep::Comma, "1,2kk"},
      {2147483647, Sym::TMB, Sep::Space, "2 1B"},
      {2147483647, Sym::K, Sep::Point, "2.1kkk"},
      {1234, Sym::Space, Sep::Point, "1.2"},
      {1234, Sym::K, Sep::Comma, "1,2k"},
      {123456789, Sym::TMB, Sep::Comma, "123,4M"},
      {1000000000, Sym::TMB, Sep::Point, "1.0B"},
      {1234, Sym::TMB, static_cast<Sep>(7), "1 2T"},  // an unknown separator reads as a blank
  };
  for (const ShortCase& c : cases)
    EXPECT_EQ(IntExtension::ToString(c.value, c.symbol, c.separator), c.expected) << c.value;
}

struct GroupCase {
  int value;
  Sep separator;
  const char* expected;
};

TEST(IntExtensionTest, TheGroupedFormSeparatesThousands) {
  // A full leading group gets no separator before it: 123456 gives 123,456.
  const GroupCase cases[] = {
      {999, Sep::Comma, "999"},
      {-5000, Sep::Comma, "-5000"},
      {1000, Sep::Comma, "1,000"},
      {1234567, Sep::Point, "1.234.567"},
      {123456, Sep::Comma, "123,456"},
      {12345, Sep::Space, "12 345"},
      {2147483647, Sep::Comma, "2,147,483,647"},
  };
  for (const GroupCase& c : cases) EXPECT_EQ(IntExtension::ToString(c.value, c.separator), c.expected) << c.value;
}

}  // namespace
