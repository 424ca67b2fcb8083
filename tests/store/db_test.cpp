/*
 * Drives the document store through single operations, batches, conditions, subscriptions, journal
 * writes and paced saves, on a real temporary folder with a clock set by the test. An OpResult
 * tests false when the operation was accepted and otherwise holds the error, so
 * EXPECT_FALSE(apply(...)) means success. An accepted operation takes the next number, goes to the
 * journal, changes the documents and reaches the subscribers' queues; a refused one must leave no
 * trace in any of them. Delayed work is only recorded, and a test runs it by hand when it wants a
 * save.
 */
#include "store/db.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <thread>

#include "../support/journal_text.h"
#include "../support/temp_dir.h"
#include "store/canonical_json.h"
#include "store/json_read.h"
#include "store/merge.h"
#include "store/paths.h"

namespace {
namespace json = boost::json;
namespace fs = std::filesystem;

// A text that doesn't parse is reported but doesn't stop the test; the caller then goes on with
// whatever v holds.
json::value parsed(const std::string& text) {
  json::value v;
  EXPECT_TRUE(store::parseJson(text, v).ok()) << text;
  return v;
}

// Only an object meeting an object is merged, and that at any depth; any other pair is replaced by
// the new value. Arrays are therefore swapped whole, [1,2] with [9] giving [9], and null is stored
// as a value and does not remove the key.
TEST(Merge, FollowsTheUpdateRule) {
  const std::tuple<const char*, const char*, const char*> cases[] = {
      {R"({"a":{"x":1,"y":2},"b":[1,2]})", R"({"a":{"y":3},"b":[9],"c":null})",
       R"({"a":{"x":1,"y":3},"b":[9],"c":null})"},
      {R"({"a":[1]})", R"({"a":{"k":1}})", R"({"a":{"k":1}})"},
      {R"({"a":{"k":1}})", R"({"a":[1]})", R"({"a":[1]})"},
      {R"({"a":{"k":1}})", R"({"a":null})", R"({"a":null})"},
      {R"({"a":1,"b":2})", R"({})", R"({"a":1,"b":2})"},
      {R"({"a":{"b":{"c":{"d":1,"e":2}}}})", R"({"a":{"b":{"c":{"e":3}}}})",
       R"({"a":{"b":{"c":{"d":1,"e":3}}}})"},
      {R"({"a":"x"})", R"({"a":{"n":1}})", R"({"a":{"n":1}})"},
  };
  for (auto [old, add, want] : cases) {
    auto result = store::merge(parsed(old).get_object(), parsed(add).get_object());
    EXPECT_EQ(store::toJson(result), want) << old << " + " << add;
  }
}

// The limit is 300 characters. Two dots in a row are refused anywhere, even inside a name as in
// "a..b", while a single dot is accepted.
TEST(Paths, AreCheckedBeforeAnythingElse) {
  const std::pair<std::string, bool> cases[] = {
      {"products/p1", true},
      {"shop/settings", true},
      {"a b/ñ", true},
      {"x", true},
      {std::string(300, 'a'), true},
      {std::string(301, 'a'), false},
      {"", false},
      {"products/..", false},
      {"../etc", false},
      {"a..b", false},
      {"a/./b", true},
  };
  for (const auto& [path, valid] : cases) EXPECT_EQ(store::validPath(path), valid) << path;
}

// Members are destroyed in reverse order, so db, declared after dir, is gone before its folder
// object is.
class DBTest : public ::testing::Test {
 protected:
  DBTest() {
    // Needed before the first operation: without this folder the journal can't be written and
    // apply refuses with "disk".
    fs::create_directories(dir.path() / "diario");
    // Records the delay and the task without running anything, so no save happens unless a test
    // calls the task.
    db = std::make_unique<store::DB>(dir.str(), [this](std::chrono::milliseconds delay, auto task) {
      scheduled.push_back({delay, task});
    });
    db->setClock([] { return std::int64_t{1741194429000}; });  // 2025-03-05 17:07:09 UTC
  }
  // Leaving data out passes a null pointer, an operation without data, while the text "null"
  // passes a pointer to a JSON null.
  store::OpResult apply(const char* op, const std::string& path, const char* data = nullptr) {
    if (!data) return db->apply(op, path, nullptr);
    json::value v = parsed(data);
    return db->apply(op, path, &v);
  }
  // The operations point into v for their data, so v has to stay alive until applyBatch returns.
  store::OpResult batch(const char* members) {
    json::value v = parsed(members);
    std::vector<store::OpIn> ops;
    for (const auto& m : v.get_array()) {
      const auto& o = m.get_object();
      store::OpIn in{o.at("op").get_string(), o.at("path").get_string()};
      if (auto* d = o.if_contains("data")) in.data = d;
      ops.push_back(in);
    }
    return db->applyBatch(ops);
  }
  // The marker for a missing document can't be mistaken for a stored null, which reads as "null".
  std::string doc(const std::string& path) {
    auto d = db->get(path);
    return d ? std::string(d->bytes) : "<absent>";
  }
  // Files are joined in whatever order the folder lists them. With the fixed clock there is one
  // day's file, so the order of lines holds.
  std::string journalText() {
    std::string all;
    for (const auto& e : fs::directory_iterator(dir.path() / "diario")) all += readFile(e.path());
    return all;
  }

