#pragma once
// "/vendor/<name>": a cached browser library, or 404 while it is missing.
#include <string_view>

#include "httpserver/http_types.h"
#include "httpserver/vendor_cache.h"

namespace httpserver {

// `name` is the decoded path after "/vendor/". Only names of kVendorSources
// are looked up; any other name answers 404 at once and starts nothing.
Response vendorFile(const VendorCache* cache, std::string_view name, const Request& req);

}  // namespace httpserver
