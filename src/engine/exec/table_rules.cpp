#include "engine/exec/table_rules.h"

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "engine/sql/parser.h"
#include "engine/sqlite/quote_identifier.h"
#include "engine/translate/expression_translator.h"
#include "engine/values/sqlite_value.h"

namespace engine::exec {

using catalog::Catalog;
using catalog::CheckConstraint;
using catalog::Relation;
using catalog::Table;
using sqlite::Connection;
using sqlite::QuoteIdentifier;
using sqlite::QuoteQualified;
using translate::Scope;
using translate::ScopeSource;
using translate::TableScopeColumn;
using translate::TranslationContext;

namespace {

// Every temporary object of the rules begins so: no name of a Jet table can
// (a Jet name holds no '.'), so that none is ever hidden by one of them. The
// literals of all rules are rows of one temporary table, which exists
// exactly while rules are installed.
constexpr std::string_view kRulePrefix = "jet.rule.";
constexpr const char* kLiteralTable = "jet.rule.literals";

std::string Quote(std::string_view name) { return "'" + std::string(name) + "'"; }

// A SQL string literal for a message: the text in single quotes, each one
// inside doubled. SQLite reads SQL text only up to a NUL, so a NUL of the
// text (in a condition's string, say) is written as the two characters \0.
std::string SqlText(std::string_view text) {
  std::string quoted = "'";
  for (char c : text) {
    if (c == '\0') {
      quoted += "\\0";
      continue;
    }
    quoted += c;
    if (c == '\'') quoted += '\'';
  }
  return quoted + "'";
}

bool RulesInstalled(Connection& connection) {
  return sqlite3_table_column_metadata(connection.handle(), "temp", kLiteralTable, nullptr, nullptr,
                                       nullptr, nullptr, nullptr, nullptr) == SQLITE_OK;
}

Status DropRules(Connection& connection) {
  std::vector<std::string> triggers;
  {
    auto list = connection.PrepareUncached(
        "SELECT name FROM temp.sqlite_schema WHERE type = 'trigger' AND substr(name, 1, " +
        std::to_string(kRulePrefix.size()) + ") = '" + std::string(kRulePrefix) + "'");
    if (!list.ok()) return list.status();
    while (list->Step()) triggers.push_back(list->Text(0));
    ENGINE_RETURN_IF_ERROR(list->stepStatus());
  }
  for (const std::string& trigger : triggers) {
    ENGINE_RETURN_IF_ERROR(connection.Exec("DROP TRIGGER temp." + QuoteIdentifier(trigger)));
  }
  return connection.Exec(std::string("DROP TABLE IF EXISTS temp.") +
                         QuoteIdentifier(kLiteralTable));
}

bool HasCascade(const Relation& relation) {
  return relation.cascadeUpdate || relation.cascadeDelete || relation.cascadeNull;
}

// Asked after every schema statement: it walks the catalog's maps rather
// than making a list of every table.
bool HasRules(const Catalog& catalog) {
  for (const auto& [key, relation] : catalog.relations()) {
    if (HasCascade(relation)) return true;
  }
  for (const auto& [key, table] : catalog.tables()) {
    if (!table.checks.empty()) return true;
  }
  return false;
}

// "c1" = old."k1" AND "c2" = old."k2": the records related to the old key.
std::string RelatedRecords(const Table& child, const Table& parent, const Relation& relation) {
  std::string where;
  for (std::size_t i = 0; i < relation.columns.size(); ++i) {
    if (!where.empty()) where += " AND ";
    where += QuoteIdentifier(child.FindColumn(relation.columns[i])->sqliteName) + " = old." +
             QuoteIdentifier(parent.FindColumn(relation.referencedColumns[i])->sqliteName);
  }
  return where;
}

class RuleInstaller {
 public:
  RuleInstaller(const Session& session) : session_(session), host_(session.catalog) {
    context_.emplace(host_);
    context_->KeepForTriggers(std::string("temp.") + QuoteIdentifier(kLiteralTable));
  }