  TempDir dir;
  std::unique_ptr<store::DB> db;
  struct Scheduled {
    std::chrono::milliseconds delay;
    std::function<void()> task;
  };
  std::vector<Scheduled> scheduled;
};

// The update replaces the tags array whole and keeps the nested null. Deleting a document that
// never existed is accepted and takes a number as well, which makes four.
TEST_F(DBTest, AppliesSetUpdateAndDeleteInOrder) {
  EXPECT_FALSE(apply("set", "products/p1", R"({"name":"Yerba","price":1500,"tags":["a"]})"));
  EXPECT_FALSE(apply("update", "products/p1", R"({"price":1600.5,"tags":["b"],"x":{"y":null}})"));
  EXPECT_EQ(doc("products/p1"), R"({"name":"Yerba","price":1600.5,"tags":["b"],"x":{"y":null}})");
  EXPECT_FALSE(apply("delete", "products/p1"));
  EXPECT_EQ(doc("products/p1"), "<absent>");
  EXPECT_FALSE(apply("delete", "products/never"));
  EXPECT_EQ(db->seq(), 4u);
}

// One accepted set comes first, so the final checks expect exactly its number and its scheduled
// look at the store, and nothing from the refused operations. A document holding null counts as
// missing for an update.
TEST_F(DBTest, RefusalsChangeNothing) {
  ASSERT_FALSE(apply("set", "a/null", "null"));
  struct Case {
    const char* op;
    std::string path;
    const char* code;
    const char* message;
  } cases[] = {
      {"set", "", "invalid_argument", "Ruta inválida"},
      {"set", std::string(301, 'p'), "invalid_argument", "Ruta inválida"},
      {"set", "a/..b", "invalid_argument", "Ruta inválida"},
      {"update", "a/missing", "invalid_argument", "El documento no existe"},
      {"update", "a/null", "invalid_argument", "El documento no existe"},
      {"patch", "a/b", "invalid_argument", "Operación desconocida"},
      {"", "a/b", "invalid_argument", "Operación desconocida"},
  };
  for (const auto& c : cases) {
    auto err = apply(c.op, c.path, "{}");
    ASSERT_TRUE(err) << c.op << " " << c.path;
    EXPECT_EQ(err->code, c.code);
    EXPECT_EQ(err->message, c.message);
  }
  EXPECT_EQ(db->seq(), 1u);
  EXPECT_EQ(scheduled.size(), 1u);
}

// Data that isn't an object has nothing to merge, so the document stays the same. The four updates
// are still numbered, journalled and sent to subscribers: 1 + 4 gives number 5.
TEST_F(DBTest, UpdateWithNonObjectDataStillCounts) {
  ASSERT_FALSE(apply("set", "c/1", R"({"a":1})"));
  auto q = db->subscribe().queue;
  for (const char* data : {"5", "[1]", "null", "\"x\""}) EXPECT_FALSE(apply("update", "c/1", data));
  EXPECT_EQ(doc("c/1"), R"({"a":1})");
  EXPECT_EQ(db->seq(), 5u);
  bool closed = false;
  EXPECT_EQ(q->drain(closed).size(), 4u);
  EXPECT_NE(journalText().find(R"({"seq":2,"t":)"), std::string::npos);
}

TEST_F(DBTest, JournalsEachOperationAsOneLine) {
  // The journal writes local time with its offset, so the zone is fixed here: 17:07:09 UTC becomes
  // 14:07:09-03:00. tzset makes the C library take the change.
  setenv("TZ", "America/Argentina/Buenos_Aires", 1);
  tzset();
  ASSERT_FALSE(apply("set", "p/<1>", R"({"b":1,"a":"&"})"));
  ASSERT_FALSE(apply("delete", "p/<1>"));
  // A set to null is journalled without a data field, as the third expected line shows.
  ASSERT_FALSE(apply("set", "p/2", "null"));
  EXPECT_EQ(withoutChecks(readFile(dir.path() / "diario" / "2025-03-05.jsonl")),
            "{\"seq\":1,\"t\":\"2025-03-05T14:07:09-03:00\",\"op\":\"set\",\"path\":\"p/\\u003c1\\u003e\","
            "\"data\":{\"a\":\"\\u0026\",\"b\":1}}\n"
            "{\"seq\":2,\"t\":\"2025-03-05T14:07:09-03:00\",\"op\":\"delete\",\"path\":\"p/\\u003c1\\u003e\"}\n"
            "{\"seq\":3,\"t\":\"2025-03-05T14:07:09-03:00\",\"op\":\"set\",\"path\":\"p/2\"}\n");
  // The environment belongs to the whole process, so it is put back for the tests that follow.
  unsetenv("TZ");
  tzset();
}

TEST_F(DBTest, AFailedJournalWriteRefusesAndKeepsTheNumber) {
  // Taking the journal's folder away makes the next write fail.
  fs::remove_all(dir.path() / "diario");
  auto err = apply("set", "a/1", "{}");
  ASSERT_TRUE(err);
  EXPECT_EQ(err->code, "disk");
  EXPECT_EQ(err->message, "No se pudo guardar en el disco de la PC. Revisá que tenga espacio libre.");
  // The failed operation gives its number back; the retry below gets 1 again, so the journal has
  // no gap.
  EXPECT_EQ(db->seq(), 0u);
  EXPECT_EQ(doc("a/1"), "<absent>");
  EXPECT_TRUE(scheduled.empty());
  fs::create_directories(dir.path() / "diario");
  ASSERT_FALSE(apply("set", "a/1", "{}"));
  EXPECT_EQ(db->seq(), 1u);
  EXPECT_NE(journalText().find("{\"seq\":1,"), std::string::npos);
}

TEST_F(DBTest, SavesArePacedByQuietAndByTheJournalsGrowth) {
  using namespace std::chrono_literals;
  // A clock moved by hand; the store reads it through the reference, so each step below takes
  // effect at once.
  std::int64_t now = 1741194429000;
  db->setClock([&now] { return now; });
  for (int i = 0; i < 5; ++i) ASSERT_FALSE(apply("set", "a/" + std::to_string(i), "{}"));
  // A burst arms one look at the store, a quiet minute after its last change.
  ASSERT_EQ(scheduled.size(), 1u);
  EXPECT_EQ(scheduled[0].delay, 60000ms);
  // A change at 30 s arms no second task; the one already waiting will notice it.
  now += 30000;
  ASSERT_FALSE(apply("set", "a/5", "{}"));
  EXPECT_EQ(scheduled.size(), 1u);
  // Now at 60 s with the last change at 30 s, only half of the quiet minute has passed, so the
  // task asks for the other 30 s and writes nothing.
  now += 30000;
  scheduled[0].task();  // not quiet for a minute yet: looks again when it will be
  ASSERT_EQ(scheduled.size(), 2u);
  EXPECT_EQ(scheduled[1].delay, 30000ms);
  EXPECT_FALSE(fs::exists(dir.path() / "datos.json"));
  // At 90 s the store has been quiet for a full minute, and the task writes the file.
  now += 30000;
  scheduled[1].task();
  EXPECT_EQ(readFile(dir.path() / "datos.json"),
            R"({"_seq":6,"docs":{"a/0":{},"a/1":{},"a/2":{},"a/3":{},"a/4":{},"a/5":{}}})");

  // A journal grown past its limit (here the least, 1 MiB) saves at once.
  const std::string big = "\"" + std::string(1 << 20, 'x') + "\"";
  ASSERT_FALSE(apply("set", "big/1", big.c_str()));
  // The earlier task has finished with a save, so this change can arm a new one, this time without
  // delay.
  ASSERT_EQ(scheduled.size(), 3u);
  EXPECT_EQ(scheduled[2].delay, 0ms);
  scheduled[2].task();
  EXPECT_EQ(readFile(dir.path() / "datos.json").substr(0, 10), "{\"_seq\":7,");
}

TEST_F(DBTest, OperationsQueuedBehindAFlushSeeEachOtherAndLandInOrder) {
  ASSERT_FALSE(apply("set", "c/1", R"({"n":0})"));
  auto q = db->subscribe().queue;
  // Many writers at once: every update merges against the ones accepted
  // before it, flushed or still waiting, so none is lost.
  std::vector<std::thread> writers;
  std::atomic<int> failed{0};
  // Eight threads with 25 updates each write 200 different keys into one document. An update
  // merged against an outdated copy would drop another thread's key.
  for (int w = 0; w < 8; ++w) {
    writers.emplace_back([&, w] {
      for (int i = 0; i < 25; ++i) {
        std::string key = "w" + std::to_string(w) + "_" + std::to_string(i);
        json::value data = parsed("{\"" + key + "\":" + std::to_string(i) + "}");
        if (db->apply("update", "c/1", &data)) ++failed;
      }
    });
  }
  for (auto& t : writers) t.join();
  EXPECT_EQ(failed, 0);
  EXPECT_EQ(db->seq(), 201u);
  json::value merged = parsed(doc("c/1"));
  // The 200 keys plus the "n" from the start; the numbers also reach 201, the first set included.
  EXPECT_EQ(merged.as_object().size(), 201u);
  // The stream and the journal both follow the numbers.
  bool closed = false;
  auto msgs = q->drain(closed);
  // Checked with ASSERT because the loop below indexes the messages by number.
  ASSERT_EQ(msgs.size(), 200u);
  std::string journal = withoutChecks(journalText());
  std::size_t at = 0;
  // The search starts from at, which only moves forward, so a line out of order isn't found.
  // Number 1 was given before the subscription, which is why number 2 belongs to msgs[0].
  for (std::uint64_t seq = 2; seq <= 201; ++seq) {
    std::size_t line = journal.find("{\"seq\":" + std::to_string(seq) + ",", at);
    ASSERT_NE(line, std::string::npos) << seq;
    // From "op" to the line's end, with a brace put back in front, a journal line has to equal the
    // message sent to subscribers.
    std::size_t op = journal.find("\"op\":", line);
    std::string body = journal.substr(op, journal.find('\n', op) - op);
    EXPECT_EQ("{" + body, *msgs[seq - 2]) << seq;
    at = line + 1;
  }
}

TEST_F(DBTest, SubscribersGetTheSnapshotThenEachLaterOperation) {
  ASSERT_FALSE(apply("set", "a/1", R"({"v":1})"));
  auto sub = db->subscribe();
  // The view holds what existed at the moment of subscribing; what comes later arrives through the
  // queue, so nothing is missed or delivered twice between the two.
  EXPECT_EQ(store::encodeDocs(sub.view), R"({"a/1":{"v":1}})");
  ASSERT_FALSE(apply("update", "a/1", R"({"w":2})"));
  ASSERT_FALSE(apply("delete", "a/1"));
  ASSERT_FALSE(apply("set", "a/2", "null"));
  // Starts as true so the check below proves that drain sets it for an open queue.
  bool closed = true;
  auto msgs = sub.queue->drain(closed);
  EXPECT_FALSE(closed);
  ASSERT_EQ(msgs.size(), 3u);
  EXPECT_EQ(*msgs[0], R"({"op":"update","path":"a/1","data":{"w":2}})");
  EXPECT_EQ(*msgs[1], R"({"op":"delete","path":"a/1"})");
  EXPECT_EQ(*msgs[2], R"({"op":"set","path":"a/2"})");
  EXPECT_EQ(doc("a/2"), "null");  // a set without data stores null
  // Unsubscribing closes the queue: the next set doesn't reach it, and drain reports it as closed.
  db->unsubscribe(sub.queue);
  ASSERT_FALSE(apply("set", "a/3", "1"));
  EXPECT_TRUE(sub.queue->drain(closed).empty());
  EXPECT_TRUE(closed);
}

// Five members share one number, one line and one message, so a reader of either sees the batch
// whole or not at all. Deleting the missing orders/o1 is no error and stays in the list, and the
// null set at the end loses its data field as a single one does.
TEST_F(DBTest, ABatchIsOneJournalLineOneNumberAndOneMessage) {
  ASSERT_FALSE(apply("set", "products/p1", R"({"stock":5})"));
  auto q = db->subscribe().queue;
  // The update sees the set before it in the same batch.
  ASSERT_FALSE(batch(R"([{"op":"set","path":"sales/V1","data":{"total":10}},
                         {"op":"update","path":"sales/V1","data":{"paid":true}},
                         {"op":"update","path":"products/p1","data":{"stock":4}},
                         {"op":"delete","path":"orders/o1"},
                         {"op":"set","path":"x/1","data":null}])"));
  EXPECT_EQ(db->seq(), 2u);
  EXPECT_EQ(doc("sales/V1"), R"({"paid":true,"total":10})");
  EXPECT_EQ(doc("products/p1"), R"({"stock":4})");
  EXPECT_EQ(doc("x/1"), "null");
  const std::string members =
      R"([{"op":"set","path":"sales/V1","data":{"total":10}},{"op":"update","path":"sales/V1","data":{"paid":true}},)"
      R"({"op":"update","path":"products/p1","data":{"stock":4}},{"op":"delete","path":"orders/o1"},)"
      R"({"op":"set","path":"x/1"}])";
  std::string journal = withoutChecks(journalText());
  EXPECT_NE(journal.find(R"(,"op":"batch","ops":)" + members + "}\n"), std::string::npos) << journal;
  EXPECT_NE(journal.find(R"({"seq":2,"t":)"), std::string::npos);
  bool closed = false;
  auto msgs = q->drain(closed);
  ASSERT_EQ(msgs.size(), 1u);
  EXPECT_EQ(*msgs[0], R"({"op":"batch","ops":)" + members + "}");
  // The set and the batch together still arm a single look at the store.
  EXPECT_EQ(scheduled.size(), 1u);
}

// In most rows a valid update to stock 4 comes before the bad member, so any early write would
// show in products/p1. The delete followed by an update fails because the update already sees the
// document gone. An empty batch is refused too.
TEST_F(DBTest, ABatchWithOneBadMemberIsRefusedWhole) {
  ASSERT_FALSE(apply("set", "products/p1", R"({"stock":5})"));
  struct Case {
    const char* members;
    const char* message;
  } cases[] = {
      {R"([{"op":"update","path":"products/p1","data":{"stock":4}},{"op":"set","path":"","data":{}}])", "Ruta inválida"},
      {R"([{"op":"update","path":"products/p1","data":{"stock":4}},{"op":"batch","path":"a/1"}])", "Operación desconocida"},
      {R"([{"op":"update","path":"products/p1","data":{"stock":4}},{"op":"update","path":"a/missing","data":{}}])",
       "El documento no existe"},
      {R"([{"op":"delete","path":"products/p1"},{"op":"update","path":"products/p1","data":{"stock":4}}])",
       "El documento no existe"},
      {"[]", "Pedido inválido"},
  };
  auto q = db->subscribe().queue;
  for (const auto& c : cases) {
    auto err = batch(c.members);
    ASSERT_TRUE(err) << c.members;
    EXPECT_EQ(err->code, "invalid_argument");
    EXPECT_EQ(err->message, c.message) << c.members;
  }
  EXPECT_EQ(db->seq(), 1u);
  EXPECT_EQ(doc("products/p1"), R"({"stock":5})");
  EXPECT_EQ(journalText().find("batch"), std::string::npos);
  bool closed = false;
  EXPECT_TRUE(q->drain(closed).empty());
}

TEST_F(DBTest, ABatchWithAConditionIsWrittenOnlyWhileItHolds) {
  ASSERT_FALSE(apply("set", "orders/o1", R"({"n":1,"status":"pendiente","total":9000})"));
  auto q = db->subscribe().queue;
  // Charging an order: the condition comes first, and the two writes after it count only while the
  // order is still "pendiente".
  const char* charge = R"([{"op":"expect","path":"orders/o1","data":{"status":"pendiente"}},
                          {"op":"set","path":"sales/V1","data":{"total":9000}},
                          {"op":"update","path":"orders/o1","data":{"status":"entregado"}}])";
  ASSERT_FALSE(batch(charge));
  // The condition writes nothing: neither the journal nor the streams carry it.
  const std::string members =
      R"([{"op":"set","path":"sales/V1","data":{"total":9000}},{"op":"update","path":"orders/o1","data":{"status":"entregado"}}])";
  std::string journal = withoutChecks(journalText());
  EXPECT_NE(journal.find(R"({"seq":2,"t":)"), std::string::npos);
  EXPECT_NE(journal.find(R"(,"op":"batch","ops":)" + members + "}\n"), std::string::npos) << journal;
  EXPECT_EQ(journal.find("expect"), std::string::npos);
  bool closed = false;
  auto msgs = q->drain(closed);
  ASSERT_EQ(msgs.size(), 1u);
  EXPECT_EQ(*msgs[0], R"({"op":"batch","ops":)" + members + "}");

  // Charged already: the same batch again is refused whole, and never journalled.
  ASSERT_FALSE(apply("delete", "sales/V1"));
  auto err = batch(charge);
  ASSERT_TRUE(err);
  EXPECT_EQ(err->code, "failed_precondition");
  EXPECT_EQ(err->message, "Otro dispositivo lo cambió recién, así que no se guardó nada. Fijate cómo quedó.");
  EXPECT_EQ(db->seq(), 3u);
  EXPECT_EQ(doc("sales/V1"), "<absent>");
  EXPECT_EQ(journalText().find(R"({"seq":4,)"), std::string::npos);
  EXPECT_EQ(q->drain(closed).size(), 1u);  // the delete alone

  // What a condition compares: each named field as canonical JSON (missing
  // reads as null), against what the earlier members of the batch leave.
  struct Case {
    const char* members;
    bool holds;
  } cases[] = {
      {R"([{"op":"expect","path":"orders/o1","data":{"status":"entregado","total":9000.0}},{"op":"set","path":"x/1","data":1}])", true},
      {R"([{"op":"expect","path":"orders/o1","data":{"status":"entregado","total":9001}},{"op":"set","path":"x/1","data":1}])", false},
      {R"([{"op":"expect","path":"orders/o1","data":{"saleId":null}},{"op":"set","path":"x/1","data":1}])", true},
      {R"([{"op":"expect","path":"orders/o1","data":{"saleId":"V1"}},{"op":"set","path":"x/1","data":1}])", false},
      {R"([{"op":"expect","path":"orders/none","data":{"status":null}},{"op":"set","path":"x/1","data":1}])", false},
      {R"([{"op":"update","path":"orders/o1","data":{"status":"pendiente"}},{"op":"expect","path":"orders/o1","data":{"status":"pendiente"}}])", true},
      {R"([{"op":"expect","path":"orders/o1","data":{"status":"entregado"}},{"op":"update","path":"orders/o1","data":{"status":"x"}},{"op":"expect","path":"orders/o1","data":{"status":"entregado"}}])", false},
  };
  // Some rows work only on the state left by earlier members: the sixth holds because the update
  // before it has already set "pendiente", and the last fails because its second condition sees
  // "x". In the first row 9000.0 equals 9000, since both have the same canonical form. A missing
  // field matches null, but a missing document matches nothing.
  for (const auto& c : cases) {
    // Read anew for each row, because the reset at the end of the loop takes a number as well.
    const std::uint64_t before = db->seq();
    auto result = batch(c.members);
    EXPECT_EQ(!result, c.holds) << c.members;
    if (result) EXPECT_EQ(result->code, "failed_precondition") << c.members;
    EXPECT_EQ(db->seq(), before + (c.holds ? 1 : 0)) << c.members;
    // Puts the status back, so a row that changed it doesn't decide the next one.
    ASSERT_FALSE(apply("update", "orders/o1", R"({"status":"entregado"})"));
  }

  // A condition is only a member of a batch with something to write.
  for (const char* bad : {R"([{"op":"expect","path":"orders/o1","data":{"status":"entregado"}}])",
                          R"([{"op":"expect","path":"orders/o1"},{"op":"set","path":"x/1","data":1}])",
                          R"([{"op":"expect","path":"orders/o1","data":{}},{"op":"set","path":"x/1","data":1}])",
                          R"([{"op":"expect","path":"orders/o1","data":"entregado"},{"op":"set","path":"x/1","data":1}])"}) {
    // In order: a condition with nothing to write, one without data, one with no fields to
    // compare, and one whose data isn't an object.
    auto e = batch(bad);
    ASSERT_TRUE(e) << bad;
    EXPECT_EQ(e->message, "Pedido inválido") << bad;
  }
  json::value alone = parsed(R"({"status":"entregado"})");
  EXPECT_TRUE(db->apply("expect", "orders/o1", &alone));

  // The journal replays to the same documents.
  const std::string order = doc("orders/o1"), x = doc("x/1");
  // A second store over the same folder. No scheduled save has run in this test, so there is no
  // data file and everything it knows comes from the journal.
  store::DB again(dir.str(), nullptr);
  EXPECT_GT(again.replayJournal(), 0u);
  EXPECT_EQ(again.seq(), db->seq());
  auto kept = again.get("orders/o1");
  ASSERT_TRUE(kept);
  EXPECT_EQ(std::string(kept->bytes), order);
  EXPECT_EQ(std::string(again.get("x/1")->bytes), x);
  EXPECT_FALSE(again.get("sales/V1"));
}

