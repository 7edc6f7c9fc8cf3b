// Values of an INSERT ... SELECT that go into the target as they are stored.
//
// A field of the SELECT that is a column of a table in the target's own
// file, of the target field's type, that fits it and can never be refused by
// it, goes in without conversion: converting it would give every value back
// unchanged (StoresAsItIs). When every field of a plain SELECT of one table
// goes in so, field i into field i, the statement becomes SQLite's
// INSERT INTO t SELECT * FROM s (RecordCopySql), which SQLite runs by
// copying whole records and index entries where the two tables agree in
// columns, collations, indexes and the rest, and as an ordinary INSERT ...
// SELECT where they do not (triggers, foreign keys, a non-empty target with
// a unique index): the records and refusals are the same either way.
#pragma once

#include <string>
#include <vector>

#include "engine/catalog/catalog.h"
#include "engine/exec/data_target.h"
#include "engine/sql/ast.h"
#include "engine/sqlite/connection.h"
#include "engine/status.h"
#include "engine/translate/query_translator.h"

namespace engine::exec {

// Whether the SELECT joins a table with LEFT or RIGHT JOIN: its fields may
// then be Null where the table never holds one.
bool HasOuterJoin(const ast::Query& query);

// Whether the values of `field` go into `column` of `target` as they are
// stored: the field is a column of a table in the target's file, of the
// same type; a TEXT or BINARY no longer than the target takes; never Null
// (declared NOT NULL, a primary key field, a BIT, in a SELECT without an
// outer join: `outerJoined` false) when the target refuses Null, is a BIT
// (Null stored as False) or is the COUNTER (Null numbered). A DECIMAL is
// always converted.
bool StoresAsItIs(const translate::ResultField& field, const DataTarget& target,
                  const catalog::Column& column, bool outerJoined);

// The table that the SELECT `query` copies record by record into `target`:
// one SELECT of one table without WHERE, GROUP BY, HAVING, ORDER BY, TOP or
// DISTINCT, whose i-th field is the table's i-th field and goes into the
// target's i-th field (`valueOf`, the position of the SELECT field for each
// target field) as it is stored. nullptr when the query is any other.
const catalog::Table* CopiedTable(const ast::Query& query,
                                  const std::vector<translate::ResultField>& fields,
                                  const std::vector<int>& valueOf, const DataTarget& target);

// INSERT INTO target SELECT * FROM source, for the `source` that CopiedTable
// answered, in the SQLite schema `sourceSchema`. Empty when the SQLite
// tables do not hold exactly the catalog's fields in its order (a file
// changed by other means): SQLite matches the fields by position.
Result<std::string> RecordCopySql(sqlite::Connection& connection, const DataTarget& target,
                                  const catalog::Table& source, const std::string& sourceSchema);

}  // namespace engine::exec