  Status Install() {
    Connection& connection = session_.connection;
    // STRICT, so that ANY keeps each literal as it is: a column of no strict
    // table would read the text '922337203685477.5807' as a REAL.
    ENGINE_RETURN_IF_ERROR(connection.Exec(std::string("CREATE TEMP TABLE ") +
                                           QuoteIdentifier(kLiteralTable) +
                                           " (\"key\" INTEGER PRIMARY KEY, \"value\" ANY) STRICT"));
    for (const Table* table : session_.catalog.AllTables()) {
      if (!Present(*table)) continue;
      for (const CheckConstraint& check : table->checks) {
        ENGINE_RETURN_IF_ERROR(AddCheck(*table, check));
      }
    }
    for (const Relation* relation : session_.catalog.AllRelations()) {
      if (HasCascade(*relation)) ENGINE_RETURN_IF_ERROR(AddCascades(*relation));
    }
    // The literals first: the triggers read them.
    ENGINE_RETURN_IF_ERROR(StoreLiterals());
    for (const std::string& trigger : triggers_) ENGINE_RETURN_IF_ERROR(connection.Exec(trigger));
    return Status::Ok();
  }

 private:
  std::string TriggerName() { return std::string(kRulePrefix) + std::to_string(++count_); }

  // Whether the table has its SQLite table: a table of a genuine file's
  // working copy has none until a statement copies it, and its rules are
  // installed once it is made ready for changes (exec::PrepareChange).
  bool Present(const Table& table) const {
    return sqlite3_table_column_metadata(session_.connection.handle(), "main",
                                         table.sqliteName.c_str(), nullptr, nullptr, nullptr,
                                         nullptr, nullptr, nullptr) == SQLITE_OK;
  }

  Status AddCheck(const Table& table, const CheckConstraint& check) {
    auto condition = TranslateCheck(table, check, "new", *context_);
    if (!condition.ok()) return condition.status();
    const std::string raise = "SELECT RAISE(ABORT, " + SqlText(CheckFailure(table, check)) + ");";
    for (const char* event : {"INSERT", "UPDATE"}) {
      triggers_.push_back("CREATE TEMP TRIGGER " + QuoteIdentifier(TriggerName()) + " AFTER " +
                          event + " ON " + QuoteQualified("main", table.sqliteName) +
                          " WHEN NOT (" + *condition + ") BEGIN " + raise + " END");
    }
    return Status::Ok();
  }

  Status AddCascades(const Relation& relation) {
    const Table* child = session_.catalog.FindTable(relation.table);
    const Table* parent = session_.catalog.FindTable(relation.referencedTable);
    if (child == nullptr || parent == nullptr) {
      return Status::Internal("The relation '" + relation.name + "' names a missing table.");
    }
    if (!Present(*child) || !Present(*parent)) return Status::Ok();
    const std::string on = " ON " + QuoteQualified("main", parent->sqliteName);
    // A trigger's statements name their table without its schema; no
    // temporary table can bear a Jet table's name.
    const std::string childTable = QuoteIdentifier(child->sqliteName);
    const std::string related = RelatedRecords(*child, *parent, relation);
    if (relation.cascadeDelete) {
      triggers_.push_back("CREATE TEMP TRIGGER " + QuoteIdentifier(TriggerName()) +
                          " AFTER DELETE" + on + " BEGIN DELETE FROM " + childTable + " WHERE " +
                          related + "; END");
    } else if (relation.cascadeNull) {
      triggers_.push_back("CREATE TEMP TRIGGER " + QuoteIdentifier(TriggerName()) +
                          " AFTER DELETE" + on + " BEGIN UPDATE " + childTable + " SET " +
                          SetForeignFields(*child, *parent, relation, false) + " WHERE " + related +
                          "; END");
    }
    if (relation.cascadeUpdate) {
      std::string keys;
      std::string changed;
      for (const std::string& name : relation.referencedColumns) {
        const std::string key = QuoteIdentifier(parent->FindColumn(name)->sqliteName);
        keys += keys.empty() ? "" : ", ";
        keys += key;
        changed += changed.empty() ? "old." : " OR old.";
        changed += key;
        changed += " IS NOT new.";
        changed += key;
      }
      triggers_.push_back("CREATE TEMP TRIGGER " + QuoteIdentifier(TriggerName()) +
                          " AFTER UPDATE OF " + keys + on + " WHEN " + changed + " BEGIN UPDATE " +
                          childTable + " SET " + SetForeignFields(*child, *parent, relation, true) +
                          " WHERE " + related + "; END");
    }
    return Status::Ok();
  }

