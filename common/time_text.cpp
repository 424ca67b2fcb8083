/*
 * Turns Unix milliseconds into text. The local formats share one path: local() reduces the time to
 * whole seconds and gets the zone's fields from the platform, then format() runs strftime over
 * them. isoUtc needs no zone, works through std::chrono alone and keeps the milliseconds that the
 * others drop.
 */
#include "common/time_text.h"

#include <chrono>
#include <cstdio>
#include <ctime>

#include "platform/platform.h"

namespace {
platform::LocalTime local(std::int64_t unixMillis) {
  std::int64_t secs = unixMillis / 1000;
  // Division truncates toward zero, so a negative time with a remainder steps back: -1 ms belongs
  // to second -1, not 0.
  if (unixMillis < 0 && unixMillis % 1000 != 0) secs -= 1;
  return platform::localTime(secs);
}

std::tm localTm(std::int64_t unixMillis) { return local(unixMillis).tm; }

std::string format(const char* pattern, const std::tm& tm) {
  char buf[64];
  // strftime returns 0 when the text does not fit, which gives an empty string.
  size_t n = std::strftime(buf, sizeof buf, pattern, &tm);
  return std::string(buf, n);
}
}  // namespace

std::int64_t nowUnixMillis() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

std::string logStamp(std::int64_t unixMillis) { return format("%Y/%m/%d %H:%M:%S", localTm(unixMillis)); }

std::string localDay(std::int64_t unixMillis) { return format("%Y-%m-%d", localTm(unixMillis)); }

std::string compactStamp(std::int64_t unixMillis) { return format("%Y%m%d-%H%M%S", localTm(unixMillis)); }

std::string rfc3339Local(std::int64_t unixMillis) {
  platform::LocalTime lt = local(unixMillis);
  std::string text = format("%Y-%m-%dT%H:%M:%S", lt.tm);
  long offset = lt.utcOffsetSeconds;
  if (offset == 0) return text + "Z";
  // The sign is taken off first so that / and % work on a positive number: -10800 seconds prints
  // as "-03:00".
  char sign = offset < 0 ? '-' : '+';
  if (offset < 0) offset = -offset;
  char zone[16];
  std::snprintf(zone, sizeof zone, "%c%02ld:%02ld", sign, offset / 3600, (offset / 60) % 60);
  return text + zone;
}

std::string isoUtc(std::int64_t unixMillis) {
  using namespace std::chrono;
  const sys_time<milliseconds> t{milliseconds(unixMillis)};
  // floor also rounds down before 1970, so the time of day is never negative: -1 ms gives
  // 1969-12-31T23:59:59.999Z.
  const sys_days day = floor<days>(t);
  const year_month_day ymd{day};
  const hh_mm_ss<milliseconds> time{t - day};
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02u-%02uT%02d:%02d:%02d.%03dZ",
                static_cast<int>(ymd.year()), static_cast<unsigned>(ymd.month()),
                static_cast<unsigned>(ymd.day()), static_cast<int>(time.hours().count()),
                static_cast<int>(time.minutes().count()), static_cast<int>(time.seconds().count()),
                static_cast<int>(time.subseconds().count()));
  return buf;
}
