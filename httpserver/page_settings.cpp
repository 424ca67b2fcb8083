#include "httpserver/page_settings.h"

#include "platform/platform.h"
#include "store/canonical_json.h"

namespace httpserver {
namespace {
// The page's first script sets this flag; the settings follow it.
constexpr std::string_view kServerFlag = "window.__ZELVANO_SERVER__ = true;";
}  // namespace

std::string photoBaseFromEnv() { return platform::getEnv(kPhotoBaseEnv); }

Status pageWithSettings(std::string_view page, std::string_view photoBase, std::string_view zoneJson,
                        std::string& out) {
  out.assign(page);
  if (photoBase.empty() && zoneJson.empty()) return Status::Ok();
  if (!photoBase.empty() && !photoBase.starts_with("http://") && !photoBase.starts_with("https://"))
    return Status::Error(std::string(kPhotoBaseEnv) + " inválido: " + std::string(photoBase));
  size_t at = page.find(kServerFlag);
  if (at == std::string_view::npos) return Status::Error("la página no tiene el script inicial");
  std::string lines;
  if (!photoBase.empty()) {
    // A JSON string with < > & escaped cannot end the script element early.
    lines += "\n      window.__NORVI_PHOTO_BASE__ = ";
    store::appendJsonString(lines, photoBase);
    lines += ';';
  }
  if (!zoneJson.empty()) {
    // Numbers only (the server makes it), so nothing in it can end the script.
    lines += "\n      window.__NORVI_ZONE__ = ";
    lines += zoneJson;
    lines += ';';
  }
  out.insert(at + kServerFlag.size(), lines);
  return Status::Ok();
}

}  // namespace httpserver
