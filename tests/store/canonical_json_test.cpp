/*
 * Checks the one text form the store gives a JSON value, by parsing a text and writing it again.
 * The cases cover number forms, key order and escapes, and then the inputs the parser has to
 * refuse. Two texts of equal meaning must come out as the same bytes.
 */
#include "store/canonical_json.h"

#include <gtest/gtest.h>

#include <string>

#include "store/json_read.h"

namespace {
using store::parseJson;
using store::toJson;

std::string roundTrip(const std::string& text) {
  boost::json::value v;
  Status s = parseJson(text, v);
  EXPECT_TRUE(s.ok()) << text << ": " << s.message();
  return toJson(v);
}

// Integers are rounded to what a double holds, so 123456789012345678 ends in 680. Exponents start
// at 1e+21 upwards and below 0.000001 downwards.
TEST(CanonicalJson, WritesNumbersInTheirShortestForm) {
  const std::pair<const char*, const char*> cases[] = {
      {"1.0", "1"},
      {"1500", "1500"},
      {"-2", "-2"},
      {"0.5", "0.5"},
      {"0.1", "0.1"},
      {"0.30000000000000004", "0.30000000000000004"},
      {"1e21", "1e+21"},
      {"1e20", "100000000000000000000"},
      {"123456789012345678", "123456789012345680"},
      {"5e-7", "5e-7"},
      {"0.000001", "0.000001"},
      {"1.5e-7", "1.5e-7"},
      {"-0", "-0"},
      {"0", "0"},
      {"1E3", "1000"},
      {"2.2250738585072014e-308", "2.2250738585072014e-308"},
      {"1.7976931348623157e308", "1.7976931348623157e+308"},
      {"18446744073709551615", "18446744073709552000"},
      {"99999999999999999999999", "1e+23"},
      {"12.340", "12.34"},
  };
  for (auto [in, want] : cases) EXPECT_EQ(roundTrip(in), want) << in;
}

TEST(CanonicalJson, EveryNumberIsHeldAsADouble) {
  boost::json::value v;
  ASSERT_TRUE(parseJson(R"({"a":1,"b":[2,-3],"c":18446744073709551615})", v).ok());
  EXPECT_TRUE(v.at("a").is_double());
  EXPECT_TRUE(v.at("b").at(0).is_double());
  EXPECT_TRUE(v.at("b").at(1).is_double());
  EXPECT_TRUE(v.at("c").is_double());
}

// By bytes "Z" (5A) comes before "_" (5F) and "a" (61), and "é", which starts with C3, comes after
// "z".
TEST(CanonicalJson, SortsKeysByBytesAtEveryDepth) {
  EXPECT_EQ(roundTrip(R"({"b":1,"a":{"z":1,"Z":2,"é":3,"e":4},"_":[{"y":1,"x":2}]})"),
            R"({"_":[{"x":2,"y":1}],"a":{"Z":2,"e":4,"z":1,"é":3},"b":1})");
}

// The characters <, > and & are escaped, the single quote isn't, and an escaped slash loses its
// backslash.
TEST(CanonicalJson, EscapesHtmlCharactersAndControls) {
  EXPECT_EQ(roundTrip(R"(["<a href='x'>&amp;</a>"])"),
            R"(["\u003ca href='x'\u003e\u0026amp;\u003c/a\u003e"])");
  EXPECT_EQ(roundTrip(R"(["line\nbreak\ttab\r\"q\" \\ \u0001 \u001f \/"])"),
            R"(["line\nbreak\ttab\r\"q\" \\ \u0001 \u001f /"])");
  EXPECT_EQ(roundTrip(R"(["\u2028\u2029 ñandú €"])"), R"(["\u2028\u2029 ñandú €"])");
}

// 1e400 is refused because it overflows a double, and the byte FF because it is not UTF-8.
TEST(CanonicalJson, RefusesWhatIsNotOneJsonValue) {
  boost::json::value v;
  for (const char* bad : {"", "{", "nul", "{\"a\":1} x", "[1,]", "1e400", "\"\xff\"", "NaN"})
    EXPECT_FALSE(parseJson(bad, v).ok()) << bad;
  EXPECT_TRUE(store::parseFirstJson("{\"a\":1} trailing words", v).ok());
  EXPECT_EQ(toJson(v), "{\"a\":1}");
}

// A million open brackets could exhaust the stack of a parser that recurses without a limit; a
// hundred levels still pass.
TEST(CanonicalJson, RefusesNestingBeyondTheLimitWithoutCrashing) {
  boost::json::value v;
  std::string deep(1'000'000, '[');
  EXPECT_FALSE(parseJson(deep, v).ok());
  std::string ok = std::string(100, '[') + std::string(100, ']');
  EXPECT_TRUE(parseJson(ok, v).ok());
}
}  // namespace
