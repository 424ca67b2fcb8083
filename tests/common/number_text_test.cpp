/*
 * Checks the two ways a double becomes text: plainDecimal spells out every digit for tiny and huge
 * values, while jsNumber turns to an exponent.
 */
#include "common/number_text.h"

#include <gtest/gtest.h>

namespace {
TEST(NumberText, PlainDecimalNeverUsesAnExponent) {
  const std::pair<double, const char*> cases[] = {
      {1500, "1500"},
      {0.5, "0.5"},
      {0.1 + 0.2, "0.30000000000000004"},
      {1e21, "1000000000000000000000"},
      {5e-7, "0.0000005"},
      {-1234.5, "-1234.5"},
      {-0.0, "-0"},
      {0, "0"},
      {123456.789, "123456.789"},
      {18446744073709551616.0, "18446744073709552000"},
  };
  for (auto [d, want] : cases) EXPECT_EQ(plainDecimal(d), want) << d;
  // 1.5e300 is 15 followed by 299 zeros.
  EXPECT_EQ(plainDecimal(1.5e300), "15" + std::string(299, '0'));
}

// 1e20 stays plain and 1e21 does not; 0.000001 stays plain and 5e-7 does not.
TEST(NumberText, JsNumberSwitchesToExponentAtTheEnds) {
  const std::pair<double, const char*> cases[] = {
      {1e21, "1e+21"}, {1e20, "100000000000000000000"}, {0.000001, "0.000001"},
      {5e-7, "5e-7"},  {-1.5e-7, "-1.5e-7"},            {1.7976931348623157e308, "1.7976931348623157e+308"},
      {2, "2"},
  };
  for (auto [d, want] : cases) EXPECT_EQ(jsNumber(d), want) << d;
}
}  // namespace
