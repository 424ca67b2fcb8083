// How the exports take records from the store and put them in order.
#include "export/records.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "export/lower_text.h"
#include "store/json_read.h"

namespace {
// Builds a store from path and JSON pairs. The callers read the view after docs is gone, so the
// view itself has to keep the documents alive.
store::ChunkedDocs::View viewOf(std::initializer_list<std::pair<const char*, const char*>> entries) {
  store::ChunkedDocs docs;
  for (auto [path, json] : entries) {
    boost::json::value v;
    // EXPECT, because ASSERT returns without a value and cannot be used in a function that returns
    // one.
    EXPECT_TRUE(store::parseJson(json, v).ok()) << json;
    docs.set(store::makeDoc(path, v));
  }
  return docs.view();
}

std::vector<std::string> ids(const std::vector<exports::Entry>& entries) {
  std::vector<std::string> out;
  for (const auto& e : entries) out.emplace_back(e.id);
  return out;
}

TEST(Children, TakesObjectsDirectlyUnderTheCollection) {
  // Only V-1 and V-2 qualify: V-3 is a number and not an object, sub/V-4 lies one level deeper,
  // and the other paths merely resemble "sales/". V-2 is given first, yet the result comes in path
  // order.
  auto view = viewOf({
      {"sale/x", R"({"at":"0"})"},
      {"sales/V-2", R"({"id":"otro","total":5})"},
      {"sales/V-1", R"({"total":"7"})"},
      {"sales/V-3", R"(12)"},
      {"sales/sub/V-4", R"({"total":1})"},
      {"sales2/V-5", R"({"total":1})"},
      {"salesX", R"({"total":1})"},
  });
  std::vector<exports::Entry> sales = exports::children(view, "sales");
  EXPECT_EQ(ids(sales), (std::vector<std::string>{"V-1", "V-2"}));
  exports::DocReader reader;
  // The stored total is the text "7", which number() converts.
  EXPECT_EQ(exports::number(reader.read(sales[0]), "total"), 7);
  EXPECT_EQ(reader.read(sales[1]).id, "V-2");  // the path's, not the stored "id"
  EXPECT_TRUE(exports::children(view, "products").empty());
}

TEST(Children, ReadsFieldsByTheirType) {
  auto view = viewOf({{"sales/V-1", R"({"a":"x","n":3,"t":true,"f":"true","o":{}})"}});
  exports::DocReader reader;
  exports::Record r = reader.read(exports::children(view, "sales").at(0));
  EXPECT_EQ(exports::text(r, "a"), "x");
  // The conversion does not go the other way: a stored 3 is no text, and neither the text "true"
  // nor a 3 counts as a set flag.
  EXPECT_EQ(exports::text(r, "n"), "");
  EXPECT_EQ(exports::text(r, "missing"), "");
  EXPECT_TRUE(exports::flag(r, "t"));
  EXPECT_FALSE(exports::flag(r, "f"));
  EXPECT_FALSE(exports::flag(r, "n"));
  EXPECT_EQ(exports::number(r, "o"), 0);
}

TEST(FieldText, ReadsATopLevelTextFromTheBytes) {
  // The nested "at" comes before the top-level one and must be skipped. The key that begins with
  // "b" and the lookup of "zz" check that names match whole, not by prefix.
  auto view = viewOf({{"a/1", R"({"a":{"at":"inside"},"at":"2025-03-05","b\u003c":1,"name":"Caf\u00e9 \"<b>\"","z":"last"})"},
                      {"a/2", R"({"at":5,"name":["x"]})"},
                      {"a/3", R"([1])"}});
  // A deque leaves its elements in place as it grows at the end, so a result that refers to one
  // stays valid through later calls. A vector could move them.
  std::deque<std::string> decoded;
  const store::Doc& first = *(*view.front())[0];
  EXPECT_EQ(exports::fieldText(first, "at", decoded), "2025-03-05");
  EXPECT_EQ(exports::fieldText(first, "name", decoded), "Café \"<b>\"");
  EXPECT_EQ(exports::fieldText(first, "z", decoded), "last");
  EXPECT_EQ(exports::fieldText(first, "b", decoded), "");
  EXPECT_EQ(exports::fieldText(first, "zz", decoded), "");
  // Here "at" is a number, "name" an array, and the last document has no fields at all; each reads
  // as empty.
  for (std::size_t i : {1, 2}) {
    const store::Doc& other = *(*view.front())[i];
    EXPECT_EQ(exports::fieldText(other, "at", decoded), "") << other.path;
    EXPECT_EQ(exports::fieldText(other, "name", decoded), "") << other.path;
  }
}

TEST(Sorting, ComparesBytesAndPutsNonTextsFirst) {
  auto view = viewOf({
      {"sales/a", R"({"at":"2025-03-05T10:00:00.000Z"})"},
      {"sales/b", R"({"at":5})"},
      {"sales/c", R"({"at":"2025-03-01T10:00:00.000Z"})"},
      {"sales/d", R"({})"},
      {"sales/e", R"({"at":"2025-03-01T10:00:00.000Z"})"},
  });
  std::deque<std::string> decoded;
  std::vector<exports::Entry> sales = exports::children(view, "sales");
  // The keys must be filled in before sortByKey. Documents b and d get an empty key and so come
  // first; equal keys stay in path order, as c and e show.
  for (auto& e : sales) e.key = exports::fieldText(*e.doc, "at", decoded);
  exports::sortByKey(sales);
  EXPECT_EQ(ids(sales), (std::vector<std::string>{"b", "d", "c", "e", "a"}));
}

TEST(Sorting, NamesIgnoreCase) {
  auto view = viewOf({
      {"products/1", R"({"name":"Banana"})"},
      {"products/2", R"({"name":"agua"})"},
      {"products/3", R"({"name":"Ñandú"})"},
      {"products/4", R"({"name":"zapallo"})"},
      {"products/5", R"({"name":"Ébano"})"},
      {"products/6", R"({"name":"éclair"})"},
  });
  std::deque<std::string> decoded;
  std::vector<exports::Entry> products = exports::children(view, "products");
  // The lowered copy goes into decoded too, so that it outlives this statement. Unlowered,
  // "Banana" would come before "agua", and "Ñandú" before "éclair", since Ñ is C3 91 and é is C3
  // A9.
  for (auto& e : products) e.key = decoded.emplace_back(exports::lowerText(exports::fieldText(*e.doc, "name", decoded)));
  exports::sortByKey(products);
  // "é" and "ñ" sort after every ASCII letter, byte by byte, in either case.
  EXPECT_EQ(ids(products), (std::vector<std::string>{"2", "1", "4", "5", "6", "3"}));
}

TEST(LowerText, LowersAccentedCapitalsAndKeepsTheRest) {
  // No single offset fits all of these: Ł moves by 1, Д by 32, Ё by 80, and Ÿ goes down to U+00FF.
  // The sign × sits among the accented capitals but must not turn into ÷. A lone lead byte passes
  // through unchanged.
  const std::pair<const char*, const char*> cases[] = {
      {"ÁÉÍÓÚÜÑ", "áéíóúüñ"},     {"Ÿ×ŁŻ", "ÿ×łż"}, {"ΩДЁ", "ωдё"},
      {"agua 1,5L", "agua 1,5l"}, {"\xC3", "\xC3"}, {"€", "€"},
  };
  for (auto [in, want] : cases) EXPECT_EQ(exports::lowerText(in), want) << in;
}
}  // namespace
