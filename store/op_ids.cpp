/*
 * Remembers recent operation ids within an age and a count limit, and reads time stamps into UTC
 * milliseconds. The set answers whether an id is known, while the queue keeps the order of arrival
 * and points at the strings in the set, so both must change together.
 */
#include "store/op_ids.h"

#include <charconv>

#include "common/civil_date.h"

namespace store {

bool validOpId(std::string_view id) {
  if (id.size() < 8 || id.size() > 64) return false;
  for (char c : id) {
    bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    if (!ok) return false;
  }
  return true;
}

void OpIds::remember(std::string_view id, std::int64_t at) {
  // Times never go back: 90 after 100 counts as 100, which keeps the oldest entry in front.
  if (at < latest_) at = latest_;
  latest_ = at;
  while (!order_.empty() && order_.front().at < at - keep_) forgetOldest();
  auto [it, added] = ids_.emplace(id);
  // A repeated id keeps its first time and place in the queue.
  if (!added) return;
  order_.push_back(Entry{at, &*it});
  while (ids_.size() > max_) forgetOldest();
}

void OpIds::forgetOldest() {
  // Must come before pop_front, since the front entry leads to the string.
  ids_.erase(ids_.find(std::string_view(*order_.front().id)));
  order_.pop_front();
}

namespace {
bool number(std::string_view s, std::size_t at, std::size_t len, int& out) {
  if (at + len > s.size()) return false;
  auto [end, ec] = std::from_chars(s.data() + at, s.data() + at + len, out);
  return ec == std::errc() && end == s.data() + at + len;
}
}  // namespace

bool stampMillis(std::string_view s, std::int64_t& millis) {
  int y, mo, d, h, mi, se;
  // The size test precedes the first direct index; number checks its own bounds.
  if (!number(s, 0, 4, y) || s.size() < 20 || s[4] != '-' || !number(s, 5, 2, mo) || s[7] != '-' ||
      !number(s, 8, 2, d) || s[10] != 'T' || !number(s, 11, 2, h) || s[13] != ':' || !number(s, 14, 2, mi) ||
      s[16] != ':' || !number(s, 17, 2, se))
    return false;
  std::size_t pos = 19;
  int ms = 0;
  if (s[pos] == '.') {
    if (!number(s, pos + 1, 3, ms)) return false;
    pos += 4;
  }
  if (pos >= s.size()) return false;
  int offset = 0;  // minutes east of UTC
  if (s[pos] == 'Z') {
    ++pos;
  } else if (s[pos] == '+' || s[pos] == '-') {
    int oh, om;
    if (!number(s, pos + 1, 2, oh) || pos + 3 >= s.size() || s[pos + 3] != ':' || !number(s, pos + 4, 2, om))
      return false;
    offset = (oh * 60 + om) * (s[pos] == '-' ? -1 : 1);
    pos += 6;
  } else {
    return false;
  }
  if (pos != s.size()) return false;
  // The offset is subtracted to reach UTC: 10:00-03:30 has offset -210 and becomes 13:30.
  std::int64_t seconds = civil::toDays(y, mo, d) * 86400 + h * 3600 + mi * 60 + se - offset * 60;
  millis = seconds * 1000 + ms;
  return true;
}

}  // namespace store