  // "c1" = new."k1", ... for a cascaded update, "c1" = NULL, ... for SET NULL.
  static std::string SetForeignFields(const Table& child, const Table& parent,
                                      const Relation& relation, bool newKey) {
    std::string set;
    for (std::size_t i = 0; i < relation.columns.size(); ++i) {
      if (!set.empty()) set += ", ";
      set += QuoteIdentifier(child.FindColumn(relation.columns[i])->sqliteName) + " = ";
      set += newKey
                 ? "new." +
                       QuoteIdentifier(parent.FindColumn(relation.referencedColumns[i])->sqliteName)
                 : std::string("NULL");
    }
    return set;
  }

  Status StoreLiterals() {
    const std::vector<Value>& literals = context_->parameters();
    if (literals.empty()) return Status::Ok();
    auto insert = session_.connection.PrepareUncached(std::string("INSERT INTO temp.") +
                                                      QuoteIdentifier(kLiteralTable) +
                                                      " (\"key\", \"value\") VALUES (?1, ?2)");
    if (!insert.ok()) return insert.status();
    for (std::size_t i = 0; i < literals.size(); ++i) {
      insert->Bind(1, static_cast<std::int64_t>(i + 1));
      BindValue(insert->get(), 2, literals[i]);
      ENGINE_RETURN_IF_ERROR(insert->Run());
      insert->Reset();
    }
    return Status::Ok();
  }

  const Session& session_;
  RulesHost host_;
  std::optional<TranslationContext> context_;
  std::vector<std::string> triggers_;
  int count_ = 0;
};

}  // namespace

Result<const translate::AttachedFile*> RulesHost::AttachFile(const std::string& path) {
  return Status::Semantic("A CHECK constraint cannot use the database file '" + path +
                          "': its rules see the tables of their own database only.");
}

Result<std::vector<Value>> RulesHost::ReadPivotValues(const std::string&, const std::vector<Value>&,
                                                      JetType, std::size_t) {
  return Status::Internal("A CHECK constraint reads no crosstab.");
}

void AddRecordScope(const Table& table, std::string_view sqlAlias, Scope& scope) {
  ScopeSource source;
  source.name = table.name;
  source.sqlAlias = std::string(sqlAlias);
  source.table = &table;
  source.schema = "main";
  for (const catalog::Column& column : table.columns) {
    source.columns.push_back(TableScopeColumn(column));
  }
  (void)scope.AddSource(std::move(source));  // the only source: no name to clash with
}

Result<std::string> TranslateCheck(const Table& table, const CheckConstraint& check,
                                   std::string_view recordAlias, TranslationContext& context) {
  auto wrap = [&](const Status& status) {
    return Status::Error(
        status.code() == StatusCode::internal ? StatusCode::internal : StatusCode::semanticError,
        "The CHECK constraint " + Quote(check.name) + " of table " + Quote(table.name) +
            " is no condition of its records: " + status.description());
  };
  auto parsed = sql::ParseExpression(check.sql);
  if (!parsed.ok()) return wrap(parsed.status());
  Scope scope;
  AddRecordScope(table, recordAlias, scope);
  auto condition = translate::TranslateCondition(**parsed, scope, context);
  if (!condition.ok()) return wrap(condition.status());
  return condition;
}

std::string CheckFailure(const Table& table, const CheckConstraint& check) {
  return "One or more values are prohibited by the CHECK constraint " + Quote(check.name) + " (" +
         check.sql + ") set for table " + Quote(table.name) + ".";
}

Status CheckRulesHere(const Catalog& catalog, const Table& table, std::string_view schema) {
  if (schema == "main") return Status::Ok();
  bool cascades = false;
  for (const Relation* relation : catalog.RelationsTo(table.name)) {
    cascades = cascades || HasCascade(*relation);
  }
  if (table.checks.empty() && !cascades) return Status::Ok();
  return Status::Semantic("Table " + Quote(table.name) +
                          " of another database file cannot be changed from here: its CHECK "
                          "constraints or cascading relations act only in its own database.");
}

Status InstallTableRules(const Session& session) {
  // A database that refuses every change needs no rules for changes.
  const bool wanted = !session.readOnly && HasRules(session.catalog);
  if (!wanted && !RulesInstalled(session.connection)) return Status::Ok();
  ENGINE_RETURN_IF_ERROR(DropRules(session.connection));
  if (!wanted) return Status::Ok();
  RuleInstaller installer(session);
  return installer.Install();
}

}  // namespace engine::exec
