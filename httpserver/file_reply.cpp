/*
 * Builds the HTTP reply for a file already read into memory, choosing between the whole file, one
 * slice of it, or a bodiless answer. fileReply first compares the client's date with the file's,
 * and only when the file is newer, or no date could be read, does it look at the range. Dates are
 * handled in whole seconds of UTC, and httpDate's exact text also serves as the validator that
 * If-Range is compared with.
 */
#include "httpserver/file_reply.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <cstdio>

namespace httpserver {
namespace chrono = std::chrono;

namespace {
constexpr std::array<std::string_view, 7> kWeekdays = {"Sun", "Mon", "Tue", "Wed",
                                                       "Thu", "Fri", "Sat"};
constexpr std::array<std::string_view, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// A whole non-negative number filling the text.
std::optional<std::uint64_t> number(std::string_view text) {
  std::uint64_t n = 0;
  if (text.empty()) return std::nullopt;
  // from_chars takes no leading space or sign for an unsigned type, and reports overflow through
  // `ec`; the `end` test refuses trailing characters, so "12x" is no number.
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return n;
}

// Both ends are inclusive, as in the header, so a single byte has first == last.
struct ByteRange {
  std::uint64_t first = 0, last = 0;
};
enum class RangeKind { None, Satisfiable, Unsatisfiable };

// One "bytes=first-last", "bytes=first-" or "bytes=-suffix"; anything else
// (including several ranges) counts as no range.
RangeKind parseRange(std::string_view header, std::uint64_t size, ByteRange& out) {
  constexpr std::string_view prefix = "bytes=";
  if (!header.starts_with(prefix)) return RangeKind::None;
  std::string_view rangeText = header.substr(prefix.size());
  if (rangeText.find(',') != std::string_view::npos) return RangeKind::None;
  size_t dash = rangeText.find('-');
  if (dash == std::string_view::npos) return RangeKind::None;
  std::string_view a = rangeText.substr(0, dash), b = rangeText.substr(dash + 1);
  if (a.empty()) {
    auto suffix = number(b);
    if (!suffix) return RangeKind::None;
    // An empty file has no last byte, and `size - 1` below would wrap around.
    if (*suffix == 0 || size == 0) return RangeKind::Unsatisfiable;
    // With 1000 bytes, "-300" gives 700 to 999; a suffix longer than the file is cut to its size
    // and gives all of it.
    out = {size - std::min(*suffix, size), size - 1};
    return RangeKind::Satisfiable;
  }
  auto first = number(a);
  if (!first) return RangeKind::None;
  std::uint64_t last = size == 0 ? 0 : size - 1;
  if (!b.empty()) {
    auto l = number(b);
    if (!l || *l < *first) return RangeKind::None;
    // An end past the file is cut to its last byte: with 1000 bytes, "900-2000" becomes 900 to
    // 999.
    last = std::min(*l, last);
  }
  // This also covers the empty file, where `last` was set to 0 only to avoid the wrap.
  if (*first >= size) return RangeKind::Unsatisfiable;
  out = {*first, last};
  return RangeKind::Satisfiable;
}
}  // namespace

std::string httpDate(chrono::sys_seconds t) {
  auto day = chrono::floor<chrono::days>(t);
  chrono::year_month_day ymd{day};
  chrono::hh_mm_ss hms{t - day};
  char buf[40];
  // The names can be passed as C strings because each view covers a whole literal, which ends in a
  // null.
  std::snprintf(buf, sizeof buf, "%s, %02u %s %04d %02d:%02d:%02d GMT",
                kWeekdays[chrono::weekday{day}.c_encoding()].data(),
                static_cast<unsigned>(ymd.day()),
                kMonths[static_cast<unsigned>(ymd.month()) - 1].data(),
                static_cast<int>(ymd.year()), static_cast<int>(hms.hours().count()),
                static_cast<int>(hms.minutes().count()), static_cast<int>(hms.seconds().count()));
  return buf;
}

std::optional<chrono::sys_seconds> parseHttpDate(std::string_view text) {
  // "Sun, 06 Nov 1994 08:49:37 GMT"
  if (text.size() != 29 || text.substr(3, 2) != ", " || text.substr(25) != " GMT") return {};
  auto field = [&](size_t pos, size_t len) { return number(text.substr(pos, len)); };
  auto d = field(5, 2), y = field(12, 4), hh = field(17, 2), mm = field(20, 2), ss = field(23, 2);
  if (!d || !y || !hh || !mm || !ss || text[7] != ' ' || text[11] != ' ' || text[16] != ' ' ||
      text[19] != ':' || text[22] != ':' || *hh > 23 || *mm > 59 || *ss > 60)
    return {};
  // Stays 0 for an unknown month name, which makes `ymd.ok()` false below, as does a day such as
  // 31 Feb.
  unsigned month = 0;
  for (unsigned i = 0; i < kMonths.size(); ++i)
    if (text.substr(8, 3) == kMonths[i]) month = i + 1;
  chrono::year_month_day ymd{chrono::year(static_cast<int>(*y)), chrono::month(month),
                             chrono::day(static_cast<unsigned>(*d))};
  if (!ymd.ok()) return {};
  return chrono::sys_days{ymd} + chrono::hours(*hh) + chrono::minutes(*mm) + chrono::seconds(*ss);
}

Response fileReply(std::string bytes, chrono::sys_seconds modified, const Request& req) {
  Response r;
  r.set("Last-Modified", httpDate(modified));
  r.set("Accept-Ranges", "bytes");
  // An absent or unreadable date gives no value, and the file is then sent as usual.
  if (auto since = parseHttpDate(req.ifModifiedSince); since && modified <= *since) {
    r.status = 304;
    return r;
  }
  // A range applies only to the copy the client already holds part of.
  bool rangeApplies = req.ifRange.empty() || req.ifRange == httpDate(modified);
  ByteRange range;
  switch (rangeApplies ? parseRange(req.range, bytes.size(), range) : RangeKind::None) {
    case RangeKind::None:
      r.body = std::move(bytes);
      return r;
    case RangeKind::Unsatisfiable:
      r.status = 416;
      r.set("Content-Range", "bytes */" + std::to_string(bytes.size()));
      return r;
    case RangeKind::Satisfiable:
      r.status = 206;
      r.set("Content-Range", "bytes " + std::to_string(range.first) + "-" +
                                 std::to_string(range.last) + "/" + std::to_string(bytes.size()));
      // `last` is inclusive, hence the + 1: 0 to 99 is 100 bytes.
      r.body = bytes.substr(range.first, range.last - range.first + 1);
      return r;
  }
  return r;
}

}  // namespace httpserver
