/*
 * Converts both ways through a day count that starts on 1 March of year 0, which puts the leap day
 * at the end of a year and leaves the month lengths regular.
 */
#pragma once
// Calendar dates from day counts and back (proleptic Gregorian, days since
// 1970-01-01), without the C library's zone-dependent calls.
#include <cstdint>

namespace civil {

// Rounds toward minus infinity where / truncates: floorDiv(-1, 7) is -1, not 0.
inline std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
  std::int64_t q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

inline void fromDays(std::int64_t days, int& year, int& month, int& day) {
  days += 719468;
  const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const int doe = static_cast<int>(days - era * 146097);
  const int yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int mp = (5 * doy + 2) / 153;
  day = doy - (153 * mp + 2) / 5 + 1;
  month = mp < 10 ? mp + 3 : mp - 9;
  // March-based months 10 and 11 are January and February, which belong to the next calendar year.
  year = static_cast<int>(yoe + era * 400) + (month <= 2);
}

inline std::int64_t toDays(int y, int m, int d) {
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int yoe = y - static_cast<int>(era * 400);
  const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

}  // namespace civil
