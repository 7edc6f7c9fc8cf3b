// CatalogUpgrade: brings a file of an older catalog version to the version
// this program writes (kCatalogVersion, catalog_store.h).
//
// Each change of the file's format is one upgrade step that takes a file
// from the version before it to its own version; the steps run in order,
// with PRAGMA user_version set to each version reached. They run inside the
// transaction of the first statement that writes the file, so that a file
// is upgraded only by a run that keeps what it writes: a failed statement,
// a check run (-n) or a run rolled back leaves the file as it was, of its
// old version. A later format change adds its step at the end of the list
// and raises kCatalogVersion.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/sqlite/connection.h"
#include "engine/status.h"

namespace engine::catalog {

// Upgrades the file open on `connection` (for writing, inside the
// statement's transaction) from catalog version `version` to
// kCatalogVersion; does nothing for a file of the current version. Relation
// checks are deferred (a step may rebuild a table that others reference),
// and every relation is checked once the steps are done. Fails with the
// step's description; the caller's rollback leaves the file unchanged.
Status UpgradeCatalog(sqlite::Connection& connection, std::int64_t version);

// The SQL that reads the REAL amount of a CURRENCY field of catalog version 1
// (`field`: its quoted SQL) as its count of ten-thousandths: every such
// amount reads back as the same four decimals, so rounding its
// ten-thousandths gives the exact count.
std::string CurrencyUnitsSql(std::string_view field);

}  // namespace engine::catalog
