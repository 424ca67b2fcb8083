// When exports run, with a scheduler the test drives by hand.
#include "export/exporter.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {
using namespace std::chrono_literals;

struct Timer {
  std::chrono::milliseconds delay;
  std::function<void()> task;
};

class ExporterTest : public ::testing::Test {
 protected:
  std::vector<Timer> timers;
  int runs = 0;
  int running = 0;
  int mostAtOnce = 0;
  std::function<void()> duringExport;  // what happens while files are written

  std::shared_ptr<exports::Exporter> exporter = std::make_shared<exports::Exporter>(
      [this](std::chrono::milliseconds delay, std::function<void()> task) {
        timers.push_back({delay, std::move(task)});
      },
      [this] {
        ++runs;
        mostAtOnce = std::max(mostAtOnce, ++running);
        if (auto step = std::exchange(duringExport, nullptr)) step();
        --running;
      });

  void fire(std::size_t i) {
    auto task = std::move(timers.at(i).task);
    task();
  }
};

TEST_F(ExporterTest, ABurstOfChangesGivesOneExportFiveSecondsAfterTheFirst) {
  for (int i = 0; i < 100; ++i) exporter->scheduleExport();
  ASSERT_EQ(timers.size(), 1u);
  EXPECT_EQ(timers[0].delay, 5000ms);
  EXPECT_EQ(runs, 0);
  fire(0);
  EXPECT_EQ(runs, 1);
  exporter->scheduleExport();  // a later burst arms the timer again
  EXPECT_EQ(timers.size(), 2u);
}

TEST_F(ExporterTest, AChangeDuringAnExportIsExportedAgainLater) {
  exporter->scheduleExport();
  duringExport = [this] { exporter->scheduleExport(); };
  fire(0);
  EXPECT_EQ(runs, 1);
  ASSERT_EQ(timers.size(), 2u);
  EXPECT_EQ(timers[1].delay, 5000ms);
  fire(1);
  EXPECT_EQ(runs, 2);
}

TEST_F(ExporterTest, ATimerThatFiresDuringAnExportWaitsForItsEnd) {
  exporter->scheduleExport();
  duringExport = [this] {
    exporter->scheduleExport();
    fire(1);  // the second timer comes due while the first export still writes
    EXPECT_EQ(runs, 1);
  };
  fire(0);
  EXPECT_EQ(runs, 2);  // it ran right after the first one, not beside it
  EXPECT_EQ(mostAtOnce, 1);
  exporter->scheduleExport();
  EXPECT_EQ(timers.size(), 3u);
}

TEST_F(ExporterTest, TheExportAtStartRunsAtOnce) {
  exporter->exportNow();
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(timers.empty());
}
}  // namespace
