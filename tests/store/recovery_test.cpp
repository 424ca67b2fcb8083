// Opening a data folder after all kinds of accidents.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>

#include "../support/temp_dir.h"
#include "common/log.h"
#include "common/time_text.h"
#include "store/backups.h"
#include "store/journal.h"
#include "store/journal_check.h"
#include "store/open_db.h"

namespace {
namespace fs = std::filesystem;

// Writes a journal line without a check. The data is put in as it is, so it must be JSON already,
// such as "\"old\"" for a string.
std::string line(int seq, const std::string& path, const std::string& data) {
  return "{\"seq\":" + std::to_string(seq) + ",\"t\":\"2025-03-05T10:00:00-03:00\",\"op\":\"set\",\"path\":\"" +
         path + "\",\"data\":" + data + "}\n";
}

// Journal lines 1..n, each setting "n/<seq>" to its number, spread over days.
void writeJournal(const fs::path& dir, int from, int to, int perDay) {
  fs::create_directories(dir / "diario");
  for (int s = from; s <= to; ++s) {
    // With 30 lines a day, numbers 1 to 30 give day 1, 31 gives day 2, and 125 gives 1 + 124 / 30
    // = 5.
    int day = 1 + (s - 1) / perDay;
    char name[32];
    std::snprintf(name, sizeof name, "2025-01-%02d.jsonl", day);
    // Adds to a file by reading and rewriting it; for the first line of a day this relies on
    // readFile giving an empty text when there is no file yet.
    std::string old = readFile(dir / "diario" / name);
    writeFile(dir / "diario" / name, old + line(s, "n/" + std::to_string(s), std::to_string(s)));
  }
}

// In the store's own form: paths in byte order.
std::string snapshotOf(int seq, int upTo) {
  std::vector<std::string> members;
  for (int s = 1; s <= upTo; ++s) members.push_back("\"n/" + std::to_string(s) + "\":" + std::to_string(s));
  // Sorted as text, so n/10 comes before n/2. The closing quote is part of what is compared and
  // sorts before digits, which keeps n/1 ahead of n/10.
  std::sort(members.begin(), members.end());
  std::string docs;
  for (const auto& m : members) docs += (docs.empty() ? "" : ",") + m;
  return "{\"_seq\":" + std::to_string(seq) + ",\"docs\":{" + docs + "}}";
}

// The store together with what the log said while it was being opened.
struct Opened {
  std::unique_ptr<store::DB> db;
  std::string log;
};

Opened open(const TempDir& dir) {
  openLog(dir.str());
  Opened o;
  Status s = store::openDB(dir.str(), nullptr, o.db);
  EXPECT_TRUE(s.ok()) << s.message();
  // The log is closed before it is read, so its text is complete. What the store does afterwards
  // is not in Opened::log.
  closeLog();
  o.log = readFile(dir.path() / "zelvano.log");
  return o;
}

// A signed number, to compare with the plain int counts of the cases.
int count(const store::DB& db) { return static_cast<int>(db.docs().size()); }

TEST(Recovery, SnapshotPlusNewerJournalLines) {
  TempDir dir;
  writeJournal(dir.path(), 1, 125, 30);  // five daily files
  writeFile(dir.path() / "datos.json", snapshotOf(120, 120));
  Opened o = open(dir);
  EXPECT_EQ(o.db->seq(), 125u);
  EXPECT_EQ(count(*o.db), 125);
  EXPECT_NE(o.log.find("recuperados 5 cambios del diario\n"), std::string::npos) << o.log;
  // The replayed lines are saved when the pacing of saves says so, not at start.
  EXPECT_EQ(readFile(dir.path() / "datos.json").substr(0, 12), "{\"_seq\":120,");
  // Had the replay not marked the store as changed, this flush would leave the file at 120.
  o.db->flush();
  EXPECT_EQ(readFile(dir.path() / "datos.json").substr(0, 12), "{\"_seq\":125,");
}

TEST(Recovery, NothingReplayedMeansNoSave) {
  TempDir dir;
  writeJournal(dir.path(), 1, 4, 30);
  writeFile(dir.path() / "datos.json", snapshotOf(4, 4));
  auto before = fs::last_write_time(dir.path() / "datos.json");
  Opened o = open(dir);
  EXPECT_EQ(o.db->seq(), 4u);
  // The flush has nothing to save, so the file must keep its old write time; compare the test
  // above, where five replayed lines make it write.
  o.db->flush();
  EXPECT_EQ(fs::last_write_time(dir.path() / "datos.json"), before);
}

TEST(Recovery, JournalFilesReplayInTheOrderOfTheirNumbers) {
  // The clock went back a day: later numbers landed in a file named earlier.
  TempDir dir;
  writeFile(dir.path() / "datos.json", snapshotOf(2, 2));
  fs::create_directories(dir.path() / "diario");
  writeFile(dir.path() / "diario" / "2025-01-05.jsonl",
            line(1, "n/1", "1") + line(2, "n/2", "2") + line(3, "n/3", "3") + line(4, "x/1", "\"old\""));
  writeFile(dir.path() / "diario" / "2000-01-01.jsonl", line(5, "n/5", "5") + line(6, "x/1", "\"new\""));
  writeFile(dir.path() / "diario" / "1999-12-31.jsonl", line(1, "n/1", "1"));  // wholly older: passed by
  Opened o = open(dir);
  EXPECT_EQ(o.db->seq(), 6u);
  // n/1, n/2, n/3, n/5 and x/1; the last was written twice.
  EXPECT_EQ(count(*o.db), 5);
  EXPECT_EQ(o.db->get("x/1")->bytes, "\"new\"");
  EXPECT_NE(o.log.find("recuperados 4 cambios del diario"), std::string::npos) << o.log;
}

TEST(Recovery, BatchLinesReplayEveryMemberUnderOneNumber) {
  TempDir dir;
  writeJournal(dir.path(), 1, 2, 30);
  std::string day = readFile(dir.path() / "diario" / "2025-01-01.jsonl");
  day += "{\"seq\":3,\"t\":\"2025-01-01T10:00:00-03:00\",\"op\":\"batch\",\"ops\":["
         "{\"op\":\"update\",\"path\":\"n/1\",\"data\":{\"x\":1}},"
         "{\"op\":\"set\",\"path\":\"s/1\",\"data\":{\"a\":1}},"
         "{\"op\":\"update\",\"path\":\"s/1\",\"data\":{\"b\":2}},"
         "{\"op\":\"delete\",\"path\":\"n/2\"}]}\n";
  day += line(4, "n/4", "4");
  writeFile(dir.path() / "diario" / "2025-01-01.jsonl", day);
  Opened o = open(dir);
  // The four members of the batch share number 3, so the line after it is 4.
  EXPECT_EQ(o.db->seq(), 4u);
  // The update in the batch adds to the document that the member before it created, so the members
  // must be applied in their order.
  EXPECT_EQ(o.db->get("s/1")->bytes, R"({"a":1,"b":2})");
  EXPECT_EQ(o.db->get("n/1")->bytes, "1");  // an update of a number leaves it as it is
  EXPECT_EQ(o.db->get("n/2"), nullptr);
  EXPECT_EQ(count(*o.db), 3);
}

TEST(Recovery, MatrixOfDamage) {
  // prepare builds the folder; the other fields say what opening it must give. An empty logHas is
  // found in any text, so it asks nothing of the log. setAside tells whether a copy named
  // datos.json.dañado- is expected.
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> prepare;
    std::uint64_t seq;
    int docs;
    const char* logHas;
    bool setAside;
  } cases[] = {
      {"snapshot missing, backups present",
       [](const fs::path& d) {
         // The newer backup holds up to 8, and the journal supplies 9 and 10 on top of it.
         fs::create_directories(d / "backups");
         writeFile(d / "backups" / "datos-2025-01-01.json", snapshotOf(2, 2));
         writeFile(d / "backups" / "datos-2025-01-02.json", snapshotOf(8, 8));
         writeJournal(d, 1, 10, 100);
       },
       10, 10, "datos.json no existía: se restauró el respaldo datos-2025-01-02.json", false},
      {"snapshot missing, newest backup damaged",
       [](const fs::path& d) {
         // The newest backup is cut off and must be passed over for the older one, which holds up
         // to 4. There is no journal, so the store ends there.
         fs::create_directories(d / "backups");
         writeFile(d / "backups" / "datos-2025-01-01.json", snapshotOf(4, 4));
         writeFile(d / "backups" / "datos-2025-01-02.json", "{\"_seq\":8,\"do");
       },
       4, 4, "se restauró el respaldo datos-2025-01-01.json", false},
      {"snapshot missing, no backups: rebuilt from the journal",
       [](const fs::path& d) { writeJournal(d, 1, 40, 7); }, 40, 40, "recuperados 40", false},
      {"snapshot cut off",
       [](const fs::path& d) {
         writeFile(d / "datos.json", snapshotOf(9, 9).substr(0, 30));
         fs::create_directories(d / "backups");
         writeFile(d / "backups" / "datos-2025-01-01.json", snapshotOf(5, 5));
         writeJournal(d, 1, 9, 100);
       },
       9, 9, "recuperados 4", true},
      {"snapshot of literal null",
       [](const fs::path& d) { writeFile(d / "datos.json", "null"); }, 0, 0, "", true},
      {"old-style snapshot",
       [](const fs::path& d) { writeFile(d / "datos.json", R"({"a/1":{"x":1},"a/2":[2]})"); }, 0, 2, "",
       false},
      {"snapshot newer than part of the journal",
       [](const fs::path& d) {
         // Three files of two lines, all of them covered by the snapshot: nothing is applied and
         // nothing added.
         writeJournal(d, 1, 6, 2);
         writeFile(d / "datos.json", snapshotOf(6, 6));
       },
       6, 6, "", false},
      {"journal lines up to the snapshot's seq are passed by whatever their shape",
       [](const fs::path& d) {
         writeFile(d / "datos.json", snapshotOf(5, 5));
         fs::create_directories(d / "diario");
         writeFile(d / "diario" / "2025-01-01.jsonl",
                   line(3, "old/3", "3") +
                       "{\"op\":\"set\",\"path\":\"old/4\",\"seq\":4,\"data\":4}\n"
                       "{\"seq\":5.0,\"op\":\"set\",\"path\":\"old/5\"}\n"
                       "{\"seq\":2,\"t\":\"x\",\"op\":\"set\",\"pa\n"
                       "{\"op\":\"set\",\"path\":\"n/6\",\"seq\":6,\"data\":6}\n" +
                       line(7, "n/7", "7"));
       },
       7, 7, "recuperados 2", false},
      {"bad line in the middle of a journal file",
       [](const fs::path& d) {
         fs::create_directories(d / "diario");
         // The torn line loses number 2 alone: 3 and 4 are still applied, which leaves three
         // documents and a last number of 4. The blank line between them is no error.
         writeFile(d / "diario" / "2025-01-01.jsonl",
                   line(1, "n/1", "1") + "{\"seq\":2,\"t\":\"x\",\"op\":\"set\",\"pa\n" + line(3, "n/3", "3") +
                       "\r\n" + line(4, "n/4", "4"));
       },
       4, 3, "recuperados 3", false},
      {"a journal line over 8 MiB is still applied, and so is what follows",
       [](const fs::path& d) {
         fs::create_directories(d / "diario");
         // Nine MiB of data in one line, with a short line after it to show that reading goes on
         // at the right place.
         std::string big = "\"" + std::string(9 * 1024 * 1024, 'z') + "\"";
         writeFile(d / "diario" / "2025-01-01.jsonl", line(1, "big/1", big) + line(2, "n/2", "2"));
       },
       2, 2, "recuperados 2", false},
      {"torn last line after a crash",
       [](const fs::path& d) {
         fs::create_directories(d / "diario");
         writeFile(d / "diario" / "2025-01-01.jsonl", line(1, "n/1", "1") + line(2, "n/2", "2").substr(0, 20));
       },
       1, 1, "recuperados 1", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    c.prepare(dir.path());
    Opened o = open(dir);
    EXPECT_EQ(o.db->seq(), c.seq);
    EXPECT_EQ(count(*o.db), c.docs);
    EXPECT_NE(o.log.find(c.logHas), std::string::npos) << o.log;
    bool asideFound = false;
    for (const auto& e : fs::directory_iterator(dir.path()))
      asideFound |= e.path().filename().string().starts_with("datos.json.dañado-");
    EXPECT_EQ(asideFound, c.setAside);
    // Whatever happened, the store now works and its snapshot decodes.
    EXPECT_FALSE(o.db->apply("set", "after/1", nullptr));
    // Saves the new document, so the opening below finds a sound snapshot even where the first one
    // was damaged.
    o.db->flush();
    std::unique_ptr<store::DB> again;
    ASSERT_TRUE(store::openDB(dir.str(), nullptr, again).ok());
    // The apply took the number right after the recovered one, and the second opening finds it
    // again.
    EXPECT_EQ(again->seq(), c.seq + 1);
  }
}

TEST(Recovery, ADamagedSnapshotIsNotKeptAsTheDaysBackup) {
  TempDir dir;
  writeFile(dir.path() / "datos.json", "{\"_seq\":3,\"docs\":{\"a");
  open(dir);
  // Backups are what a missing or broken snapshot is restored from, so a broken file must not
  // become the newest of them.
  EXPECT_TRUE(store::dailyBackups(dir.str()).empty());
}
}  // namespace

