/*
 * Checks lookups that work on JSON text directly: topField finds one member of the outer object,
 * forEachElement walks an array, and numberOf turns a found field into a double. Text comes back
 * as written, with escapes kept; a string member loses its outer quotes, while a string element
 * keeps them.
 */
#include "store/json_scan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
TEST(TopField, ReadsOneMemberOfTheTopLevelObject) {
  // The nested "at" comes before the real one, so a plain text search would return "no". In "q",
  // the escaped quotes, brace and bracket must not end the string or change the depth.
  const std::string doc =
      R"({"a":{"at":"no","x":[1,{"at":"tampoco"}]},"at":"2025-03-05T12:00:00.000Z","items":[{"qty":2}],)"
      R"("n":12.5,"q":"dice \"hola\", } y ]","voided":true,"z":null})";
  struct Case {
    const char* key;
    bool present, isString;
    std::string text;
  } cases[] = {
      {"at", true, true, "2025-03-05T12:00:00.000Z"},
      {"voided", true, false, "true"},
      {"n", true, false, "12.5"},
      {"z", true, false, "null"},
      {"q", true, true, R"(dice \"hola\", } y ])"},
      {"items", true, false, R"([{"qty":2}])"},
      {"a", true, false, R"({"at":"no","x":[1,{"at":"tampoco"}]})"},
      {"x", false, false, ""},
      {"qty", false, false, ""},
  };
  for (const auto& c : cases) {
    store::RawField f = store::topField(doc, c.key);
    EXPECT_EQ(f.present, c.present) << c.key;
    EXPECT_EQ(f.isString, c.isString) << c.key;
    EXPECT_EQ(f.text, c.text) << c.key;
  }
  EXPECT_EQ(store::topField(R"( { "at" : "x" , "b" : 1 } )", "b").text, "1");
  EXPECT_TRUE(store::topField(R"( { "at" : "x" , "b" : 1 } )", "at").isString);
  // A value cut off before its end counts as absent, even though its key was read.
  for (const char* bad : {"", "[]", "null", R"({"at":)", R"({"at":"x)", R"({at:1})"})
    EXPECT_FALSE(store::topField(bad, "at").present) << bad;
}

TEST(ForEachElement, GivesEachElementOfAnArray) {
  std::vector<std::string> seen;
  auto collect = [&seen](std::string_view e) { seen.emplace_back(e); };
  EXPECT_TRUE(store::forEachElement(R"([{"qty":2,"c":[1,2]}, "a]", 3 ,null])", collect));
  EXPECT_EQ(seen, (std::vector<std::string>{R"({"qty":2,"c":[1,2]})", R"("a]")", "3", "null"}));
  seen.clear();
  EXPECT_TRUE(store::forEachElement(" [ ] ", collect));
  EXPECT_TRUE(seen.empty());
  // An unclosed array gives false even after whole elements; what collect received is not checked.
  for (const char* bad : {"", "{}", "[1,", "[1,2"}) EXPECT_FALSE(store::forEachElement(bad, collect)) << bad;
}

TEST(NumberOf, ReadsNumbersAndNumericTexts) {
  const std::string doc = R"({"a":2.5,"b":"3","c":"tres","d":true,"e":null,"f":-1e2})";
  // Zero also stands for a missing or non-numeric field, so callers needing the difference must
  // check the field itself.
  const std::pair<const char*, double> cases[] = {{"a", 2.5}, {"b", 3}, {"c", 0}, {"d", 0}, {"e", 0}, {"f", -100}, {"g", 0}};
  for (auto [key, want] : cases) EXPECT_EQ(store::numberOf(store::topField(doc, key)), want) << key;
}
}  // namespace