// Checking the condition and writing the batch must be one step. If two threads could both read
// "pendiente" before either wrote, the order would be charged twice. The first batch to get in
// sets "entregado", and the other seven then fail their condition.
TEST_F(DBTest, OfManyChargesOfOneOrderAtOnceExactlyOneIsAccepted) {
  ASSERT_FALSE(apply("set", "orders/o1", R"({"status":"pendiente"})"));
  std::atomic<int> accepted{0}, refused{0};
  std::vector<std::thread> devices;
  for (int d = 0; d < 8; ++d) {
    devices.emplace_back([&, d] {
      // Each thread writes a sale of its own, V0 to V7, so a second accepted charge would show as
      // a second document.
      const std::string members = R"([{"op":"expect","path":"orders/o1","data":{"status":"pendiente"}},)"
                                   R"({"op":"set","path":"sales/V)" + std::to_string(d) +
                                   R"(","data":{"total":1}},{"op":"update","path":"orders/o1","data":{"status":"entregado"}}])";
      auto err = batch(members.c_str());
      if (!err) ++accepted;
      else if (err->code == "failed_precondition") ++refused;
    });
  }
  for (auto& t : devices) t.join();
  EXPECT_EQ(accepted, 1);
  EXPECT_EQ(refused, 7);
  EXPECT_EQ(db->seq(), 2u);
  EXPECT_EQ(db->docs({"sales"}).size(), 1u);
}

