/*
 * Checks how settings are written into the page's script: each becomes an assignment to a window
 * property, placed right after the server flag line, first the photo base and then the zone rules.
 * An empty setting adds no line, and a bad base or a page without the flag gives an error status.
 */
#include "httpserver/page_settings.h"

#include <gtest/gtest.h>

namespace {
using httpserver::pageWithSettings;

const std::string kPage =
    "<head>\n    <script>\n      window.__ZELVANO_SERVER__ = true;\n    </script>\n</head>";

TEST(PageSettings, ThePhotoBaseFollowsTheServerFlagAsAJsonString) {
  struct Case {
    std::string base;
    std::string line;
  };
  const Case cases[] = {
      {"http://127.0.0.1:9000", "window.__NORVI_PHOTO_BASE__ = \"http://127.0.0.1:9000\";"},
      {"https://fotos.example/x\"</script><script>alert(1)//",
       "window.__NORVI_PHOTO_BASE__ = "
       "\"https://fotos.example/x\\\"\\u003c/script\\u003e\\u003cscript\\u003ealert(1)//\";"},
  };
  for (const auto& c : cases) {
    std::string out;
    ASSERT_TRUE(pageWithSettings(kPage, c.base, "", out).ok()) << c.base;
    EXPECT_EQ(out, "<head>\n    <script>\n      window.__ZELVANO_SERVER__ = true;\n      " + c.line +
                       "\n    </script>\n</head>")
        << c.base;
  }
}

TEST(PageSettings, NoBaseLeavesThePageAndABadOneIsRefused) {
  std::string out;
  ASSERT_TRUE(pageWithSettings(kPage, "", "", out).ok());
  EXPECT_EQ(out, kPage);
  // Another scheme, or a host with no scheme at all, is refused, and the message repeats the
  // value.
  for (const char* bad : {"javascript:alert(1)", "world.openfoodfacts.org", "ftp://x"}) {
    Status s = pageWithSettings(kPage, bad, "", out);
    EXPECT_FALSE(s.ok()) << bad;
    EXPECT_EQ(s.message(), std::string("TINDARO_PHOTOS inválido: ") + bad);
  }
  // The base is valid here; the page is refused because it has no flag line to insert after.
  EXPECT_FALSE(pageWithSettings("<head></head>", "http://x", "", out).ok());
}

TEST(PageSettings, TheZoneRulesFollowThePhotoBase) {
  const std::string zone = R"({"base":-180,"changes":[]})";
  std::string out;
  ASSERT_TRUE(pageWithSettings(kPage, "http://x", zone, out).ok());
  EXPECT_EQ(out,
            "<head>\n    <script>\n      window.__ZELVANO_SERVER__ = true;\n"
            "      window.__NORVI_PHOTO_BASE__ = \"http://x\";\n"
            "      window.__NORVI_ZONE__ = " + zone + ";\n    </script>\n</head>");
  // The zone does not depend on the base: it is written alone, as a bare object and not as quoted
  // text.
  ASSERT_TRUE(pageWithSettings(kPage, "", zone, out).ok());
  EXPECT_NE(out.find("window.__NORVI_ZONE__ = " + zone + ";"), std::string::npos);
  EXPECT_EQ(out.find("__NORVI_PHOTO_BASE__"), std::string::npos);
}
}  // namespace
