#pragma once
// A device's operation before the store sees it: an employee's records carry
// the person the owner approved on that device, whatever the device wrote in
// them, and every member must be one the role table allows (write_roles.h).
#include <boost/json/value.hpp>
#include <string_view>
#include <vector>

#include "httpserver/write_roles.h"
#include "store/db.h"

namespace httpserver {

struct DeviceWriter {
  Role role = Role::Employee;
  std::string_view uid;   // as approved
  std::string_view name;  // as approved
};

// Stamps an employee's records in `body` (the parsed /api/op body, a single
// operation or a batch) with the approved user id and name; `ops` point into
// it. Then checks each member, looking up the stored document only for the
// rules that need it. False when a member is refused.
bool admitDeviceWrite(const store::DB& db, const DeviceWriter& writer, boost::json::value& body,
                      bool batch, const std::vector<store::OpIn>& ops);

}  // namespace httpserver
