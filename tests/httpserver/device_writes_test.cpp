// A device's operation before the store: an employee's records name the
// person approved on the device; an administrator's are left as they are.
#include "httpserver/device_writes.h"

#include <gtest/gtest.h>

#include "../support/temp_dir.h"
#include "store/canonical_json.h"
#include "store/json_read.h"

namespace {
namespace json = boost::json;
using httpserver::DeviceWriter;
using httpserver::Role;

class DeviceWritesTest : public ::testing::Test {
 protected:
  // The body after the checks (and whether they let it through), members as canonical JSON.
  std::string admit(Role role, const std::string& text, bool* admitted = nullptr) {
    json::value body;
    EXPECT_TRUE(store::parseJson(text, body).ok()) << text;
    const bool batch = body.at("op") == "batch";
    std::vector<store::OpIn> ops;
    auto add = [&ops](const json::value& m) {
      const json::object& o = m.as_object();
      ops.push_back({o.at("op").as_string(), o.at("path").as_string(), o.if_contains("data")});
    };
    if (batch) for (const json::value& m : body.at("ops").as_array()) add(m);
    else add(body);
    const bool ok = httpserver::admitDeviceWrite(db, DeviceWriter{role, "dev-ana1", "Ana"}, body, batch, ops);
    if (admitted) *admitted = ok;
    return store::toJson(body);
  }
  TempDir dir;
  bool journal = std::filesystem::create_directories(dir.path() / "diario");
  store::DB db{dir.str(), nullptr};
};

TEST_F(DeviceWritesTest, AnEmployeesRecordsNameThePersonApproved) {
  const std::pair<std::string, std::string> cases[] = {
      // A new record is the writer's, whoever it names.
      {R"({"op":"set","path":"sales/V-1","data":{"total":1,"userId":"owner-pc","userName":"Marta"}})",
       R"({"data":{"total":1,"userId":"dev-ana1","userName":"Ana"},"op":"set","path":"sales/V-1"})"},
      {R"({"op":"set","path":"audit/a1","data":{"action":"venta"}})",
       R"({"data":{"action":"venta","userId":"dev-ana1","userName":"Ana"},"op":"set","path":"audit/a1"})"},
      // A change keeps whom the record names unless it names someone itself.
      {R"({"op":"batch","ops":[{"op":"update","path":"orders/O-1","data":{"status":"entregado"}},)"
       R"({"op":"update","path":"orders/O-2","data":{"note":"x","userName":"Marta"}}]})",
       R"({"op":"batch","ops":[{"data":{"status":"entregado"},"op":"update","path":"orders/O-1"},)"
       R"({"data":{"note":"x","userName":"Ana"},"op":"update","path":"orders/O-2"}]})"},
      // The staff record carries the approved name.
      {R"({"op":"set","path":"staff/dev-ana1","data":{"name":"Pedro","role":"empleado"}})",
       R"({"data":{"name":"Ana","role":"empleado"},"op":"set","path":"staff/dev-ana1"})"},
  };
  for (const auto& [sent, kept] : cases) {
    bool admitted = false;
    EXPECT_EQ(admit(Role::Employee, sent, &admitted), kept);
    EXPECT_TRUE(admitted) << sent;
  }
  // An administrator's stamps are its own.
  const std::string own = R"({"data":{"action":"x","userId":"owner-pc","userName":"Marta"},"op":"set","path":"audit/a2"})";
  EXPECT_EQ(admit(Role::Administrator, own), own);
}

TEST_F(DeviceWritesTest, OneRefusedMemberRefusesTheBatch) {
  const json::value sale = json::object{{"total", 1500}};
  store::OpResult stored = db.apply("set", "sales/V-0", &sale);
  ASSERT_FALSE(stored.has_value()) << stored->message;
  bool admitted = true;
  admit(Role::Employee,
        R"({"op":"batch","ops":[{"op":"set","path":"sales/V-1","data":{"total":1}},{"op":"delete","path":"sales/V-0"}]})",
        &admitted);
  EXPECT_FALSE(admitted);
  admit(Role::Employee, R"({"op":"set","path":"sales/V-0","data":{"total":0}})", &admitted);
  EXPECT_FALSE(admitted);  // a sale that is there is not written over
  admit(Role::Administrator, R"({"op":"delete","path":"sales/V-0"})", &admitted);
  EXPECT_TRUE(admitted);
}
}  // namespace
