#include "common/day_start.h"

#include <chrono>
#include <cstdio>

#include "platform/platform.h"

namespace {
std::optional<std::chrono::sys_days> parseDay(std::string_view day) {
  using namespace std::chrono;
  if (day.size() != 10 || day[4] != '-' || day[7] != '-') return std::nullopt;
  for (std::size_t i : {0u, 1u, 2u, 3u, 5u, 6u, 8u, 9u})
    if (day[i] < '0' || day[i] > '9') return std::nullopt;
  auto num = [&](std::size_t at, std::size_t len) {
    int n = 0;
    for (std::size_t i = at; i < at + len; ++i) n = n * 10 + (day[i] - '0');
    return n;
  };
  year_month_day ymd{year(num(0, 4)), month(static_cast<unsigned>(num(5, 2))),
                     std::chrono::day(static_cast<unsigned>(num(8, 2)))};
  if (!ymd.ok()) return std::nullopt;
  return sys_days(ymd);
}

long offsetAt(std::int64_t unixSeconds) { return platform::localTime(unixSeconds).utcOffsetSeconds; }
}  // namespace

std::optional<std::int64_t> localDayStart(std::string_view day) {
  auto d = parseDay(day);
  if (!d) return std::nullopt;
  const std::int64_t utcMidnight = d->time_since_epoch().count() * 86400LL;
  // The offset in force at the local midnight: a first guess from the UTC
  // midnight, then once more at the guess, which settles a change of the
  // clocks near the day's start.
  std::int64_t guess = utcMidnight - offsetAt(utcMidnight);
  guess = utcMidnight - offsetAt(guess);
  return guess * 1000;
}

std::string nextDay(std::string_view day) {
  using namespace std::chrono;
  auto d = parseDay(day);
  if (!d) return std::string(day);
  year_month_day next{*d + days(1)};
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d-%02u-%02u", static_cast<int>(next.year()),
                static_cast<unsigned>(next.month()), static_cast<unsigned>(next.day()));
  return buf;
}
