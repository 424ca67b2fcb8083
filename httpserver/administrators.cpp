/*
 * Answers whether a user id is listed, from a copy of the ids kept under a lock and rebuilt when
 * the store hands back a different document pointer.
 */
#include "httpserver/administrators.h"

#include <algorithm>
#include <boost/json/value.hpp>

#include "store/json_read.h"

namespace httpserver {
namespace json = boost::json;

bool Administrators::contains(const store::DB& db, std::string_view uid) {
  if (uid.empty()) return false;
  store::DocPtr doc = db.get("config/admins");
  std::lock_guard lock(mu_);
  if (!readOnce_ || doc != read_) {
    // Cleared first, so a missing or unreadable document leaves the list empty and no one is an
    // administrator.
    ids_.clear();
    json::value list;
    if (doc && store::parseJson(doc->bytes, list).ok() && list.is_object()) {
      const json::value* ids = list.get_object().if_contains("ids");
      if (ids && ids->is_array())
        for (const json::value& id : ids->get_array())
          if (id.is_string()) ids_.emplace_back(id.get_string());
    }
    read_ = std::move(doc);
    readOnce_ = true;
  }
  return std::find(ids_.begin(), ids_.end(), uid) != ids_.end();
}

}  // namespace httpserver
