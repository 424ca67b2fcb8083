// The device registry on its own: requests and their limits, the owner's
// answers, what the file keeps, and the end of a removed device's streams.
#include "httpserver/device_registry.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>

#include "../support/temp_dir.h"
#include "httpserver/sha256.h"
#include "platform/platform.h"

namespace {
using httpserver::DeviceAccess;
using httpserver::DeviceRegistry;
using httpserver::DeviceStatus;

std::string readAll(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

class DeviceRegistryTest : public ::testing::Test {
 protected:
  std::unique_ptr<DeviceRegistry> open() {
    auto r = std::make_unique<DeviceRegistry>(
        file(), [this] { return now; },
        [this](void* out, std::size_t n) {
          if (randomFails) return Status::Error("sin azar");
          return platform::randomBytes(out, n);
        });
    EXPECT_TRUE(r->load().ok());
    return r;
  }
  std::string file() const { return (dir.path() / "dispositivos.json").string(); }

  // A new device's request: its secret, or "" when refused (the refusal in `refusal`).
  std::string ask(DeviceRegistry& r, const std::string& name,
                  const std::string& address = "10.0.0.2", const std::string& secret = "",
                  const std::string& uid = "dev-abc123") {
    DeviceStatus status;
    std::string fresh;
    auto refused = r.request(secret, name, uid, address, status, fresh);
    refusal = refused ? refused->message : "";
    lastStatus = status;
    return fresh;
  }
  // The id of the pending request named `name`, from the owner's list.
  std::string pendingId(DeviceRegistry& r, const std::string& name) {
    std::smatch m;
    std::string list = r.listJson();
    std::regex re("\"id\":\"([0-9a-f]{16})\",\"name\":\"" + name + "\"");
    return std::regex_search(list, m, re) ? std::string(m[1]) : "";
  }

  TempDir dir;
  std::int64_t now = 1741194429000;
  bool randomFails = false;
  std::string refusal;
  DeviceStatus lastStatus;
};

TEST_F(DeviceRegistryTest, NamesAreCheckedBeforeAnythingIsKept) {
  auto r = open();
  const std::pair<std::string, std::string> refused[] = {
      {"", "Escribí tu nombre."},
      {"   \t ", "Escribí tu nombre."},
      {std::string(61, 'a'), "El nombre es muy largo: usá hasta 60 letras."},
      {"Ana\nMaría", "Pedido inválido"},
      {"Ana\x7f", "Pedido inválido"},
      {"Ana \xff", "Pedido inválido"},
  };
  for (const auto& [name, message] : refused) {
    EXPECT_EQ(ask(*r, name), "") << name;
    EXPECT_EQ(refusal, message) << name;
  }
  EXPECT_EQ(r->listJson(), R"({"approved":[],"pending":[]})");
  // Sixty letters, accents included, are fine; spaces around are trimmed.
  const std::string sixty = " " + std::string(58, 'a') + "ñé ";
  EXPECT_EQ(ask(*r, sixty).size(), 64u) << refusal;
  EXPECT_EQ(lastStatus.name, sixty.substr(1, sixty.size() - 2));
  DeviceStatus s;
  std::string fresh;
  EXPECT_TRUE(r->request("", "Ana", "usuario", "10.0.0.3", s, fresh).has_value());
}

TEST_F(DeviceRegistryTest, ARequestNeverChangesOnceMade) {
  auto r = open();
  std::string secret = ask(*r, "Ana");
  ASSERT_EQ(secret.size(), 64u);
  const std::string code = lastStatus.code;
  EXPECT_TRUE(std::regex_match(code, std::regex("[2-9A-HJ-NP-Z]{4}"))) << code;
  // A reload asks again the same: the same request, no new secret.
  EXPECT_EQ(ask(*r, "Ana", "10.0.0.2", secret), "");
  EXPECT_EQ(refusal, "");
  EXPECT_EQ(lastStatus.code, code);
  EXPECT_EQ(r->status(secret).access, DeviceAccess::Pending);
  EXPECT_EQ(r->status("").access, DeviceAccess::None);
  EXPECT_EQ(r->status(std::string(64, 'a')).access, DeviceAccess::None);
  // Under another name it is another request; the first is gone.
  const std::string firstId = pendingId(*r, "Ana");
  std::string second = ask(*r, "Ana María", "10.0.0.2", secret);
  ASSERT_EQ(second.size(), 64u) << refusal;
  EXPECT_NE(lastStatus.code, code);
  EXPECT_EQ(r->status(secret).access, DeviceAccess::None);
  EXPECT_EQ(r->status(second).name, "Ana María");
  EXPECT_EQ(pendingId(*r, "Ana"), "");
  EXPECT_EQ(r->approve(firstId)->status, 404);
}

// The owner looked at Pedro's request; the phone then asks again with its
// cookie as another person. "Aprobar" on what the owner saw approves nothing.
TEST_F(DeviceRegistryTest, ApprovingTheRequestTheOwnerSawLetsInNothingElse) {
  auto r = open();
  std::string secret = ask(*r, "Pedro", "10.0.0.2", "", "dev-pedro1");
  const std::string seen = pendingId(*r, "Pedro");
  ASSERT_FALSE(seen.empty());
  std::string swapped = ask(*r, "Pedro", "10.0.0.2", secret, "dev-dueno1");
  ASSERT_FALSE(swapped.empty()) << refusal;
  auto refused = r->approve(seen);
  ASSERT_TRUE(refused.has_value());
  EXPECT_EQ(refused->status, 404);
  EXPECT_EQ(r->status(secret).access, DeviceAccess::None);
  EXPECT_EQ(r->status(swapped).access, DeviceAccess::Pending);
  EXPECT_NE(r->listJson().find(R"("name":"Pedro","uid":"dev-dueno1")"), std::string::npos);
  EXPECT_EQ(r->listJson().find("dev-pedro1"), std::string::npos);
}

TEST_F(DeviceRegistryTest, AFloodOfRequestsCannotKeepANewDeviceOut) {
  auto r = open();
  // One address is paced: five requests a minute.
  for (int i = 0; i < 5; ++i) ASSERT_FALSE(ask(*r, "Flood" + std::to_string(i), "10.0.0.9").empty());
  EXPECT_EQ(ask(*r, "Flood5", "10.0.0.9"), "");
  EXPECT_EQ(refusal, "Pediste acceso muchas veces seguidas. Esperá un minuto y volvé a probar.");
  // It keeps only its newest three waiting.
  std::string list = r->listJson();
  EXPECT_EQ(std::count(list.begin(), list.end(), '{') - 1, 3);
  EXPECT_NE(list.find("Flood4"), std::string::npos);
  EXPECT_EQ(list.find("Flood1"), std::string::npos);
  // Twenty addresses fill the list, minute after minute.
  auto flood = [&](int round) {
    for (int i = 0; i < 20; ++i)
      for (int j = 0; j < 3; ++j)
        ASSERT_FALSE(ask(*r, "Otro" + std::to_string(round), "10.1.0." + std::to_string(i)).empty());
  };
  flood(0);
  list = r->listJson();
  EXPECT_EQ(std::count(list.begin(), list.end(), '{') - 1,
            static_cast<long>(DeviceRegistry::kMaxPending));
  // A real phone still gets in, and stays while the flood goes on.
  std::string real = ask(*r, "Marta", "10.2.0.1");
  ASSERT_FALSE(real.empty()) << refusal;
  for (int round = 1; round <= 3; ++round) {
    now += DeviceRegistry::kRequestWindowMs;
    flood(round);
  }
  EXPECT_EQ(r->status(real).access, DeviceAccess::Pending);
  EXPECT_FALSE(r->approve(pendingId(*r, "Marta")).has_value());
  // Requests nobody answered go away after an hour.
  now += DeviceRegistry::kPendingLifeMs + 1;
  EXPECT_TRUE(r->listJson().ends_with(R"("pending":[]})")) << r->listJson();
}

TEST_F(DeviceRegistryTest, ApprovalKeepsOnlyTheHashInTheFileAndSurvivesARestart) {
  std::string secret;
  {
    auto r = open();
    secret = ask(*r, "Ana \"la cajera\"");
    ASSERT_FALSE(r->approve(pendingId(*r, "Ana \\\\\"la cajera\\\\\"")).has_value());
    EXPECT_EQ(r->status(secret).access, DeviceAccess::Approved);
    EXPECT_EQ(r->status(secret).uid, "dev-abc123");
  }
  const std::string saved = readAll(file());
  EXPECT_EQ(saved.find(secret), std::string::npos);
  EXPECT_NE(saved.find(httpserver::sha256Hex(secret)), std::string::npos) << saved;
  EXPECT_FALSE(std::filesystem::exists(file() + ".tmp"));
  now += 90 * 60 * 1000;
  auto again = open();
  EXPECT_EQ(again->status(secret).access, DeviceAccess::Approved);
  EXPECT_TRUE(std::regex_match(
      again->listJson(),
      std::regex(
          R"re(\{"approved":\[\{"id":"[0-9a-f]{16}","lastUsed":"2025-03-05T18:37:00\.000Z","name":"Ana \\"la cajera\\"","since":"2025-03-05T17:07:09\.000Z","uid":"dev-abc123"\}\],"pending":\[\]\})re")))
      << again->listJson();
  // The last use reaches the file now and then, not at every request.
  EXPECT_NE(readAll(file()).find(std::to_string(now)), std::string::npos);
}

TEST_F(DeviceRegistryTest, RemovingAccessEndsTheDevicesStreams) {
  auto r = open();
  std::string secret = ask(*r, "Ana");
  EXPECT_EQ(r->openStream(secret), nullptr);  // not approved yet
  const std::string id = pendingId(*r, "Ana");
  ASSERT_FALSE(r->approve(id).has_value());
  auto a = r->openStream(secret), b = r->openStream(secret);
  ASSERT_TRUE(a && b);
  int ended = 0;
  ASSERT_TRUE(a->attach([&] { ++ended; }));
  ASSERT_FALSE(r->revoke(id).has_value());
  EXPECT_EQ(ended, 1);
  EXPECT_TRUE(a->closed());
  EXPECT_TRUE(b->closed());
  EXPECT_FALSE(b->attach([] {}));  // a stream that had not started yet never starts
  EXPECT_EQ(r->openStream(secret), nullptr);
  EXPECT_EQ(r->status(secret).access, DeviceAccess::None);
  EXPECT_EQ(r->revoke(id)->status, 404);
  EXPECT_EQ(open()->status(secret).access, DeviceAccess::None);  // gone from the file too
}

TEST_F(DeviceRegistryTest, FailuresRefuseAndChangeNothing) {
  auto r = open();
  randomFails = true;
  EXPECT_EQ(ask(*r, "Ana"), "");
  EXPECT_EQ(refusal, "No se pudo crear la clave del dispositivo. Probá de nuevo.");
  randomFails = false;
  std::string secret = ask(*r, "Ana");
  // The file cannot be written where a folder stands in its place.
  std::filesystem::create_directories(file() + ".tmp");
  auto refused = r->approve(pendingId(*r, "Ana"));
  ASSERT_TRUE(refused.has_value());
  EXPECT_EQ(refused->status, 500);
  EXPECT_EQ(r->status(secret).access, DeviceAccess::Pending);  // the owner may try again
  std::filesystem::remove(file() + ".tmp");
  EXPECT_FALSE(r->approve(pendingId(*r, "Ana")).has_value());
  EXPECT_EQ(r->status(secret).access, DeviceAccess::Approved);
  EXPECT_EQ(r->approve("nada")->status, 404);
  EXPECT_EQ(r->reject("nada")->status, 404);
}

// A device cannot get in as somebody who already works from another approved
// device: asking as that person is refused, and so is approving a second
// request that claimed the same person, until the first device's access ends.
TEST_F(DeviceRegistryTest, APersonApprovedOnOneDeviceCannotBeClaimedByAnother) {
  auto r = open();
  std::string ana = ask(*r, "Ana", "10.0.0.2", "", "dev-ana");
  std::string twin = ask(*r, "Ana también", "10.0.0.3", "", "dev-ana");
  ASSERT_FALSE(twin.empty());
  // The owner's list says whom each request claims to be.
  EXPECT_NE(r->listJson().find(R"("name":"Ana también","uid":"dev-ana")"), std::string::npos);
  const std::string anaId = pendingId(*r, "Ana");
  ASSERT_FALSE(r->approve(anaId).has_value());
  auto refused = r->approve(pendingId(*r, "Ana también"));
  ASSERT_TRUE(refused.has_value());
  EXPECT_EQ(refused->status, 409);
  EXPECT_EQ(r->status(twin).access, DeviceAccess::Pending);
  // A new device, or the waiting one asking again, as Ana: refused at once.
  EXPECT_EQ(ask(*r, "Soy Ana", "10.0.0.4", "", "dev-ana"), "");
  EXPECT_EQ(refusal.rfind("Esa persona ya tiene acceso desde otro dispositivo.", 0), 0u) << refusal;
  EXPECT_EQ(ask(*r, "Ana también", "10.0.0.3", twin, "dev-ana"), "");
  EXPECT_NE(refusal, "");
  // Ana's own device asking again is still Ana's.
  ask(*r, "Ana", "10.0.0.2", ana, "dev-ana");
  EXPECT_EQ(refusal, "");
  EXPECT_EQ(lastStatus.access, DeviceAccess::Approved);
  // Once the owner removes Ana's device, the other one may be approved as her.
  ASSERT_FALSE(r->revoke(anaId).has_value());
  EXPECT_FALSE(r->approve(pendingId(*r, "Ana también")).has_value());
  EXPECT_EQ(r->status(twin).uid, "dev-ana");
}

TEST_F(DeviceRegistryTest, AnUnreadableFileLeavesNoDeviceApproved) {
  std::ofstream(file()) << "{no es json";
  DeviceRegistry r(
      file(), [this] { return now; }, platform::randomBytes);
  EXPECT_FALSE(r.load().ok());
  EXPECT_EQ(r.listJson(), R"({"approved":[],"pending":[]})");
}

// A damaged list is set aside, never written over; the copy kept before the
// last change takes its place, and the owner is told.
TEST_F(DeviceRegistryTest, ADamagedFileFallsBackOnThePreviousCopyAndTellsTheOwner) {
  std::string ana, bea;
  {
    auto r = open();
    ana = ask(*r, "Ana", "10.0.0.2", "", "dev-ana");
    ASSERT_FALSE(r->approve(pendingId(*r, "Ana")).has_value());
    bea = ask(*r, "Bea", "10.0.0.3", "", "dev-bea");
    ASSERT_FALSE(r->approve(pendingId(*r, "Bea")).has_value());
  }
  const std::string good = readAll(file());
  std::ofstream(file(), std::ios::trunc) << good.substr(0, good.size() / 2);  // cut off
  DeviceRegistry r(file(), [this] { return now; }, platform::randomBytes);
  ASSERT_TRUE(r.load().ok());
  EXPECT_EQ(r.status(ana).access, DeviceAccess::Approved);  // in the copy before Bea's approval
  EXPECT_EQ(r.status(bea).access, DeviceAccess::None);
  ASSERT_EQ(r.notices().size(), 1u);
  EXPECT_NE(r.notices()[0].find("dispositivos.json) estaba dañada: se usó la copia anterior, con 1 dispositivo."),
            std::string::npos)
      << r.notices()[0];
  std::string aside;
  for (const auto& e : std::filesystem::directory_iterator(dir.path()))
    if (e.path().filename().string().starts_with("dispositivos.json.dañado-")) aside = e.path().string();
  ASSERT_FALSE(aside.empty());
  EXPECT_NE(r.notices()[0].find(std::filesystem::path(aside).filename().string()), std::string::npos)
      << r.notices()[0];
  EXPECT_EQ(readAll(aside), good.substr(0, good.size() / 2));
  // The next approval writes a new list; the damaged one stays aside.
  std::string cid = ask(r, "Ceci", "10.0.0.4", "", "dev-ceci");
  ASSERT_FALSE(r.approve(pendingId(r, "Ceci")).has_value());
  EXPECT_EQ(readAll(aside), good.substr(0, good.size() / 2));
  DeviceRegistry later(file(), [this] { return now; }, platform::randomBytes);
  ASSERT_TRUE(later.load().ok());
  EXPECT_TRUE(later.notices().empty());
  EXPECT_EQ(later.status(ana).access, DeviceAccess::Approved);
  EXPECT_EQ(later.status(cid).access, DeviceAccess::Approved);
}

TEST_F(DeviceRegistryTest, ADamagedFileWithoutACopyIsToldToo) {
  std::ofstream(file()) << "{\"devices\":[";
  DeviceRegistry r(file(), [this] { return now; }, platform::randomBytes);
  EXPECT_FALSE(r.load().ok());
  ASSERT_EQ(r.notices().size(), 1u);
  EXPECT_NE(r.notices()[0].find("no había una copia anterior"), std::string::npos) << r.notices()[0];
  EXPECT_FALSE(std::filesystem::exists(file()));  // set aside: an approval cannot write over it
}
}  // namespace
