#pragma once
// The instant a local calendar day begins on this PC, for reading records by
// the shop's days: "2025-03-05" → Unix milliseconds of its local midnight.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Nothing when the text is not a day (year-month-day, digits as written).
std::optional<std::int64_t> localDayStart(std::string_view day);
// The day after, as text: "2025-02-28" → "2025-03-01".
std::string nextDay(std::string_view day);
