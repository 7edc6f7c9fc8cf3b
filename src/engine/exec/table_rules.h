// TableRules: the rules of the catalog that SQLite's own constraints do not
// keep, enforced on the database's connection by temporary triggers:
//   - CHECK constraints: a record that is inserted or changed must meet each
//     condition of its table (or make it Null), else the statement fails
//     with a description naming the constraint, its condition and the table;
//   - ON UPDATE CASCADE, ON DELETE CASCADE and ON DELETE SET NULL: the
//     related records follow a changed key, or go, or lose their foreign
//     values, with the record they relate to. Referential integrity itself
//     stays SQLite's (foreign keys, deferred to the end of each statement).
// The triggers live in the connection's temporary schema, never in the file,
// so that the file stays readable by any SQLite tool and a trigger can never
// outlive the catalog it came from: InstallTableRules builds them anew
// whenever the catalog is read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/catalog/catalog.h"
#include "engine/exec/session.h"
#include "engine/status.h"
#include "engine/translate/scope.h"
#include "engine/translate/translation_context.h"
#include "engine/translate/translation_host.h"

namespace engine::exec {

// What translating a rule needs of the database: its catalog. A rule cannot
// name a table of another file (IN "file"), whose data the rule could not
// see when it acts.
class RulesHost : public translate::TranslationHost {
 public:
  explicit RulesHost(const catalog::Catalog& catalog) : catalog_(catalog) {}
  const catalog::Catalog& catalog() const override { return catalog_; }
  Result<const translate::AttachedFile*> AttachFile(const std::string& path) override;
  // The rules of our own files only; their tables are never copies.
  Status LoadTable(const std::string&, const catalog::Table&) override { return Status::Ok(); }
  // A rule is no statement of the connection: it has stored no COUNTER.
  std::int64_t LastCounterValue() const override { return 0; }
  Result<std::vector<Value>> ReadPivotValues(const std::string& sql,
                                             const std::vector<Value>& parameters, JetType type,
                                             std::size_t limit) override;

 private:
  const catalog::Catalog& catalog_;
};

// Drops the rules installed before and installs those of session.catalog:
// cheap when there are none, as in most files. The tables of other files
// (IN "file") have no rules here; changing one that has them is refused
// (CheckRulesHere).
Status InstallTableRules(const Session& session);

// The condition of a CHECK constraint of `table` as SQL over a record of it
// that the SQL calls `recordAlias`: for the triggers, and for testing the
// records of a table when a constraint is added. Fails, naming the
// constraint, when the condition is no valid condition of the table.
Result<std::string> TranslateCheck(const catalog::Table& table,
                                   const catalog::CheckConstraint& check,
                                   std::string_view recordAlias,
                                   translate::TranslationContext& context);

// The scope of one record of `table`, known by its Jet name and emitted as
// `sqlAlias`.
void AddRecordScope(const catalog::Table& table, std::string_view sqlAlias,
                    translate::Scope& scope);

// A table of another database file cannot be changed from this one when
// rules of that file would have to act (a CHECK constraint, a cascade):
// they are enforced only by the file's own database.
Status CheckRulesHere(const catalog::Catalog& catalog, const catalog::Table& table,
                      std::string_view schema);

// The description of a record that breaks a CHECK constraint.
std::string CheckFailure(const catalog::Table& table, const catalog::CheckConstraint& check);

}  // namespace engine::exec
