// Operations sent with an id are applied once; counts changed by amounts.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <limits>

#include "../support/journal_text.h"
#include "../support/temp_dir.h"
#include "store/add_rule.h"
#include "store/canonical_json.h"
#include "store/db.h"
#include "store/json_read.h"
#include "store/op_ids.h"

namespace {
namespace json = boost::json;
namespace fs = std::filesystem;

// A parse failure is recorded and the test goes on with whatever v holds, since ASSERT_* cannot be
// used in a function that returns a value.
json::value parsed(const std::string& text) {
  json::value v;
  EXPECT_TRUE(store::parseJson(text, v).ok()) << text;
  return v;
}

TEST(AddRule, AddsRoundsToThousandthsAndNeverGoesBelowZero) {
  const double inf = std::numeric_limits<double>::infinity();
  const double max = std::numeric_limits<double>::max();
  struct Case {
    double current, amount;
    std::optional<double> want;
  } cases[] = {
      {40, -2, 38},
      {1, -2, 0},          // the floor: stock never goes negative
      {0, -1, 0},
      {0.1, 0.2, 0.3},     // no binary noise
      {1.2346, 0, 1.235},  // thousandths: weight quantities keep three decimals
      {2.5, -2.4996, 0},   // 0.0004 rounds to 0
      {2.5, -2.4994, 0.001},
      {0.0005, -0.001, 0},  // -0.0005 rounds and floors to 0, not -0
      {1e16, 2, 1e16 + 2},  // past thousandths: left as summed
      {max, max, std::nullopt},
      {-0.0, 0, 0},
      {3, inf, std::nullopt},
  };
  for (const auto& c : cases) {
    auto got = store::addedValue(c.current, c.amount);
    // Both optionals must agree on having a value before either is dereferenced below. A sum that
    // is not finite, such as max + max, has to give nullopt.
    ASSERT_EQ(got.has_value(), c.want.has_value()) << c.current << " + " << c.amount;
    if (!got) continue;
    // Compared exactly, not within a tolerance: 0.1 + 0.2 sums to 0.30000000000000004 in doubles,
    // and the rounding has to land on the very double the literal 0.3 gives.
    EXPECT_EQ(*got, *c.want) << c.current << " + " << c.amount;
    // -0.0 == 0.0 holds, so the comparison above cannot tell the two zeros apart; the sign bit
    // can.
    EXPECT_FALSE(std::signbit(*got));
  }
}

// Results are compared as canonical text, so key order counts. In the first case 40 - 2 gives 38,
// 1 - 2 stops at 0, and promoQty comes out before stock although the document and the amounts had
// them the other way round. The changed part holds the new values of the fields named in the
// amounts, not the amounts themselves, and leaves out untouched fields such as name.
TEST(AddRule, WorksOnTheFieldsOfADocument) {
  const std::tuple<const char*, const char*, const char*, const char*> cases[] = {
      // document, amounts, document after, fields written
      {R"({"name":"Yerba","stock":40,"promoQty":1})", R"({"stock":-2,"promoQty":-2})",
       R"({"name":"Yerba","promoQty":0,"stock":38})", R"({"promoQty":0,"stock":38})"},
      {R"({"name":"Yerba"})", R"({"stock":5})", R"({"name":"Yerba","stock":5})", R"({"stock":5})"},
      {R"({"stock":"7"})", R"({"stock":1})", R"({"stock":1})", R"({"stock":1})"},  // not a number: 0
      {R"({"stock":null})", R"({"stock":-1})", R"({"stock":0})", R"({"stock":0})"},
      {R"({"stock":1.5})", R"({"stock":-0.25})", R"({"stock":1.25})", R"({"stock":1.25})"},
  };
  for (auto [doc, amounts, after, changed] : cases) {
    auto added = store::addAmounts(parsed(doc).get_object(), parsed(amounts).get_object());
    ASSERT_TRUE(added) << doc;
    EXPECT_EQ(store::toJson(added->doc), after) << doc << " + " << amounts;
    EXPECT_EQ(store::toJson(added->changed), changed) << doc << " + " << amounts;
  }
}

TEST(AddRule, TakesOnlyAnObjectOfFiniteNumbers) {
  const std::pair<const char*, bool> cases[] = {
      {R"({"stock":-2})", true}, {R"({"stock":-2,"promoQty":1.5})", true}, {R"({"stock":0})", true},
      {R"({})", false},          {R"({"stock":"2"})", false},             {R"({"stock":null})", false},
      {R"({"stock":{"a":1}})", false}, {"[1]", false},                    {"5", false},
      {"null", false},
  };
  for (auto [data, valid] : cases) {
    // Kept in a variable because validAmounts takes a pointer to the value.
    json::value v = parsed(data);
    EXPECT_EQ(store::validAmounts(&v), valid) << data;
  }
  // An operation can come without data, so a null pointer has to be refused and not dereferenced.
  EXPECT_FALSE(store::validAmounts(nullptr));
}

// Both limits are tried from both sides: 8 characters pass and 7 fail, 64 pass and 65 fail. The id
// with an accent looks long enough, but a letter outside ASCII does not count as a letter here.
TEST(OpIdForm, EightToSixtyFourOfLettersDigitsDashAndUnderscore) {
  const std::pair<std::string, bool> cases[] = {
      {"abcdEFGH", true},
      {"a1b2c3d4-_", true},
      {std::string(64, 'x'), true},
      {std::string(65, 'x'), false},
      {"abcdefg", false},
      {"", false},
      {"abcd efgh", false},
      {"abcd/efgh", false},
      {"abcdéfgh", false},
      {"abcd\"efgh", false},
  };
  for (const auto& [id, valid] : cases) EXPECT_EQ(store::validOpId(id), valid) << id;
}

TEST(OpIdForm, JournalStampsReadAsInstants) {
  // 14:07:09 at -03:00 and 19:07:09 at +02:00 are both 17:07:09 UTC, so they must give the same
  // milliseconds; the fraction .250 adds 250 to them.
  const std::pair<const char*, std::int64_t> cases[] = {
      {"2025-03-05T14:07:09-03:00", 1741194429000},
      {"2025-03-05T17:07:09Z", 1741194429000},
      {"2025-03-05T17:07:09.250Z", 1741194429250},
      {"2025-03-05T19:07:09+02:00", 1741194429000},
  };
  for (auto [text, want] : cases) {
    std::int64_t got = 0;
    EXPECT_TRUE(store::stampMillis(text, got)) << text;
    EXPECT_EQ(got, want) << text;
  }
  std::int64_t ignored;
  // Refused are a date with no time, a time with no zone (it names no single instant), an offset
  // without its colon and a year that starts with a letter.
  for (const char* bad : {"", "2025-03-05", "2025-03-05T14:07:09", "2025-03-05T14:07:09-0300", "x025-03-05T14:07:09Z"})
    EXPECT_FALSE(store::stampMillis(bad, ignored)) << bad;
}

TEST(OpIdMemory, KeepsIdsForTheKeepingTimeAndNoMoreThanItsBound) {
  const std::int64_t day = 24 * 3600 * 1000LL;
  // Keeps ids for seven days and holds at most five. The steps below stay under five ids at first,
  // so that what disappears does so by age and not by the bound.
  store::OpIds ids(7 * day, 5);
  ids.remember("first-id", 0);
  ids.remember("second-id", day);
  ids.remember("first-id", 2 * day);  // known: kept from its first time
  EXPECT_TRUE(ids.contains("first-id"));
  ids.remember("third-id", 7 * day);
  EXPECT_TRUE(ids.contains("first-id"));  // exactly the keeping time: still here
  // One millisecond later first-id is 7 days and 1 ms old and goes, which also shows that
  // remembering it again on day 2 did not renew it. second-id is 6 days and 1 ms old and stays.
  ids.remember("fourth-id", 7 * day + 1);
  EXPECT_FALSE(ids.contains("first-id"));
  EXPECT_TRUE(ids.contains("second-id"));
  ids.remember("fifth-id", 3 * day);  // a clock set back counts as the latest time
  // second-id, from day 1, is now 7 days and 1 ms old and goes. The third, fourth, fifth and sixth
  // ids are left, hence the size of 4 below.
  ids.remember("sixth-id", 8 * day + 1);
  EXPECT_FALSE(ids.contains("second-id"));
  EXPECT_TRUE(ids.contains("fifth-id"));
  EXPECT_EQ(ids.size(), 4u);
  // The bound: the oldest go first.
  for (int i = 0; i < 5; ++i) ids.remember("more-ids-" + std::to_string(i), 8 * day);
  // Four ids were held and five came in; the four older ones are dropped to stay at five, so
  // third-id is gone and the first of the new ones is still here.
  EXPECT_EQ(ids.size(), 5u);
  EXPECT_FALSE(ids.contains("third-id"));
  EXPECT_TRUE(ids.contains("more-ids-0"));
}

constexpr std::int64_t kNow = 1741194429000;  // 2025-03-05 17:07:09 UTC

// Gives each test its own temporary folder, a store on it and a clock the test can move. Nothing
// is loaded or replayed on opening, so a test that reopens the store makes those calls itself.
class OpIdsDB : public ::testing::Test {
 protected:
  OpIdsDB() {
    // The zone makes kNow appear as 2025-03-05T14:07:09-03:00 in the journal lines the tests look
    // for. tzset is needed for the C library to take up the changed variable.
    setenv("TZ", "America/Argentina/Buenos_Aires", 1);
    tzset();
    // Journal lines are written into this folder; without it a flush fails with the code "disk",
    // which one of the tests below brings about on purpose.
    fs::create_directories(dir.path() / "diario");
    db = open();
  }
  ~OpIdsDB() override {
    // The store is closed while its zone is still set. The variable belongs to the whole process,
    // so it is removed afterwards to keep it from reaching later tests.
    db.reset();
    unsetenv("TZ");
    tzset();
  }
  std::unique_ptr<store::DB> open() {
    auto d = std::make_unique<store::DB>(dir.str(), nullptr);
    // The clock reads the member on each call instead of copying it, so changing now in a test
    // moves the time of a store that is already open.
    d->setClock([this] { return now; });
    return d;
  }
  // Submits a body as the operation route reads it, and waits for the answer.
  store::OpResult send(const std::string& body, std::string_view id = {}) {
    // Has to outlive the submit call: the operations built below hold pointers to the data inside
    // it.
    json::value v = parsed(body);
    std::vector<store::OpIn> ops;
    auto member = [](const json::object& o) {
      store::OpIn in{o.at("op").get_string(), o.at("path").get_string()};
      // A missing "data" leaves the pointer as OpIn sets it, while a JSON null gives a pointer to
      // a null value; the store gets to see the difference.
      if (auto* d = o.if_contains("data")) in.data = d;
      return in;
    };
    const bool batch = v.at("op").get_string() == "batch";
    if (batch) {
      for (const auto& m : v.at("ops").get_array()) ops.push_back(member(m.get_object()));
    } else {
      ops.push_back(member(v.get_object()));
    }
    std::optional<store::OpResult> answer;
    // The callback writes to a local by reference, so the answer must come before this function
    // returns. A test that sets a flush runner therefore calls submit itself, or removes the
    // runner before using send.
    db->submit(ops, batch, [&](store::OpResult r) { answer = std::move(r); }, id);
    EXPECT_TRUE(answer.has_value());  // without a flush runner it is answered at once
    // An OpResult with a value is an error and an empty one means success, which is why tests
    // write ASSERT_FALSE(send(...)). The made-up error lets a test without an answer fail instead
    // of dereferencing an empty optional.
    return answer ? *answer : store::OpResult(store::OpError{"none", ""});
  }
  std::string doc(const std::string& path) {
    auto d = db->get(path);
    // The text for an absent document is not valid JSON, so it cannot be mistaken for stored
    // content, not even for a stored null.
    return d ? std::string(d->bytes) : "<absent>";
  }
  std::string journal() {
    std::string all;
    // Directory order is unspecified, so the joined text is good for searching and not for
    // checking order across files.
    for (const auto& e : fs::directory_iterator(dir.path() / "diario")) all += readFile(e.path());
    return withoutChecks(all);
  }

