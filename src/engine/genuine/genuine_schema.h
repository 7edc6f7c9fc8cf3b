// GenuineSchema: what a genuine Jet or ACE database file holds, in the
// engine's terms.
//
// The genuine-file reader fills it from a .mdb or .accdb file; the Jet 4
// writer writes a whole file from it. Rows travel apart from the schema, one
// table at a time, each row a vector of Values in the table's column order.
//
// DECIMAL columns: a value travels as the exact plain decimal text of the
// number (no exponent, the column's scale of digits after the point, '-' for
// a negative: "-12.3400"), in a Value of type jetText, and the column says
// `decimal` with its precision and scale. Nothing is rounded on the way.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/genuine/file_version.h"
#include "engine/status.h"
#include "engine/values/jet_type.h"
#include "engine/values/value.h"

namespace engine::genuine {

// The locale of Jet's General sort order, in which text is indexed.
inline constexpr int kGeneralSortOrder = 0x0409;

struct Column {
  std::string name;
  JetType type = JetType::jetLong;  // for a DECIMAL column: jetText, with `decimal` set
  bool decimal = false;             // DECIMAL(precision, scale)
  int precision = 0;
  int scale = 0;
  bool counter = false;            // COUNTER: a LONG numbered by the engine
  int size = 0;                    // TEXT(n) in characters, BINARY(n) in bytes
  bool required = false;           // Null refused
  bool compressedUnicode = false;  // Jet 4 and ACE text kept in the compressed form
  // TEXT and MEMO: the locale of the sort order that the file's indexes of
  // the column are built in (0x0409: Jet's General order); 0 for the others.
  int sortOrder = 0;
  std::string defaultValue;  // the Jet expression text of the default; "" for none
  // A calculated field (ACE): its values are the ones Access computed and
  // stored; the expression itself is not read, so a writer cannot carry it.
  bool calculated = false;
  // Not empty when the column's values could not be read (an ACE-only kind
  // with no Jet type that holds it): why, as a notice names it. Its values
  // travel as Null.
  std::string notRead;
};

struct IndexColumn {
  std::string name;
  bool descending = false;
};

struct Index {
  std::string name;
  std::vector<IndexColumn> columns;
  bool primary = false;
  bool unique = false;
  bool required = false;  // DISALLOW NULL
  bool ignoreNulls = false;
  bool foreign = false;  // the foreign-key side of a relation
};

struct Table {
  std::string name;
  std::vector<Column> columns;  // in table order
  std::vector<Index> indexes;
  // The indexes that Jet keeps on this table's side of each enforced
  // relation that references it (Access names them .rB, .rC, ...); they
  // hold the key of the relation's unique index again and are no index of
  // the user's: read so that a writer can give them their names again.
  std::vector<Index> referencedKeys;
  std::int64_t nextCounter = 1;  // the next COUNTER number
  std::int64_t rowCount = 0;     // as the table definition gives it
  // The page of the table's definition in the genuine file it was read from
  // (0 for a table that did not come from one): how the reader finds it again.
  std::uint32_t definitionPage = 0;
};

// A relation from a table's foreign fields (the many side) to the fields of
// a unique index of the referenced table (the one side).
struct Relation {
  std::string name;
  std::string table;
  std::vector<std::string> columns;
  std::string referencedTable;
  std::vector<std::string> referencedColumns;
  bool enforced = true;
  bool cascadeUpdate = false;
  bool cascadeDelete = false;
  bool cascadeNull = false;
};

enum class QueryKind {
  select,
  makeTable,
  append,
  update,
  remove,
  crosstab,
  dataDefinition,
  passThrough,
  unionQuery
};

struct Query {
  std::string name;
  QueryKind kind = QueryKind::select;
  std::string sql;  // Jet SQL text, rebuilt from the file's query rows
};

// An object that was found but not read, and why ("a form", "its join rows
// name a table that does not exist", ...).
struct NotRead {
  std::string name;
  std::string reason;
};

struct Schema {
  FileVersion version = FileVersion::jet4;
  int codePage = 1252;  // Jet 3 text; Jet 4 and ACE text is UTF-16LE
  bool hasPassword = false;
  std::vector<Table> tables;  // the user's tables, without the MSys ones
  std::vector<Relation> relations;
  std::vector<Query> queries;
  std::vector<NotRead> queriesNotRead;
  // Objects a writer cannot carry: forms, reports, macros, modules, linked
  // tables, data-access pages, validation rules of tables and fields. A file
  // that has any stays read-only.
  std::vector<NotRead> otherObjects;
};

using Row = std::vector<Value>;
// Receives one row; a failure stops the walk and is answered by it.
using RowSink = std::function<Status(const Row&)>;

// Where a writer takes the rows of each table from.
class RowSource {
 public:
  virtual ~RowSource() = default;
  virtual Status ForEachRow(const Table& table, const RowSink& sink) = 0;
};

}  // namespace engine::genuine
