// The plain rules of access: which Host and Origin are this server's, what
// counts as JSON, the device cookie, the secret's hash.
#include <gtest/gtest.h>

#include "common/time_text.h"
#include "httpserver/device_cookie.h"
#include "httpserver/device_registry.h"
#include "httpserver/host_origin.h"
#include "httpserver/sha256.h"

namespace {
using namespace httpserver;

// Loopback names are not listed here, yet the tables below expect them to be accepted. The
// capitals in the PC's name meet lower-case hosts, so the comparison has to ignore case.
const ServerNames kNames{8787, {"192.168.0.10", "10.0.0.5"}, "Kiosco-PC"};

TEST(HostOrigin, HostMustNameThisServer) {
  // A missing port is accepted, but one that is present must be exactly 8787, so "localhost:"
  // fails. Names match whole, with ".local" as the one suffix the PC's name may take. IPv6 needs
  // its brackets, and the shorthand 127.1 is refused although many resolvers read it as 127.0.0.1.
  const std::pair<const char*, bool> cases[] = {
      {"localhost:8787", true},
      {"LOCALHOST", true},
      {"127.0.0.1:8787", true},
      {"127.0.0.2:8787", true},
      {"[::1]:8787", true},
      {"[::1]", true},
      {"[::ffff:127.0.0.1]:8787", true},
      {"192.168.0.10:8787", true},
      {"10.0.0.5", true},
      {"kiosco-pc:8787", true},
      {"kiosco-pc.local:8787", true},
      {"", false},
      {"evil.example:8787", false},
      {"localhost.evil.example", false},
      {"kiosco-pc.evil:8787", false},
      {"192.168.0.11:8787", false},
      {"0.0.0.0:8787", false},
      {"localhost:8788", false},
      {"localhost:", false},
      {"localhost:87a7", false},
      {"localhost:08787x", false},
      {"::1", false},
      {"[::1", false},
      {"[::1]x", false},
      {"[evil.example]:8787", false},
      {"127.1:8787", false},
      {"localhost:8787:8787", false},
  };
  for (auto [host, own] : cases) EXPECT_EQ(isOwnHost(host, kNames), own) << host;
  // The PC's name counts only when the server has been given it.
  EXPECT_FALSE(isOwnHost("kiosco-pc", ServerNames{8787, {}, ""}));
}

TEST(HostOrigin, OriginMustBeThisServersOwnPage) {
  const std::pair<const char*, bool> cases[] = {
      {"http://localhost:8787", true},
      {"http://192.168.0.10:8787", true},
      {"HTTP://Kiosco-PC:8787", true},
      {"http://[::1]:8787", true},
      {"http://localhost", false},
      {"https://localhost:8787", false},
      {"http://evil.example", false},
      {"http://localhost:8788", false},
      {"null", false},
      {"http://", false},
      {"http://localhost:8787/", false},
      {"file://", false},
  };
  for (auto [origin, own] : cases) EXPECT_EQ(isOwnOrigin(origin, kNames), own) << origin;
  // On port 80 the browser leaves the port out.
  EXPECT_TRUE(isOwnOrigin("http://localhost", ServerNames{80, {}, ""}));
}

TEST(HostOrigin, OnlyJsonIsJson) {
  for (const char* yes : {"application/json", "application/json; charset=utf-8", "Application/JSON",
                          " application/json ;charset=UTF-8"})
    EXPECT_TRUE(isJsonContentType(yes)) << yes;
  // Plain text, urlencoded and multipart are the types an HTML form can send to another site
  // without a preflight. The last two check that the type is compared whole and not by its
  // beginning.
  for (const char* no :
       {"", "text/plain", "text/plain;charset=UTF-8", "application/x-www-form-urlencoded",
        "multipart/form-data; boundary=x", "application/jsonx", "application/json+x"})
    EXPECT_FALSE(isJsonContentType(no)) << no;
}

TEST(DeviceCookie, ReadsTheNamedCookieAndWritesAnHttpOnlyStrictOne) {
  EXPECT_EQ(cookieValue("norvi_dispositivo=abc", kDeviceCookie), "abc");
  EXPECT_EQ(cookieValue("a=1; norvi_dispositivo=abc ;b=2", kDeviceCookie), "abc");
  EXPECT_EQ(cookieValue("a=1;norvi_dispositivo=\"abc\"", kDeviceCookie), "abc");
  // The name has to match in full, so an extra letter before or after it makes another cookie.
  EXPECT_EQ(cookieValue("xnorvi_dispositivo=abc; norvi_dispositivox=1", kDeviceCookie), "");
  EXPECT_EQ(cookieValue("", kDeviceCookie), "");
  // 315360000 seconds is ten years of 365 days. HttpOnly hides the cookie from page scripts, and
  // SameSite=Strict keeps it off requests that other sites start.
  EXPECT_EQ(deviceCookie("ff00"),
            "norvi_dispositivo=ff00; Path=/; Max-Age=315360000; HttpOnly; SameSite=Strict");
}

TEST(Sha256, MatchesTheStandardsVectors) {
  EXPECT_EQ(sha256Hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  EXPECT_EQ(sha256Hex("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
            "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
  // Lengths around the padding's edges (55, 56, 64 bytes) and several blocks.
  EXPECT_EQ(sha256Hex(std::string(55, 'a')),
            "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318");
  // Padding adds at least nine bytes: 55 + 9 fills one 64-byte block exactly, while 56 + 9 = 65
  // needs a second.
  EXPECT_EQ(sha256Hex(std::string(56, 'a')),
            "b35439a4ac6f0948b6d6f9e3c6af0f5f590ce20f1bde7090ef7970686ec6738a");
  EXPECT_EQ(sha256Hex(std::string(64, 'a')),
            "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb");
  EXPECT_EQ(sha256Hex(std::string(1000000, 'a')),
            "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
}

TEST(Sha256, OnlyWellFormedSecretsAreHashed) {
  // A secret is 64 lower-case hex digits, and its text is hashed as it stands, not the 32 bytes it
  // spells. Anything else gives an empty string, which differs from the hash of empty input tested
  // above.
  const std::string secret(64, 'a');
  EXPECT_EQ(secretHash(secret), sha256Hex(secret));
  EXPECT_EQ(secretHash(std::string(63, 'a')), "");
  EXPECT_EQ(secretHash(std::string(64, 'A')), "");
  EXPECT_EQ(secretHash(std::string(64, 'g')), "");
  EXPECT_EQ(secretHash(""), "");
}

TEST(TimeText, InstantsAsTheRecordsWriteThem) {
  // The argument is in milliseconds, and three decimals are written even when they are zero. The
  // year 2000 is a leap year because it divides by 400.
  EXPECT_EQ(isoUtc(0), "1970-01-01T00:00:00.000Z");
  EXPECT_EQ(isoUtc(1741194429123), "2025-03-05T17:07:09.123Z");
  EXPECT_EQ(isoUtc(951782400000), "2000-02-29T00:00:00.000Z");
}
}  // namespace
