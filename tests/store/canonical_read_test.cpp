// Reading the store's own files without a parse must give exactly what a
// whole parse and a fresh encoding give, and anything else must take that
// slower path.
#include <gtest/gtest.h>

#include <filesystem>

#include "../support/journal_text.h"
#include "../support/temp_dir.h"
#include "store/canonical_json.h"
#include "store/canonical_scan.h"
#include "store/db.h"
#include "store/journal.h"
#include "store/journal_reader.h"
#include "store/json_read.h"
#include "store/snapshot_reader.h"

namespace {
namespace fs = std::filesystem;
namespace json = boost::json;

store::SnapshotBytes bytesOf(const std::string& text) {
  store::SnapshotBytes b;
  b.block = std::shared_ptr<char[]>(new char[text.size()]);
  std::copy(text.begin(), text.end(), b.block.get());
  b.size = text.size();
  return b;
}

// Path -> canonical bytes, as the store held them before documents were read
// in place: a whole parse, then each document encoded afresh.
std::map<std::string, std::string> parsedWhole(const std::string& snapshot) {
  json::value v;
  EXPECT_TRUE(store::parseJson(snapshot, v).ok());
  const json::object& root = v.as_object();
  const json::object& docs = root.contains("docs") ? root.at("docs").as_object() : root;
  std::map<std::string, std::string> out;
  for (const auto& kv : docs) out[std::string(kv.key())] = store::toJson(kv.value());
  return out;
}

std::map<std::string, std::string> held(const store::DB& db) {
  std::map<std::string, std::string> out;
  for (const auto& [path, doc] : db.docs()) out[path] = std::string(doc->bytes);
  return out;
}

const fs::path kFixture = fs::path(TINDARO_SOURCE_DIR) / "tests/store/fixtures/datos-2.0.0.json";

TEST(SnapshotForms, AFileOfTheVersionBeforeLoadsInPlaceAsParsedWhole) {
  // Written by the server before this way of reading existed: every kind of
  // value, escapes of every kind, numbers in every form the writer makes.
  const std::string file = readFile(kFixture);
  ASSERT_FALSE(file.empty());
  std::uint64_t seq = 0;
  std::vector<store::DocPtr> docs;
  ASSERT_TRUE(store::readCanonicalSnapshot(bytesOf(file), seq, docs));
  EXPECT_EQ(seq, 10u);
  std::map<std::string, std::string> want = parsedWhole(file);
  ASSERT_EQ(docs.size(), want.size());
  for (const auto& doc : docs) EXPECT_EQ(doc->bytes, want.at(std::string(doc->path))) << doc->path;

  // Saved again by this version, the file is the same byte for byte.
  TempDir dir;
  store::DB db(dir.str(), nullptr);
  ASSERT_TRUE(db.loadSnapshot(file).ok());
  EXPECT_EQ(held(db), want);
  db.markDirty();
  db.flush();
  EXPECT_EQ(readFile(dir.path() / "datos.json"), file);
}

TEST(SnapshotForms, OtherFormsTakeTheFullParseAndGiveTheSameDocuments) {
  const std::string canonical = R"({"_seq":3,"docs":{"a/1":{"b":1.5,"c":"é"},"a/2":[1,2]}})";
  const std::string others[] = {
      "{\"_seq\":3, \"docs\":{\"a/1\":{\"b\":1.5,\"c\":\"é\"},\"a/2\":[1,2]}}",  // a space
      "{\"_seq\":3,\"docs\":{\"a/1\":{\"c\":\"é\",\"b\":1.5},\"a/2\":[1,2]}}",   // keys out of order
      "{\"_seq\":3,\"docs\":{\"a/2\":[1,2],\"a/1\":{\"b\":1.5,\"c\":\"é\"}}}",   // paths out of order
      "{\"_seq\":3,\"docs\":{\"a/1\":{\"b\":1.5,\"c\":\"\\u00e9\"},\"a/2\":[1,2]}}",  // another escape
      "{\"_seq\":3,\"docs\":{\"a/1\":{\"b\":15e-1,\"c\":\"é\"},\"a/2\":[1.0,2]}}",    // other number forms
      "{\"docs\":{\"a/1\":{\"b\":1.5,\"c\":\"é\"},\"a/2\":[1,2]},\"_seq\":3}",   // keys of the file reversed
      canonical + "\n",                                                          // white space after
      "{\"_seq\":3.0,\"docs\":{\"a/1\":{\"b\":1.5,\"c\":\"é\"},\"a/2\":[1,2]}}",  // a number as 3.0
  };
  for (const auto& text : others) {
    SCOPED_TRACE(text);
    std::uint64_t seq = 0;
    std::vector<store::DocPtr> docs;
    EXPECT_FALSE(store::readCanonicalSnapshot(bytesOf(text), seq, docs));
    TempDir dir;
    store::DB db(dir.str(), nullptr);
    ASSERT_TRUE(db.loadSnapshot(text).ok());
    EXPECT_EQ(db.seq(), 3u);
    EXPECT_EQ(held(db), parsedWhole(canonical));
  }
  // The older plain form: path -> document, number 0.
  TempDir dir;
  store::DB db(dir.str(), nullptr);
  ASSERT_TRUE(db.loadSnapshot(R"({"b/1":{"y":1,"x":2},"a/1":3})").ok());
  EXPECT_EQ(db.seq(), 0u);
  EXPECT_EQ(held(db), (std::map<std::string, std::string>{{"a/1", "3"}, {"b/1", R"({"x":2,"y":1})"}}));
}

TEST(CanonicalScan, AcceptsWhatTheWriterMakesAndNothingElse) {
  const char* written[] = {
      "0", "-1", "123456789012345", "9007199254740992", "-0", "0.5", "1e+21", "5e-7", "1.7976931348623157e+308",
      R"("")", R"("a\"b\\c\n\r\t\u0001\u001f\u003c\u003e\u0026\u2028\u2029")", "\"ñ 😀 \x7f\"",
      "[]", "{}", R"({"":1,"a":[true,false,null],"b":{"c":{}}})",
      // Keys in the order of their content: "<" before "A" though "\" sorts after it.
      R"({"\u003c":1,"A":2,"a\u003c":3,"a\u003cb":4})",
  };
  for (const char* text : written) {
    json::value v;
    ASSERT_TRUE(store::parseJson(text, v).ok()) << text;
    EXPECT_EQ(store::toJson(v), text) << "not what the writer makes: " << text;
    EXPECT_EQ(store::canonicalValueEnd(text, 0), std::string_view(text).size()) << text;
  }
  const char* refused[] = {
      " 1", "01", "1.0", "1E2", "1e21", "0.50", "+1", "-", "1.", ".5", "NaN", "tru", "nul",
      R"("\u00e9")", R"("\/")", R"("\b")", R"("\u003C")", "\"<\"", "\"a\x01\"", "\"\xE2\x80\xA8\"",
      "\"\xC3\"", "\"\xC0\x80\"", "\"\xED\xA0\x80\"", "\"\xF4\x90\x80\x80\"", "\"abc",
      R"({"b":1,"a":2})", R"({"a":1,"a":2})", R"({"a":1,})", R"([1,])", R"({ "a":1})", R"([1 ,2])",
  };
  for (const char* text : refused)
    EXPECT_EQ(store::canonicalValueEnd(text, 0) == std::string_view(text).size(), false) << text;
  // Nested deeper than a document may be.
  std::string deep = std::string(store::kMaxDocumentDepth + 1, '[') + std::string(store::kMaxDocumentDepth + 1, ']');
  EXPECT_EQ(store::canonicalValueEnd(deep, 0), store::kNotCanonical);
}