// A queue holds up to 512 messages. The slow reader never empties its queue, so the 513th
// operation closes it, and the store goes on without waiting. The other reader drains after each
// set and stays open.
TEST_F(DBTest, ASubscriberThatFallsBehindIsDroppedNotWaitedFor) {
  auto slow = db->subscribe().queue;
  auto fast = db->subscribe().queue;
  bool closed = false;
  for (int i = 0; i < 512; ++i) {
    ASSERT_FALSE(apply("set", "a/1", "1"));
    fast->drain(closed);
  }
  ASSERT_FALSE(apply("set", "a/1", "2"));
  auto last = fast->drain(closed);
  EXPECT_EQ(last.size(), 1u);
  EXPECT_FALSE(closed);
  auto queued = slow->drain(closed);
  EXPECT_EQ(queued.size(), 512u);  // what it had is still delivered
  EXPECT_TRUE(closed);
}
}  // namespace

namespace {
// A reader is woken once per flush that gave it messages, after the store has
// let go of its lock: the wake-up may read the store (it would wait for
// itself otherwise) and finds the operations applied.
TEST_F(DBTest, ReadersAreWokenOnceAFlushIsAppliedAndItsLockReleased) {
  // The batch writes two documents but wakes the reader once, so the list of numbers is 1, 2.
  auto sub = db->subscribe();
  std::vector<std::uint64_t> seenAtWake;
  sub.queue->setWaker([&] { seenAtWake.push_back(db->seq()); });
  ASSERT_FALSE(apply("set", "a/1", "1"));
  ASSERT_FALSE(batch(R"([{"op":"set","path":"a/2","data":2},{"op":"set","path":"a/3","data":3}])"));
  EXPECT_EQ(seenAtWake, (std::vector<std::uint64_t>{1, 2}));
  bool closed = false;
  EXPECT_EQ(sub.queue->drain(closed).size(), 2u);
  // The waker refers to local variables of this test, so it is taken off before they go out of
  // scope.
  sub.queue->setWaker(nullptr);
  db->unsubscribe(sub.queue);
}
}  // namespace
