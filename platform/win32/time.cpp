// Windows side: local time. Through the Win32 time-zone rules of each year
// rather than the C runtime, which reads a TZ variable in its own format.
#include <windows.h>

#include "platform/platform.h"

namespace platform {
namespace {
// Days since 1970-01-01 of a civil date (proleptic Gregorian calendar).
std::int64_t daysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

constexpr std::int64_t kFileTimeUnixEpoch = 116444736000000000LL;  // 1970 in 100 ns since 1601
}  // namespace

LocalTime localTime(std::int64_t unixSeconds) {
  LocalTime lt;
  std::int64_t ticks = unixSeconds * 10000000LL + kFileTimeUnixEpoch;
  FILETIME ft{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
  SYSTEMTIME utc{}, local{};
  DYNAMIC_TIME_ZONE_INFORMATION dynamicZone{};
  TIME_ZONE_INFORMATION zone{};
  // The zone's rules of that year: daylight saving time has come and gone.
  bool converted = FileTimeToSystemTime(&ft, &utc) &&
                   GetDynamicTimeZoneInformation(&dynamicZone) != TIME_ZONE_ID_INVALID &&
                   GetTimeZoneInformationForYear(utc.wYear, &dynamicZone, &zone) &&
                   SystemTimeToTzSpecificLocalTime(&zone, &utc, &local);
  if (!converted) local = utc;
  std::int64_t localDays = daysFromCivil(local.wYear, local.wMonth, local.wDay);
  std::int64_t localSeconds =
      localDays * 86400 + local.wHour * 3600 + local.wMinute * 60 + local.wSecond;
  lt.utcOffsetSeconds = static_cast<long>(localSeconds - unixSeconds);
  lt.tm.tm_year = local.wYear - 1900;
  lt.tm.tm_mon = local.wMonth - 1;
  lt.tm.tm_mday = local.wDay;
  lt.tm.tm_hour = local.wHour;
  lt.tm.tm_min = local.wMinute;
  lt.tm.tm_sec = local.wSecond;
  lt.tm.tm_wday = local.wDayOfWeek;
  lt.tm.tm_yday = static_cast<int>(localDays - daysFromCivil(local.wYear, 1, 1));
  lt.tm.tm_isdst = converted && lt.utcOffsetSeconds != -zone.Bias * 60L ? 1 : 0;
  return lt;
}

}  // namespace platform
