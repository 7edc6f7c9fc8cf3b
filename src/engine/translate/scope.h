// Scope: the sources whose fields the names of one SELECT (or UPDATE, DELETE)
// can see, with Jet's rules for resolving a field name.
//
// Each source is a table, stored query, derived table or file table of the
// FROM list, known by its Jet name or alias and emitted under a SQL alias of
// its own. A scope may have a parent: a subquery sees its own sources first,
// then those of the query around it (a correlated reference).
//
// Resolution: "t.f" looks for the source named t (this scope first, then the
// parents) and its field f; a bare "f" looks at the fields of every source of
// a scope, nearest scope first. A field in two sources of the same scope
// without a qualifier is ambiguous. Names compare without regard to case.
#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "engine/catalog/catalog.h"
#include "engine/status.h"
#include "engine/translate/translation_host.h"
#include "engine/values/jet_type.h"

namespace engine::translate {

struct ScopeColumn {
  std::string name;     // the Jet field name as the source shows it
  std::string sqlName;  // the SQLite column name within the source (unquoted)
  JetType type = JetType::jetVariant;
  const catalog::Column* column = nullptr;  // the catalog column when the source is a table
  // For a field of jetVariant type whose source gives each value's kind:
  // the SQLite column of that kind (unquoted); empty otherwise.
  std::string kindSqlName;
  int scale = -1;  // a DECIMAL field's scale (digits after the point); -1: none known
  // A parameter given a value (EXECUTE): the bound SQL of the value ("?3"),
  // which a reference to it becomes in place of a column of its source.
  std::string boundSql;
};

// The field of a table as a source shows it: its catalog column, and a
// DECIMAL's scale.
inline ScopeColumn TableScopeColumn(const catalog::Column& column) {
  return ScopeColumn{column.name, column.sqliteName,
                     column.type, &column,
                     {},          column.type == JetType::jetDecimal ? column.scale : -1,
                     {}};
}

struct ScopeSource {
  std::string name;      // the name that qualifies its fields: the alias, else the table name
  std::string sqlAlias;  // the alias the SQL gives it in FROM (unquoted)
  std::vector<ScopeColumn> columns;  // in source order
  // Set when the source is a table of the database or of an IN "file"
  // database: the data statements change it through this.
  const catalog::Table* table = nullptr;
  std::string schema;  // the SQLite schema of the table: "main" or an attached file's
  const AttachedFile* file = nullptr;  // the IN "file" it comes from; nullptr: the database

  const ScopeColumn* FindColumn(std::string_view field) const;
};

// A field reference resolved to its source.
struct ResolvedField {
  const ScopeSource* source = nullptr;
  const ScopeColumn* column = nullptr;
  int depth = 0;    // 0: a source of this scope; 1: of the parent; ...
  std::string sql;  // "alias"."column", quoted
};

class Scope {
 public:
  explicit Scope(const Scope* parent = nullptr) : parent_(parent) {}
  Scope(const Scope&) = delete;
  Scope& operator=(const Scope&) = delete;

  const Scope* parent() const { return parent_; }

  // Adds a source; fails when a source of this scope already has its name
  // ("The table 't' is named twice in the FROM clause; give one of them an
  // alias."). References to sources stay valid for the scope's life.
  Status AddSource(ScopeSource source);
  const std::deque<ScopeSource>& sources() const { return sources_; }

  // The source of that name in this scope, else in the nearest parent that
  // has one; nullptr when none. `depth` (if given) receives how many scopes
  // up it was found.
  const ScopeSource* FindSource(std::string_view name, int* depth = nullptr) const;

  // Resolves a name as the tree holds it ({"f"}, {"t", "f"}). Fails with
  // "Unknown field name 'x'." naming it as written (t.f), or with "The field
  // 'f' could refer to more than one table listed in the FROM clause; qualify
  // it with the table name." for an unqualified field of two sources of one
  // scope.
  Result<ResolvedField> Resolve(const std::vector<std::string>& name) const;

  // True when a source of this scope or of a parent has a field of that name.
  bool HasField(std::string_view field) const;

 private:
  const Scope* parent_;
  std::deque<ScopeSource> sources_;
};

// The name as written in the statement: parts joined with '.'.
std::string JoinName(const std::vector<std::string>& name);

}  // namespace engine::translate
