#pragma once
#include <string>
#include <vector>
// Rebuilds every CSV file of the export folder from the whole store.
#include <string>

#include "export/families.h"
#include "store/db.h"

namespace exports {

// Inside the data folder.
inline constexpr char kExportFolder[] = "Registros";
// The only collections the exports read.
inline const std::vector<std::string> kExportedCollections = {
    "sales", "expenses", "purchases", "accountMoves", "customers", "withdrawals", "products"};

// Takes a consistent copy of the documents (the only moment the store lock is
// held) and writes every file into <data folder>/Registros. A file that cannot
// be written is logged and keeps its old content; the others are still written.
void exportAll(const store::DB& db);

// The same from a copy already taken, into `folder`.
void writeExport(const store::DocMap& docs, const std::string& folder);
// Builds every file, family by family, handing each to `write` once finished.
void buildExport(const store::DocMap& docs, const FileSink& write);

}  // namespace exports
