#pragma once
// GET /api/range: older records on demand (see first_copy.cpp for what a
// device holds without asking).
#include "httpserver/http_types.h"
#include "store/db.h"

namespace httpserver {

// ?collection=sales&from=2025-03-01&to=2025-03-31: the records of those days
// of the shop; ?collection=audit&before=<key>&limit=300: the newest records
// before a key. The reply is {"from","to","docs":{path:document,...}}, where
// from and to are the keys [from, to) it covers, for keeping it live.
// The caller has checked that the request may read the data.
Response rangeRead(const Request& req, store::DB& db);

}  // namespace httpserver
