#pragma once
// Dates and times of the export cells. Sales carry an instant and take their
// day from the PC's time zone; other records carry their own day text.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace exports {

// Seconds since the Unix epoch (rounded down) of an RFC 3339 timestamp such
// as 2025-03-14T18:05:09.123Z or 2025-03-14T15:05:09-03:00; nothing when the
// text is not one (out-of-range fields included).
std::optional<std::int64_t> parseRfc3339(std::string_view text);

struct LocalStamp {
  std::string month;     // 2025-03
  std::string day;       // 2025-03-05
  std::string cellDate;  // 05/03/2025
  std::string cellTime;  // 14:07
};

// Instants in the PC's local time zone. The zone's offset from UTC is asked
// of the system once per hour of UTC time (twice, to notice a change of offset
// inside that hour), so a year of sales in time order costs a few thousand
// look-ups instead of one per sale.
class LocalDates {
 public:
  const LocalStamp& at(std::int64_t unixSeconds);

 private:
  std::int64_t hour_ = 0;
  bool known_ = false;
  bool uniform_ = false;  // one offset for the whole hour
  long offset_ = 0;
  LocalStamp stamp_;
};

// "DD/MM/YYYY" from a stored "YYYY-MM-DD..." text by position alone; the text
// must hold at least 10 bytes.
std::string rearrangedDate(std::string_view date);

// A stored day ("2025-03-10") in the form of the other date cells
// ("10/03/2025"); any other text (empty, a partial date) stays as it is.
std::string dayCell(std::string_view text);

}  // namespace exports
