/*
 * Runs the backup functions against real files in temporary data folders and checks which copies
 * exist afterwards. The time is passed in, so names and ages don't depend on the day of the run.
 * The tests build the backups folder themselves, fill it with older copies, call the store, and
 * then compare the names left. Copies made on request, daily copies and copies made before an
 * upgrade share that folder, so several checks make sure that pruning one kind leaves the others
 * alone.
 */
#include "store/backups.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <regex>

#include "../support/temp_dir.h"

namespace {
namespace fs = std::filesystem;
constexpr std::int64_t kNow = 1741194429000;  // 2025-03-05 17:07:09 UTC

// Sorted because a directory iterator gives no fixed order; subfolders are listed along with
// files.
std::vector<std::string> names(const fs::path& dir) {
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename().string());
  std::sort(out.begin(), out.end());
  return out;
}

// One character becomes one dash however many bytes it takes: "€" is three bytes in UTF-8 and
// gives a single "-". An empty reason turns into "manual", and a long one is cut to 40 characters.
TEST(Backups, ReasonsBecomeSafeFileNameParts) {
  const std::pair<std::string, std::string> cases[] = {
      {"borrar-datos", "borrar-datos"}, {"", "manual"},          {"a b", "a-b"},
      {"señal", "se-al"},             {"../../etc", "------etc"}, {"x/y\\z", "x-y-z"},
      {"Año2025", "A-o2025"},         {"€", "-"},
      {std::string(5000, 'x'), std::string(40, 'x')},
  };
  for (const auto& [in, want] : cases) EXPECT_EQ(store::cleanReason(in), want) << in;
}

TEST(Backups, CopiesOnRequestKeepTheNewestTenOfTheirReason) {
  TempDir dir;
  const fs::path b = dir.path() / "backups";
  fs::create_directories(b);
  // Twelve copies, dated the 10th to the 21st, so keeping ten has to drop exactly the 10th and the
  // 11th.
  for (int i = 10; i < 22; ++i)
    writeFile(b / ("antes-de-manual-202401" + std::to_string(i) + "-000000.json"), "{}");
  // Names that must survive. The second one also begins with "antes-de-manual-", so matching by
  // prefix alone would count it among the manual copies.
  const std::string others[] = {"antes-de-borrar-datos-20240101-000000.json",
                                "antes-de-manual-x-20240101-000000.json",
                                "antes-de-actualizar-1.0-a-2.0.0-20240101-000000.json",
                                "datos-2024-01-01.json"};
  for (const std::string& name : others) writeFile(b / name, "{}");
  // The empty reason stands for "manual" here as well, as the files it removes show.
  store::pruneRequestedBackups(dir.str(), "", store::kRequestedBackupsKept);
  EXPECT_FALSE(fs::exists(b / "antes-de-manual-20240110-000000.json"));
  EXPECT_FALSE(fs::exists(b / "antes-de-manual-20240111-000000.json"));
  EXPECT_TRUE(fs::exists(b / "antes-de-manual-20240112-000000.json"));
  EXPECT_EQ(names(b).size(), 10u + std::size(others));
  for (const std::string& name : others) EXPECT_TRUE(fs::exists(b / name)) << name;
}

