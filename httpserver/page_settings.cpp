#include "httpserver/page_settings.h"

#include "platform/platform.h"
#include "store/canonical_json.h"

namespace httpserver {
namespace {
// The page's first script sets this flag; the settings follow it.
constexpr std::string_view kServerFlag = "window.__ZELVANO_SERVER__ = true;";
}  // namespace

std::string photoBaseFromEnv() { return platform::getEnv(kPhotoBaseEnv); }

Status pageWithSettings(std::string_view page, std::string_view photoBase, std::string& out) {
  out.assign(page);
  if (photoBase.empty()) return Status::Ok();
  if (!photoBase.starts_with("http://") && !photoBase.starts_with("https://"))
    return Status::Error(std::string(kPhotoBaseEnv) + " inválido: " + std::string(photoBase));
  size_t at = page.find(kServerFlag);
  if (at == std::string_view::npos) return Status::Error("la página no tiene el script inicial");
  // A JSON string with < > & escaped cannot end the script element early.
  std::string line = "\n      window.__NORVI_PHOTO_BASE__ = ";
  store::appendJsonString(line, photoBase);
  line += ';';
  out.insert(at + kServerFlag.size(), line);
  return Status::Ok();
}

}  // namespace httpserver