namespace damage {
// A journal line as the store writes it now, with its check.
std::string sealed(int seq, const std::string& path, const std::string& data) {
  // Made by the store's own writer, so the tests follow the form of the check without computing it
  // themselves.
  return store::journalLine(seq, "2025-03-05T10:00:00-03:00", "set", path, data);
}
std::string oldStyle(int seq, const std::string& path, const std::string& data) { return line(seq, path, data); }

// Lines 1..n setting "n/<seq>", in one file.
std::string day(int n, std::string (*form)(int, const std::string&, const std::string&)) {
  // form picks the kind of line, sealed or oldStyle; both take the same arguments, so a case can
  // be written in either form.
  std::string text;
  for (int s = 1; s <= n; ++s) text += form(s, "n/" + std::to_string(s), std::to_string(s));
  return text;
}
std::string replaceOnce(std::string text, const std::string& from, const std::string& to) {
  std::size_t at = text.find(from);
  // A text that is not found fails the test; otherwise a case would go on with an undamaged
  // journal and prove nothing.
  EXPECT_NE(at, std::string::npos) << from;
  return at == std::string::npos ? text : text.replace(at, from.size(), to);
}
}  // namespace damage

// A damaged line never hides the good ones after it: each case keeps every
// good line, sets the damaged file aside as a copy and tells what it found.
TEST(Recovery, ADamagedJournalIsNeverMisread) {
  using namespace damage;
  // The check decides between the two counts. With 150 changed to 250, an old line still parses
  // but stands between 149 and 151, so it is applied in its place and counted as misplaced: 300
  // documents. A checked line no longer matches its check, so it is passed by and counted as
  // unreadable: 299 documents, without n/150.
  struct Case {
    const char* name;
    int snapshotSeq;  // the snapshot holds n/1..n/snapshotSeq (0: no snapshot)
    std::string journal;
    std::uint64_t seq;
    int docs;
    std::size_t unreadable, misplaced;  // in the report (0, 0: none)
    const char* missing;                // a document that must be absent ("" for none)
  } cases[] = {
      {"a changed digit in a line written before checks", 0,
       replaceOnce(day(300, oldStyle), "{\"seq\":150,", "{\"seq\":250,"), 300, 300, 0, 1, ""},
      {"a lowered number in a line written before checks", 0,
       replaceOnce(day(300, oldStyle), "{\"seq\":150,", "{\"seq\":120,"), 300, 300, 0, 1, ""},
      {"a changed digit in a checked line: passed by, the rest applied", 0,
       replaceOnce(day(300, sealed), "{\"seq\":150,", "{\"seq\":250,"), 300, 299, 1, 0, "n/150"},
      {"a damaged byte in the middle of a checked line", 0,
       replaceOnce(day(300, sealed), "\"n/100\",\"data\":100", "\"n/100\",\"data\":900"), 300, 299, 1, 0,
       "n/100"},
      {"an invalid line in the middle", 0,
       replaceOnce(day(20, sealed), sealed(10, "n/10", "10"), "\x01garbage\x7f{\n"), 20, 19, 1, 0, "n/10"},
      {"a torn last line", 0, day(10, sealed) + sealed(11, "n/11", "11").substr(0, 30), 10, 10, 1, 0, "n/11"},
      {"lines before checks, then checked ones in the same file", 0,
       day(5, oldStyle) + sealed(6, "n/6", "6") + sealed(7, "n/7", "7"), 7, 7, 0, 0, ""},
      {"damage among lines the snapshot holds was met by an earlier start", 200,
       replaceOnce(day(300, sealed), "\"n/100\",\"data\":100", "\"n/100\",\"data\":900"), 300, 300, 0, 0, ""},
      {"a changed number just past the snapshot", 100,
       replaceOnce(day(300, oldStyle), "{\"seq\":101,", "{\"seq\":111,"), 300, 300, 0, 1, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    fs::create_directories(dir.path() / "diario");
    writeFile(dir.path() / "diario" / "2025-03-05.jsonl", c.journal);
    if (c.snapshotSeq > 0) writeFile(dir.path() / "datos.json", snapshotOf(c.snapshotSeq, c.snapshotSeq));
    Opened o = open(dir);
    EXPECT_EQ(o.db->seq(), c.seq);
    EXPECT_EQ(count(*o.db), c.docs);
    // Tests the first character, so an empty text skips the check.
    if (*c.missing) EXPECT_EQ(o.db->get(c.missing), nullptr);
    const auto& files = o.db->replayReport().files;
    std::vector<std::string> copies;
    for (const auto& e : fs::directory_iterator(dir.path() / "diario"))
      if (e.path().filename().string().starts_with("2025-03-05.jsonl.dañado-")) copies.push_back(e.path().string());
    if (c.unreadable + c.misplaced == 0) {
      EXPECT_TRUE(files.empty());
      EXPECT_TRUE(copies.empty());
      EXPECT_EQ(o.log.find("diario dañado:"), std::string::npos) << o.log;
    } else {
      // Must stop the test when there is no entry, because files[0] is read next.
      ASSERT_EQ(files.size(), 1u);
      EXPECT_EQ(files[0].unreadable, c.unreadable);
      EXPECT_EQ(files[0].misplaced, c.misplaced);
      ASSERT_EQ(copies.size(), 1u);
      // The copy must hold the damaged bytes too, so that nothing is lost if the journal is
      // changed later.
      EXPECT_EQ(readFile(copies[0]), c.journal);  // the file as it was found
      EXPECT_NE(o.log.find("diario dañado: 2025-03-05.jsonl"), std::string::npos) << o.log;
      const std::string notice = store::damageNotice(files[0]);
      const std::size_t total = c.unreadable + c.misplaced;
      // Matches "línea" without its ending, so both the singular and the plural form pass.
      EXPECT_NE(notice.find("2025-03-05.jsonl tenía " + std::to_string(total) + " línea"), std::string::npos)
          << notice;
      EXPECT_NE(notice.find(fs::path(copies[0]).filename().string()), std::string::npos) << notice;
    }
    // The store goes on numbering after the last good line, and a second
    // start finds the same documents.
    EXPECT_FALSE(o.db->apply("set", "after/1", nullptr));
    EXPECT_EQ(o.db->seq(), c.seq + 1);
    std::unique_ptr<store::DB> again;
    ASSERT_TRUE(store::openDB(dir.str(), nullptr, again).ok());
    EXPECT_EQ(again->seq(), c.seq + 1);
    // The damage must not cost more on a second start: the same documents plus after/1, also where
    // a line had been passed by.
    EXPECT_EQ(count(*again), c.docs + 1);
  }
}

TEST(Recovery, JournalLinesCarryACheckOfTheirOwnBytes) {
  const std::string one = store::journalLine(7, "2025-03-05T10:00:00-03:00", "set", "a/1", R"({"x":1})");
  // The last 17 characters are the check: ,"c":" is six, then eight hex digits, a quote, a brace
  // and the line end. The closing brace belongs to that part, so the text compared here lacks it.
  EXPECT_EQ(one.substr(0, one.size() - 17),
            R"({"seq":7,"t":"2025-03-05T10:00:00-03:00","op":"set","path":"a/1","data":{"x":1})");
  EXPECT_TRUE(std::regex_match(one.substr(one.size() - 17), std::regex(R"(,"c":"[0-9a-f]{8}"\}\n)"))) << one;
  std::string scratch;
  std::string_view body;
  // The line is passed without its line end. The body is the line with the check taken out and the
  // brace closed again, which is no single stretch of the line; scratch is there to hold such a
  // text and so has to live as long as body.
  EXPECT_EQ(store::checkJournalLine(std::string_view(one).substr(0, one.size() - 1), scratch, body),
            store::LineCheck::Good);
  EXPECT_EQ(body, R"({"seq":7,"t":"2025-03-05T10:00:00-03:00","op":"set","path":"a/1","data":{"x":1}})");
  const std::string batch = store::batchJournalLine(8, "2025-03-05T10:00:00-03:00", R"([{"op":"delete","path":"a/1"}])");
  EXPECT_EQ(store::checkJournalLine(std::string_view(batch).substr(0, batch.size() - 1)), store::LineCheck::Good);
  // Any single changed byte is found.
  for (std::size_t i = 0; i + 1 < one.size(); ++i) {
    std::string bad = one.substr(0, one.size() - 1);
    // Flipping one bit changes the byte whatever it was. The bytes of the check itself have their
    // turn too, and there the line may no longer look checked at all, so the test asks for
    // anything but Good.
    bad[i] = static_cast<char>(bad[i] ^ 0x04);
    EXPECT_NE(store::checkJournalLine(bad), store::LineCheck::Good) << i;
  }
  // A line without a check is told apart from a damaged one, because journals may still hold such
  // lines and they have to be applied.
  EXPECT_EQ(store::checkJournalLine(R"({"seq":1,"op":"set","path":"a"})"), store::LineCheck::Unsealed);
}
