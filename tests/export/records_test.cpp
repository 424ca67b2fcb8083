// How the exports take records from the store and put them in order.
#include "export/records.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "export/lower_text.h"
#include "store/json_read.h"

namespace {
store::DocMap docsOf(std::initializer_list<std::pair<const char*, const char*>> entries) {
  store::DocMap docs;
  for (auto [path, json] : entries) {
    boost::json::value v;
    EXPECT_TRUE(store::parseJson(json, v).ok()) << json;
    docs.emplace(path, store::makeDoc(v));
  }
  return docs;
}

std::vector<std::string> ids(const std::vector<exports::Record>& records) {
  std::vector<std::string> out;
  for (const auto& r : records) out.emplace_back(r.id);
  return out;
}

TEST(Children, TakesObjectsDirectlyUnderTheCollection) {
  store::DocMap docs = docsOf({
      {"sale/x", R"({"at":"0"})"},
      {"sales/V-2", R"({"id":"otro","total":5})"},
      {"sales/V-1", R"({"total":"7"})"},
      {"sales/V-3", R"(12)"},
      {"sales/sub/V-4", R"({"total":1})"},
      {"sales2/V-5", R"({"total":1})"},
      {"salesX", R"({"total":1})"},
  });
  exports::ParsedDocs parsed;
  std::vector<exports::Record> sales = exports::children(docs, "sales", parsed);
  EXPECT_EQ(ids(sales), (std::vector<std::string>{"V-1", "V-2"}));
  EXPECT_EQ(exports::number(sales[0], "total"), 7);
  EXPECT_TRUE(exports::children(docs, "products", parsed).empty());
}

TEST(Children, ReadsFieldsByTheirType) {
  store::DocMap docs = docsOf({{"sales/V-1", R"({"a":"x","n":3,"t":true,"f":"true","o":{}})"}});
  exports::ParsedDocs parsed;
  exports::Record r = exports::children(docs, "sales", parsed).at(0);
  EXPECT_EQ(exports::text(r, "a"), "x");
  EXPECT_EQ(exports::text(r, "n"), "");
  EXPECT_EQ(exports::text(r, "missing"), "");
  EXPECT_TRUE(exports::flag(r, "t"));
  EXPECT_FALSE(exports::flag(r, "f"));
  EXPECT_FALSE(exports::flag(r, "n"));
  EXPECT_EQ(exports::number(r, "o"), 0);
}

TEST(Sorting, ComparesBytesAndPutsNonTextsFirst) {
  store::DocMap docs = docsOf({
      {"sales/a", R"({"at":"2025-03-05T10:00:00.000Z"})"},
      {"sales/b", R"({"at":5})"},
      {"sales/c", R"({"at":"2025-03-01T10:00:00.000Z"})"},
      {"sales/d", R"({})"},
      {"sales/e", R"({"at":"2025-03-01T10:00:00.000Z"})"},
  });
  exports::ParsedDocs parsed;
  std::vector<exports::Record> sales = exports::children(docs, "sales", parsed);
  exports::sortByText(sales, "at");
  EXPECT_EQ(ids(sales), (std::vector<std::string>{"b", "d", "c", "e", "a"}));
}

TEST(Sorting, NamesIgnoreCase) {
  store::DocMap docs = docsOf({
      {"products/1", R"({"name":"Banana"})"},
      {"products/2", R"({"name":"agua"})"},
      {"products/3", R"({"name":"Ñandú"})"},
      {"products/4", R"({"name":"zapallo"})"},
      {"products/5", R"({"name":"Ébano"})"},
      {"products/6", R"({"name":"éclair"})"},
  });
  exports::ParsedDocs parsed;
  std::vector<exports::Record> products = exports::children(docs, "products", parsed);
  exports::sortByName(products);
  // "é" and "ñ" sort after every ASCII letter, byte by byte, in either case.
  EXPECT_EQ(ids(products), (std::vector<std::string>{"2", "1", "4", "5", "6", "3"}));
}

TEST(LowerText, LowersAccentedCapitalsAndKeepsTheRest) {
  const std::pair<const char*, const char*> cases[] = {
      {"ÁÉÍÓÚÜÑ", "áéíóúüñ"},     {"Ÿ×ŁŻ", "ÿ×łż"}, {"ΩДЁ", "ωдё"},
      {"agua 1,5L", "agua 1,5l"}, {"\xC3", "\xC3"}, {"€", "€"},
  };
  for (auto [in, want] : cases) EXPECT_EQ(exports::lowerText(in), want) << in;
}
}  // namespace