TEST(Backups, DailyCopyOncePerDayAndPrunedToThirty) {
  TempDir dir;
  fs::create_directories(dir.path() / "backups");
  // Gives 31 different dates: d = 1 is 01-02, d = 27 is 01-28, d = 28 is 02-01 and d = 31 is
  // 02-04. Today's copy makes 32, so two have to go.
  for (int d = 1; d <= 31; ++d) {
    char name[40];
    std::snprintf(name, sizeof name, "datos-2024-%02d-%02d.json", 1 + d / 28, 1 + d % 28);
    writeFile(dir.path() / "backups" / name, "{\"_seq\":1}");
  }
  writeFile(dir.path() / "backups" / "antes-de-manual-20240101-000000.json", "{}");
  writeFile(dir.path() / "backups" / "antes-de-actualizar-1.0-a-2.0.0-20240101-000000.json", "{}");

  // The copy is a second name for the file first, made a file of its own later.
  std::vector<std::function<void()>> later;
  // Holds the deferred work back, so the test can look at the copy both before and after it has
  // run.
  auto runLater = [&later](std::function<void()> task) { later.push_back(std::move(task)); };
  writeFile(dir.path() / "datos.json", "{\"_seq\":7,\"docs\":{}}");
  store::takeDailyBackup(dir.str(), 20, kNow, runLater);
  // Saving through a rename matters: the copy shares the old file's content, and writing into
  // datos.json in place would change the copy too.
  writeFile(dir.path() / "datos.json.tmp", "{\"_seq\":8,\"docs\":{}}");
  fs::rename(dir.path() / "datos.json.tmp", dir.path() / "datos.json");  // a save replaces the file
  store::takeDailyBackup(dir.str(), 20, kNow, runLater);  // second start that day
  // The second call found today's copy and queued nothing.
  ASSERT_EQ(later.size(), 1u);
  auto daily = store::dailyBackups(dir.str());
  ASSERT_EQ(daily.size(), 30u);
  EXPECT_EQ(fs::path(daily.back()).filename(), store::dailyBackupName(kNow));
  EXPECT_EQ(readFile(daily.back()), "{\"_seq\":7,\"docs\":{}}");
  later[0]();
  EXPECT_EQ(fs::hard_link_count(daily.back()), 1u);
  EXPECT_EQ(readFile(daily.back()), "{\"_seq\":7,\"docs\":{}}");
  EXPECT_EQ(store::latestBackup(dir.str()), daily.back());
  EXPECT_FALSE(fs::exists(dir.path() / "backups" / "datos-2024-01-02.json"));  // the two oldest went
  EXPECT_TRUE(fs::exists(dir.path() / "backups" / "antes-de-manual-20240101-000000.json"));
  EXPECT_TRUE(fs::exists(dir.path() / "backups" / "antes-de-actualizar-1.0-a-2.0.0-20240101-000000.json"));

  TempDir small;
  fs::create_directories(small.path() / "backups");
  writeFile(small.path() / "datos.json", "{}");
  // The number passed matches the file's length in bytes, 20 above and 2 here. A bare "{}" holds
  // nothing worth a daily copy.
  store::takeDailyBackup(small.str(), 2, kNow, runLater);
  EXPECT_TRUE(store::dailyBackups(small.str()).empty());
}

TEST(Backups, UpgradeCopiesDataAndTheNewestSevenJournalsOnce) {
  TempDir dir;
  fs::create_directories(dir.path() / "backups");
  fs::create_directories(dir.path() / "diario");
  writeFile(dir.path() / "datos.json", "{\"_seq\":3,\"docs\":{}}");
  // The space and the line feed must be trimmed, or they would end up in the backup's name.
  writeFile(dir.path() / "version.txt", " 1.9.1\n");
  for (int d = 1; d <= 9; ++d)
    writeFile(dir.path() / "diario" / ("2025-02-0" + std::to_string(d) + ".jsonl"), "x");

  store::backupBeforeUpgrade(dir.str(), kNow);
  auto made = names(dir.path() / "backups");
  ASSERT_EQ(made.size(), 2u);  // "<base>-diario" sorts before "<base>.json"
  EXPECT_TRUE(std::regex_match(made[1], std::regex(R"(antes-de-actualizar-1\.9\.1-a-2\.0\.0-\d{8}-\d{6}\.json)")))
      << made[1];
  // Five characters are cut for ".json".
  EXPECT_EQ(made[0], made[1].substr(0, made[1].size() - 5) + "-diario");
  auto journals = names(dir.path() / "backups" / made[0]);
  EXPECT_EQ(journals, (std::vector<std::string>{"2025-02-03.jsonl", "2025-02-04.jsonl", "2025-02-05.jsonl",
                                                "2025-02-06.jsonl", "2025-02-07.jsonl", "2025-02-08.jsonl",
                                                "2025-02-09.jsonl"}));
  // The rewritten version is what makes the next start skip the backup.
  EXPECT_EQ(readFile(dir.path() / "version.txt"), "2.0.0");

  // Five seconds later a second backup would get another name, so it would show as an extra entry
  // and not hide by overwriting the first.
  store::backupBeforeUpgrade(dir.str(), kNow + 5000);  // the next start does nothing
  EXPECT_EQ(names(dir.path() / "backups").size(), 2u);
}

// No journal folder exists here, so the data file is the only thing copied.
TEST(Backups, UpgradeWithoutVersionFileSaysAnterior) {
  TempDir dir;
  fs::create_directories(dir.path() / "backups");
  writeFile(dir.path() / "datos.json", "{\"_seq\":0,\"docs\":{}}");
  store::backupBeforeUpgrade(dir.str(), kNow);
  auto made = names(dir.path() / "backups");
  ASSERT_EQ(made.size(), 1u);
  EXPECT_TRUE(made[0].starts_with("antes-de-actualizar-anterior-a-2.0.0-")) << made[0];

  TempDir fresh;  // a new, empty data folder only gets version.txt
  fs::create_directories(fresh.path() / "backups");
  store::backupBeforeUpgrade(fresh.str(), kNow);
  EXPECT_TRUE(names(fresh.path() / "backups").empty());
  EXPECT_EQ(readFile(fresh.path() / "version.txt"), "2.0.0");
}
}  // namespace