  // Members are destroyed in reverse order, so the folder outlasts the store that uses it.
  TempDir dir;
  std::int64_t now = kNow;
  std::unique_ptr<store::DB> db;
};

TEST_F(OpIdsDB, ARepeatedIdIsAnsweredAsTheFirstTimeAndNotAppliedAgain) {
  ASSERT_FALSE(send(R"({"op":"set","path":"products/p1","data":{"stock":10}})"));
  // Subscribed after the first set, whose message is therefore not in the queue. Of the five sends
  // that follow here, two change something: the first sale and the delete.
  auto queue = db->subscribe().queue;
  const std::string sale = R"({"op":"batch","ops":[{"op":"set","path":"sales/V1","data":{"total":300}},)"
                           R"({"op":"add","path":"products/p1","data":{"stock":-2}}]})";
  EXPECT_FALSE(send(sale, "sale-id-0001"));
  EXPECT_FALSE(send(sale, "sale-id-0001"));
  // Also when the documents changed meanwhile: the id is looked at first.
  ASSERT_FALSE(send(R"({"op":"delete","path":"products/p1"})"));
  // The product is gone by now, so applying the sale again would be refused because its add finds
  // no document. Success here can come only from the remembered id.
  EXPECT_FALSE(send(sale, "sale-id-0001"));
  // The set, the sale and the delete took one number each; the two repeats took none.
  EXPECT_EQ(db->seq(), 3u);
  EXPECT_EQ(doc("sales/V1"), R"({"total":300})");
  bool closed = false;
  auto messages = queue->drain(closed);
  ASSERT_EQ(messages.size(), 2u);
  // The stream carries the result, an update to 10 - 2 = 8, while the journal line checked below
  // keeps the add with its amount of -2.
  EXPECT_EQ(*messages[0],
            R"({"op":"batch","ops":[{"op":"set","path":"sales/V1","data":{"total":300}},)"
            R"({"op":"update","path":"products/p1","data":{"stock":8}}],"id":"sale-id-0001"})");
  // First and last occurrence coincide, so the id was written once. Were it absent, both would be
  // npos and agree too; the next check rules that out.
  EXPECT_EQ(journal().find("sale-id-0001"), journal().rfind("sale-id-0001"));
  EXPECT_NE(journal().find(R"({"seq":2,"t":"2025-03-05T14:07:09-03:00","id":"sale-id-0001","op":"batch","ops":[)"
                           R"({"op":"set","path":"sales/V1","data":{"total":300}},)"
                           R"({"op":"add","path":"products/p1","data":{"stock":-2}}]})"),
            std::string::npos)
      << journal();
}

TEST_F(OpIdsDB, ASingleOperationCarriesItsIdOnTheStreamAndInTheJournal) {
  ASSERT_FALSE(send(R"({"op":"set","path":"products/p1","data":{"stock":1,"promoQty":3}})", "set-id-001"));
  auto queue = db->subscribe().queue;
  ASSERT_FALSE(send(R"({"op":"add","path":"products/p1","data":{"stock":-2,"promoQty":-1}})", "add-id-001"));
  ASSERT_FALSE(send(R"({"op":"add","path":"products/p1","data":{"stock":0.5}})"));
  // Stock goes 1 - 2, stopped at 0, then + 0.5; promoQty goes 3 - 1 = 2 and is not touched by the
  // second add.
  EXPECT_EQ(doc("products/p1"), R"({"promoQty":2,"stock":0.5})");
  bool closed = false;
  auto messages = queue->drain(closed);
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(*messages[0], R"({"op":"update","path":"products/p1","data":{"promoQty":2,"stock":0},"id":"add-id-001"})");
  // An operation sent without an id has no "id" member on the stream, not an empty one.
  EXPECT_EQ(*messages[1], R"({"op":"update","path":"products/p1","data":{"stock":0.5}})");
  EXPECT_NE(journal().find(R"({"seq":1,"t":"2025-03-05T14:07:09-03:00","id":"set-id-001","op":"set","path":"products/p1",)"),
            std::string::npos);
  EXPECT_NE(journal().find(R"({"seq":2,"t":"2025-03-05T14:07:09-03:00","id":"add-id-001","op":"add","path":"products/p1",)"
                           R"("data":{"promoQty":-1,"stock":-2}})"),
            std::string::npos)
      << journal();
}

TEST_F(OpIdsDB, AddsAreCheckedAndLaterMembersSeeTheirResult) {
  ASSERT_FALSE(send(R"({"op":"set","path":"products/p1","data":{"stock":3}})"));
  ASSERT_FALSE(send(R"({"op":"set","path":"x/null","data":null})"));
  // Each row gives a body, its error code and its message; a null message means that just the code
  // is compared.
  const std::tuple<const char*, const char*, const char*> refused[] = {
      {R"({"op":"add","path":"products/none","data":{"stock":-1}})", "invalid_argument", "El documento no existe"},
      {R"({"op":"add","path":"x/null","data":{"stock":-1}})", "invalid_argument", "El documento no existe"},
      {R"({"op":"add","path":"products/p1","data":{}})", "invalid_argument", "Pedido inválido"},
      {R"({"op":"add","path":"products/p1","data":{"stock":"1"}})", "invalid_argument", "Pedido inválido"},
      {R"({"op":"add","path":"products/p1"})", "invalid_argument", "Pedido inválido"},
      // A sum past the largest number.
      {R"({"op":"add","path":"products/p2","data":{"stock":1.7976931348623157e308}})", "invalid_argument", "Pedido inválido"},
      // A condition after the add sees its result.
      {R"({"op":"batch","ops":[{"op":"add","path":"products/p1","data":{"stock":-1}},)"
       R"({"op":"expect","path":"products/p1","data":{"stock":3}},{"op":"set","path":"y/1","data":1}]})",
       "failed_precondition", nullptr},
  };
  // Has to come before the loop: the row for p2 adds the largest double to itself and must fail on
  // the sum, not on a missing document.
  ASSERT_FALSE(send(R"({"op":"set","path":"products/p2","data":{"stock":1.7976931348623157e308}})"));
  for (auto [body, code, message] : refused) {
    // The same id goes with each refused body. If a refusal were remembered, the next one would be
    // answered by the id and not by its own fault.
    auto err = send(body, "refused-id-1");
    ASSERT_TRUE(err) << body;
    EXPECT_EQ(err->code, code) << body;
    if (message) {
      EXPECT_EQ(err->message, message) << body;
    }
  }
  // Refusals leave no trace of their id: the same id is checked again.
  EXPECT_FALSE(send(R"({"op":"batch","ops":[{"op":"add","path":"products/p1","data":{"stock":-1}},)"
                    R"({"op":"expect","path":"products/p1","data":{"stock":2}},)"
                    R"({"op":"update","path":"products/p1","data":{"seen":true}},)"
                    R"({"op":"add","path":"products/p1","data":{"stock":-5}}]})",
                    "refused-id-1"));
  // The refused batch left the stock at 3. This one takes it to 2, passes its condition, adds the
  // field seen and then stops 2 - 5 at 0.
  EXPECT_EQ(doc("products/p1"), R"({"seen":true,"stock":0})");
  // Three sets and the last batch; the seven refusals used no number.
  EXPECT_EQ(db->seq(), 4u);
}

TEST_F(OpIdsDB, ARepeatWhileTheFirstWaitsForItsFlushGetsItsAnswer) {
  std::vector<std::function<void()>> flushes;
  // Flushes are collected instead of run, so the test decides when the waiting operations are
  // settled.
  db->setFlushRunner([&](std::function<void()> f) { flushes.push_back(std::move(f)); });
  json::value data = parsed(R"({"total":1})");
  std::vector<store::OpIn> ops{{"set", "sales/V1", &data}};
  std::vector<store::OpResult> answers;
  for (int i = 0; i < 3; ++i) db->submit(ops, false, [&](store::OpResult r) { answers.push_back(r); }, "waiting-id");
  EXPECT_TRUE(answers.empty());
  // Three submits share one flush: the repeats join the waiting operation instead of queueing work
  // of their own.
  ASSERT_EQ(flushes.size(), 1u);
  flushes[0]();
  ASSERT_EQ(answers.size(), 3u);
  for (const auto& a : answers) EXPECT_FALSE(a);
  EXPECT_EQ(db->seq(), 1u);
  // The runner refers to the local flushes, which ends before the fixture closes the store, so it
  // has to be taken out here.
  db->setFlushRunner(nullptr);
}

TEST_F(OpIdsDB, ARepeatOfAnOperationWhoseFlushFailedIsRefusedWithItAndTriedAfresh) {
  std::vector<std::function<void()>> flushes;
  db->setFlushRunner([&](std::function<void()> f) { flushes.push_back(std::move(f)); });
  json::value data = parsed(R"({"total":1})");
  std::vector<store::OpIn> ops{{"set", "sales/V1", &data}};
  std::vector<store::OpResult> answers;
  for (int i = 0; i < 2; ++i) db->submit(ops, false, [&](store::OpResult r) { answers.push_back(r); }, "failing-id");
  // With the journal folder gone, the flush that is waiting cannot write its line, and both the
  // operation and its repeat must get the error.
  fs::remove_all(dir.path() / "diario");
  ASSERT_EQ(flushes.size(), 1u);
  flushes[0]();
  ASSERT_EQ(answers.size(), 2u);
  for (const auto& a : answers) EXPECT_EQ(a ? a->code : "", "disk");
  // From here operations are answered at once again, as send requires.
  db->setFlushRunner(nullptr);
  fs::create_directories(dir.path() / "diario");
  EXPECT_FALSE(send(R"({"op":"set","path":"sales/V1","data":{"total":1}})", "failing-id"));
  // The retry got number 1, so the failed operation neither kept a number nor left its id behind.
  EXPECT_EQ(db->seq(), 1u);
}

TEST_F(OpIdsDB, AReplayOfAdditionsGivesTheSameStoreAndTheIdsComeBack) {
  ASSERT_FALSE(send(R"({"op":"set","path":"products/p1","data":{"stock":10,"promoQty":2}})"));
  for (int i = 0; i < 7; ++i)
    ASSERT_FALSE(send(R"({"op":"batch","ops":[{"op":"add","path":"products/p1","data":{"stock":-1.5,"promoQty":-1}},)"
                      R"({"op":"set","path":"sales/V)" + std::to_string(i) + R"(","data":{"n":1}}]})",
                      "sale-" + std::to_string(i) + "-abcdef"));
  ASSERT_FALSE(send(R"({"op":"add","path":"products/p1","data":{"stock":0.1}})"));
  ASSERT_FALSE(send(R"({"op":"add","path":"products/p1","data":{"stock":0.2}})"));
  const std::string before = doc("products/p1");
  // Stock: after six sales 10 - 9 = 1, the seventh stops at 0, then 0.1 and 0.2 make 0.3. The
  // floor makes the order matter: summed in one go it would be 10 - 10.5 + 0.3, below zero.
  EXPECT_EQ(before, R"({"promoQty":0,"stock":0.3})");
  const auto all = db->docs();

  // From the journal alone.
  db = open();
  // One set, seven batches and two adds: a batch counts as one line whatever its number of
  // members.
  EXPECT_EQ(db->replayJournal(), 10u);
  EXPECT_EQ(doc("products/p1"), before);
  EXPECT_EQ(db->docs().size(), all.size());
  // Sent with other data than the first time: the id alone decides, so the answer is success and
  // V3 keeps n at 1.
  EXPECT_FALSE(send(R"({"op":"set","path":"sales/V3","data":{"n":2}})", "sale-3-abcdef"));
  EXPECT_EQ(doc("sales/V3"), R"({"n":1})");
  EXPECT_EQ(db->seq(), 10u);

  // From a snapshot newer than every line: the ids are still read from the journal.
  db->markDirty();
  db->flush();
  db = open();
  std::string snapshot = readFile(dir.path() / "datos.json");
  ASSERT_TRUE(db->loadSnapshot(snapshot).ok());
  // The snapshot already holds number 10, so no line is applied; the count is of applied lines,
  // not of lines read.
  EXPECT_EQ(db->replayJournal(), 0u);
  EXPECT_FALSE(send(R"({"op":"set","path":"sales/V4","data":{"n":2}})", "sale-4-abcdef"));
  EXPECT_EQ(doc("sales/V4"), R"({"n":1})");
  EXPECT_EQ(db->seq(), 10u);

  // Once the keeping time has passed they are applied as new ones.
  now += store::kOpIdKeepMillis + 24 * 3600 * 1000LL;
  // The new store reads the moved clock, one day past the keeping time, so the ids it meets in the
  // journal are too old to count.
  db = open();
  ASSERT_TRUE(db->loadSnapshot(snapshot).ok());
  db->replayJournal();
  EXPECT_FALSE(send(R"({"op":"set","path":"sales/V5","data":{"n":2}})", "sale-5-abcdef"));
  EXPECT_EQ(doc("sales/V5"), R"({"n":2})");
}

}  // namespace
