// TranslationContext: the state of translating one Jet statement to SQLite.
//
// It holds the host that gives the database's catalog and its files (see
// translation_host.h), the literals of the statement (bound as numbered
// parameters ?1, ?2, ... in the order they were met, so that statements of
// one shape give one SQL text and share one prepared statement), the SQL
// aliases handed out, the stored queries being expanded (a query that uses
// itself fails) and the statement's common tables (below).
//
// Usage: make one context per statement, translate, give the statement's SQL
// to WithCommonTables, prepare it, bind parameters(), run. A context must not
// outlive its host.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/catalog/catalog.h"
#include "engine/status.h"
#include "engine/translate/translation_host.h"
#include "engine/values/jet_type.h"
#include "engine/values/value.h"

namespace engine::translate {

class TranslationContext {
 public:
  explicit TranslationContext(TranslationHost& host) : host_(host) {}
  TranslationContext(const TranslationContext&) = delete;
  TranslationContext& operator=(const TranslationContext&) = delete;

  TranslationHost& host() { return host_; }

  // Adds a literal; answers its parameter text ("?3"), or under
  // KeepLiteralsIn the lookup of its value.
  std::string AddParameter(Value value);
  // For SQL that a trigger keeps rather than a statement runs (the rules
  // that enforce the catalog), where nothing can be bound and no common
  // table defined: literal k (from 1, in the order of parameters()) becomes
  // a lookup of "value" in row k of `table` (quoted and qualified), which
  // the caller fills from parameters() with the values bound as a run would
  // bind them; and a query that would be a common table stands in its place.
  void KeepForTriggers(std::string table) { literalTable_ = std::move(table); }
  // The literals in parameter order, to bind to the statement prepared from
  // the translated SQL.
  const std::vector<Value>& parameters() const { return parameters_; }

  // A fresh SQL alias for a source: "s1", "s2", ... (unquoted).
  std::string NewAlias();

  // The queries that the statement reads as sources (derived tables, stored
  // queries) and the subqueries that refer to nothing around them become
  // common tables of the statement, each defined once at the top level of
  // its WITH clause. SQLite's parser then meets every one of them at the same
  // depth, however deeply they nest in Jet, and its stack never grows with
  // them. AddCommonTable answers the quoted name that reads the query; a
  // query may read the common tables added before it.
  std::string AddCommonTable(const std::string& sql);
  // The statement's SQL behind the WITH clause of its common tables (as it
  // is when there are none). Every statement translated with this context
  // must be prepared through it.
  std::string WithCommonTables(const std::string& statement) const;

  // A subquery refers to the statement around it (is correlated) when one of
  // its names resolves to a source of a scope outside it. The expression
  // translator notes each name resolved to an outer scope by that scope's
  // level (0 for a statement's own scope, 1 for a subquery's, ...);
  // OuterReferenceLevel answers the outermost level noted since it was last
  // reset, kNoOuterReference when none.
  static constexpr int kNoOuterReference = 1 << 30;
  void NoteOuterReference(int level) {
    if (level < outerReferenceLevel_) outerReferenceLevel_ = level;
  }
  int outerReferenceLevel() const { return outerReferenceLevel_; }
  // Sets the level noted so far, answering the one it replaces.
  int ExchangeOuterReferenceLevel(int level) { return std::exchange(outerReferenceLevel_, level); }

  // Aggregate functions are allowed where the query translator says so (the
  // select list, HAVING, ORDER BY of a SELECT); elsewhere they fail.
  bool aggregatesAllowed = false;

  // Set by the query translator while it translates a grouped SELECT (one
  // with GROUP BY or aggregates): the SQL of each GROUP BY expression. A
  // field used outside an aggregate must be part of one of them.
  const std::vector<std::string>* groupKeys = nullptr;
  bool grouped = false;
  // While set, equal literals share one parameter, so that an expression
  // repeated from the GROUP BY gives the same SQL as there.
  bool shareEqualParameters = false;

  // The aliased items of the SELECT being translated, which later items and
  // ORDER BY may use by name where no field of that name exists.
  struct NamedExpression {
    std::string name;
    std::string sql;
    JetType type = JetType::jetVariant;
  };
  const std::vector<NamedExpression>* selectAliases = nullptr;

  // While set, every aggregate counts only the records for which this SQL
  // condition holds (a crosstab column: the records of one pivot value).
  std::string aggregateFilter;

  // The per-SELECT settings above, saved around a subquery, which has its own.
  struct Saved {
    bool aggregatesAllowed = false;
    const std::vector<std::string>* groupKeys = nullptr;
    bool grouped = false;
    bool shareEqualParameters = false;
    const std::vector<NamedExpression>* selectAliases = nullptr;
    std::string aggregateFilter;
  };
  Saved SaveSelectState() const {
    return {aggregatesAllowed,    groupKeys,     grouped,
            shareEqualParameters, selectAliases, aggregateFilter};
  }
  void RestoreSelectState(const Saved& saved) {
    aggregatesAllowed = saved.aggregatesAllowed;
    groupKeys = saved.groupKeys;
    grouped = saved.grouped;
    shareEqualParameters = saved.shareEqualParameters;
    selectAliases = saved.selectAliases;
    aggregateFilter = saved.aggregateFilter;
  }
  // Clears the per-SELECT settings for a new SELECT.
  void ResetSelectState() { RestoreSelectState(Saved{}); }

  // Guards the expansion of stored queries: Enter fails with a
  // circularReference naming the query when it is already being expanded (a
  // query that uses itself, directly or through others); Leave undoes the
  // last Enter.
  // `schema` tells apart queries of the same name in different files.
  Status EnterStoredQuery(std::string_view name, std::string_view schema = "main");
  void LeaveStoredQuery();

  // How deeply the translation nests now, through expressions, queries,
  // sources and the stored queries they expand: a NestingGuard's count
  // (sql/nesting_limit.h), so that the translator holds to the parser's
  // bound however the statement's stored queries build on each other.
  int depth = 0;

  // The file whose stored query is being expanded (nullptr: the database's
  // own): the names in that query without IN "file" are of that file.
  const AttachedFile* currentFile = nullptr;

 private:
  TranslationHost& host_;
  std::vector<Value> parameters_;
  std::string literalTable_;
  int nextAlias_ = 1;
  std::string commonTables_;  // "name AS (query), ..." in the order added
  int commonTableCount_ = 0;
  int outerReferenceLevel_ = kNoOuterReference;
  std::vector<std::string> storedQueries_;
};

}  // namespace engine::translate
