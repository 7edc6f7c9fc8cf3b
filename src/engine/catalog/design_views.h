// DesignViews: the catalog tables that held a table's design by rows before
// catalog version 4 (MSysTables, MSysColumns, MSysIndexes, MSysIndexColumns,
// MSysCounters, MSysCheckConstraints), kept as views of the same columns
// over the designs in MSysObjects (design_json.h), so that a query reads
// them as it did.
//
// The views use json_each and GROUP BY alone: the connection trusts no
// function in a file's schema (SQLite's JSON functions are not marked
// innocuous), and any SQLite reads them.
#pragma once

#include <string>

namespace engine::catalog {

// The CREATE VIEW statements of the six views.
std::string DesignViewsSql();

}  // namespace engine::catalog
