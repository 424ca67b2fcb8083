// The table that bounds the connections: deadlines, a share per address, and
// room for newcomers made by cutting the oldest unknown device, never the PC
// or an approved device.
#include "httpserver/connection_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

#include "httpserver/request_limits.h"

namespace {
using httpserver::ConnectionCaps;
using httpserver::ConnectionTable;
using Clock = ConnectionTable::Clock;

// Admits connections and records which ones were cut.
struct Harness {
  explicit Harness(ConnectionCaps caps) : table(caps) {}
  ConnectionTable table;
  std::map<int, std::unique_ptr<ConnectionTable::Slot>> slots;
  std::vector<int> cut;
  bool admit(int id, const std::string& address, bool fromPC = false) {
    auto slot = table.admit(address, fromPC, [this, id] { cut.push_back(id); });
    if (!slot) return false;
    slots[id] = std::move(slot);
    return true;
  }
};

TEST(ConnectionTable, OneAddressHoldsOnlyItsShareAndGetsItBackAsConnectionsEnd) {
  Harness h({.perAddress = 3, .open = 100, .approved = 100});
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(h.admit(i, "10.0.0.2"));
  EXPECT_FALSE(h.admit(3, "10.0.0.2"));
  EXPECT_TRUE(h.admit(4, "10.0.0.3"));  // another device is not held back
  EXPECT_TRUE(h.admit(5, "127.0.0.1", true));
  EXPECT_EQ(h.table.heldBy("10.0.0.2"), 3u);
  h.slots.erase(0);
  EXPECT_EQ(h.table.heldBy("10.0.0.2"), 2u);
  EXPECT_TRUE(h.admit(6, "10.0.0.2"));
  EXPECT_TRUE(h.cut.empty());
}

TEST(ConnectionTable, TheOldestUnknownDeviceMakesRoomNeverThePCOrAnApprovedDevice) {
  Harness h({.perAddress = 10, .open = 3, .approved = 1});
  EXPECT_TRUE(h.admit(0, "127.0.0.1", true));
  EXPECT_TRUE(h.admit(1, "10.0.0.5"));
  ASSERT_TRUE(h.slots[1]->approve());
  EXPECT_EQ(h.slots[1]->kind(), ConnectionTable::Kind::Approved);
  for (int i = 2; i < 5; ++i) EXPECT_TRUE(h.admit(i, "10.0.0." + std::to_string(10 + i)));
  EXPECT_TRUE(h.cut.empty());
  EXPECT_TRUE(h.admit(5, "10.0.0.99"));
  EXPECT_TRUE(h.admit(6, "10.0.0.98"));
  EXPECT_EQ(h.cut, (std::vector<int>{2, 3}));
  EXPECT_EQ(h.table.openCount(), 3u);
  // The approved share is full: a second approved device stays in the open pool.
  EXPECT_FALSE(h.slots[4]->approve());
  // A connection that was cut is not cut again when it is the oldest once more.
  h.slots.erase(2);
  h.slots.erase(3);
  EXPECT_TRUE(h.admit(7, "10.0.0.97"));
  EXPECT_EQ(h.cut, (std::vector<int>{2, 3, 4}));
}

TEST(ConnectionTable, ConnectionsPastTheirDeadlineAreCutOnce) {
  Harness h({});
  const auto now = Clock::now();
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(h.admit(i, i == 0 ? "127.0.0.1" : "10.0.0.2", i == 0));
  h.slots[0]->expiresAt(now - std::chrono::seconds(1));  // the PC keeps deadlines too
  h.slots[1]->expiresAt(now + std::chrono::seconds(5));
  h.slots[2]->expiresAt(now);
  h.slots[3]->expiresNever();
  h.table.cutLate(now);
  EXPECT_EQ(h.cut.size(), 2u);
  h.table.cutLate(now + std::chrono::seconds(6));
  h.table.cutLate(now + std::chrono::hours(100));
  std::sort(h.cut.begin(), h.cut.end());
  EXPECT_EQ(h.cut, (std::vector<int>{0, 1, 2}));
}

TEST(RequestLimits, OnlyAPlainChunkedCodingIsRead) {
  using httpserver::readableTransferCoding;
  EXPECT_TRUE(readableTransferCoding({}));
  EXPECT_TRUE(readableTransferCoding({"chunked"}));
  EXPECT_TRUE(readableTransferCoding({" Chunked "}));
  for (std::vector<std::string_view> refused :
       {std::vector<std::string_view>{"xchunked"}, {"gzip"}, {"gzip, chunked"}, {"chunked, chunked"},
        {"chunked", "chunked"}, {"gzip", "chunked"}, {""}, {"identity"}})
    EXPECT_FALSE(readableTransferCoding(refused)) << refused.front();
}

TEST(RequestLimits, TransferTimeGrowsWithTheBytesAtTheSlowestRate) {
  using httpserver::transferTime;
  EXPECT_EQ(transferTime(0), httpserver::kTransferGrace);
  EXPECT_EQ(transferTime(httpserver::kSlowestBytesPerSecond * 20),
            httpserver::kTransferGrace + std::chrono::seconds(20));
}
}  // namespace