TEST(JournalLines, SplitWithoutAParseAsTheyWereWritten) {
  std::uint64_t seq = 0;
  std::vector<store::JournalOp> ops;
  std::string single = store::journalLine(7, "2025-03-05T14:07:09-03:00", "set", "p/\xC3\xB1<1>", R"({"a":1})");
  single.pop_back();  // the reader hands lines without their line feed
  single = withoutChecks(single);  // and without their check, once it holds
  ASSERT_TRUE(store::splitJournalLine(single, seq, ops));
  EXPECT_EQ(seq, 7u);
  ASSERT_EQ(ops.size(), 1u);
  EXPECT_EQ(ops[0].op, "set");
  EXPECT_EQ(ops[0].path, "p/\xC3\xB1<1>");
  EXPECT_EQ(ops[0].data, R"({"a":1})");

  std::string members;
  store::appendOpJson(members, "update", "a/1", R"({"b":2})");
  members += ",";
  store::appendOpJson(members, "delete", "a/2", "");
  std::string batch = store::batchJournalLine(8, "2025-03-05T14:07:09-03:00", "[" + members + "]");
  batch.pop_back();
  batch = withoutChecks(batch);
  ASSERT_TRUE(store::splitJournalLine(batch, seq, ops));
  EXPECT_EQ(seq, 8u);
  ASSERT_EQ(ops.size(), 2u);
  EXPECT_EQ(ops[1].op, "delete");
  EXPECT_EQ(ops[1].data, "");

  // Other shapes are left to the full parse.
  for (const char* line : {R"({"seq":9,"t":"x","op":"set","path":"a","data":{"b":1,"a":2}})",
                           R"({"op":"set","path":"a","seq":9})", R"({"seq":9,"t":"x","op":"patch","path":"a"})",
                           R"({"seq":9,"t":"x","op":"set","path":"a"} )", R"({"seq":9,"t":"x","op":"set","pa)"})
    EXPECT_FALSE(store::splitJournalLine(line, seq, ops)) << line;
}
}  // namespace
