// CatalogUpgrade: brings a file of an older catalog version to the version
// this program writes (kCatalogVersion, catalog_store.h).
//
// Each change of the file's format is one upgrade step that takes a file
// from the version before it to its own version; the steps run in order, all
// of them in one transaction, with PRAGMA user_version set to the version
// reached. A failure rolls everything back: the file stays as it was, of its
// old version. A later format change adds its step at the end of the list
// and raises kCatalogVersion.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/sqlite/connection.h"
#include "engine/status.h"

namespace engine::catalog {

// Upgrades the file open on `connection` (for writing, outside any
// transaction) from catalog version `version` to kCatalogVersion; does
// nothing for a file of the current version. Foreign keys are off while the
// steps run (a step may rebuild a table that others reference) and are
// checked before the commit. Fails with the step's description, the file
// unchanged.
Status UpgradeCatalog(sqlite::Connection& connection, std::int64_t version);

// The SQL that reads the REAL amount of a CURRENCY field of catalog version 1
// (`field`: its quoted SQL) as its count of ten-thousandths: every such
// amount reads back as the same four decimals, so rounding its
// ten-thousandths gives the exact count.
std::string CurrencyUnitsSql(std::string_view field);

}  // namespace engine::catalog
