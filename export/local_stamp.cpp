/*
 * Converts date texts and instants into the texts used by the export's cells and day sums. A
 * timestamp goes through parseRfc3339 to UTC seconds, then through LocalDates::at, which applies
 * the system's zone offset and splits the result into local month, day and time. Days stored as
 * text skip the zone and only have their parts reordered. LocalDates keeps the last hour's offset
 * and a single stamp, so a returned stamp lasts until the next call.
 */
#include "export/local_stamp.h"

#include "common/civil_date.h"
#include "platform/platform.h"

namespace exports {
namespace {
// Reads `count` digits at `pos`.
bool digitsAt(std::string_view s, std::size_t pos, std::size_t count, int& out) {
  if (pos + count > s.size()) return false;
  out = 0;
  for (std::size_t i = pos; i < pos + count; ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    out = out * 10 + (s[i] - '0');
  }
  return true;
}

bool isLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// m must be 1 to 12, since it indexes the table unchecked; parseRfc3339 tests the month earlier in
// the same condition.
int daysInMonth(int y, int m) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && isLeap(y) ? 29 : days[m - 1];
}

// `count` decimal digits, the last ones of the value. Only years out of the
// range of a four-digit timestamp (before 0000 or after 9999, after the zone
// is applied) would need more, or a sign; they are written as 0000 or cut.
void putDigits(char* out, int value, int count) {
  if (value < 0) value = 0;
  for (int i = count - 1; i >= 0; --i) {
    out[i] = static_cast<char>('0' + value % 10);
    value /= 10;
  }
}

}  // namespace

std::optional<std::int64_t> parseRfc3339(std::string_view s) {
  int year, month, day, hour, minute, second;
  if (!digitsAt(s, 0, 4, year) || s.size() < 19 || s[4] != '-' || !digitsAt(s, 5, 2, month) ||
      s[7] != '-' || !digitsAt(s, 8, 2, day) || (s[10] != 'T' && s[10] != 't') ||
      !digitsAt(s, 11, 2, hour) || s[13] != ':' || !digitsAt(s, 14, 2, minute) || s[16] != ':' ||
      !digitsAt(s, 17, 2, second))
    return std::nullopt;
  // A leap second (60) is valid RFC 3339; it counts as the next second.
  if (month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month) || hour > 23 ||
      minute > 59 || second > 60)
    return std::nullopt;
  // Position 19 is just past the seconds. A fraction needs at least one digit and is then dropped,
  // which rounds the instant down.
  std::size_t i = 19;
  if (i < s.size() && s[i] == '.') {
    std::size_t start = ++i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
    if (i == start) return std::nullopt;
  }
  if (i >= s.size()) return std::nullopt;
  int offset = 0;
  if (s[i] == 'Z' || s[i] == 'z') {
    ++i;
  } else if (s[i] == '+' || s[i] == '-') {
    int oh, om;
    if (!digitsAt(s, i + 1, 2, oh) || i + 3 >= s.size() || s[i + 3] != ':' ||
        !digitsAt(s, i + 4, 2, om) || oh > 23 || om > 59)
      return std::nullopt;
    offset = (s[i] == '-' ? -1 : 1) * (oh * 3600 + om * 60);
    i += 6;
  } else {
    return std::nullopt;
  }
  if (i != s.size()) return std::nullopt;
  // The offset is local time minus UTC, hence subtracted: 15:05:09-03:00 has offset -10800 and
  // gives 18:05:09 UTC.
  return civil::toDays(year, month, day) * 86400 + hour * 3600 + minute * 60 + second - offset;
}

const LocalStamp& LocalDates::at(std::int64_t unixSeconds) {
  std::int64_t hour = civil::floorDiv(unixSeconds, 3600);
  if (!known_ || hour != hour_) {
    known_ = true;
    hour_ = hour;
    offset_ = platform::localTime(hour * 3600).utcOffsetSeconds;
    // Equal offsets at the hour's first and last second stand for the whole hour; when they
    // differ, each instant in it asks for its own.
    uniform_ = platform::localTime(hour * 3600 + 3599).utcOffsetSeconds == offset_;
  }
  long offset = uniform_ ? offset_ : platform::localTime(unixSeconds).utcOffsetSeconds;
  std::int64_t local = unixSeconds + offset;
  std::int64_t days = civil::floorDiv(local, 86400);
  // Rounding the day count down keeps this within 0..86399 for local times before 1970 too.
  int secondOfDay = static_cast<int>(local - days * 86400);
  int year, month, day;
  civil::fromDays(days, year, month, day);

  char buf[10];
  putDigits(buf, year, 4);
  buf[4] = '-';
  putDigits(buf + 5, month, 2);
  // buf is reused for all four texts; here its first seven characters are the month, before the
  // day is added.
  stamp_.month.assign(buf, 7);
  buf[7] = '-';
  putDigits(buf + 8, day, 2);
  stamp_.day.assign(buf, 10);
  putDigits(buf, day, 2);
  buf[2] = '/';
  putDigits(buf + 3, month, 2);
  buf[5] = '/';
  putDigits(buf + 6, year, 4);
  stamp_.cellDate.assign(buf, 10);
  putDigits(buf, secondOfDay / 3600, 2);
  buf[2] = ':';
  putDigits(buf + 3, secondOfDay % 3600 / 60, 2);
  stamp_.cellTime.assign(buf, 5);
  return stamp_;
}

std::string rearrangedDate(std::string_view date) {
  std::string out;
  out.reserve(10);
  out.append(date.substr(8, 2)).push_back('/');
  out.append(date.substr(5, 2)).push_back('/');
  out.append(date.substr(0, 4));
  return out;
}

std::string dayCell(std::string_view text) {
  auto digits = [&](std::size_t from, std::size_t n) {
    for (std::size_t i = from; i < from + n; ++i)
      if (text[i] < '0' || text[i] > '9') return false;
    return true;
  };
  // Digits and dashes are checked, not ranges: "2025-13-40" becomes "40/13/2025". The size test
  // comes first because the lambda indexes without a bound.
  bool isDay = text.size() == 10 && digits(0, 4) && text[4] == '-' && digits(5, 2) &&
               text[7] == '-' && digits(8, 2);
  return isDay ? rearrangedDate(text) : std::string(text);
}

}  // namespace exports
