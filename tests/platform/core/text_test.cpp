/*
 * Pins down indexed placeholder formatting, substring removal and strict integer parsing.
 */
#include "platform/core/text.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(TextTest, FormatIndexedReplacesPlaceholdersAndKeepsTheRest) {
  EXPECT_EQ(FormatIndexed("Pool does not support {0} as {1}", {"Coin", "Halvorn.Coin"}),
            "Pool does not support Coin as Halvorn.Coin");
  EXPECT_EQ(FormatIndexed("{1}{0}{1}", {"a", "b"}), "bab");
  // An index past the arguments, a non-numeric or empty pair and a lone brace all stay as written.
  EXPECT_EQ(FormatIndexed("{2} {x} {} {", {"a"}), "{2} {x} {} {");
}

TEST(TextTest, RemoveAllAndParsing) {
  EXPECT_EQ(RemoveAll("Enemy(Clone)(Clone)", "(Clone)"), "Enemy");
  int v = 0;
  EXPECT_TRUE(TryParseInt("12", v));
  EXPECT_EQ(v, 12);
  EXPECT_TRUE(TryParseInt("-3", v));
  EXPECT_EQ(v, -3);
  EXPECT_FALSE(TryParseInt("1a", v));
  EXPECT_FALSE(TryParseInt("", v));
  EXPECT_FALSE(TryParseInt(" 1", v));
  // Too large for a 32-bit int, so parsing fails.
  EXPECT_FALSE(TryParseInt("99999999999", v));
}
