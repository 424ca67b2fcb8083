#pragma once
// Settings the server hands to the browser inside the application page, so the
// page needs no extra request to learn them: the base address of the product
// photo service (the page uses the public one when none is set) and the PC's
// time zone rules (common/zone_rules.h), by which every device counts days.
#include <string>
#include <string_view>

#include "common/status.h"

namespace httpserver {

// The variable holding the photo service's base address (scheme, host, port).
inline constexpr const char* kPhotoBaseEnv = "TINDARO_PHOTOS";

// The photo service base from the environment; "" when unset.
std::string photoBaseFromEnv();

// The page with the settings added to its first script. An empty base or
// zone is left out; a base that is not an http or https address is refused.
// `zoneJson` is the JSON text of zoneRulesJson.
Status pageWithSettings(std::string_view page, std::string_view photoBase, std::string_view zoneJson,
                        std::string& out);

}  // namespace httpserver
