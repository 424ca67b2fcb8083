#pragma once
// Local-time texts used by the log, the journal and file names. All take the
// instant as milliseconds since the Unix epoch so tests can pin it.
#include <cstdint>
#include <string>

std::int64_t nowUnixMillis();
// "2025/03/05 14:07:09"
std::string logStamp(std::int64_t unixMillis);
// "2025-03-05T14:07:09-03:00" (RFC 3339, whole seconds; "Z" for UTC).
std::string rfc3339Local(std::int64_t unixMillis);
// "2025-03-05"
std::string localDay(std::int64_t unixMillis);
// "20250305-140709"
std::string compactStamp(std::int64_t unixMillis);
// "2025-03-05T17:07:09.123Z": the instant in UTC, as the records keep instants.
std::string isoUtc(std::int64_t unixMillis);
