// CopySchema: what writing a genuine file's working copy back gives: the
// schema of its catalog in the genuine file's terms (genuine_schema.h), and
// for each table where its rows are.
//
// A table of the file that no statement copied streams from the file itself
// (through the copy's reader), so that saving a large file does not first
// copy every table; every other table is read from the copy. What the
// catalog does not keep of a table of the file (a DECIMAL field's precision
// and scale, Unicode compression, a default value, the sort order) comes
// from the file's own table, matched by its catalog id.
#pragma once

#include <vector>

#include "engine/catalog/catalog.h"
#include "engine/exec/working_copy.h"
#include "engine/genuine/genuine_schema.h"
#include "engine/sqlite/connection.h"
#include "engine/status.h"

namespace engine {

struct CopySchema {
  genuine::Schema schema;
  // Per table of schema.tables, in its order: the table in the catalog, and
  // the file's table that its rows stream from (nullptr: the copy holds them).
  std::vector<const catalog::Table*> tables;
  std::vector<const genuine::Table*> streamedFrom;
};

// The schema to write for `copy`, the working copy in "main" whose catalog
// (the database's) is `catalog`: the file's own tables first, in the file's
// order, then those that statements made, in the order they were made; the
// same for the saved queries. A COUNTER goes on past the highest number
// stored.
Result<CopySchema> SchemaToWrite(sqlite::Connection& connection, const catalog::Catalog& catalog,
                                 exec::WorkingCopy& copy);

}  // namespace engine
