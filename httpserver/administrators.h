#pragma once
// Whether a user id is in the administrators' list (`config/admins`, its
// "ids"). The list is read again only when its document changed, so a
// device's every operation does not parse it.
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "store/db.h"

namespace httpserver {

class Administrators {
 public:
  bool contains(const store::DB& db, std::string_view uid);

 private:
  std::mutex mu_;
  store::DocPtr read_;  // the document `ids_` was read from
  bool readOnce_ = false;
  std::vector<std::string> ids_;
};

}  // namespace httpserver
