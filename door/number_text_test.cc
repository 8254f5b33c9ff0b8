/*
 * Checks number writing in STR$ form and the reading of numeric prefixes, with most cases placed
 * at the edges of precision, range and rounding.
 */
#include "door/number_text.h"

#include <gtest/gtest.h>

namespace door {
namespace {

TEST(NumberTextTest, WritesBasicStrText) {
  EXPECT_EQ(WholeText(45), " 45");
  EXPECT_EQ(WholeText(0), " 0");
  EXPECT_EQ(WholeText(-3), "-3");
  EXPECT_EQ(SingleText(12.5), " 12.5");
  EXPECT_EQ(SingleText(0.5), " .5");
  EXPECT_EQ(SingleText(-0.25), "-.25");
  // Whole values print plainly only below 10^7 in single precision; 1e7 reaches that limit and
  // takes the exponent form. For doubles the limit is 10^16.
  EXPECT_EQ(SingleText(1e7), " 1E+07");
  EXPECT_EQ(DoubleText(9999), " 9999");
  EXPECT_EQ(DoubleText(120.75), " 120.75");
  EXPECT_EQ(DoubleText(1e17), " 1D+17");
}

TEST(NumberTextTest, ReadsTheLeadingNumberOrNothing) {
  EXPECT_EQ(ReadNumber("  38400"), 38400);
  EXPECT_EQ(ReadNumber("2400 BAUD"), 2400);
  EXPECT_EQ(ReadNumber("-1"), -1);
  EXPECT_EQ(ReadNumber("+7"), 7);
  EXPECT_EQ(ReadNumber(".5x"), 0.5);
  EXPECT_EQ(ReadNumber("1E3"), 1000);
  EXPECT_EQ(ReadNumber("1D2"), 100);
  EXPECT_EQ(ReadNumber("12E"), 12);
  // strtod may report ERANGE here too, but the result is not zero and is kept; 1E-999 becomes zero
  // and is refused.
  EXPECT_EQ(ReadNumber("1E-310"), 1e-310);  // subnormal
  for (const char* bad : {"", "   ", "abc", "-", ".", "1E999", "1E-999"}) {
    EXPECT_FALSE(ReadNumber(bad).has_value()) << bad;
  }
}

TEST(NumberTextTest, WholeNumbersRoundAndMustFit) {
  EXPECT_EQ(ReadWhole("12.5", -32768, 32767), 12);  // ties to even
  EXPECT_EQ(ReadWhole("13.5", -32768, 32767), 14);
  EXPECT_EQ(ReadWhole("-2.5", -32768, 32767), -2);
  EXPECT_EQ(ReadWhole("-3.5", -32768, 32767), -4);
  EXPECT_EQ(ReadWhole("2.5000001", -32768, 32767), 3);
  // From 2^52 on the value must skip the rounding sum: adding 2^52 to this one would lose the
  // final 1.
  EXPECT_EQ(ReadWhole("4503599627370497", 0, 1LL << 53), 4503599627370497LL);  // 2^52 + 1
  EXPECT_EQ(ReadWhole("32767", -32768, 32767), 32767);
  EXPECT_FALSE(ReadWhole("32768", -32768, 32767).has_value());
  EXPECT_FALSE(ReadWhole("-99999999999", -2147483648LL, 2147483647).has_value());
}

}  // namespace
}  // namespace door
