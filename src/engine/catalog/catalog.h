// Catalog: the Jet schema of one open database, held in memory.
//
// The catalog is read from the file's MSys tables when the database opens and
// kept up to date by every schema statement, so that name lookups cost a hash
// lookup, never a query. Jet names compare without regard to case; tables,
// stored queries and relations share one namespace, while an index name is
// unique within its table only. Each Jet name maps to the SQLite name that
// stores it (`sqliteName`), which the translator quotes whenever it emits it.
//
// Pointers returned by the Find functions stay valid until the next schema
// change or reload.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/values/jet_type.h"

namespace engine::catalog {

struct Column {
  std::string name;
  std::string sqliteName;
  JetType type = JetType::jetLong;
  bool counter = false;   // COUNTER: numbered by the engine
  int size = 0;           // TEXT(n), BINARY(n)
  int precision = 0;      // DECIMAL(precision, scale): digits in all
  int scale = 0;          // DECIMAL(precision, scale): digits after the point
  bool required = false;  // NOT NULL, or a field of the primary key or of a DISALLOW NULL index
  bool notNull = false;   // NOT NULL as declared (kept when an index that required it goes)
  // DEFAULT: the Jet SQL text of the value a new record that leaves the
  // field out gets (empty: none, so Null, or False for a BIT).
  std::string defaultValue;
};

// CONSTRAINT name CHECK (condition): every record of the table meets the
// condition (or it is Null), kept as its Jet SQL text.
struct CheckConstraint {
  std::string name;  // unique among the table's indexes, relations and checks
  std::string sql;
};

struct IndexColumn {
  std::string name;
  bool descending = false;
};

struct Index {
  std::string name;        // unique within its table
  std::string sqliteName;  // unique within the file
  std::vector<IndexColumn> columns;
  bool primary = false;
  bool unique = false;
  bool disallowNull = false;
  bool ignoreNulls = false;
  bool foreign = false;  // made for a relation's foreign fields
  // A primary key of one LONG (or COUNTER) field made with its table is the
  // SQLite rowid of the table itself: it needs no index of its own, which
  // spares every new record one index page.
  bool rowidKey = false;
};

struct Table {
  std::int64_t id = 0;  // MSysObjects.Id
  std::string name;
  std::string sqliteName;
  std::vector<Column> columns;  // in table order
  std::vector<Index> indexes;
  std::vector<CheckConstraint> checks;
  std::int64_t nextCounter = 1;       // the next COUNTER number, never reused
  std::int64_t counterIncrement = 1;  // COUNTER(seed, increment): the step, at least 1
  bool system = false;                // a catalog table (MSys...): readable, never changed
  // MSysCounters keeps the next COUNTER number as of the last DELETE; an
  // INSERT only stores its records, whose highest number tells the rest. The
  // data statements set this once they have raised nextCounter past the
  // highest number stored (after the catalog is read it is false).
  bool counterChecked = false;
  // The table of a file of catalog version 1, read as it is (a file opened
  // read-only is never upgraded): its CURRENCY fields hold REAL amounts, not
  // counts of ten-thousandths, and the translator reads them so.
  bool currencyAsAmounts = false;

  const Column* FindColumn(std::string_view name) const;
  const Index* FindIndex(std::string_view name) const;
  const Index* PrimaryKey() const;
  const Column* CounterColumn() const;
  const CheckConstraint* FindCheck(std::string_view name) const;
};

// A relation between a table's foreign fields and the fields of a unique
// index of the referenced table, with Jet's flags (MSysRelationships.grbit):
// whether its integrity is enforced, and what a change of a referenced key
// does to the records that refer to it.
struct Relation {
  std::string name;
  std::string table;  // the foreign (referencing) table
  std::vector<std::string> columns;
  std::string referencedTable;
  std::vector<std::string> referencedColumns;
  bool enforced = true;
  bool cascadeUpdate = false;  // a changed key changes the foreign fields too
  bool cascadeDelete = false;  // a deleted record deletes the records that refer to it
  bool cascadeNull = false;    // ... or sets their foreign fields to Null
};

struct StoredQuery {
  std::int64_t id = 0;  // MSysObjects.Id
  std::string name;
  std::string sql;  // the Jet SQL text as it was stored
};

class Catalog {
 public:
  const Table* FindTable(std::string_view name) const;
  const StoredQuery* FindQuery(std::string_view name) const;
  const Relation* FindRelation(std::string_view name) const;
  // The first index of that name in any table (DROP INDEX looks it up so).
  const Index* FindIndexAnyTable(std::string_view name) const;
  // True when a table, stored query or relation bears the name.
  bool NameInUse(std::string_view name) const;

  // Relations whose foreign table, or referenced table, is `table`.
  std::vector<const Relation*> RelationsFrom(std::string_view table) const;
  std::vector<const Relation*> RelationsTo(std::string_view table) const;
  bool HasRelations() const { return !relations_.empty(); }
  // Every table (catalog tables included) and every relation, by name.
  std::vector<const Table*> AllTables() const;
  std::vector<const Relation*> AllRelations() const;
  // Every stored query, by name.
  std::vector<const StoredQuery*> AllQueries() const;

  std::string locale;  // as given to Create (kGeneralLocale, say)
  // The catalog version of the file it was read from (catalog_store.h).
  std::int64_t fileVersion = 0;

  // Every object, keyed by its case-folded name.
  const std::map<std::string, Table, std::less<>>& tables() const { return tables_; }
  const std::map<std::string, StoredQuery, std::less<>>& queries() const { return queries_; }
  const std::map<std::string, Relation, std::less<>>& relations() const { return relations_; }

  // Changes made by the schema executor and the loader.
  Table* MutableTable(std::string_view name);
  void PutTable(Table table);
  void RemoveTable(std::string_view name);
  void PutQuery(StoredQuery query);
  void RemoveQuery(std::string_view name);
  void PutRelation(Relation relation);
  void RemoveRelation(std::string_view name);
  void Clear();

 private:
  // Keyed by the case-folded name.
  std::map<std::string, Table, std::less<>> tables_;
  std::map<std::string, StoredQuery, std::less<>> queries_;
  std::map<std::string, Relation, std::less<>> relations_;
};

// Sets each field's `required`: declared NOT NULL, or covered by an index
// that is a primary key or DISALLOW NULL.
void DeriveRequired(Table& table);

// The key under which a Jet name is found: the name case-folded
// (values/utf8_text.h), so that é and É are one name as in Jet.
std::string FoldName(std::string_view name);
// Whether two Jet names are one name: FoldName(a) == FoldName(b), without
// folding copies when both are ASCII.
bool SameName(std::string_view a, std::string_view b);

}  // namespace engine::catalog
